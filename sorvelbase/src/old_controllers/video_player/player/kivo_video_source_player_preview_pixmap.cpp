/*
 * Paints a pixmap as the fill of a rounded rectangle whose geometry, set through updateRect, also
 * serves as the scene item's bounds.
 */
#include "old_controllers/video_player/player/kivo_video_source_player_preview_pixmap.h"

#include <QPainter>

KivoVideoSourcePlayerPreviewPixmap::KivoVideoSourcePlayerPreviewPixmap(const QPixmap& pixmap,
                                                                       QGraphicsItem* parent)
    : QGraphicsPixmapItem(pixmap, parent) {}

void KivoVideoSourcePlayerPreviewPixmap::updateRect(const QRect& rect) {
    // Must come before m_rect changes: the scene still needs the old bounds to update its index
    // and repaint the area left behind.
    prepareGeometryChange();
    m_rect = rect;
}

QRectF KivoVideoSourcePlayerPreviewPixmap::boundingRect() const {
    return QRectF(m_rect);
}

void KivoVideoSourcePlayerPreviewPixmap::paint(QPainter* painter,
                                               const QStyleOptionGraphicsItem*,
                                               QWidget*) {
    painter->save();
    // A pixmap brush is not scaled to the rectangle: a larger pixmap is cropped, a smaller one
    // repeats.
    painter->setBrush(QBrush(pixmap()));
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawRoundedRect(QRectF(m_rect), m_radius, m_radius, Qt::AbsoluteSize);
    painter->restore();
}
