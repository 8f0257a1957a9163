/*
 * Builds the fixed table that pairs page-turning keys with top tool bar methods.
 */
#include "managers/in_room/ui/normal_sharing/page_hot_keys.h"

#include "interfaces/managers/it_top_toolbar_sharing_ui_mgr.h"
#include "services/room_service_texts.h"

namespace page_hot_keys {

// The table is built on the first call and shared afterwards, so the returned reference stays
// valid. Two keys may name one method: Left and Page Up both flip back.
const QVector<HotKey>& all() {
    static const QVector<HotKey> keys = {
        {QKeySequence(RoomService::kHotKeyLeft), &ITTopToolBarSharingUIMgr::flipPrevious},
        {QKeySequence(Qt::Key_PageUp), &ITTopToolBarSharingUIMgr::flipPrevious},
        {QKeySequence(RoomService::kHotKeyRight), &ITTopToolBarSharingUIMgr::flipNext},
        {QKeySequence(Qt::Key_PageDown), &ITTopToolBarSharingUIMgr::flipNext},
        {QKeySequence(RoomService::kHotKeyHome), &ITTopToolBarSharingUIMgr::flipFirst},
        {QKeySequence(RoomService::kHotKeyEnd), &ITTopToolBarSharingUIMgr::flipLast},
    };
    return keys;
}

}  // namespace page_hot_keys
