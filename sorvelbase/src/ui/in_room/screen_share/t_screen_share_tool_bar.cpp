/*
 * Runs the floating bar from a polled pointer, two timers and two slide animations. Each poll
 * compares the pointer with the bar's parts and a change is sent to the bar as an enter or leave
 * event; leaving starts the fold timer, whose timeout slides the tools out, and entering stops
 * that timer or slides them back. An animated slide changes m_folded at its end, not at its start,
 * so the flag has to be read together with the animations' states. Folding, unfolding and toasts
 * change the height through setHeights(), and the resize that follows puts the bar back on its
 * edge. An eval interpreter or setToolVisible() needs the tool list attached first; without one
 * the call does nothing.
 */
#include "ui/in_room/screen_share/t_screen_share_tool_bar.h"

#include <QApplication>
#include <QEvent>
#include <QClipboard>
#include <QCursor>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "common/wordings/room_id_wording.h"
#include "platform/desktop/screen_info.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_rounded_mask.h"
#include "platform/widget_toolkit/kivo_task_list.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_bar.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "platform/widget_toolkit/kivo_translucency.h"
#include "ui/in_room/screen_share/t_screen_share_live_navigation_bar.h"

namespace sorvel::inroom::ui {

namespace {

constexpr int kToolRowHeight = 70;
constexpr int kToastAreaHeight = 60;
// Added to the bar along with the toast area and taken off again with it: a folded bar of 36 px
// grows to 36 + 60 + 22 = 118 for a toast and returns to 36 after it.
constexpr int kToastGrowth = 22;
// The toast's padding on both sides (its sheet's 12 px each).
constexpr int kToastPadding = 24;
const QString kToastName = QStringLiteral("text_hud");

// QRect's corners are inclusive, hence the - 1: a button 30 px wide at x = 100 covers 100 to 129.
QRect globalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)),
                 widget->mapToGlobal(QPoint(widget->width() - 1, widget->height() - 1)));
}

// The mask starts at (0, 0), so its region is moved to where the rect lies.
QRegion roundedRegion(const QRect& rect, int radius) {
    return QRegion(kivo_rounding::roundedMask(rect.size(), radius)).translated(rect.topLeft());
}

// Groups by three from the front, the rest staying in the last group: "1234567890" becomes
// "123-456-7890". IDs of up to three characters stay as they are.
QString withDashes(const QString& id) {
    QString shown = id;
    if (shown.size() > 3)
        shown.insert(3, QLatin1Char('-'));
    // Position 7 counts the first dash. "123456" is "123-456" by now, 7 long, and gets no second
    // dash at its end.
    if (shown.size() > 7)
        shown.insert(7, QLatin1Char('-'));
    return shown;
}

}  // namespace

