// What a local screen share shows (exported numbers): the picker's and the
// region overlay's choice, and the state machine's current target.
#pragma once

namespace RoomService {

enum ScreenSharingType : int {
    kScreenSharingTypeNone = 0,
    kScreenSharingTypeScreen = 1,
    kScreenSharingTypeRegion = 2,
    kScreenSharingTypeWindow = 3,
};

}  // namespace RoomService
