// The windows a local screen share puts on the desktop: the region overlay
// with its publish tool bar, the borders around the shared screen or
// window, the screen and window picker, the count-downs, the floating tool
// bar, the member-video strip, the tip dialog, the busy
// spinner, the member list opened from the floating tool bar, and the
// helper that keeps a desktop window out of the shared picture. It opens,
// places and closes them and reports the user's choices by signals; it
// decides nothing about the share.
//
// One per screen-share state machine, which makes it its Qt child, hands it
// the three actions and the getters right after construction and calls its
// operations from its states. Windows it holds may close themselves; the
// guarded pointers then read null. Lookups of other managers happen at each
// call; a missing one turns the step into nothing. Main thread only.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariantMap>

class QAction;
class QScreen;
class QWidget;
class KivoIndicator;
class KivoScreenshotBorderView;
class KivoScreenshotView;
class KivoTipDialog;

namespace sorvel::inroom::ui {
class TCountDownWindow;
}

class KivoDesktopViewManager : public QObject {
    Q_OBJECT
  public:
    static constexpr int kShareCountDownSeconds = 3;
    // The region is shared only from this size on (physical pixels).
    static constexpr int kMinimumRegionWidth = 300;
    static constexpr int kMinimumRegionHeight = 170;

    explicit KivoDesktopViewManager(QObject* parent = nullptr);
    ~KivoDesktopViewManager() override;

    // Configuration: none of the actions is owned.
    void setQuitScreenSharingAction(QAction* action) { m_quitScreenSharingAction = action; }
    void setSharingScreenAction(QAction* action) { m_sharingScreenAction = action; }
    void setReadyShareAction(QAction* action) { m_readyShareAction = action; }
    // Must answer a screen; unset, the primary screen is shared.
    void setSharingScreenGetter(const std::function<QScreen*()>& getter);
    // Kept for the owner; nothing here calls it.
    void setScreenFromRectGetter(const std::function<QScreen*(const QRect&, bool)>& getter);
    // Its entry "id" names the shared screen or window in the picker.
    void setCurrentShareInfoGetter(const std::function<QVariantMap()>& getter);
    QScreen* sharingScreen() const;

    // The region overlay with a new publish tool bar; nothing while one is
    // open. A change in the number of screens closes it.
    void popupRegionScreenshotView();
    // The result of submitting a region: a failure shows a notice over the
    // selection; 0 makes the tool bar's share button stop the share.
    void putRegionScreenshotViewEffect(int errorCode);
    // The result of stopping a region share: 0 closes the overlay; a failure
    // leaves it open with the failure in its "errorLabel".
    void dismissRegionScreenshotView(int errorCode);
    void closeRegionScreenShowView();

    // The screen and window picker centred on the sharing screen; with
    // `switching` (a running share changes its target) the current target is
    // preselected and a cancel only closes the picker. However often it is
    // opened, each choice is reported once.
    void showThumbNailWindow(bool switching);
    void closeThumbNailWindow();

    // The member-video strip on the sharing screen.
    void showDesktopVideoWidget();
    void closeDesktopVideoWidget();

    // The floating tool bar, the region tool bar's share button and the
    // member-video strip refuse input while the room's connection is lost.
    void setNetworkDisconnect(bool lost);

    // The border around the sharing screen (excluded from capture).
    void popuScreenBorderView();
    void closeScreenBorderView();
    // The border around a shared window with frame `rect`; it stays in the
    // picture, around the window.
    void popupWindowSharingBorderView(QRect rect);
    void closeWindowSharingBorderView();
    // Above the other windows once, without staying on top.
    void raiseWindowBorder();
    void refreshWindowSharingBorderView(QRect rect);
    void setWindowSharingBorderViewVisible(bool visible);
    bool windowBorderViewVisible() const;

    // The count-down before a share starts; countDownFinish() at its end.
    void showCountDownWindow();
    void closeCountDownWindow();
    // Centres `window` on the sharing screen and shows it, out of capture.
    void setupAndShowCountdown(QPointer<sorvel::inroom::ui::TCountDownWindow> window);

    // A tip with one confirm button on `screen` (the primary one for null);
    // replaces an open tip.
    void showDialog(const QString& text, QScreen* screen);
    void closeDialog();

    // A busy notice centred on the sharing screen until closeSpinner(),
    // clear of every question shown (it would hide the question's buttons).
    void showSpinner(const QString& text);
    void closeSpinner();
    // After a question was shown: the busy notice moves clear of it.
    void keepSpinnerClearOfQuestions();

