// One theme icon in every mode and check state a button paints: normal,
// hover (QIcon::Active), checked (QIcon::Selected, or state On) and disabled.
//
// Pictures come from SVG files: "<name>.svg" is the normal picture, at the
// size its width and height give; the theme's ink colours in it are swapped
// for each state's colours, other colours (accents) stay. An optional
// "<name>.checked.svg" is the checked picture (a switched-off device shows a
// slash until checked), given the same swaps for hover and disabled.
// Values; pixmaps are drawn at the screen's device pixel ratio.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

struct KivoThemeIcon {
    QPixmap normal;
    QPixmap hover;
    QPixmap disabled;
    QPixmap checked;
    QPixmap checkedHover;
    QPixmap checkedDisabled;

    // The other states derived from `normal`: greyed when disabled, the same
    // picture otherwise.
    static KivoThemeIcon fromPixmap(const QPixmap& normal);
    // Null `normal` when the file is missing or no valid SVG.
    static KivoThemeIcon fromSvg(const QString& path, qreal devicePixelRatio);

    bool isNull() const { return normal.isNull(); }
    // Selected is the checked picture; Active the hover one.
    QPixmap pixmap(QIcon::Mode mode) const;
    // Every mode in both check states, for a button's painting; `hovered`
    // shows the hover pictures in the normal mode (styles ask for the
    // active mode of raised buttons only).
    QIcon icon(bool hovered = false) const;
};

namespace kivo_theme_icon {
// `svg` with the theme's ink colours replaced by those of `mode` (Normal
// leaves it as drawn).
QByteArray recolour(QByteArray svg, QIcon::Mode mode);
// `svg` drawn at its own size times `devicePixelRatio`; null when invalid.
QPixmap render(const QByteArray& svg, qreal devicePixelRatio);
}  // namespace kivo_theme_icon
