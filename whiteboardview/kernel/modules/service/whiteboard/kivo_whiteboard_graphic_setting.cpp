/*
 * Thin layer over the engine's settings calls: each accessor is a single call, and only the colour
 * getter converts its value. The bold and italic accessors fix the graphic type to text, so
 * callers need not name it.
 */
#include "service/whiteboard/kivo_whiteboard_graphic_setting.h"

#include <mutex>

namespace KIVOWHITEBOARDVIEW {

KivoWhiteboardGraphicSetting* KivoWhiteboardGraphicSetting::instance() {
    static std::once_flag once;
    static KivoWhiteboardGraphicSetting* setting = nullptr;
    // Threads that arrive together wait here until the one object is built.
    std::call_once(once, [] { setting = new KivoWhiteboardGraphicSetting; });
    return setting;
}

unsigned KivoWhiteboardGraphicSetting::getGraphicSize(KivoWhiteboardGraphic graphic) const {
    return kivo_whiteboard_settings_get_graphic_size(graphic);
}

void KivoWhiteboardGraphicSetting::setGraphicSize(KivoWhiteboardGraphic graphic, unsigned size) {
    kivo_whiteboard_settings_set_graphic_size(graphic, size);
}

QColor KivoWhiteboardGraphicSetting::getGraphicColor(KivoWhiteboardGraphic graphic) const {
    // This QColor constructor ignores the alpha byte: 0x80FF0000 comes out as fully opaque red.
    return QColor(static_cast<QRgb>(kivo_whiteboard_settings_get_graphic_color(graphic)));
}

void KivoWhiteboardGraphicSetting::setGraphicColor(KivoWhiteboardGraphic graphic,
                                                   unsigned color) {
    // Passed on unchanged, top byte included, so reading the colour back through getGraphicColor
    // does not show that byte.
    kivo_whiteboard_settings_set_graphic_color(graphic, color);
}

void KivoWhiteboardGraphicSetting::setFontBold(bool bold) {
    kivo_whiteboard_settings_set_graphic_bold(KIVO_WHITEBOARD_GRAPHIC_TEXT, bold);
}

bool KivoWhiteboardGraphicSetting::getFontBold() const {
    return kivo_whiteboard_settings_get_graphic_bold(KIVO_WHITEBOARD_GRAPHIC_TEXT);
}

void KivoWhiteboardGraphicSetting::setFontItalic(bool italic) {
    kivo_whiteboard_settings_set_graphic_italic(KIVO_WHITEBOARD_GRAPHIC_TEXT, italic);
}

bool KivoWhiteboardGraphicSetting::getFontItalic() const {
    return kivo_whiteboard_settings_get_graphic_italic(KIVO_WHITEBOARD_GRAPHIC_TEXT);
}

}  // namespace KIVOWHITEBOARDVIEW
