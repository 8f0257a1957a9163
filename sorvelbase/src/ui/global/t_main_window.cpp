#include "ui/global/t_main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedLayout>
#include <QStyle>
#include <QTimer>

#include "common/widgets/box_layouts.h"
#include "common/widgets/room_bars.h"
#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/login_mask/kivo_login_mask_view.h"
#include "platform/desktop/screen_info.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_title_bar.h"
#include "platform/widget_toolkit/kivo_window_border_resizer.h"
#include "platform/widget_toolkit/kivo_window_states.h"
#include "ui/global/t_main_window_animation.h"
#include "ui/global/text_focus_release.h"

namespace sorvel::global::ui {

namespace {

// The least size a window shrinks to, whatever the screen reports.
constexpr QSize kSmallestSize(320, 240);
// The least size the user may resize the window to, where the screen has room.
constexpr QSize kMinimumSize(880, 540);
// How far in from each edge a press resizes the window.
constexpr int kResizeBorder = 4;
constexpr int kFitPasses = 4;
constexpr int kScreenMargin = 10;
constexpr QSize kChatViewSize(350, 230);
// 230 for the chat view plus the bottom bar.
constexpr int kChatViewBottomOffset = 294;

// One fitting pass: both steps scale by the ratio of `size`.
QSize fitOnce(const QSize& size, const QSize& available) {
    QSize result(0, 0);
    if (available.width() < size.width()) {
        result.setWidth(available.width() - kScreenMargin);
        result.setHeight(
            static_cast<int>(result.width() * (double(size.height()) / double(size.width()))));
    }
    if (available.height() < size.height()) {
        result.setHeight(available.height() - kScreenMargin);
        result.setWidth(
            static_cast<int>(result.height() * (double(size.width()) / double(size.height()))));
    }
    return result.expandedTo(kSmallestSize);
}

}  // namespace

TMainWindow::TMainWindow(QWidget*) : QWidget(nullptr) {
    resize(kDefaultSize);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowIcon(QIcon(QStringLiteral(":/_sorvel_base_internal/icon/desktop")));

    m_titleBar = new KivoTitleBar(this, this, true);
    m_titleBar->setMoveable(true);
    m_titleBar->setMaximizable(true);
    m_titleBar->setFixedHeight(kTitleBarHeight);
    m_titleBar->setTextHeight(14);
    m_titleBar->setTitleColor(QStringLiteral("#b3b6ba"), QStringLiteral("#edf1fa"));
    sorvel_style::repolish(m_titleBar);
    // The close button only reports through titleCloseClicked (below): the
    // window never closes itself, and one click gives one request.
    m_titleBar->setClosableFunction([] { return false; });
    m_titleBar->addWindowButtons(KivoWordings::m_minimize, KivoWordings::m_maximize,
                                 KivoWordings::m_restore);
    // The title's text copies nothing: a double-click on it only maximises
    // or restores, and the class ID is copied by its own control.
    connect(m_titleBar, &KivoTitleBar::titleClicked, this, [this] { emit titleBarClicked(false); });
    connect(m_titleBar, &KivoTitleBar::titleCloseClicked, this, &TMainWindow::closeButtonClicked,
            Qt::QueuedConnection);
    // Whatever changed the window's state (the window manager, the room's
    // own control, a key), the layout follows it: the room asks for a
    // relayout when full screen came or went.
    connect(m_titleBar, &KivoTitleBar::windowStateChanged, this, [this](bool, bool fullScreen) {
        emit windowStateChanged(!fullScreen, fullScreen != m_fullScreen);
    });
    (new KivoWindowBorderResizer(this, kResizeBorder, false))->watchWholeWindow();

    m_topContainer = new QWidget(this);
    m_topContainer->setObjectName(QStringLiteral("top_container"));
    m_topLayout = new TVBoxLayout(m_topContainer);
    m_topContainer->setFixedHeight(kTopBarHeight);
    m_topContainer->setAttribute(Qt::WA_TranslucentBackground);

    m_contentContainer = new QWidget(this);
    m_contentStack = new QStackedLayout(m_contentContainer);
    m_contentStack->setContentsMargins(0, 0, 0, 0);
    m_contentStack->setSpacing(0);

    m_bottomContainer = new QWidget(this);
    m_bottomContainer->setObjectName(QStringLiteral("bottom_container"));
    m_bottomLayout = new TVBoxLayout(m_bottomContainer);
    m_bottomContainer->setFixedHeight(kBottomBarHeight);
    room_bars::mark(m_topContainer);
    room_bars::mark(m_bottomContainer);

    m_joinMask = new KivoLoginMaskView(this);
    // Leaving stays at hand while the room is joined or lost.
    m_joinMask->keepClear(m_topContainer);
    m_joinMask->startLoading(QString());
    m_joinMask->hide();
    connect(m_joinMask, &KivoLoginMaskView::retryRequested, this, &TMainWindow::onRetryRequested);
    connect(m_joinMask, &KivoLoginMaskView::roomWindowCloseRequest, this,
            &TMainWindow::roomWindowCloseRequest);

    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("room_window"), sheet))
        setStyleSheet(sheet);

    m_animator = new TMainWindowAnimation(this);
    m_animator->registerTopToolBar(m_topContainer);
    m_animator->registerBottomToolBar(m_bottomContainer);

    // The send box sits in the bottom bar, beside buttons of its own.
    (new TextFocusRelease(this))->keepWithin(m_bottomContainer);

    m_screenNumber = screenOfWindow();
    updateAllGeometry(nullptr);
    installEventFilter(this);
}

