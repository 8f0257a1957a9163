// What the whiteboard module keeps of whiteboards and items, the C records
// handed to callbacks, and their JSON form between members (the relay's and
// the in-process room's). Positions and points travel as fractions of the
// sender's drawing width.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "platform/strata_engine/kivo_whiteboard.h"
#include "platform/strata_engine/src/json_read.h"

namespace kivo {
namespace strata {

struct WhiteboardInfo {
    uint64_t id = 0;
    std::string name;
    unsigned int aspect_width = 0;
    unsigned int aspect_height = 0;
    std::string content;
    std::string h5_extra;
    float horizontal = 0;
    float vertical = 0;
    unsigned int step = 0;
    unsigned long long create_time = 0;
};

struct FractionPoint {
    double x = 0;
    double y = 0;
};

// One item as its last change left it.
struct ItemRecord {
    uint64_t gid = 0;
    int type = KIVO_WHITEBOARD_GRAPHIC_PATH;
    unsigned int color = 0;
    unsigned int size = 0;
    unsigned long long zorder = 0;
    FractionPoint pos;
    std::string operator_id;
    std::string operator_name;
    bool bold = false;
    bool italic = false;
    std::vector<FractionPoint> points;  // path: all; text: one; shapes: start, end
    std::string text;
};

// Item types a member may send; others are dropped.
bool KnownItemType(int type);

std::string WhiteboardJson(const WhiteboardInfo& info);
std::string ItemJson(const ItemRecord& item);
// False for something that is not such an object (or an unknown item type).
bool ReadWhiteboard(const rapidjson::Value& object, WhiteboardInfo* info);
bool ReadItem(const rapidjson::Value& object, ItemRecord* item);

// A finite number as JSON (0 for others).
std::string JsonNumber(double value);

}  // namespace strata
}  // namespace kivo

// The C records: what a callback reads through the getters.
struct kivo_whiteboard_model {
    kivo::strata::WhiteboardInfo info;
};

struct kivo_whiteboard_graphic_properties {
    unsigned int color = 0;
    unsigned int size = 0;
    unsigned long long zorder = 0;
    KivoWhiteboardPoint pos{0, 0};
    std::string operator_id;
    std::string operator_name;
    bool bold = false;
    bool italic = false;
};
