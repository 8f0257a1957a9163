// The overlay over the camera drop-down's preview: a "preview only" badge and
// the mirror and fill toggles (top right). A device error hides both. Main
// thread only; a child of the preview tile.
#pragma once

#include <QWidget>

class KivoCameraMenuSurface : public QWidget {
    Q_OBJECT
  public:
    explicit KivoCameraMenuSurface(QWidget* parent = nullptr);
    ~KivoCameraMenuSurface() override;

  signals:
    void mirrorClicked(bool checked);
    void flipClicked(bool checked);

  public slots:
    // Set the toggles without emitting their clicks.
    void onSelfVideoMirrorChanged(bool enabled);
    void onCameraFillModeChanged(bool enabled);
    void onDeviceError(bool error);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* m_tipContainer = nullptr;
    QWidget* m_controlContainer = nullptr;
};
