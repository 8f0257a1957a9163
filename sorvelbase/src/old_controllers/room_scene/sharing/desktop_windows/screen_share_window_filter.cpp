/*
 * Both functions end in KivoMacUtils::setSharingTypeNone(); a call with exclude false returns
 * without undoing an earlier mark.
 */
#include "old_controllers/room_scene/sharing/desktop_windows/screen_share_window_filter.h"

#include "platform/widget_toolkit/kivo_mac_utils.h"

namespace screen_share_window_filter {

void filterWindowWhenScreenShare(QWidget* window, bool exclude, bool) {
    if (exclude)
        keepOutOfSharing(window);
}

void keepOutOfSharing(QWidget* window) {
    KivoMacUtils::setSharingTypeNone(window);
}

}  // namespace screen_share_window_filter