TMainWindow::~TMainWindow() = default;

int TMainWindow::displayMode() const {
    return m_animator->disPlayMode();
}

void TMainWindow::setTitleBarText(const QString& text) {
    m_titleBar->setTitle(text);
}

void TMainWindow::replaceToolbar(QVBoxLayout* layout, QWidget* toolbar) {
    if (toolbar && layout->indexOf(toolbar) >= 0)
        return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget())
            old->hide();
        delete item;
    }
    if (!toolbar)
        return;
    layout->addWidget(toolbar);
    toolbar->show();
}

void TMainWindow::setTopToolbar(QWidget* toolbar) {
    replaceToolbar(m_topLayout, toolbar);
}

void TMainWindow::setBottomToolbar(QWidget* toolbar) {
    replaceToolbar(m_bottomLayout, toolbar);
}

void TMainWindow::setRecordView(QWidget* view) {
    if (!view)
        return;
    // Docking shows a widget; the indicator shows only while its owner says
    // the room is recorded, also when the window is filled again.
    const bool hidden = view->isHidden();
    m_titleBar->addWidget(view, Qt::RightDockWidgetArea, false);
    view->setHidden(hidden);
}

void TMainWindow::setCloudDiskView(QWidget*) {}

void TMainWindow::setInFrameChatView(QWidget* view) {
    if (view != m_inFrameChatView) {
        if (m_inFrameChatView)
            m_inFrameChatView->removeEventFilter(this);
        m_inFrameChatView = view;
    }
    if (m_inFrameChatView) {
        m_inFrameChatView->setParent(this);
        m_inFrameChatView->installEventFilter(this);
        m_inFrameChatView->setFixedSize(kChatViewSize);
        m_inFrameChatView->move(0, height() - kChatViewBottomOffset);
    }
    updateAllGeometry(nullptr);
}

void TMainWindow::setWaitingView(QWidget* view) {
    m_waitingView = view;
    if (!view)
        return;
    view->setParent(this);
    updateAllGeometry(nullptr);
}

void TMainWindow::addMainContentView(QWidget* view) {
    if (view && m_contentStack->indexOf(view) < 0)
        m_contentStack->addWidget(view);
}

void TMainWindow::switchMainContentView(QWidget* view) {
    if (view && m_contentStack->indexOf(view) >= 0)
        m_contentStack->setCurrentWidget(view);
}

QWidget* TMainWindow::currentMainContentView() const {
    return m_contentStack->currentWidget();
}

void TMainWindow::updateLoginStatus(LoginStatus status, int code, QVariant data) {
    if (!m_joinMask)
        return;
    switch (status) {
        case kLoginSucceeded:
            m_joinMask->onLoginSucceed();
            break;
        case kLoginFailed:
            m_joinMask->onLoginFailed(code);
            break;
        case kKickedOut:
            m_joinMask->onKickOut(code, data.toString());
            break;
        case kDisconnected:
            if (!data.isNull() && data.toBool())
                m_joinMask->startLoading(KivoWordings::m_joining_conference_network_reconnect);
            else if (code == KivoGateway::kErrorNotInRoom)
                // The services answered: the room is attended again at once.
                m_joinMask->startLoading(KivoWordings::m_rejoining_class);
            else
                m_joinMask->onDisconnect(code);
            break;
    }
}

