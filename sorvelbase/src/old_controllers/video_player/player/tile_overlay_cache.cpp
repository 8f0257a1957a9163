/*
 * Draws a widget from a stored picture and renders it again when the picture no longer fits.
 * installOn picks the widgets to cache, and at each paint draw asks pictureCurrent whether to
 * reuse the picture. sourceChanged drops it ahead of that check.
 */
#include "old_controllers/video_player/player/tile_overlay_cache.h"

#include <QPaintDevice>
#include <QPainter>

TileOverlayCache::TileOverlayCache(QWidget* overlay) : QGraphicsEffect(overlay), m_overlay(overlay) {
    overlay->setGraphicsEffect(this);
}

void TileOverlayCache::installOn(QWidget* overlay, const QWidget* live) {
    if (!live || !overlay->isAncestorOf(live)) {
        if (!overlay->graphicsEffect())
            new TileOverlayCache(overlay);
        return;
    }
    // Goes down one level: a child without `live` is cached whole, one that holds it is split
    // again. Child windows are skipped because they paint on their own.
    for (QObject* child : overlay->children()) {
        auto* part = qobject_cast<QWidget*>(child);
        if (part && part != live && !part->isWindow())
            installOn(part, live);
    }
}

// The size check rounds to whole pixels: an overlay 101 wide at ratio 1.25 gives 126.25, so the
// picture must be 126 wide.
bool TileOverlayCache::pictureCurrent(qreal ratio) const {
    // The pixmap cache shares the picture until Qt invalidates the overlay's
    // entry: a picture held here alone is stale.
    return !m_picture.isNull() && !m_picture.isDetached() &&
           qFuzzyCompare(m_picture.devicePixelRatioF(), ratio) &&
           m_picture.size() == (QSizeF(m_overlay->size()) * ratio).toSize();
}

void TileOverlayCache::draw(QPainter* painter) {
    QPaintDevice* device = painter->device();
    if (!m_overlay || !m_overlay->isVisible() || !device) {
        m_picture = QPixmap();
        drawSource(painter);
        return;
    }
    if (!pictureCurrent(device->devicePixelRatioF())) {
        // This call also writes m_offset, so picture and position are renewed together.
        m_picture = sourcePixmap(Qt::LogicalCoordinates, &m_offset, QGraphicsEffect::NoPad);
    }
    painter->drawPixmap(m_offset, m_picture);
}

void TileOverlayCache::sourceChanged(ChangeFlags) {
    m_picture = QPixmap();
}
