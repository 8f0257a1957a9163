// Renders an SVG file into a pixmap sharp on high-density screens; a file
// that is not a readable SVG gives a null pixmap.
#pragma once

#include <QPixmap>
#include <QString>

class KivoSvgRender {
  public:
    static QPixmap load(const QString& path);
};
