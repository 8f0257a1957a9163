// The middle of the floating screen-share bar in live rooms: a start-live
// button, a divider, a status lamp and the paused label (the live state is
// not tracked, so the button changes nothing). Main thread.
#pragma once

#include <QFrame>

class KivoToolButton;
class QLabel;

namespace sorvel::inroom::ui {

class TScreenShareLiveNavigationBar : public QFrame {
    Q_OBJECT

  public:
    explicit TScreenShareLiveNavigationBar(QWidget* parent = nullptr);

    void enableStartLive(bool enable);
    void enablePauseResumeLive(bool enable);
    KivoToolButton* liveButton() const { return m_liveButton; }
    QLabel* statusLabel() const { return m_statusLabel; }

  private slots:
    void onLiveSwitchBtnClicked();
    void onLiveStatusChanged(int status);

  private:
    KivoToolButton* m_liveButton;
    QLabel* m_divider;
    QLabel* m_lamp;
    QLabel* m_statusLabel;
    bool m_pauseResumeEnabled = false;
    bool m_startLiveEnabled = false;
};

}  // namespace sorvel::inroom::ui
