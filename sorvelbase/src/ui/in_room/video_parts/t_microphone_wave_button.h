// TMicrophoneWaveButton: a non-clickable microphone indicator whose capsule
// fills with a speaking wave in the theme's dominant colour. The owner feeds
// sound levels and sets the checked state (microphone on); a level shows at
// the next repaint. Main thread only.
#pragma once

#include <memory>

#include <QScopedPointer>

#include "platform/widget_toolkit/kivo_tool_button.h"

class KivoDrawMicWaveHelper;
class TMicrophoneWaveButtonPrivate;

class TMicrophoneWaveButton : public KivoToolButton {
    Q_OBJECT
  public:
    // 0 large centred, 1 large beside a name badge, 2 seat style.
    enum WaveDisplayLevel : int { kWaveLarge = 0, kWaveLargeNamed = 1, kWaveSeat = 2 };

    explicit TMicrophoneWaveButton(QWidget* parent);
    ~TMicrophoneWaveButton() override;

    void setWaveLevel(WaveDisplayLevel level);
    void setWaveVisible(bool visible);
    // The drawer of the wave, for what it drew last.
    const KivoDrawMicWaveHelper* waveDrawer() const;

  public slots:
    void setSoundLevel(float value);

  private:
    QScopedPointer<TMicrophoneWaveButtonPrivate> d_ptr;
};
