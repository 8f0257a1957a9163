/*
 * Builds the table that pairs each key text with a canvas tool name on the first call and returns
 * the same list afterwards. The names have to match those pickTool() accepts, or the key does
 * nothing.
 */
#include "managers/in_room/ui/normal_sharing/canvas_toolbar/canvas_hot_keys.h"

#include "services/room_service_texts.h"

namespace canvas_hot_keys {

const QVector<HotKey>& all() {
    static const QVector<HotKey> keys = {
        {RoomService::kHotKeyCtrlA, QStringLiteral("selection")},
        {RoomService::kHotKeyCtrlP, QStringLiteral("path")},
        {RoomService::kHotKeyCtrlT, QStringLiteral("text")},
        {RoomService::kHotKeyCtrlU, QStringLiteral("rect")},
        {RoomService::kHotKeyCtrlI, QStringLiteral("ellipse")},
        {RoomService::kHotKeyCtrlE, QStringLiteral("eraser")},
        {RoomService::kHotKeyCtrlZ, QStringLiteral("undo")},
    };
    return keys;
}

}  // namespace canvas_hot_keys
