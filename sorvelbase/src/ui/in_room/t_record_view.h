// The indicator shown while the room is recorded: a pulsing record icon and
// the time since start() ("mm:ss", "hh:mm:ss" from one hour on), read from a
// monotonic clock at every tick; stop() hides the time. Main thread.
#pragma once

#include <functional>
#include <optional>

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

    // Ignored while running; the text (00:00 when empty) shows until the
    // first tick.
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
    // For tests: the clock, in milliseconds; a monotonic one by default.
    void setClock(std::function<qint64()> now) { m_now = std::move(now); }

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
    std::optional<qint64> m_startMs;
    std::function<qint64()> m_now;
};

}  // namespace sorvel::inroom::ui
