/*
 * Builds mouse cursors from XPM text stored in the Qt resources. Tool cursors choose between two
 * files by screen density and carry a fixed hot spot. Path cursors start from a template chosen by
 * pen size, whose colour placeholders are replaced as text before the picture is parsed.
 */
#include "model/whiteboard/canvas/kivo_canvas_xpm_cursor.h"

#include <QFile>
#include <QGuiApplication>
#include <QPixmap>

namespace KIVOWHITEBOARDVIEW {

namespace {

// A file that cannot be opened gives an empty array, from which pixmapOf makes a null pixmap; no
// error is reported.
QByteArray resource(const QString& name) {
    QFile file(QStringLiteral(":/whiteboard/cursors/") + name);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

QPixmap pixmapOf(const QByteArray& xpm) {
    QPixmap pixmap;
    pixmap.loadFromData(xpm, "XPM");
    return pixmap;
}

// The 2x picture where the screens are dense, tagged with their ratio.
QCursor toolCursor(const QString& name, int hotX, int hotY) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap = pixmapOf(resource(ratio >= 2 ? name + QStringLiteral("_2x.xpm") : name + QStringLiteral(".xpm")));
    pixmap.setDevicePixelRatio(ratio);
    return QCursor(pixmap, hotX, hotY);
}

// Compares in lower case, so "#FFFFFF" and "#ffffff" both get a black outline. An empty result
// means that the pen needs none.
QByteArray borderFor(const QString& colorName) {
    const QString name = colorName.toLower();
    if (name == QLatin1String("#ffffff") || name == QLatin1String("#9b9b9b")) return "#000000";
    if (name == QLatin1String("#2b2d33") || name == QLatin1String("#202020")) return "#ffffff";
    return QByteArray();
}

}  // namespace

QByteArray KivoCanvasXpmCursor::pathCursorPicture(const QString& colorName, unsigned size) {
    const char* picture = size == 20 ? "path_cursor_20.xpm"
                          : size == 10 ? "path_cursor_10.xpm"
                          : size == 4  ? "path_cursor_4.xpm"
                                       : "path_cursor_2.xpm";
    QByteArray xpm = resource(QString::fromLatin1(picture));
    const QByteArray border = borderFor(colorName);
    xpm.replace("#content", colorName.isEmpty() ? QByteArray("#ffffff") : colorName.toLatin1());
    // None is XPM's transparent colour: a "#ff0000" pen gets a red ring with no visible outline, a
    // "#202020" pen a white one.
    xpm.replace("#border", border.isEmpty() ? QByteArray("None") : border);
    return xpm;
}

QCursor KivoCanvasXpmCursor::pathCursor(QString colorName, unsigned size) {
    // QCursor puts the hot spot in the centre when none is given.
    return QCursor(pixmapOf(pathCursorPicture(colorName, size)));
}

QCursor KivoCanvasXpmCursor::eraserCursor() { return toolCursor(QStringLiteral("eraser"), 12, 25); }

QCursor KivoCanvasXpmCursor::selectorCursor() { return toolCursor(QStringLiteral("selector"), 5, 5); }

}  // namespace KIVOWHITEBOARDVIEW
