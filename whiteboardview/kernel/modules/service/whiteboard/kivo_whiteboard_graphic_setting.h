// The engine's drawing settings per graphic type (size, colour, and for text
// bold and italic), read and written straight through: the object keeps no
// state. The settings are the process's, shared by every whiteboard.
// One object per process, made on first use; any thread.
#pragma once

#include <QColor>

#include "kivo_whiteboard_global.h"
#include "service/whiteboard/kivo_whiteboard_types.h"

namespace KIVOWHITEBOARDVIEW {

class KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardGraphicSetting {
  public:
    static KivoWhiteboardGraphicSetting* instance();

    unsigned getGraphicSize(KivoWhiteboardGraphic graphic) const;
    void setGraphicSize(KivoWhiteboardGraphic graphic, unsigned size);
    // Opaque: the engine's RGB value without its alpha byte.
    QColor getGraphicColor(KivoWhiteboardGraphic graphic) const;
    void setGraphicColor(KivoWhiteboardGraphic graphic, unsigned color);

    // The text graphic's style.
    void setFontBold(bool bold);
    bool getFontBold() const;
    void setFontItalic(bool italic);
    bool getFontItalic() const;

  private:
    KivoWhiteboardGraphicSetting() = default;
};

}  // namespace KIVOWHITEBOARDVIEW
