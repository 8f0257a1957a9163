// The window a room is shown in: a frameless top-level window stacking the
// toolkit's title bar, a top container (the room's top toolbar), a content
// area (a stack of main content views) and a bottom container (the bottom
// toolbar). Over these lie the join mask, an optional waiting view and an
// optional in-frame chat view; the recording indicator docks in the title
// bar. Three display modes: the normal window, full screen with both bars
// floating, full screen with the top bar docked; in full screen the bar
// animator fades the bars under the pointer.
//
// The window resizes from its edges and corners down to its minimum, and a
// double-click on its title maximises and restores it.
//
// The window never closes itself: a close request of the platform becomes
// closeButtonClicked() after the current event, and the main-window manager
// decides. Screens are those of ScreenInfo. Views handed in are not owned
// (they become children through the layouts or by re-parenting). Main thread.
#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "interfaces/export/sv_meeting_bar_hidden_mode.h"

class KivoLoginMaskView;
class KivoTitleBar;
class QScreen;
class QStackedLayout;
class QVBoxLayout;

namespace sorvel::global::ui {

class TMainWindowAnimation;

class TMainWindow : public QWidget {
    Q_OBJECT

  public:
    enum LoginStatus : int {
        kLoginSucceeded = 0,
        kLoginFailed = 1,
        kKickedOut = 2,
        kDisconnected = 3,
    };
    // The full-screen variant: 1 docks the top bar (display mode 2), 0 is
    // the normal window, any other value floats both bars (display mode 1).
    enum AnimalType : int {
        kAnimalNone = 0,
        kAnimalTopBarDocked = 1,
        kAnimalFloatingBars = 2,
    };
    // Screen index meaning "the screen that holds the window".
    static constexpr int kCurrentScreen = -1;
    // The size the window opens at on a screen that holds it.
    static constexpr QSize kDefaultSize{1280, 840};
    static constexpr int kTitleBarHeight = 24;
    static constexpr int kTopBarHeight = 32;
    static constexpr int kBottomBarHeight = 64;
    static constexpr int kLeaveFullScreenRelayoutMs = 200;

    // The parent is not used: the window is always top-level.
    explicit TMainWindow(QWidget* parent = nullptr);
    ~TMainWindow() override;

    void setTitleBarText(const QString& text);
    // The same widget again changes nothing; the previous one is hidden,
    // not deleted.
    void setTopToolbar(QWidget* toolbar);
    void setBottomToolbar(QWidget* toolbar);
    // Docked in the title bar, so shown in the normal window only.
    void setRecordView(QWidget* view);
    void setCloudDiskView(QWidget* view);
    // Null removes it.
    void setInFrameChatView(QWidget* view);
    void setWaitingView(QWidget* view);
    void addMainContentView(QWidget* view);
    // A view never added is ignored.
    void switchMainContentView(QWidget* view);
    QWidget* currentMainContentView() const;

    void updateLoginStatus(LoginStatus status, int code, QVariant data);
    void updateDisplayMode(bool fullScreen, AnimalType type);
    void setTopToolBarHiddenMode(sorvel_base::SVMeetingBarHiddenMode mode);
    void setBottomToolBarHiddenMode(sorvel_base::SVMeetingBarHiddenMode mode);

    // Fits the window to the screen (null: the one that holds it) and lays
    // out every part.
    void updateAllGeometry(QScreen* screen);
    void updateAllGeometryOnScreen(int screenIndex);
    // Resizes the window for the screen: 1280x840 shrunk, ratio kept, to fit
    // the available area less 10 pixels; the whole screen in full screen.
    void adjustMinimumSizeHint(QScreen* screen);
    void adjustMinimumSizeHintOnScreen(int screenIndex);

    int displayMode() const;
    TMainWindowAnimation* barAnimator() const { return m_animator; }
    KivoTitleBar* titleBar() const { return m_titleBar; }
    KivoLoginMaskView* joinMask() const { return m_joinMask; }
    QWidget* topContainer() const { return m_topContainer; }
    QWidget* bottomContainer() const { return m_bottomContainer; }
    QWidget* contentContainer() const { return m_contentContainer; }
    // For tests: the relayout delay after leaving full screen.
    void setLeaveFullScreenRelayoutDelay(int ms) { m_leaveFullScreenDelayMs = ms; }

  signals:
    void titleBarClicked(bool clickedInText);
    void closeButtonClicked();
    void roomWindowCloseRequest();
    // On every window-state change: whether the window is out of full
    // screen, and whether that differs from the display mode asked for
    // last (the layout must follow).
    void windowStateChanged(bool isNormal, bool postChanged);
    void retryRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private slots:
    void onRetryRequested();

  private:
    static void replaceToolbar(QVBoxLayout* layout, QWidget* toolbar);
    void setBarHiddenMode(QWidget* container,
                          sorvel_base::SVMeetingBarHiddenMode previous,
                          sorvel_base::SVMeetingBarHiddenMode mode);
    void layoutParts();
    int resolveScreen(QScreen* screen) const;
    int screenOfWindow() const;

    bool m_fullScreen = false;
    // The size the window takes outside full screen: the default until the
    // user resizes it, so that a relayout (a room entered again, full
    // screen left) keeps the user's size.
    QSize m_normalSize = kDefaultSize;
    // The last size the window gave itself; a resize to any other comes
    // from outside.
    QSize m_ownSize;
    QVBoxLayout* m_topLayout = nullptr;
    QStackedLayout* m_contentStack = nullptr;
    QVBoxLayout* m_bottomLayout = nullptr;
    KivoTitleBar* m_titleBar = nullptr;
    KivoLoginMaskView* m_joinMask = nullptr;
    QPointer<QWidget> m_inFrameChatView;
    TMainWindowAnimation* m_animator = nullptr;
    QPointer<QWidget> m_topContainer;
    QPointer<QWidget> m_bottomContainer;
    QPointer<QWidget> m_contentContainer;
    QPointer<QWidget> m_waitingView;
    int m_screenNumber = -1;
    int m_leaveFullScreenDelayMs = kLeaveFullScreenRelayoutMs;
};

}  // namespace sorvel::global::ui
