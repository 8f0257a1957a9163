// KivoAudioWaveView: the picture of a sound without video: a row of rounded
// bars whose heights move while the view is visible (a 100 ms step, stopped
// while hidden). Decoration only: it takes no mouse events. Main thread only.
#pragma once

#include <QBasicTimer>
#include <QWidget>

class KivoAudioWaveView : public QWidget {
    Q_OBJECT
  public:
    explicit KivoAudioWaveView(QWidget* parent);
    ~KivoAudioWaveView() override;

    int phase() const { return m_phase; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    QBasicTimer m_timer;
    int m_phase = 0;
};