void TMainWindow::updateDisplayMode(bool fullScreen, AnimalType type) {
    m_fullScreen = fullScreen;
    m_titleBar->syncButtonsIcon();
    int mode = TMainWindowAnimation::kDisplayNormal;
    if (fullScreen) {
        if (type == kAnimalTopBarDocked)
            mode = TMainWindowAnimation::kDisplayTopBarDocked;
        else if (type != kAnimalNone)
            mode = TMainWindowAnimation::kDisplayFloatingBars;
    }
    m_animator->onDisplayModeAdjusted(mode);
    if (m_bottomContainer) {
        sorvel_style::setStyleProperty(m_bottomContainer, "full_screen", fullScreen);
    }
    QPointer<TMainWindow> guard(this);
    QTimer::singleShot(fullScreen ? 0 : m_leaveFullScreenDelayMs, this, [guard] {
        if (guard)
            guard->updateAllGeometry(nullptr);
    });
}

void TMainWindow::setBarHiddenMode(QWidget* container,
                                   sorvel_base::SVMeetingBarHiddenMode previous,
                                   sorvel_base::SVMeetingBarHiddenMode mode) {
    if (!container)
        return;
    if (mode == sorvel_base::kSVMeetingBarAlwaysHidden) {
        container->hide();
    } else if (previous == sorvel_base::kSVMeetingBarAlwaysHidden) {
        // A bar that was always hidden must come back, or it is lost for the
        // room.
        container->show();
    } else {
        return;
    }
    updateAllGeometry(nullptr);
}

void TMainWindow::setTopToolBarHiddenMode(sorvel_base::SVMeetingBarHiddenMode mode) {
    const sorvel_base::SVMeetingBarHiddenMode previous = m_animator->topToolBarHiddenMode();
    m_animator->setTopToolBarHiddenMode(mode);
    setBarHiddenMode(m_topContainer, previous, mode);
}

void TMainWindow::setBottomToolBarHiddenMode(sorvel_base::SVMeetingBarHiddenMode mode) {
    const sorvel_base::SVMeetingBarHiddenMode previous = m_animator->bottomToolBarHiddenMode();
    m_animator->setBottomToolBarHiddenMode(mode);
    setBarHiddenMode(m_bottomContainer, previous, mode);
}

int TMainWindow::screenOfWindow() const {
    return ScreenInfo::screenFor(geometry());
}

int TMainWindow::resolveScreen(QScreen* screen) const {
    if (!screen)
        return kCurrentScreen;
    return ScreenInfo::screenFor(screen->geometry());
}

void TMainWindow::updateAllGeometry(QScreen* screen) {
    updateAllGeometryOnScreen(resolveScreen(screen));
}

void TMainWindow::adjustMinimumSizeHint(QScreen* screen) {
    adjustMinimumSizeHintOnScreen(resolveScreen(screen));
}

void TMainWindow::adjustMinimumSizeHintOnScreen(int screenIndex) {
    if (screenIndex < 0)
        screenIndex = ScreenInfo::screenAt(pos());
    // A window outside every screen is fitted to the primary one.
    if (screenIndex < 0)
        screenIndex = ScreenInfo::primaryScreen();
    if (m_fullScreen) {
        const QRect whole = ScreenInfo::geometry(screenIndex);
        m_ownSize = whole.isEmpty() ? kDefaultSize : whole.size();
        setMinimumSize(kMinimumSize.boundedTo(m_ownSize));
        // A full-screen window is sized by the window system; a resize of
        // our own before it is done would take the toolkit's full-screen
        // flag off a window that stays full screen.
        if (!isFullScreen())
            resize(m_ownSize);
        return;
    }
    // The window manager sizes a maximised window.
    if (isMaximized())
        return;
    const QSize available = ScreenInfo::availableGeometry(screenIndex).size();
    QSize size = m_normalSize;
    for (int pass = 0; pass < kFitPasses; ++pass) {
        if (available.width() >= size.width() && available.height() >= size.height())
            break;
        size = fitOnce(size, available);
    }
    m_ownSize = size;
    setMinimumSize(kMinimumSize.boundedTo(size));
    resize(size);
}

