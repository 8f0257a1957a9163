/*
 * Draws an SVG at its default size times the device pixel ratio: a 12 by 12 file at ratio 2 fills
 * 24 by 24 pixels, yet is still laid out as 12 by 12.
 */
#include "widgets/kivo_svg_render.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

QPixmap KivoSvgRender::load(const QString& path) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QPixmap();
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QSize size(qRound(renderer.defaultSize().width() * ratio),
                     qRound(renderer.defaultSize().height() * ratio));
    QPixmap pixmap(size);
    // A new pixmap's pixels are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}
