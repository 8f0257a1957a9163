// The viewport that paints with OpenGL 1.1: frames are uploaded into one
// texture (only the dirty rectangles while the size stays, straight out of
// the frame through the unpack row length and skips) and drawn as one quad
// filling the widget. Frames that arrive before the GL state exists are
// dropped; forceUpdate() then asks for a repaint once it does. A show or hide
// makes the next frame a whole upload. GL errors are logged and passed over.
// Qt child of its view; main thread.
#pragma once

#include <QOpenGLFunctions_1_1>
#include <QOpenGLWidget>
#include <QRect>
#include <QSize>

#include "kivo_qcef_export.h"
#include "view/kivo_qcef_osr_viewport.h"

class KIVO_QCEF_API KivoQCefOsrOpenGLView : public QOpenGLWidget,
                                            protected QOpenGLFunctions_1_1,
                                            public IKivoQCefOsrViewport {
    Q_OBJECT
    Q_INTERFACES(IKivoQCefOsrViewport)
  public:
    explicit KivoQCefOsrOpenGLView(QWidget* parent = nullptr);
    ~KivoQCefOsrOpenGLView() override;

    void enableFullUpdate(bool) override {}
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // False (and a frame then counts as missed) until the GL state is ready.
    bool checkIsValid();

    GLuint texture() const { return texture_; }
    QSize textureSize() const { return textureSize_; }
    // The widget area the last frame asked to repaint.
    QRect lastRepaintRect() const { return lastRepaintRect_; }

  signals:
    void forceUpdate();

  public slots:
    void onCefViewPaintUpdate(const QImage& image, const QVector<QRect>& dirtyRects) override;
    void onCefPopupPaintUpdate(const QImage& image,
                               int skipPixels,
                               int skipRows,
                               const QRect& popupGeometry) override;
    void onInputMetodRectChanged(const QRect& rect) override;

  protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int w, int h) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void checkError();
    void repaint(const QRect& rect);

    GLuint texture_ = 0;
    QSize textureSize_{0, 0};
    QRect imeRect_;
    bool initialized_ = false;
    bool updatePending_ = false;
    QRect lastRepaintRect_;
};
