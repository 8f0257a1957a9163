// The viewport that paints with QPainter: frames are copied into one image
// (only the dirty rectangles while the size stays) and only the changed part
// of the widget is repainted, unless full update is on. Qt child of its view;
// main thread.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "kivo_qcef_export.h"
#include "view/kivo_qcef_osr_viewport.h"

class KIVO_QCEF_API KivoQCefOsrRasterView : public QWidget, public IKivoQCefOsrViewport {
    Q_OBJECT
    Q_INTERFACES(IKivoQCefOsrViewport)
  public:
    explicit KivoQCefOsrRasterView(QWidget* parent = nullptr);

    void enableFullUpdate(bool on) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // The page as last painted (premultiplied ARGB32, the widget's pixel ratio).
    const QImage& image() const { return image_; }

  public slots:
    void onCefViewPaintUpdate(const QImage& image, const QVector<QRect>& dirtyRects) override;
    void onCefPopupPaintUpdate(const QImage& image,
                               int skipPixels,
                               int skipRows,
                               const QRect& popupGeometry) override;
    void onInputMetodRectChanged(const QRect& rect) override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRect imeRect_;
    QSize lastSize_{0, 0};
    QImage image_;
    bool fullUpdate_ = false;
};
