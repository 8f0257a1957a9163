// The cursors a canvas shows per tool, drawn from XPM pictures in the
// library's resources. Main thread (they make pixmaps).
#pragma once

#include <QCursor>
#include <QString>

#include "kivo_whiteboard_global.h"

namespace KIVOWHITEBOARDVIEW {

class KIVOWHITEBOARDVIEW_EXPORT KivoCanvasXpmCursor {
public:
    // A ring in the pen's colour; near-white and near-black pens get a
    // contrasting outline. Sizes 20, 10 and 4 have their own picture, any
    // other size the smallest. Hot spot in the centre.
    static QCursor pathCursor(QString colorName, unsigned size);
    static QCursor eraserCursor();
    static QCursor selectorCursor();

    // The XPM text of a path cursor with its colours filled in.
    static QByteArray pathCursorPicture(const QString& colorName, unsigned size);
};

}  // namespace KIVOWHITEBOARDVIEW
