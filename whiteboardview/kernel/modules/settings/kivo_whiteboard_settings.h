// The drawing tool state shared by every whiteboard of the process: the
// active tool (an operation mode plus the graphic type it draws) and the last
// pen width and brush colour picked. Sizes, colours and the text style per
// graphic type live in the engine; these setters write them there and tell
// every canvas so that cursors, item flags and drag modes follow.
//
// Main thread only. global() is never destroyed.
#pragma once

#include <QColor>

#include "kivo_whiteboard_global.h"

namespace KIVOWHITEBOARDVIEW {

class KivoWhiteboardSettingsPrivate;

class KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardSettings {
public:
    // Values outside 0..8 are stored but select no tool.
    enum ToolType : qint32 {
        kToolPen = 0,
        kToolText = 1,
        kToolLine = 2,
        kToolEllipse = 3,
        kToolRectangle = 4,
        kToolSelection = 5,
        kToolEraser = 6,
        kToolClick = 7,
        kToolDrag = 8,
    };

    static KivoWhiteboardSettings* global();

    KivoWhiteboardSettings();
    ~KivoWhiteboardSettings();
    KivoWhiteboardSettings(const KivoWhiteboardSettings&) = delete;
    KivoWhiteboardSettings& operator=(const KivoWhiteboardSettings&) = delete;

    void setToolType(ToolType tool);
    ToolType toolType() const;

    // Path, line, rectangle and ellipse; never the text size.
    void setPenWidth(unsigned width);
    unsigned penWidth() const;

    // Every graphic type, text included. Invalid until the first call.
    void setBrushColor(const QColor& color);
    QColor brushColor() const;

    void setTextSize(unsigned size);
    unsigned textSize() const;

    // The text style; no canvas is told.
    void setTextBold(bool bold);
    bool textBold() const;
    void setTextItalic(bool italic);
    bool textItalic() const;

    // The current operation mode (2 drawing for the five drawing tools).
    unsigned operationMode() const;

    KivoWhiteboardSettingsPrivate* d_func() const { return d; }

private:
    KivoWhiteboardSettingsPrivate* d;
};

}  // namespace KIVOWHITEBOARDVIEW