TScreenShareToolBar::TScreenShareToolBar(ToolBarType type, QWidget* parent)
    : QWidget(parent),
      m_toolSlot(new QWidget(this)),
      m_toolBar(new KivoToolBar(m_toolSlot)),
      m_switchButton(new KivoToolButton(QStringLiteral("position_switch_btn"), this)),
      m_meetingIdButton(new KivoToolButton(QStringLiteral("meetingId"), this)),
      m_stopButton(new KivoToolButton(QStringLiteral("stopScreenShare"), this)),
      m_liveBar(new TScreenShareLiveNavigationBar(this)),
      m_container(new QWidget(this)),
      m_toastArea(new QWidget(this)),
      m_type(type) {
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    setWindowFlags(windowFlags() | Qt::NoDropShadowWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A tool window of the share: named, but out of the task list.
    setWindowTitle(KivoWordings::m_share_screen_by_myself);
    kivo_task_list::keepOut(this);
    setContentsMargins(0, 0, 0, 0);
    m_toastArea->setObjectName(QStringLiteral("toast"));
    m_toastArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_toastArea->setAttribute(Qt::WA_TranslucentBackground);
    setupUi();

    // The menus open away from the screen's edge: downwards while the bar is at the top.
    m_toolBar->setMenusBelow(m_direction == 0);
    // The animations are members with a parent. Members are destroyed before the base class
    // deletes its children, so they are not deleted twice.
    for (QPropertyAnimation* slide : {&m_fold, &m_unfold}) {
        slide->setParent(this);
        slide->setTargetObject(m_toolBar);
        // Only the tool bar's position inside m_toolSlot is animated; the slot clips whatever
        // slides out of it.
        slide->setPropertyName("pos");
        slide->setDuration(1000);
    }
    m_pointerTimer.setParent(this);
    m_foldTimer.setParent(this);
    connect(&m_pointerTimer, &QTimer::timeout, this,
            &TScreenShareToolBar::onGlobalMouseMonitoringTimerTimeOut);
    connect(&m_foldTimer, &QTimer::timeout, this, &TScreenShareToolBar::onVisibleTimerTimeOut);
    connect(m_toolBar, &KivoToolBar::buttonMaskClicked, this,
            &TScreenShareToolBar::toolBarButtonMaskClicked);
    connect(m_switchButton, &QToolButton::clicked, this,
            &TScreenShareToolBar::onDirectionSwitchBtnClicked);
    // The stop button reports through the same signal as the tools, told apart by its object name.
    connect(m_stopButton, &KivoToolButton::maskClicked, this,
            [this] { emit toolBarButtonMaskClicked(m_stopButton->objectName()); });
    connect(m_meetingIdButton, &QToolButton::clicked, this, [this] {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            // The ID as it was given is copied, without the dashes shown on the button.
            clipboard->setText(m_meetingId);
            showTip(KivoWordings::m_copy_succeeded);
        }
    });
    // Qt emits finished only when an animation runs to its end. A slide stopped half way leaves
    // m_folded and the heights as they were.
    connect(&m_fold, &QAbstractAnimation::finished, this, &TScreenShareToolBar::onFoldFinished);
    connect(&m_unfold, &QAbstractAnimation::finished, this, [this] { m_folded = false; });
    // This timer does not run yet: enableInactiveWindowMouseResponse() starts it.
    m_pointerTimer.setInterval(100);
    m_foldTimer.setInterval(5000);
    // A coarse timer may fire 5 % early: the fold would come before 5 s.
    m_foldTimer.setTimerType(Qt::PreciseTimer);
    // With m_toolBar, watched since setupUi(), these are the objects shapeFollows() tells apart.
    for (QWidget* watched : {m_toolSlot, m_container, m_toastArea})
        watched->installEventFilter(this);
    // Unblended, the clear places round the rounded parts would show the
    // window's own background: the window is then cut to those parts.
    kivo_translucency::followCompositing(this, [this](bool) { updateShape(); });
}

// Toasts still up go with the bar's children, after its own members: they
// must not reach it then.
TScreenShareToolBar::~TScreenShareToolBar() {
    for (QLabel* toast : m_toastArea->findChildren<QLabel*>(kToastName))
        disconnect(toast, nullptr, this, nullptr);
}

// With foldMs shorter than slideMs a fold can come due while the tools still slide back;
// foldToolbar() and enterEvent() cover that case.
void TScreenShareToolBar::setTiming(const Timing& timing) {
    m_pointerTimer.setInterval(timing.pollMs);
    m_foldTimer.setInterval(timing.foldMs);
    m_fold.setDuration(timing.slideMs);
    m_unfold.setDuration(timing.slideMs);
}

