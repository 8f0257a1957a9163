// The overlay of the settings preview: a mirror and a fill button in its
// top-right corner that follow the settings model's flags. Laid over the
// preview tile by the tile itself; main thread only.
#pragma once

#include <QWidget>

class KivoSettingsModel;

class KivoSettingCameraSurface : public QWidget {
    Q_OBJECT
  public:
    // The buttons start from `model`'s flags and follow its changes.
    KivoSettingCameraSurface(KivoSettingsModel* model, QWidget* parent);

  signals:
    // The button's new checked state, on a click only.
    void mirrorClicked(bool checked);
    void flipClicked(bool checked);

  public slots:
    void onSelfVideoMirrorChanged(bool enabled);
    void onCameraFillModeChanged(bool enabled);
    void onDeviceError(bool error);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* m_controlContainer = nullptr;
};
