/*
 * Turns one SVG file or one pixmap into the set of pictures a button needs. The SVG route reads
 * the bytes, swaps ink colours in the text for each state and rasterises the result; a state whose
 * text comes out unchanged shares the normal picture instead of being drawn again. A separate
 * checked drawing, when there is a valid one, supplies the checked states; otherwise they come
 * from the normal drawing. The finished value is then read one pixmap at a time or packed into a
 * QIcon.
 */
#include "platform/widget_toolkit/kivo_theme_icon.h"

#include <cmath>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// The inks the icons are drawn with and what each state makes of them.
struct Ink {
    const char* normal;
    const char* hover;
    const char* checked;
    const char* disabled;
};

// Rows are applied one after another to the same text, so no replacement colour may equal the
// normal ink of a later row, or it would be swapped twice. Matching is by exact bytes: an SVG must
// spell its inks in lower-case hex as here.
constexpr Ink kInks[] = {
    {"#e6e8ed", "#ffffff", "#5b8fff", "#8c909b"},  // on dark bars and video tiles
    {"#4d4d4d", "#040404", "#1942e8", "#b2b2b2"},  // on light windows and menus
    {"#8c8f99", "#5b8fff", "#2953ff", "#c8ccd4"},  // on either
};

const char* inkFor(const Ink& ink, QIcon::Mode mode) {
    switch (mode) {
        case QIcon::Active:
            return ink.hover;
        case QIcon::Selected:
            return ink.checked;
        case QIcon::Disabled:
            return ink.disabled;
        case QIcon::Normal:
            break;
    }
    return ink.normal;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, which is how fromSvg learns that there is
    // no checked drawing.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// A picture without the theme's inks (a spinner, a signal) is drawn once.
QPixmap renderIn(const QByteArray& svg, const QPixmap& normal, QIcon::Mode mode, qreal ratio) {
    const QByteArray coloured = kivo_theme_icon::recolour(svg, mode);
    return coloured == svg ? normal : kivo_theme_icon::render(coloured, ratio);
}

}  // namespace

namespace kivo_theme_icon {

QByteArray recolour(QByteArray svg, QIcon::Mode mode) {
    if (mode == QIcon::Normal)
        return svg;
    for (const Ink& ink : kInks)
        svg.replace(ink.normal, inkFor(ink, mode));
    return svg;
}

QPixmap render(const QByteArray& svg, qreal devicePixelRatio) {
    QSvgRenderer renderer(svg);
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid())
        return QPixmap();
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Rounded up so that a fraction still gets a whole pixel: a width of 15 at ratio 1.5 gives
    // 22.5, hence 23 pixels.
    QImage image(static_cast<int>(std::ceil(size.width() * ratio)),
                 static_cast<int>(std::ceil(size.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the SVG paints only its own shapes.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painting before the image is converted.
        QPainter painter(&image);
        renderer.render(&painter);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace kivo_theme_icon

KivoThemeIcon KivoThemeIcon::fromPixmap(const QPixmap& normal) {
    KivoThemeIcon icon;
    icon.normal = icon.hover = icon.checked = icon.checkedHover = normal;
    if (!normal.isNull())
        icon.disabled = QIcon(normal).pixmap(normal.size(), QIcon::Disabled);
    icon.checkedDisabled = icon.disabled;
    return icon;
}

KivoThemeIcon KivoThemeIcon::fromSvg(const QString& path, qreal devicePixelRatio) {
    using kivo_theme_icon::render;
    KivoThemeIcon icon;
    const QByteArray svg = readFile(path);
    icon.normal = render(svg, devicePixelRatio);
    if (icon.normal.isNull())
        return KivoThemeIcon();
    icon.hover = renderIn(svg, icon.normal, QIcon::Active, devicePixelRatio);
    icon.disabled = renderIn(svg, icon.normal, QIcon::Disabled, devicePixelRatio);
    QString checkedPath = path;
    checkedPath.replace(QStringLiteral(".svg"), QStringLiteral(".checked.svg"));
    const QByteArray checked = readFile(checkedPath);
    const QPixmap checkedNormal = checked.isEmpty() ? QPixmap() : render(checked, devicePixelRatio);
    // A missing checked file and an invalid one both end here: the checked look is then the normal
    // drawing in the checked ink, with no separate hover or disabled version.
    if (checkedNormal.isNull()) {
        icon.checked = icon.checkedHover =
            renderIn(svg, icon.normal, QIcon::Selected, devicePixelRatio);
        icon.checkedDisabled = icon.disabled;
    } else {
        icon.checked = checkedNormal;
        icon.checkedHover = renderIn(checked, checkedNormal, QIcon::Active, devicePixelRatio);
        icon.checkedDisabled = renderIn(checked, checkedNormal, QIcon::Disabled, devicePixelRatio);
    }
    return icon;
}

QPixmap KivoThemeIcon::pixmap(QIcon::Mode mode) const {
    switch (mode) {
        case QIcon::Active:
            return hover;
        case QIcon::Selected:
            return checked;
        case QIcon::Disabled:
            return disabled;
        case QIcon::Normal:
            break;
    }
    return normal;
}

QIcon KivoThemeIcon::icon(bool hovered) const {
    QIcon result;
    if (isNull())
        return result;
    // Off is unchecked and On is checked. With hovered set, only the two Normal entries change,
    // each taking the hover picture of its check state.
    result.addPixmap(hovered ? hover : normal, QIcon::Normal, QIcon::Off);
    result.addPixmap(hover, QIcon::Active, QIcon::Off);
    result.addPixmap(disabled, QIcon::Disabled, QIcon::Off);
    result.addPixmap(hovered ? checkedHover : checked, QIcon::Normal, QIcon::On);
    result.addPixmap(checkedHover, QIcon::Active, QIcon::On);
    result.addPixmap(checkedDisabled, QIcon::Disabled, QIcon::On);
    // A selected item of a view shows the checked picture too.
    result.addPixmap(checked, QIcon::Selected, QIcon::Off);
    result.addPixmap(checked, QIcon::Selected, QIcon::On);
    return result;
}