void TScreenShareToolBar::setupUi() {
    // The icon belongs to the state the bar starts in, m_direction 0 at the top edge, and is
    // swapped at each switch.
    m_switchButton->setIconName(QString::fromLatin1(Theme::Icon::kLiveToolbarStayBottom));
    m_switchButton->setFixedSize(30, 30);
    m_meetingIdButton->setText(sorvel::wordings::roomIdWording(m_largeRoom).arg(m_meetingId));
    m_meetingIdButton->setIconName(QString::fromLatin1(Theme::Icon::kCopyIDIcon));
    // The number, then the copy icon on its right: under the text the icon
    // left the text no room in the 30 px pill.
    m_meetingIdButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_meetingIdButton->setLayoutDirection(Qt::RightToLeft);
    m_meetingIdButton->setFixedSize(278, 30);
    m_meetingIdButton->setContentsMargins(0, 0, 0, 0);
    m_stopButton->setText(KivoWordings::m_stop_screen_share);
    m_stopButton->setFixedSize(202, 30);
    m_stopButton->setContentsMargins(0, 0, 0, 0);
    m_liveBar->setFixedHeight(30);
    for (QWidget* part : {m_toastArea, static_cast<QWidget*>(m_toolBar), m_container})
        part->setContentsMargins(0, 0, 0, 0);

    // The tool row slides inside its slot, behind the button row: the
    // button row never moves while the tools come and go.
    m_toolSlot->setFixedHeight(kToolRowHeight);
    auto* toolRow = new QHBoxLayout;
    toolRow->setContentsMargins(0, 0, 0, 0);
    toolRow->setSpacing(0);
    toolRow->addWidget(m_toolSlot);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(0);
    buttonRow->addStretch();
    buttonRow->addWidget(m_switchButton);
    buttonRow->addSpacing(6);
    // Both variants are built, so either pointer can be used for either type; the one left out of
    // the row is hidden.
    if (m_type == kToolBarMeeting) {
        buttonRow->addWidget(m_meetingIdButton);
        m_liveBar->hide();
    } else {
        buttonRow->addWidget(m_liveBar);
        m_meetingIdButton->hide();
    }
    buttonRow->addSpacing(6);
    buttonRow->addWidget(m_stopButton);
    buttonRow->addStretch();
    auto* toastRow = new QHBoxLayout;
    toastRow->setContentsMargins(0, 0, 0, 0);
    toastRow->setSpacing(0);
    toastRow->addStretch();
    toastRow->addWidget(m_toastArea);
    // Hidden, the area takes no room in the rows until showTip() shows it.
    m_toastArea->hide();
    toastRow->addStretch();
    m_rows = new QVBoxLayout(m_container);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // The button row by the screen's edge, the tools beyond it: pointing at
    // the folded bar leaves the button pointed at where it is.
    m_rows->addLayout(buttonRow);
    m_rows->addSpacing(6);
    m_rows->addLayout(toolRow);
    m_rows->addSpacing(0);
    m_rows->addLayout(toastRow);
    // Takes up the spare height, which holds the button row against the edge. Once
    // flipVerticalUi() has made it the first item it pushes the rows down to the bottom edge.
    m_rows->addStretch();
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("screen_share_toolbar"), sheet))
        setStyleSheet(sheet);
    // Tools that change later reach eventFilter() as layout requests of this bar.
    m_toolBar->installEventFilter(this);
    m_toolBar->move(0, 0);
}

// The callers in this class pass a container 6 px lower than the bar: that is the gap to the
// screen's edge. Both heights are fixed by hand, as no layout of the window itself sizes the
// container.
void TScreenShareToolBar::setHeights(int barHeight, int containerHeight) {
    setFixedHeight(barHeight);
    m_container->setFixedHeight(containerHeight);
}

// A null list, or the one already in use, changes nothing. Otherwise the bar takes its width from
// the new tools.
void TScreenShareToolBar::attachToolBarElementList(KivoToolElementList* list) {
    if (!list || list == m_toolBar->currentToolElements())
        return;
    m_toolBar->setToolElements(list);
    m_toolBar->setFixedHeight(kToolRowHeight);
    m_toolBar->adjustSize();
    // The slot has no layout that would pass on the tool bar's width, so it is given here.
    m_toolSlot->setMinimumWidth(m_toolBar->sizeHint().width());
    adjustSize();
    const int width = fittedWidth();
    int height = m_toolBar->height() + m_stopButton->height() + m_toastArea->height() + 28;
    m_toastArea->setFixedSize(width, kToastAreaHeight);
    height += kToastAreaHeight;
    m_container->setFixedSize(width, height);
    setFixedSize(width, height + 6);
    // The 6 px gap lies above the container at the top edge; unfoldToolBarNoAnimation() moves it
    // below for the bottom edge.
    m_container->move(0, 6);
    // A list that comes back after another one was attached is still connected; a second
    // connection would report each of its triggers twice.
    connect(list, &KivoToolElementList::triggered, this, &TScreenShareToolBar::toolBarTriggered,
            Qt::UniqueConnection);
}

