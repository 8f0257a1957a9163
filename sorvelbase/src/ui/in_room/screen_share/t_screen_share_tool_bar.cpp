#include "ui/in_room/screen_share/t_screen_share_tool_bar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPropertyAnimation>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "common/wordings/kivo_wordings.h"
#include "platform/desktop/screen_info.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_bar.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"

namespace sorvel::inroom::ui {

namespace {

constexpr int kToolRowHeight = 70;
constexpr int kButtonRowHeight = 30;
constexpr int kToastAreaHeight = 60;
// Room around the rows: the container sits this far below the bar's top.
constexpr int kContainerOffset = 6;
// Extra height a toast needs besides its area.
constexpr int kToastExtra = 22;

KivoToolButton* makeButton(const char* objectName, QWidget* parent) {
    return new KivoToolButton(QLatin1String(objectName), parent);
}

QRect globalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(widget->rect().topLeft()),
                 widget->mapToGlobal(widget->rect().bottomRight()));
}

QHBoxLayout* makeRow() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

}  // namespace

TScreenShareToolBar::TScreenShareToolBar(ToolBarType type, QWidget* parent)
    : QWidget(parent),
      m_toolBar(nullptr),
      m_positionSwitchButton(nullptr),
      m_meetingIdButton(nullptr),
      m_stopButton(nullptr),
      m_liveNavigationBar(nullptr),
      m_container(new QWidget(this)),
      m_toastArea(nullptr),
      m_foldAnimation(new QPropertyAnimation(this)),
      m_unfoldAnimation(new QPropertyAnimation(this)),
      m_foldTimer(new QTimer(this)),
      m_pointerTimer(new QTimer(this)),
      m_type(type) {
    m_toolBar = new KivoToolBar(m_container);
    m_positionSwitchButton = makeButton("position_switch_btn", m_container);
    m_meetingIdButton = makeButton("meetingId", m_container);
    m_stopButton = makeButton("stopScreenShare", m_container);
    m_liveNavigationBar = new TScreenShareLiveNavigationBar(m_container);
    m_toastArea = new QWidget(m_container);
    m_toastArea->setObjectName(QStringLiteral("toast"));
    m_toastArea->hide();

    setupWindowProperty();
    setupUi();
    setupAnimation();
    setupConnect();
    m_pointerTimer->setInterval(Timing().pointerPollMs);
    m_foldTimer->setInterval(Timing().foldDelayMs);
}

// Toasts still up go with the bar's children, after its own members.
TScreenShareToolBar::~TScreenShareToolBar() {
    for (QObject* toast : qAsConst(m_toasts))
        disconnect(toast, nullptr, this, nullptr);
}

void TScreenShareToolBar::setupWindowProperty() {
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint |
                   Qt::NoDropShadowWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A platform window from the start, so the bar can be put on a screen
    // before it is first shown.
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(0, 0, 0, 0);
    m_toastArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_toastArea->setAttribute(Qt::WA_TranslucentBackground);
}

void TScreenShareToolBar::setupUi() {
    m_positionSwitchButton->setFixedSize(kButtonRowHeight, kButtonRowHeight);
    m_positionSwitchButton->setIconName(QString::fromLatin1(Theme::Icon::kLiveToolbarStayBottom));

    m_meetingIdButton->setText(KivoWordings::m_conference_id_placeholder_p.arg(m_meetingId));
    m_meetingIdButton->setIconName(QString::fromLatin1(Theme::Icon::kCopyIDIcon));
    m_meetingIdButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_meetingIdButton->setFixedSize(278, kButtonRowHeight);
    m_meetingIdButton->setMaximumHeight(kButtonRowHeight);
    m_meetingIdButton->setContentsMargins(0, 0, 0, 0);

    m_stopButton->setText(KivoWordings::m_stop_screen_share);
    m_stopButton->setFixedSize(202, kButtonRowHeight);
    m_stopButton->setMaximumHeight(kButtonRowHeight);
    m_stopButton->setContentsMargins(0, 0, 0, 0);

    m_liveNavigationBar->setFixedHeight(kButtonRowHeight);
    m_toastArea->setContentsMargins(0, 0, 0, 0);
    m_toolBar->setContentsMargins(0, 0, 0, 0);
    m_container->setContentsMargins(0, 0, 0, 0);

    auto* toolRow = makeRow();
    toolRow->addWidget(m_toolBar);

    auto* buttonRow = makeRow();
    buttonRow->addStretch();
    buttonRow->addWidget(m_positionSwitchButton);
    buttonRow->addSpacing(6);
    if (m_type == kToolBarTypeMeeting) {
        buttonRow->addWidget(m_meetingIdButton);
        m_liveNavigationBar->hide();
    } else {
        buttonRow->addWidget(m_liveNavigationBar);
        m_meetingIdButton->hide();
    }
    buttonRow->addSpacing(6);
    buttonRow->addWidget(m_stopButton);
    buttonRow->addStretch();

    auto* toastRow = makeRow();
    toastRow->addStretch();
    toastRow->addWidget(m_toastArea);
    toastRow->addStretch();

    m_rows = new QVBoxLayout(m_container);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->addLayout(toolRow);
    m_rows->addSpacing(6);
    m_rows->addLayout(buttonRow);
    m_rows->addSpacing(0);
    m_rows->addLayout(toastRow);
    m_rows->addStretch();

    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("screen_share_toolbar"), sheet))
        setStyleSheet(sheet);
}

