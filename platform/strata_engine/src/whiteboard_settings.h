// The drawing settings of each graphic type, for the whole process: what a
// new item of that type is drawn with. Thread-safe.
#pragma once

namespace kivo {
namespace strata {
namespace whiteboard {

struct GraphicSetting {
    unsigned int color = 0xFFF54326u;
    unsigned int size = 4;
    bool bold = false;
    bool italic = false;
};

// The defaults for types the module does not know.
GraphicSetting GetGraphicSetting(int type);
void SetGraphicSize(int type, unsigned int size);
void SetGraphicColor(int type, unsigned int color);
void SetGraphicBold(int type, bool bold);
void SetGraphicItalic(int type, bool italic);
void ResetGraphicSettings();

}  // namespace whiteboard
}  // namespace strata
}  // namespace kivo
