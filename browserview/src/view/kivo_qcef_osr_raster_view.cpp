/*
 * Keeps a copy of the page in image_ and paints the widget from it. Page frames and popups are
 * written into that image in device pixels, with its pixel ratio set to 1 meanwhile; then the
 * matching widget area is scheduled, and paintEvent() copies it out. A new frame size replaces the
 * image, and full update widens what is scheduled to the whole widget.
 */
#include "view/kivo_qcef_osr_raster_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

using KivoQCefViewport::toWidget;

KivoQCefOsrRasterView::KivoQCefOsrRasterView(QWidget* parent)
    : QWidget(parent, Qt::WindowFlags()) {}

void KivoQCefOsrRasterView::enableFullUpdate(bool on) {
    fullUpdate_ = on;
    update();
}

void KivoQCefOsrRasterView::onCefViewPaintUpdate(const QImage& frame,
                                                 const QVector<QRect>& dirtyRects) {
    const qreal dpr = devicePixelRatioF();
    const QSize oldSize = lastSize_;
    lastSize_ = frame.size();
    QRegion region;
    if (oldSize == frame.size() && !image_.isNull()) {
        image_.setDevicePixelRatio(1);
        {
            // Source mode replaces the old pixels, alpha included; the default mode would blend
            // translucent ones over them. The block ends the painter before the ratio is set back.
            QPainter painter(&image_);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            for (const QRect& r : dirtyRects) {
                painter.drawImage(r.topLeft(), frame, r);
                region += toWidget(r, dpr);
            }
        }
        image_.setDevicePixelRatio(dpr);
        // Makes up for toWidget() truncating: at ratio 1.5, device x 10 and width 5 become 6 and
        // 3, ending at 9 where the pixels end at 10.
        QRegion grown;
        for (const QRect& r : region)
            grown += r.adjusted(-1, -1, 1, 1);
        region = grown;
    } else {
        image_ = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(dpr);
        region = rect();
    }
    if (fullUpdate_)
        region = rect();
    update(region);
}

void KivoQCefOsrRasterView::onCefPopupPaintUpdate(const QImage& popup,
                                                  int skipPixels,
                                                  int skipRows,
                                                  const QRect& target) {
    // A popup is drawn into the page's image, so one that comes before the first page frame is
    // dropped.
    if (image_.isNull() || target.isEmpty())
        return;
    const qreal dpr = devicePixelRatioF();
    image_.setDevicePixelRatio(1);
    {
        QPainter painter(&image_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Unscaled: a popup cut at the view's edge keeps its pixels in place.
        painter.drawImage(target.topLeft(), popup,
                          QRect(QPoint(skipPixels, skipRows), target.size()));
    }
    image_.setDevicePixelRatio(dpr);
    update(fullUpdate_ ? rect() : toWidget(target, dpr).adjusted(-1, -1, 1, 1));
}

void KivoQCefOsrRasterView::onInputMetodRectChanged(const QRect& rect) {
    imeRect_ = rect;
    KivoQCefViewport::announceCaret();
}

QVariant KivoQCefOsrRasterView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const QVariant caret = KivoQCefViewport::caretQuery(query, imeRect_);
    return caret.isValid() ? caret : QWidget::inputMethodQuery(query);
}

void KivoQCefOsrRasterView::paintEvent(QPaintEvent* event) {
    if (image_.isNull())
        return;
    const qreal dpr = image_.devicePixelRatio();
    // Target and source grow together, so the scale stays exact: at ratio 1.5, x 4 and width 10
    // read image x 6 and width 15.
    const QRect target = event->rect().adjusted(-1, -1, 1, 1);
    const QRectF source(target.x() * dpr, target.y() * dpr, target.width() * dpr,
                        target.height() * dpr);
    QPainter painter(this);
    painter.drawImage(QRectF(target), image_, source);
}
