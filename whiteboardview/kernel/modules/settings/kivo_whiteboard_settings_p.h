// The settings' private part: what the canvases read (mode, graphic) and the
// notifications that reach every canvas. While a canvas is told, the stored
// mode or graphic is still the old one; the new value is the argument.
#pragma once

#include <QColor>
#include <QList>
#include <functional>

#include "settings/kivo_whiteboard_settings.h"

namespace KIVOWHITEBOARDVIEW {

class KivoWhiteboardCanvas;

class KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardSettingsPrivate {
public:
    using CanvasList = std::function<QList<KivoWhiteboardCanvas*>()>;

    explicit KivoWhiteboardSettingsPrivate(KivoWhiteboardSettings* owner);

    unsigned operationMode() const { return m_operationMode; }
    unsigned currentGraphic() const { return m_currentGraphic; }

    void setToolType(KivoWhiteboardSettings::ToolType tool);
    void setOperationMode(unsigned mode);
    void setCurrentGraphic(unsigned graphic);

    unsigned graphicSize(unsigned graphic) const;
    unsigned currentGraphicSize() const;
    void setGraphicSize(unsigned graphic, unsigned size);
    void setCurrentGraphicSize(unsigned size);

    QColor graphicColor(unsigned graphic) const;
    QColor currentGraphicColor() const;
    void setGraphicColor(unsigned graphic, const QColor& color);
    void setCurrentGraphicColor(const QColor& color);

    void setPenWidth(unsigned width);
    void setBrushColor(const QColor& color);

    void notifyGraphicSwitched(unsigned graphic);
    void notifyGraphicSizeChanged();
    void notifyGraphicColorChanged();
    void notifyModeSwitched(unsigned mode);

    // Where the canvases come from: the whiteboard manager's list unless a
    // test gives another source (an empty function restores the manager's).
    static void setCanvasListSource(CanvasList source);

    static KivoWhiteboardSettings* m_singleton;
    // The process's settings part, or null while none was made; canvases
    // made before it read no mode (0) and no graphic (0).
    static KivoWhiteboardSettingsPrivate* current();
    static unsigned currentMode();
    static unsigned currentGraphicType();

private:
    friend class KivoWhiteboardSettings;
    static QList<KivoWhiteboardCanvas*> allCanvases();

    KivoWhiteboardSettings* q;
    unsigned m_operationMode = 1;
    unsigned m_currentGraphic = 1;
    KivoWhiteboardSettings::ToolType m_toolType = KivoWhiteboardSettings::kToolPen;
    unsigned m_penWidth = 0;
    QColor m_brushColor;
};

}  // namespace KIVOWHITEBOARDVIEW
