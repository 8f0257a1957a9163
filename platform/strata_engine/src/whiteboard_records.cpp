/*
 * Converts whiteboards and items to JSON text and back. The writers build on JsonNumber and
 * PointJson, and the readers check what arrives before the caller may rely on it. Keys and point
 * layout must match between a writer and its reader, so a field is changed in both. A reader that
 * returns false can leave its output partly filled, so the result counts only on true.
 */
#include "platform/strata_engine/src/whiteboard_records.h"

#include <cmath>
#include <cstdio>

#include "platform/strata_engine/src/text.h"

namespace kivo {
namespace strata {

// JSON has no NaN or infinity, hence the 0. Nine significant digits are enough to tell any two
// floats apart, while a double is rounded: 1.0 / 3 becomes 0.333333333.
std::string JsonNumber(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return buffer;
}

namespace {

std::string PointJson(const FractionPoint& point) {
    return "[" + JsonNumber(point.x) + "," + JsonNumber(point.y) + "]";
}

// Takes exactly two numbers, [x, y]. The range is not limited, so fractions below 0 or above 1
// pass.
bool ReadPoint(const rapidjson::Value& value, FractionPoint* point) {
    if (!value.IsArray() || value.Size() != 2 || !value[0].IsNumber() || !value[1].IsNumber()) {
        return false;
    }
    point->x = value[0].GetDouble();
    point->y = value[1].GetDouble();
    return std::isfinite(point->x) && std::isfinite(point->y);
}

}  // namespace

bool KnownItemType(int type) {
    return type == KIVO_WHITEBOARD_GRAPHIC_PATH || type == KIVO_WHITEBOARD_GRAPHIC_TEXT ||
           type == KIVO_WHITEBOARD_GRAPHIC_LINE || type == KIVO_WHITEBOARD_GRAPHIC_RECT ||
           type == KIVO_WHITEBOARD_GRAPHIC_ELLIPSE;
}

std::string WhiteboardJson(const WhiteboardInfo& info) {
    return JsonObject()
        .Raw("id", std::to_string(info.id))
        .Str("name", info.name)
        .Raw("aspect_width", std::to_string(info.aspect_width))
        .Raw("aspect_height", std::to_string(info.aspect_height))
        .Str("content", info.content)
        .Str("h5_extra", info.h5_extra)
        .Raw("h", JsonNumber(info.horizontal))
        .Raw("v", JsonNumber(info.vertical))
        .Raw("step", std::to_string(info.step))
        .Raw("create_time", std::to_string(info.create_time))
        .Text();
}

// IDs are written with std::to_string rather than JsonNumber, whose nine digits would lose the low
// part: 1099511627781 would become 1.09951163e+12. Points become nested pairs such as
// [[0.1,0.2],[0.5,0.25]], and an item with no points gives [], which ReadItem refuses.
std::string ItemJson(const ItemRecord& item) {
    std::string points = "[";
    for (size_t i = 0; i < item.points.size(); ++i) {
        points += (i ? "," : "") + PointJson(item.points[i]);
    }
    points += "]";
    return JsonObject()
        .Raw("gid", std::to_string(item.gid))
        .Raw("type", std::to_string(item.type))
        .Raw("color", std::to_string(item.color))
        .Raw("size", std::to_string(item.size))
        .Raw("zorder", std::to_string(item.zorder))
        .Raw("pos", PointJson(item.pos))
        .Str("operator_id", item.operator_id)
        .Str("operator_name", item.operator_name)
        .Raw("bold", item.bold ? "true" : "false")
        .Raw("italic", item.italic ? "true" : "false")
        .Raw("points", points)
        .Str("text", item.text)
        .Text();
}

// Checks only that the value is an object; an ID of 0 is not refused here, unlike in ReadItem, so
// a caller that needs a real ID has to test it.
bool ReadWhiteboard(const rapidjson::Value& object, WhiteboardInfo* info) {
    if (!object.IsObject()) {
        return false;
    }
    info->id = JsonUint(object, "id");
    info->name = JsonStr(object, "name");
    info->aspect_width = static_cast<unsigned int>(JsonUint(object, "aspect_width"));
    info->aspect_height = static_cast<unsigned int>(JsonUint(object, "aspect_height"));
    info->content = JsonStr(object, "content");
    info->h5_extra = JsonStr(object, "h5_extra");
    info->horizontal = static_cast<float>(JsonDouble(object, "h"));
    info->vertical = static_cast<float>(JsonDouble(object, "v"));
    info->step = static_cast<unsigned int>(JsonUint(object, "step"));
    info->create_time = JsonUint(object, "create_time");
    return true;
}

bool ReadItem(const rapidjson::Value& object, ItemRecord* item) {
    if (!object.IsObject()) {
        return false;
    }
    item->gid = JsonUint(object, "gid");
    item->type = static_cast<int>(JsonInt(object, "type"));
    // The type is settled before the points are read, because the number of points required below
    // depends on it. A gid of 0 never counts as an item.
    if (item->gid == 0 || !KnownItemType(item->type)) {
        return false;
    }
    item->color = static_cast<unsigned int>(JsonUint(object, "color"));
    item->size = static_cast<unsigned int>(JsonUint(object, "size"));
    item->zorder = JsonUint(object, "zorder");
    auto pos = object.FindMember("pos");
    // The position is optional: without "pos" the item sits at 0, 0, and the reset keeps a reused
    // record from holding its old one. A "pos" that is present but malformed fails the whole item.
    item->pos = FractionPoint();
    if (pos != object.MemberEnd() && !ReadPoint(pos->value, &item->pos)) {
        return false;
    }
    item->operator_id = JsonStr(object, "operator_id");
    item->operator_name = JsonStr(object, "operator_name");
    item->bold = JsonInt(object, "bold") != 0;
    item->italic = JsonInt(object, "italic") != 0;
    item->text = JsonStr(object, "text");
    // Cleared first because the loop appends. Unlike "pos", "points" is required, and one bad
    // point rejects the item rather than being skipped.
    item->points.clear();
    auto points = object.FindMember("points");
    if (points == object.MemberEnd() || !points->value.IsArray()) {
        return false;
    }
    for (const auto& value : points->value.GetArray()) {
        FractionPoint point;
        if (!ReadPoint(value, &point)) {
            return false;
        }
        item->points.push_back(point);
    }
    const size_t wanted = item->type == KIVO_WHITEBOARD_GRAPHIC_PATH   ? 1
                          : item->type == KIVO_WHITEBOARD_GRAPHIC_TEXT ? 1
                                                                       : 2;
    // A path needs one point or more, a text exactly one, and a line, rectangle or ellipse exactly
    // two, so a rectangle with three points is refused. Code that gets an accepted item can
    // therefore read points[0], and points[1] for the shapes, without checking the size.
    if (item->type == KIVO_WHITEBOARD_GRAPHIC_PATH ? item->points.size() < wanted
                                                   : item->points.size() != wanted) {
        return false;
    }
    return true;
}

}  // namespace strata
}  // namespace kivo