// As wide as the tool row, never narrower than the button row needs.
int TScreenShareToolBar::fittedWidth() const {
    // In a meeting the button row needs 30 + 6 + 278 + 6 + 202 = 522 px, so a few small tools
    // still give a bar 522 px wide.
    return qMax(m_toolBar->sizeHint().width(), m_rows->minimumSize().width());
}

// Tools shown, hidden or captioned anew after the list came change the
// row's width: the bar follows it, keeping its height.
bool TScreenShareToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_toolBar && event->type() == QEvent::LayoutRequest &&
        m_toolBar->currentToolElements() != nullptr) {
        const int width = fittedWidth();
        // The sizes set below can bring further layout requests; an unchanged width ends the
        // round.
        if (width != m_container->width()) {
            m_toolBar->adjustSize();
            m_toolSlot->setMinimumWidth(m_toolBar->sizeHint().width());
            m_toastArea->setFixedWidth(width);
            m_container->setFixedWidth(width);
            setFixedWidth(width);
        }
    }
    // The tool bar stands in the slot without a layout, since a layout would move it back during a
    // slide. Its width therefore follows the slot here.
    if (watched == m_toolSlot && event->type() == QEvent::Resize)
        m_toolBar->resize(m_toolSlot->width(), kToolRowHeight);
    if (shapeFollows(watched, event->type()))
        updateShape();
    return QWidget::eventFilter(watched, event);
}

// Picks the events that can change the window's outline. The toast area counts by its children
// coming and going, the tool bar by its moves, one for each step of a slide, and the slot and
// container by geometry and visibility.
bool TScreenShareToolBar::shapeFollows(QObject* watched, QEvent::Type type) const {
    if (watched == m_toastArea)
        return type == QEvent::ChildAdded || type == QEvent::ChildRemoved || type == QEvent::Show ||
               type == QEvent::Hide;
    if (watched == m_toolBar)
        return type == QEvent::Move || type == QEvent::Resize;
    return type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
           type == QEvent::Hide;
}

void TScreenShareToolBar::updateShape() {
    // With compositing the translucent background does the rounding, and a mask left from before
    // is removed.
    if (kivo_translucency::compositingActive(this)) {
        if (!mask().isEmpty())
            clearMask();
        return;
    }
    const QRect slot(m_toolSlot->mapTo(this, QPoint(0, 0)), m_toolSlot->size());
    QRegion shape;
    if (m_toolSlot->isVisible()) {
        const QRect tools(m_toolBar->mapTo(this, QPoint(0, 0)), m_toolBar->size());
        // Cut to the slot, as on screen: with the tools 40 px up in a slide, 30 of their 70 px
        // remain in the shape.
        shape += roundedRegion(tools, 6).intersected(slot);
    }
    for (QWidget* pill : {static_cast<QWidget*>(m_switchButton),
                          static_cast<QWidget*>(m_meetingIdButton),
                          static_cast<QWidget*>(m_stopButton), static_cast<QWidget*>(m_liveBar)}) {
        // Leaves out the meeting or live part that this type of bar hides.
        if (pill->isVisibleTo(this))
            shape += roundedRegion(QRect(pill->mapTo(this, QPoint(0, 0)), pill->size()), 15);
    }
    for (QLabel* toast : m_toastArea->findChildren<QLabel*>(kToastName)) {
        if (toast->isVisibleTo(this))
            shape += roundedRegion(QRect(toast->mapTo(this, QPoint(0, 0)), toast->size()), 4);
    }
    // Runs at each step of a slide, so an unchanged shape is not set again.
    if (shape != mask())
        setMask(shape);
}

