// Frames the room on the desktop (global context, "Sorvel.ITMainWindowUIMgr").
// On a successful enter-room event it creates the room's main window, or two
// when the room runs on two screens (allowed by the authority manager, chosen
// in the settings and present), fills them with the views of the in-meeting
// UI managers, titles them, shows the login states on their join masks,
// registers them with the dialog and tooltip managers, and switches full
// screen and the screens. The room dialog manager's close request and a
// kick-out close the windows and release the room service; leaving keeps
// them open. Screens are those of ScreenInfo. Main thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include "interfaces/export/sv_meeting_bar_hidden_mode.h"
#include "interfaces/managers/it_bottom_toolbar_ui_mgr.h"
#include "interfaces/managers/it_main_window_ui_mgr.h"
#include "interfaces/managers/it_top_toolbar_ui_mgr.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "old_controllers/settings/kivo_settings_model.h"

class KivoSettingsModel;
class TInRoomEvent;
class TInRoomEventCapture;

namespace sorvel::global::ui {
class TMainWindow;
}

namespace sorvel::global::mgr {

class TMainWindowUIMgr : public QObject, public ITMainWindowUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITMainWindowUIMgr)

  public:
    enum DisplayMode : int { kDisplaySingleScreen = 0, kDisplayMultiScreen = 1 };
    static constexpr int kSwapPauseMs = 500;

    Q_INVOKABLE explicit TMainWindowUIMgr(QObject* parent = nullptr);
    ~TMainWindowUIMgr() override;

    bool isMultiScreen() const override { return m_displayMode == kDisplayMultiScreen; }
    void switchPositionOfMultiScreenWindow() override;
    QWidget* getMainWindow(ITMainWindowUIMgr::MainWindowType type) const override;
    QVector<qint64> getWinIds() override;

    QString windowTitle() const { return m_windowTitle; }
    // For tests: the pause between hiding and showing swapped windows, and a
    // settings model in place of the application service's.
    void setSwapPause(int ms) { m_swapPauseMs = ms; }
    void setSettingsModel(KivoSettingsModel* model) { m_settingsModel = model; }

  signals:
    void multiScreenChanged(bool isMultiScreen);
    void multiScreenWindowSwitchRequest();

  public slots:
    void onToggleFullScreenRequest(ITTopToolbarUIMgr::TopToolbarType type, bool fullScreen);
    void onToggleFullScreenRequest(ITBottomToolbarUIMgr::BottomToolbarType type, bool fullScreen);
    void onMainWindowVisibleRequest(bool visible);
    void onCloseMainWindowRequest();
    void onRoomModeChanged(ITRoomStatusService::RoomMode mode, bool isChangedByRemote);
    void onSetBottomToolbarHiddenMode(sorvel_base::SVMeetingBarHiddenMode hiddenMode);
    void onSetTopToolbarHiddenMode(sorvel_base::SVMeetingBarHiddenMode hiddenMode);
    void onTitleClicked(bool clickedInText);
    void onTitleCloseButtonClicked();
    void onRetryRequested();
    void onWindowStateChanged(bool isNormal, bool postChanged);
    void onReAttendResult(int code, const QVariant& value);
    void onScreenCountChanged(int count);
    void onSettingsScreenModeSelChanged(int index);
    void onMultiScreenWindowSwitchResponse();
    void onMultiScreenChanged(bool multiScreen);

  private:
    using Window = sorvel::global::ui::TMainWindow;

    void onEnterRoomEvent(TInRoomEvent* event);
    void onLeaveRoomEvent(TInRoomEvent* event);
    void onRoomDisconnectEvent(TInRoomEvent* event);
    void onRoomReconnectEvent(TInRoomEvent* event);
    void onRoomKickOutEvent(TInRoomEvent* event);
    // The entrance service's re-attend answers reach onReAttendResult.
    void listenToReAttend();
    // Once a room the windows showed as broken or lost is back.
    void tellLinkBack();

    KivoSettingsModel* settingsModel() const;
    bool multiScreenAllowed() const;
    bool isDefaultMultiWindowMode() const;
    void setupMultiScreenChanged();
    void showMainWindow(DisplayMode mode);
    void showSingleScreenModeWindow();
    void showMultiScreenModeWindows();
    void setDisplayMode(DisplayMode mode);
    Window* createWindow();
    void fillPrimaryWindow();
    void fillSecondaryWindow();
    void registerWindow(Window* window, const QVector<int>& names);
    void removeTooltipWindows();
    void updateWindowTitle();
    void forEachWindow(const std::function<void(Window*)>& apply);
    void toggleFullScreen(ITMainWindowUIMgr::MainWindowType target, bool fullScreen, int animation);
    static QPoint defaultPosition(Window* window, int screen);

    QString m_windowTitle;
    DisplayMode m_displayMode = kDisplaySingleScreen;
    QPointer<Window> m_primaryWindow;
    QPointer<Window> m_secondaryWindow;
    QHash<int, QPointer<QWidget>> m_windows;
    TInRoomEventCapture* m_capture = nullptr;
    bool m_screenReactionsConnected = false;
    // The windows showed the room's link down since it was last up.
    bool m_linkDownShown = false;
    int m_screenCount = 0;
    int m_swapPauseMs = kSwapPauseMs;
    QPointer<KivoSettingsModel> m_settingsModel;
};

}  // namespace sorvel::global::mgr
