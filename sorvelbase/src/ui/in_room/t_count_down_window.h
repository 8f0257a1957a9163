// A round, dark, frameless window that counts whole seconds down to zero in
// a large number with a line of text under it. At zero it emits finished()
// and closes itself (closed(), then it is deleted). It follows its parent's
// show and hide, stays on top and never takes the focus. Main thread.
#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace sorvel::inroom::ui {

class TCountDownWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kTickIntervalMs = 1000;

    explicit TCountDownWindow(int count, QWidget* parent = nullptr);

    // The timer does not run until start().
    void start();
    void stop();
    void setText(const QString& text);
    // Shown at once; the timer is not touched.
    void setCount(int count);
    // For tests: the tick period.
    void setTickInterval(int ms) { m_tickTimer.setInterval(ms); }

  signals:
    void finished();
    void closed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void onTick();
    void showCount();

    int m_count;
    QTimer m_tickTimer;
    QLabel* m_numberLabel;
    QLabel* m_textLabel;
};

}  // namespace sorvel::inroom::ui