// Works on the list attached at this moment, so it has to be called again after another list is
// attached.
void TScreenShareToolBar::attachToolBarElementEvalInterpreter(
    std::function<bool(QString, QString)> interpreter) {
    if (KivoToolElementList* list = m_toolBar->currentToolElements())
        list->attachEvalInterpreter([interpreter](const QString& name, const QString& condition) {
            // An empty interpreter lets every condition hold.
            return interpreter ? interpreter(name, condition) : true;
        });
}

void TScreenShareToolBar::updateToolBarElementByEvalInterpreter() {
    if (KivoToolElementList* list = m_toolBar->currentToolElements())
        list->updateByEvalInterpreter();
}

// Goes through the list: the tool gets a constant condition, "true" or "false", and the list is
// evaluated again. setToolButtonVisible() asks the tool bar directly and leaves the list's flags
// alone.
void TScreenShareToolBar::setToolVisible(const QString& name, bool visible) {
    KivoToolElementList* list = m_toolBar->currentToolElements();
    if (!list)
        return;
    list->updateToolVisibleControlFlag(
        name,
        visible ? KivoToolElementList::kToolVisibleShow : KivoToolElementList::kToolVisibleHide,
        visible ? QStringLiteral("true") : QStringLiteral("false"));
    list->updateByEvalInterpreter();
}

void TScreenShareToolBar::setToolButtonVisible(const QString& name, bool visible) {
    m_toolBar->setToolElementVisible(name, visible);
}

void TScreenShareToolBar::setToolButtonEnabled(const QString&, bool) {}

QToolButton* TScreenShareToolBar::toCentralToolButton(const QString& name) const {
    return m_toolBar->toToolButton(name);
}

void TScreenShareToolBar::removeToolElementMenuAction(const QString& name) {
    m_toolBar->removeToolElementMenuAction(name);
    KivoToolElementList* list = m_toolBar->currentToolElements();
    // A parent marks an entry of a drop-down, which is hidden as well; a tool of the row has none
    // and keeps its button.
    const KivoToolElementData* element = list ? list->element(name) : nullptr;
    if (element != nullptr && !element->parent.isEmpty())
        m_toolBar->setToolElementVisible(name, false);
}

void TScreenShareToolBar::attachStopShareScreenAction(QAction* action) {
    if (!action)
        return;
    m_stopButton->attachAction(action, nullptr);
    // The caption is set on the action itself, so other widgets showing the same action change
    // with it.
    action->setText(KivoWordings::m_stop_screen_share);
}

// Stores the ID as given for the copy button; the dashes are put into the caption alone.
void TScreenShareToolBar::setMeetingId(const QString& id, bool largeRoom) {
    if (id == m_meetingId && largeRoom == m_largeRoom)
        return;
    m_meetingId = id;
    m_largeRoom = largeRoom;
    m_meetingIdButton->setText(sorvel::wordings::roomIdWording(largeRoom).arg(withDashes(id)));
}

// The tools wait for the link; the stop never does: a user must always be
// able to take the screen off the class.
void TScreenShareToolBar::setNetworkDisconnect(bool disconnected) {
    m_toolBar->enabledAllButtonMaster(disconnected);
}

// Stopping keeps m_pointerInside, so after a restart the first poll compares with the last state
// seen.
void TScreenShareToolBar::enableInactiveWindowMouseResponse(bool enable) {
    if (enable)
        m_pointerTimer.start();
    else
        m_pointerTimer.stop();
}

void TScreenShareToolBar::enableStartLiveToLiveNavigationBar(bool enable) {
    m_liveBar->enableStartLive(enable);
}

void TScreenShareToolBar::enablePauseResumeLiveToLiveNavigationBar(bool enable) {
    m_liveBar->enablePauseResumeLive(enable);
}

// The screen follows from where the bar lies, as an index for ScreenInfo; a bar on no screen
// counts as being on the primary one.
int TScreenShareToolBar::currentScreen() const {
    const int screen = ScreenInfo::screenFor(geometry());
    return screen >= 0 ? screen : ScreenInfo::primaryScreen();
}

