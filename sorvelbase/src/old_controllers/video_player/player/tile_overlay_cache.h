// TileOverlayCache: keeps the picture of a widget of a video tile's overlay
// (the whole overlay or one of its parts, with everything inside it) and
// draws that picture whenever Qt paints the widget, so a repaint of the frame
// underneath costs one blit instead of the styled widgets painting again.
// Installed as the widget's graphics effect.
//
// Qt drops the picture's hold in its pixmap cache whenever the widget or any
// widget inside it is marked for repainting (an update, a move, a show); the
// next paint then draws the widgets afresh into a new picture. While the
// widget is not visible (painted only through render() or grab()) nothing
// marks it, so it is drawn directly and nothing is kept. Main thread only.
#pragma once

#include <QGraphicsEffect>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class TileOverlayCache : public QGraphicsEffect {
    Q_OBJECT

  public:
    // Becomes `overlay`'s graphics effect, owned by it.
    explicit TileOverlayCache(QWidget* overlay);

    // Caches `overlay` whole or, when the widget `live` (one that changes
    // with nearly every frame, such as a speaking wave) lies inside it, each
    // largest part of it without `live`: the parts that hold `live` and
    // `live` itself paint as they are. Widgets that already have a graphics
    // effect keep it.
    static void installOn(QWidget* overlay, const QWidget* live);

  protected:
    void draw(QPainter* painter) override;
    void sourceChanged(ChangeFlags flags) override;

  private:
    bool pictureCurrent(qreal ratio) const;

    QPointer<QWidget> m_overlay;
    QPixmap m_picture;
    QPoint m_offset;
};
