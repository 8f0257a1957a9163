// The rounded-corner picture of a video tile: a scene item that paints its
// pixmap as the brush of a rounded rectangle. Main thread only.
#pragma once

#include <QGraphicsPixmapItem>
#include <QRect>

class KivoVideoSourcePlayerPreviewPixmap : public QGraphicsPixmapItem {
  public:
    KivoVideoSourcePlayerPreviewPixmap(const QPixmap& pixmap, QGraphicsItem* parent);

    void updateRect(const QRect& rect);
    void setRadius(int radius) { m_radius = radius; }
    int radius() const { return m_radius; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  private:
    QRect m_rect;
    int m_radius = 4;
};