void TScreenShareToolBar::setScreen(QScreen* screen) {
    if (screen == nullptr)
        return;
    // The bar is a native window: it is made here rather than on the
    // primary screen at its first show.
    winId();
    QWindow* native = windowHandle();
    if (native == nullptr)
        return;
    native->setScreen(screen);
    const QRect area = screen->availableGeometry();
    // currentScreen() goes by the bar's geometry, so a bar lying wholly outside this area must be
    // moved for show() to find the new screen. One that already touches the area stays put.
    if (!area.intersects(geometry()))
        move(area.topLeft());
}

// QWidget::show() is not virtual: showing the bar through a QWidget pointer or by setVisible()
// skips this placement.
void TScreenShareToolBar::show() {
    // Read before showing, while the geometry is still the one setScreen() or the caller left.
    const int screen = currentScreen();
    QWidget::show();
    const QRect area = ScreenInfo::availableGeometry(screen);
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignTop | Qt::AlignHCenter, size(), area));
    // Never below the button row: a bar shown before its tools were laid out
    // would have no height, and the desktop would take it off the screen.
    const int height =
        qMax(this->height() - m_toastArea->height() - 50, m_stopButton->height() + 6);
    // For example, a bar of 224 px with a toast area of 60 comes to 114, its container to 108.
    setHeights(height, height - 6);
}

// Runs after each resize too, so a bar at the bottom edge grows upwards. In an area of 1920 x 1040
// at the origin, a bar of 600 x 118 goes to (660, 0) at the top and to (660, 922) at the bottom.
void TScreenShareToolBar::adjustToolBarPosition() {
    const QRect area = ScreenInfo::availableGeometry(currentScreen());
    const Qt::Alignment edge = m_direction == 0 ? Qt::AlignTop : Qt::AlignBottom;
    m_toolBar->setMenusBelow(m_direction == 0);
    const QRect placed =
        QStyle::alignedRect(Qt::LeftToRight, edge | Qt::AlignHCenter, size(), area);
    // The size is kept, so this call from resizeEvent() does not bring another resize.
    if (placed != geometry())
        setGeometry(placed);
}

void TScreenShareToolBar::onGlobalMouseMonitoringTimerTimeOut() {
    // Only the part of the tools inside the slot counts: what has slid out still has a position on
    // the screen, and pointing there must not hold the bar open.
    QRect tools = m_toolSlot->isVisible() ? globalRect(m_toolBar) & globalRect(m_toolSlot) : QRect();
    tools &= ScreenInfo::geometry(currentScreen());
    const QPoint pointer = QCursor::pos();
    const bool inside = tools.contains(pointer) || globalRect(m_switchButton).contains(pointer) ||
                        globalRect(m_meetingIdButton).contains(pointer) ||
                        globalRect(m_stopButton).contains(pointer);
    // Events go out on a change alone. A leave at each poll would restart the fold timer every 100
    // ms, and its 5 s would never run out.
    if (inside && !m_pointerInside) {
        QEnterEvent enter{QPointF(), QPointF(), QPointF()};
        QApplication::sendEvent(this, &enter);
        m_pointerInside = true;
    } else if (!inside && m_pointerInside) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(this, &leave);
        m_pointerInside = false;
    }
}

void TScreenShareToolBar::onVisibleTimerTimeOut() {
    // The timer repeats by default; stopped here, it fires once for each leave.
    m_foldTimer.stop();
    foldToolbar();
}

void TScreenShareToolBar::foldToolbar() {
    // Folding a folded bar would slide the button row away too.
    if (m_fold.state() != QAbstractAnimation::Stopped ||
        (m_folded && m_unfold.state() == QAbstractAnimation::Stopped))
        return;
    // Left again while sliding back: fold from where it is.
    m_unfold.stop();
    // The tools may stand anywhere after an unfold cut short, and starting from there avoids a
    // jump.
    m_fold.setStartValue(m_toolBar->pos());
    m_fold.setEndValue(foldedToolsPosition());
    m_fold.start();
}