    // The floating tool bar on the sharing screen; its buttons come to
    // onDesktopToolBarTriggered (once, however often it is shown).
    void showDesktopToolBar();
    void closeDesktopToolBar();
    // A tip on the floating tool bar.
    void poputToast(const QString& text) const;
    void showTip(const QString& text) { poputToast(text); }

    // Hides the member list and the invite window opened from the tool bar:
    // they belong to the share.
    void closeToolBarPopupWindow();
    // Hides the pop-up chat the tool bar opened; at the share's end.
    void closeChatOpenedFromBar();
    // Beside the floating bar, clear of what is shared, in meeting rooms
    // and large classes.
    void showMemberListWindow(bool show);
    // Marks the (hidden) invite window before it is shown during the share.
    void addNeedFilterWindow() const;

    void closeAllView();
    void updateAllView() {}
    void setCoverExcludedWindow(QWidget*, bool) {}

    // Keeps `window` out of every screen capture while it lives when
    // `exclude` is true; false does nothing. The third argument is unused.
    static void filterWindowWhenScreenShare(QWidget* window, bool exclude, bool);

    // Tests: the step of the share count-down.
    void setCountDownTickInterval(int ms) { m_countDownTickMs = ms; }

    QPointer<KivoScreenshotView> regionOverlay() const { return m_regionOverlay; }
    QPointer<KivoScreenshotBorderView> screenBorder() const { return m_screenBorder; }
    QPointer<KivoScreenshotBorderView> windowBorder() const { return m_windowBorder; }
    QPointer<sorvel::inroom::ui::TCountDownWindow> shareCountDown() const { return m_shareCountDown; }
    QPointer<sorvel::inroom::ui::TCountDownWindow> liveCountDown() const { return m_liveCountDown; }
    QPointer<KivoTipDialog> dialog() const { return m_dialog; }
    QPointer<KivoIndicator> spinner() const { return m_spinner; }

  signals:
    void screenshotViewEscapeHotKeyRequested(quint64 error);
    void screenSharingRegionGeometryChanged(QRect rect);
    void screenshotViewDismissRequested();
    void countDownFinish();
    void thumbnailSelectFinished(int share_type, QVariantMap param);
    void thumbnailSelectCancel();
    void requestStopConference();
    void needUpdateView();
    void sharingPrivacyRequest(bool isScreenSharing);

  public slots:
    // The floating tool bar's buttons.
    void onDesktopToolBarTriggered(const QString& toolName, bool checked);
    // A live broadcast's count-down, unless the user shares the screen.
    void onLiveCountdownBegin(int beginCount);
    void onLiveCountdownDurationChanged(int currentCount);
    void onLiveCountdownEnd();

  private slots:
    // The pop-up chat closed, by whatever means: the bar's chat tool follows.
    void onChatWindowClosed();

  private:
    void onRegionSelected(QRect rect);
    // The pop-up chat, opened clear of what is shared (out of the capture).
    void showChatWindow(bool show);
    // The shared region or window on the desktop; the sharing screen's
    // whole area for a screen.
    QRect sharedArea() const;
    // Where a window of `size` opened from the floating bar stands: beside
    // the bar, clear of what is shared, inside the sharing screen.
    QPoint besideFloatingBar(const QSize& size) const;
    // The room type's member list window; null before it is built.
    QWidget* memberListView() const;
    // Above the region overlay and the other windows, when it is shown.
    void raiseDesktopToolBar();
    void onRegionOverlayFinished();

    QPointer<KivoScreenshotView> m_regionOverlay;
    QPointer<sorvel::inroom::ui::TCountDownWindow> m_shareCountDown;
    QPointer<sorvel::inroom::ui::TCountDownWindow> m_liveCountDown;
    QPointer<KivoScreenshotBorderView> m_screenBorder;
    QPointer<KivoScreenshotBorderView> m_windowBorder;
    QPointer<KivoIndicator> m_spinner;
    QPointer<KivoTipDialog> m_dialog;
    QAction* m_quitScreenSharingAction = nullptr;
    QAction* m_sharingScreenAction = nullptr;
    QAction* m_readyShareAction = nullptr;
    std::function<QScreen*()> m_sharingScreenGetter;
    std::function<QScreen*(const QRect&, bool)> m_screenFromRectGetter;
    std::function<QVariantMap()> m_currentShareInfoGetter;
    int m_countDownTickMs = 1000;
    bool m_chatOpenedFromBar = false;
};