void TScreenShareToolBar::setupAnimation() {
    for (QPropertyAnimation* animation : {m_foldAnimation, m_unfoldAnimation}) {
        animation->setTargetObject(m_container);
        animation->setPropertyName("pos");
        animation->setDuration(Timing().slideMs);
    }
}

void TScreenShareToolBar::setupConnect() {
    connect(m_pointerTimer, &QTimer::timeout, this,
            &TScreenShareToolBar::onGlobalMouseMonitoringTimerTimeOut);
    connect(m_foldTimer, &QTimer::timeout, this, &TScreenShareToolBar::onVisibleTimerTimeOut);
    connect(m_toolBar, &KivoToolBar::buttonMaskClicked, this,
            &TScreenShareToolBar::toolBarButtonMaskClicked);
    connect(m_positionSwitchButton, &QToolButton::clicked, this,
            &TScreenShareToolBar::onDirectionSwitchBtnClicked);
    connect(m_stopButton, &KivoToolButton::maskClicked, this,
            [this] { emit toolBarButtonMaskClicked(m_stopButton->objectName()); });
    connect(m_meetingIdButton, &QToolButton::clicked, this, &TScreenShareToolBar::copyMeetingId);
    connect(m_foldAnimation, &QAbstractAnimation::finished, this,
            &TScreenShareToolBar::onFoldFinished);
    connect(m_unfoldAnimation, &QAbstractAnimation::finished, this, [this] { m_folded = false; });
}

void TScreenShareToolBar::setTiming(const Timing& timing) {
    m_pointerTimer->setInterval(timing.pointerPollMs);
    m_foldTimer->setInterval(timing.foldDelayMs);
    m_foldAnimation->setDuration(timing.slideMs);
    m_unfoldAnimation->setDuration(timing.slideMs);
}

void TScreenShareToolBar::attachToolBarElementList(KivoToolElementList* list) {
    if (list == nullptr || list == m_toolBar->currentToolElements())
        return;
    m_toolBar->setToolElements(list);

    m_toolBar->setFixedHeight(kToolRowHeight);
    m_toolBar->adjustSize();
    adjustSize();
    // As wide as the tool row, and never narrower than the button row needs.
    const int width = qMax(m_toolBar->width(), m_rows->minimumSize().width());
    // The toast area has never been laid out here: its height is a child
    // widget's default one.
    int height = m_toolBar->height() + m_stopButton->height() + m_toastArea->height() + 28;
    m_toastArea->setFixedSize(width, kToastAreaHeight);
    height += m_toastArea->height();
    m_container->setFixedSize(width, height);
    setFixedSize(width, height + kContainerOffset);
    m_container->move(0, kContainerOffset);

    connect(list, &KivoToolElementList::triggered, this, &TScreenShareToolBar::toolBarTriggered,
            Qt::UniqueConnection);
}

void TScreenShareToolBar::attachToolBarElementEvalInterpreter(
    std::function<bool(QString, QString)> interpreter) {
    if (KivoToolElementList* list = m_toolBar->currentToolElements())
        list->attachEvalInterpreter(std::move(interpreter));
}

void TScreenShareToolBar::updateToolBarElementByEvalInterpreter() {
    if (KivoToolElementList* list = m_toolBar->currentToolElements())
        list->updateByEvalInterpreter();
}