void TMainWindow::updateAllGeometryOnScreen(int screenIndex) {
    adjustMinimumSizeHintOnScreen(screenIndex);
    layoutParts();
}

void TMainWindow::layoutParts() {
    if (!m_contentContainer || !m_topContainer || !m_bottomContainer)
        return;
    const int w = width();
    const int h = height();
    const int mode = m_animator->disPlayMode();
    const bool topHidden =
        m_animator->topToolBarHiddenMode() == sorvel_base::kSVMeetingBarAlwaysHidden;
    const bool bottomHidden =
        m_animator->bottomToolBarHiddenMode() == sorvel_base::kSVMeetingBarAlwaysHidden;

    if (mode == TMainWindowAnimation::kDisplayNormal) {
        const int y = kTitleBarHeight + (topHidden ? 0 : kTopBarHeight);
        m_contentContainer->setGeometry(0, y, w, h - y - (bottomHidden ? 0 : kBottomBarHeight));
    } else if (mode == TMainWindowAnimation::kDisplayFloatingBars) {
        m_contentContainer->setGeometry(0, 0, w, h);
    } else if (mode == TMainWindowAnimation::kDisplayTopBarDocked) {
        const int y = topHidden ? 0 : kTopBarHeight;
        m_contentContainer->setGeometry(0, y, w, h - y);
    }
    m_contentContainer->lower();

    const bool normal = mode == TMainWindowAnimation::kDisplayNormal;
    m_titleBar->setGeometry(0, 0, w, kTitleBarHeight);
    m_titleBar->setVisible(normal);
    const int belowTitle = normal ? kTitleBarHeight : 0;
    m_topContainer->setGeometry(0, belowTitle, w, kTopBarHeight);
    m_bottomContainer->setGeometry(0, h - kBottomBarHeight, w, kBottomBarHeight);

    if (m_waitingView) {
        m_bottomContainer->stackUnder(m_waitingView);
        m_waitingView->setGeometry(0, belowTitle, w, h - belowTitle);
    }
    if (m_inFrameChatView)
        m_inFrameChatView->stackUnder(m_bottomContainer);
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::Close) {
        event->ignore();
        emit m_titleBar->titleCloseClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TMainWindow::mousePressEvent(QMouseEvent*) {
    m_screenNumber = screenOfWindow();
}

void TMainWindow::mouseReleaseEvent(QMouseEvent*) {
    const int now = screenOfWindow();
    if (now == m_screenNumber)
        return;
    m_screenNumber = now;
    updateAllGeometryOnScreen(now);
}

void TMainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool normal = !m_fullScreen && !isMaximized() && isVisible();
    const QSize least = minimumSize();
    const bool belowLeast =
        event->size().width() < least.width() || event->size().height() < least.height();
    if (normal && belowLeast && !isMinimized() && !kivo_window_states::windowManagerRuns()) {
        // Without a window manager nothing holds the window to its minimum:
        // a resize the X server carried out below it is taken back, and is
        // not kept as the user's size. A window manager's own size stands.
        QTimer::singleShot(0, this, [this] {
            if (!m_fullScreen && !isMaximized() && !isMinimized())
                resize(size().expandedTo(minimumSize()));
        });
    } else if (normal && event->size() != m_ownSize) {
        m_normalSize = event->size();
    }
    // The bars and the content follow any new size, not only a screen's.
    layoutParts();
    if (m_joinMask) {
        // Below the title bar and no further down than the window: what it
        // centres stays whole on screen.
        m_joinMask->setGeometry(0, m_titleBar->height(), event->size().width(),
                                event->size().height() - m_titleBar->height());
        m_joinMask->raiseInItsPlace();
    }
    if (m_inFrameChatView) {
        m_inFrameChatView->setFixedSize(kChatViewSize);
        m_inFrameChatView->move(0, event->size().height() - kChatViewBottomOffset);
    }
}

void TMainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
}

void TMainWindow::onRetryRequested() {
    if (m_joinMask)
        m_joinMask->startLoading(QString());
    emit retryRequested();
}

}  // namespace sorvel::global::ui