void TScreenShareToolBar::onFoldFinished() {
    m_folded = true;
    // The slot goes before the bar shrinks, and the rows are laid out at
    // once: laid out later, the button row would stand by the new height
    // with the tools still counted, half off the screen at the bottom edge.
    m_toolSlot->hide();
    // What is left is the 30 px button row and the 6 px gap, 36 in all, or 36 + 60 + 22 = 118
    // while a toast of normal height is up.
    int height = m_stopButton->height() + 6;
    if (hasToast())
        height += m_toastArea->height() + kToastGrowth;
    setHeights(height, height - 6);
    m_rows->activate();
}

// Behind the button row: above the slot at the top edge, below it at the
// bottom edge.
QPoint TScreenShareToolBar::foldedToolsPosition() const {
    // A full row height either way puts the tools just outside the slot.
    return QPoint(0, m_direction == 0 ? -kToolRowHeight : kToolRowHeight);
}

void TScreenShareToolBar::unfoldToolBar() {
    if (m_unfold.state() != QAbstractAnimation::Stopped)
        return;
    // From where the tools are: mid-fold, part way; folded, behind the
    // button row, where the fold left them.
    m_unfold.setStartValue(m_toolBar->pos());
    m_unfold.setEndValue(QPoint(0, 0));
    // onFoldFinished() hid the slot; unless it is shown first, the slide would run unseen.
    m_toolSlot->show();
    m_unfold.start();
}

// Stopping emits no finished here, so the flag and both positions are set directly.
void TScreenShareToolBar::unfoldToolBarNoAnimation() {
    m_fold.stop();
    m_unfold.stop();
    // The 6 px gap stays on the side of the screen's edge: above the container at the top, below
    // it at the bottom.
    m_container->move(0, m_direction == 0 ? 6 : 0);
    m_toolBar->move(0, 0);
    m_folded = false;
}

void TScreenShareToolBar::enterEvent(QEvent* event) {
    QWidget::enterEvent(event);
    m_foldTimer.stop();
    if (m_unfold.state() == QAbstractAnimation::Running)
        return;
    // Asked before m_folded: a fold that cut an unfold short leaves m_folded true while the bar
    // has its full height, and the other branch would add the tools' height a second time.
    if (m_fold.state() == QAbstractAnimation::Running) {
        m_fold.stop();
        unfoldToolBar();
    } else if (m_folded) {
        // Room is made before the slide: 36 + 70 + 12 = 118, the container 112, enough for the
        // button row, the 6 px spacing and the tools, 106 together.
        const int height = this->height() + m_toolBar->height() + 12;
        setHeights(height, height - 6);
        unfoldToolBar();
    }
}

void TScreenShareToolBar::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Starting a running timer begins its count anew, so the delay runs from the last leave.
    m_foldTimer.start();
}

void TScreenShareToolBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    adjustToolBarPosition();
    updateShape();
}

void TScreenShareToolBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateShape();
    // A bar the pointer never enters gets no leave event; counting from the show folds it as well.
    m_foldTimer.start();
}

void TScreenShareToolBar::onDirectionSwitchBtnClicked() {
    // Swaps 0, the top edge, and 1, the bottom edge.
    m_direction = 1 - m_direction;
    m_switchButton->setIconName(QString::fromLatin1(
        m_direction == 1 ? Theme::Icon::kLiveToolbarStayTop : Theme::Icon::kLiveToolbarStayBottom));
    adjustToolBarPosition();
    flipVerticalUi();
    for (QMenu* menu : m_toolBar->findChildren<QMenu*>())
        sorvel_style::setStyleProperty(menu, "direction", m_direction == 0 ? 3 : 1);
    unfoldToolBarNoAnimation();
}

