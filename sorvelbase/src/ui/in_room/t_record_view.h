// The indicator shown while the room is recorded: a pulsing record icon and
// the elapsed time ("mm:ss", "hh:mm:ss" from one hour on). start() shows it
// counting, stop() hides the time and resets the count. Main thread.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>

class KivoToolButton;
class QLabel;

namespace sorvel::inroom::ui {

class TRecordView : public QFrame {
    Q_OBJECT

  public:
    static constexpr int kTickMs = 1000;
    static constexpr int kPulseMs = 2000;

    explicit TRecordView(QWidget* parent = nullptr);
    ~TRecordView() override;

    // Ignored while running; an empty text shows 00:00.
    void start(const QString& text = QString());
    void stop();
    QString timeText() const;
    void setBtnChecked();
    void setBtnEnbale(bool enable);
    void fadeOut();
    void cancelFadeOut();

    bool isRunning() const { return m_running; }
    KivoToolButton* recordButton() const { return m_recordButton; }
    QPropertyAnimation* pulse() const { return m_fade; }
    // For tests: the tick period.
    void setTickInterval(int ms) { m_tickMs = ms; }

  signals:
    void recordeClick(bool checked);

  public slots:
    void onBtnClicked(bool checked);
    void onTimeOut();

  private:
    void showTime();

    bool m_running = false;
    QTimer m_tickTimer;
    KivoToolButton* m_recordButton;
    QLabel* m_timeLabel;
    QPointer<QPropertyAnimation> m_fade;
    int m_seconds = 0;
    int m_tickMs = kTickMs;
};

}  // namespace sorvel::inroom::ui
