/*
 * Keeps one record of size, color, bold and italic for each graphic type in a map that the whole
 * process shares. The setters go through Change, which makes a type's record from the defaults on
 * its first edit and then alters one field. Reads return a copy and add nothing to the map. The
 * map is read and written under a single mutex.
 */
#include "platform/strata_engine/src/whiteboard_settings.h"

#include <map>
#include <mutex>

#include "platform/strata_engine/kivo_whiteboard.h"

namespace kivo {
namespace strata {
namespace whiteboard {
namespace {

// Text starts at size 24 and other types at 4; color and style come from the struct's own
// initializers.
GraphicSetting Default(int type) {
    GraphicSetting setting;
    setting.size = type == KIVO_WHITEBOARD_GRAPHIC_TEXT ? 24 : 4;
    return setting;
}

struct Settings {
    std::mutex mutex;
    std::map<int, GraphicSetting> by_type;
};

Settings& All() {
    // Allocated once and not deleted, so it stays usable for calls made while static objects are
    // destroyed at exit.
    static Settings* settings = new Settings();
    return *settings;
}

// The edit runs with the mutex held, so it must not call this module again: std::mutex is not
// recursive.
template <typename Edit>
void Change(int type, const Edit& change) {
    std::lock_guard<std::mutex> lock(All().mutex);
    auto found = All().by_type.find(type);
    if (found == All().by_type.end()) {
        found = All().by_type.emplace(type, Default(type)).first;
    }
    change(&found->second);
}

}  // namespace

GraphicSetting GetGraphicSetting(int type) {
    std::lock_guard<std::mutex> lock(All().mutex);
    auto found = All().by_type.find(type);
    return found == All().by_type.end() ? Default(type) : found->second;
}

void SetGraphicSize(int type, unsigned int size) {
    Change(type, [size](GraphicSetting* setting) { setting->size = size; });
}

void SetGraphicColor(int type, unsigned int color) {
    Change(type, [color](GraphicSetting* setting) { setting->color = color; });
}

void SetGraphicBold(int type, bool bold) {
    Change(type, [bold](GraphicSetting* setting) { setting->bold = bold; });
}

void SetGraphicItalic(int type, bool italic) {
    Change(type, [italic](GraphicSetting* setting) { setting->italic = italic; });
}

// Dropping the records is enough, since a type without one reads as its defaults.
void ResetGraphicSettings() {
    std::lock_guard<std::mutex> lock(All().mutex);
    All().by_type.clear();
}

}  // namespace whiteboard
}  // namespace strata
}  // namespace kivo