// Reverses the rows, so the buttons stay by the edge after a switch: buttons, tools, toasts,
// stretch becomes stretch, toasts, tools, buttons. A second call restores the first order.
void TScreenShareToolBar::flipVerticalUi() {
    QList<QLayoutItem*> items;
    // takeAt() hands each item over to the caller; addItem() below gives it back to the layout.
    while (QLayoutItem* item = m_rows->takeAt(0))
        items.prepend(item);
    for (QLayoutItem* item : items)
        m_rows->addItem(item);
}

bool TScreenShareToolBar::hasToast() const {
    return !m_toastArea->findChildren<QLabel*>(kToastName).isEmpty();
}

// A notice wider than the bar (a recording's path) wraps inside it, the
// toast row growing to hold it, and stays as long as it takes to read: the
// room window that would show it is hidden during the share.
void TScreenShareToolBar::showTip(const QString& tip) {
    // Both values are taken before the toast exists: they decide below whether the bar grows by
    // the whole toast row, by a difference or not at all.
    const bool hadToast = hasToast();
    const int areaBefore = m_toastArea->height();
    m_toastArea->show();
    const QFontMetrics metrics(m_toastArea->font());
    // In an area 600 px wide a text of 580 px wraps, as 580 + 24 is more than 600.
    const bool wraps = metrics.horizontalAdvance(tip) + kToastPadding > m_toastArea->width();
    QLabel* shown = KivoIndicatorWrapper::showTextHUD(
        m_toastArea, tip, QPoint(), false, wraps ? KivoIndicatorWrapper::readingTimeMs(tip) : -1);
    // The estimate uses the area's font, which may differ from the label's, so the label's real
    // width is checked too.
    if (shown != nullptr && (wraps || shown->width() > m_toastArea->width()))
        wrapToast(shown);
    const QList<QLabel*> toasts = m_toastArea->findChildren<QLabel*>(kToastName);
    if (toasts.isEmpty())
        return;
    // The first toast adds the whole row. A later one shares it and adds only what wrapping
    // needed: an area grown from 60 to 80 px adds 20.
    if (!hadToast) {
        const int height = this->height() + m_toastArea->height() + kToastGrowth;
        setHeights(height, height - 6);
    } else if (m_toastArea->height() != areaBefore) {
        const int height = this->height() + m_toastArea->height() - areaBefore;
        setHeights(height, height - 6);
    }
    // Toasts still up from earlier calls are found again here; the unique connection keeps one
    // call for each.
    for (QLabel* toast : toasts)
        connect(toast, &QObject::destroyed, this, &TScreenShareToolBar::adjustHeightWhenToastClose,
                Qt::UniqueConnection);
}

void TScreenShareToolBar::adjustHeightWhenToastClose() {
    // The destroyed toast is still found while its own signal runs.
    int alive = 0;
    for (QLabel* toast : m_toastArea->findChildren<QLabel*>(kToastName)) {
        if (toast != sender())
            ++alive;
    }
    // The row is shared, so it goes with the last toast.
    if (alive > 0)
        return;
    const int height =
        qMax(this->height() - m_toastArea->height() - kToastGrowth, m_stopButton->height() + 6);
    // Comes before the area is reset, since the height to take off is the one that was added: with
    // an area of 80 px, 138 - 80 - 22 = 36. Reset to 60 first, the bar would stay 20 px too high.
    setHeights(height, height - 6);
    m_toastArea->setFixedHeight(kToastAreaHeight);
    m_toastArea->hide();
}

// Makes the label as wide as the area and as high as its lines need. The area grows for a high
// label but is not made lower here, as other toasts may share it.
void TScreenShareToolBar::wrapToast(QLabel* toast) {
    const int width = m_toastArea->width();
    toast->setWordWrap(true);
    toast->setFixedWidth(width);
    // The height depends on the width, so word wrap and width are set first.
    toast->setFixedHeight(toast->heightForWidth(width));
    if (toast->height() > m_toastArea->height())
        m_toastArea->setFixedHeight(toast->height());
    // Centred in the row: a label of 48 px in an area of 60 starts at y = 6, one that made the
    // area grow at 0.
    toast->move(0, (m_toastArea->height() - toast->height()) / 2);
}

}  // namespace sorvel::inroom::ui
