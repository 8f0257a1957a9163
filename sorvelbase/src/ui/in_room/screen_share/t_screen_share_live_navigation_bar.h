// The middle of the screen-share bar's button row in live rooms: a start-live
// button, a divider, a status lamp, the paused label and a time label. It
// follows no live state: the button does nothing and the failure notice is
// dropped, so the row always reads "start live" and "paused". Main thread.
#pragma once

#include <QFrame>
#include <QString>

#include "interfaces/services/status/it_room_status_service.h"

class QLabel;
class KivoToolButton;

namespace ScreenShareToolBar {
// What a live-state change asked for; only passed through.
enum LiveStateChangedType : int {
    kLiveStateStart = 0,
    kLiveStatePause = 1,
    kLiveStateResume = 2,
};
}  // namespace ScreenShareToolBar

namespace sorvel::inroom::ui {

class TScreenShareLiveNavigationBar : public QFrame {
    Q_OBJECT

  public:
    explicit TScreenShareLiveNavigationBar(QWidget* parent = nullptr);

    void enableStartLive(bool enable);
    void enablePauseResumeLive(bool enable);
    void setLiveState(ITRoomStatusService::RoomStatus status);
    void changeLiveStateFailureNotify(ScreenShareToolBar::LiveStateChangedType type,
                                      int code,
                                      const QString& message);

  private slots:
    void onLiveSwitchBtnClicked();
    void onLiveStatusChanged(int status);
    void onLiveDurationChanged(uint seconds, QString format);

  private:
    void updateLiveButtonVisible();

    KivoToolButton* m_liveButton;
    QLabel* m_divider;
    QLabel* m_statusLamp;
    QLabel* m_statusLabel;
    QLabel* m_timeLabel;
    bool m_pauseResumeEnabled = false;
    bool m_startLiveEnabled = false;
    int m_liveState = 0;
};

}  // namespace sorvel::inroom::ui