void TScreenShareToolBar::setToolVisible(const QString& name, bool visible) {
    KivoToolElementList* list = m_toolBar->currentToolElements();
    if (list == nullptr)
        return;
    if (visible)
        list->updateToolVisibleControlFlag(name, KivoToolElementList::kToolVisibleShow,
                                           QStringLiteral("true"));
    else
        list->updateToolVisibleControlFlag(name, KivoToolElementList::kToolVisibleHide,
                                           QStringLiteral("false"));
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
}

void TScreenShareToolBar::attachStopShareScreenAction(QAction* action) {
    if (action == nullptr)
        return;
    m_stopButton->attachAction(action, nullptr);
    action->setText(KivoWordings::m_stop_screen_share);
}

void TScreenShareToolBar::setMeetingId(const QString& meetingId) {
    if (meetingId == m_meetingId)
        return;
    m_meetingId = meetingId;
    QString shown = meetingId;
    // Only inside the number: a short one gets no padding.
    for (int position : {3, 7}) {
        if (position < shown.size())
            shown.insert(position, QLatin1Char('-'));
    }
    m_meetingIdButton->setText(KivoWordings::m_conference_id_placeholder_p.arg(shown));
}

void TScreenShareToolBar::setNetworkDisconnect(bool disconnected) {
    m_toolBar->enabledAllButtonMaster(disconnected);
    m_stopButton->enableMask(disconnected);
}

void TScreenShareToolBar::setScreen(int screenIndex) {
    m_screen = screenIndex;
}

void TScreenShareToolBar::show() {
    QWidget::show();
    updateCoordinates();
}

void TScreenShareToolBar::enableInactiveWindowMouseResponse(bool enable) {
    if (enable)
        m_pointerTimer->start();
    else
        m_pointerTimer->stop();
}

void TScreenShareToolBar::enableStartLiveToLiveNavigationBar(bool enable) {
    m_liveNavigationBar->enableStartLive(enable);
}

void TScreenShareToolBar::enablePauseResumeLiveToLiveNavigationBar(bool enable) {
    m_liveNavigationBar->enablePauseResumeLive(enable);
}

void TScreenShareToolBar::notifyFailureToLiveNavigationBar(
    ScreenShareToolBar::LiveStateChangedType type,
    int code,
    const QString& message) {
    if (m_type != kToolBarTypeMeeting)
        m_liveNavigationBar->changeLiveStateFailureNotify(type, code, message);
}

int TScreenShareToolBar::currentScreen() const {
    if (m_screen >= 0 && m_screen < ScreenInfo::screenCount())
        return m_screen;
    return ScreenInfo::screenFor(frameGeometry());
}

void TScreenShareToolBar::updateCoordinates() {
    const QRect area = ScreenInfo::availableGeometry(currentScreen());
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignTop | Qt::AlignHCenter, size(), area));
    setBarHeight(height() - m_toastArea->height() - 50);
}

void TScreenShareToolBar::adjustToolBarPosition() {
    const QRect area = ScreenInfo::availableGeometry(currentScreen());
    const Qt::Alignment edge = m_direction == 0 ? Qt::AlignTop : Qt::AlignBottom;
    const QRect target =
        QStyle::alignedRect(Qt::LeftToRight, edge | Qt::AlignHCenter, size(), area);
    if (target != geometry())
        setGeometry(target);
}

void TScreenShareToolBar::setBarHeight(int height) {
    setFixedHeight(height);
    m_container->setFixedHeight(height - kContainerOffset);
}

void TScreenShareToolBar::onGlobalMouseMonitoringTimerTimeOut() {
    const QPoint pointer = QCursor::pos();
    const QRect toolRow = globalRect(m_toolBar).intersected(ScreenInfo::geometry(currentScreen()));
    const bool inside = toolRow.contains(pointer) ||
                        globalRect(m_positionSwitchButton).contains(pointer) ||
                        globalRect(m_meetingIdButton).contains(pointer) ||
                        globalRect(m_stopButton).contains(pointer);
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
    m_foldTimer->stop();
    foldToolbar();
}

void TScreenShareToolBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_foldTimer->start();
}

void TScreenShareToolBar::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    m_foldTimer->stop();
    m_foldTimer->start();
}

void TScreenShareToolBar::enterEvent(QEvent* event) {
    QWidget::enterEvent(event);
    m_foldTimer->stop();
    if (m_unfoldAnimation->state() == QAbstractAnimation::Running)
        return;
    if (m_foldAnimation->state() == QAbstractAnimation::Running) {
        m_foldAnimation->stop();
        unfoldToolBar(false);
    } else if (m_folded) {
        setBarHeight(height() + m_toolBar->height() + 12);
        unfoldToolBar(true);
    }
}

void TScreenShareToolBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    adjustToolBarPosition();
}

void TScreenShareToolBar::foldToolbar() {
    // Folding a folded bar would slide the button row away too.
    if (m_foldAnimation->state() != QAbstractAnimation::Stopped || m_folded)
        return;
    // Left again while sliding back: fold from where it is.
    m_unfoldAnimation->stop();
    const QPoint end = m_direction == 0 ? QPoint(0, -m_toolBar->height())
                                        : QPoint(0, m_toolBar->height() + kContainerOffset);
    m_foldAnimation->setStartValue(m_container->pos());
    m_foldAnimation->setEndValue(end);
    m_foldAnimation->start();
}

void TScreenShareToolBar::onFoldFinished() {
    m_folded = true;
    int height = m_stopButton->height() + kContainerOffset;
    if (!m_toasts.isEmpty())
        height += m_toastArea->height() + kToastExtra;
    setFixedHeight(height);
    m_container->setFixedHeight(m_direction == 0 ? height + kContainerOffset
                                                 : height - kContainerOffset);
    m_container->move(0, 0);
    m_toolBar->hide();
}

void TScreenShareToolBar::unfoldToolBar(bool fromFolded) {
    if (m_unfoldAnimation->state() != QAbstractAnimation::Stopped)
        return;
    QPoint end;
    if (m_direction == 0) {
        if (fromFolded)
            m_container->move(0, m_container->y() - m_toolBar->height() + kContainerOffset);
        end = QPoint(0, kContainerOffset);
    } else {
        if (fromFolded)
            m_container->move(0, m_toolBar->height() + kContainerOffset);
        end = QPoint(0, 0);
    }
    m_toolBar->show();
    m_unfoldAnimation->setStartValue(m_container->pos());
    m_unfoldAnimation->setEndValue(end);
    m_unfoldAnimation->start();
}

void TScreenShareToolBar::unfoldToolBarNoAnimation() {
    m_foldAnimation->stop();
    m_unfoldAnimation->stop();
    m_container->move(0, m_direction == 0 ? kContainerOffset : 0);
    m_folded = false;
}

void TScreenShareToolBar::onDirectionSwitchBtnClicked() {
    m_direction = 1 - m_direction;
    updateDirectionSwitchBtnIcon();
    adjustToolBarPosition();
    flipVerticalUi();
    const int menuDirection = m_direction == 0 ? 3 : 1;
    for (QMenu* menu : m_toolBar->findChildren<QMenu*>())
        menu->setProperty("direction", menuDirection);
    unfoldToolBarNoAnimation();
}

void TScreenShareToolBar::updateDirectionSwitchBtnIcon() {
    m_positionSwitchButton->setIconName(QString::fromLatin1(
        m_direction == 1 ? Theme::Icon::kLiveToolbarStayTop : Theme::Icon::kLiveToolbarStayBottom));
}

// The tool row ends nearest to the screen edge the bar sits at.
void TScreenShareToolBar::flipVerticalUi() {
    QList<QLayoutItem*> items;
    while (QLayoutItem* item = m_rows->takeAt(0))
        items.prepend(item);
    for (QLayoutItem* item : items)
        m_rows->addItem(item);
}

void TScreenShareToolBar::showTip(const QString& tip) {
    const bool hadToast = !m_toasts.isEmpty();
    m_toastArea->show();
    QLabel* toast = KivoIndicatorWrapper::showTextHUD(m_toastArea, tip, QPoint(), false);
    if (toast == nullptr)
        return;
    if (!hadToast)
        setBarHeight(height() + m_toastArea->height() + kToastExtra);
    m_toasts.insert(toast);
    connect(toast, &QObject::destroyed, this, [this](QObject* gone) {
        m_toasts.remove(gone);
        adjustHeightWhenToastClose();
    });
}

void TScreenShareToolBar::adjustHeightWhenToastClose() {
    if (!m_toasts.isEmpty())
        return;
    setBarHeight(qMax(height() - m_toastArea->height() - kToastExtra,
                      m_stopButton->height() + kContainerOffset));
    m_toastArea->hide();
}

void TScreenShareToolBar::copyMeetingId() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return;
    clipboard->setText(m_meetingId);
    showTip(KivoWordings::m_copy_succeeded);
}

}  // namespace sorvel::inroom::ui
