// Why the older room controllers load and unload (exported numbers).
#pragma once

namespace RoomService {

enum LoadReason : int {
    kLoadReasonRoomLogin = 1,
    // A successful login reaching a controller that entered before.
    kLoadReasonRepeatedLogin = 2,
    // Right after a late-built main view caught up with the login.
    kLoadReasonRoomPrepared = 3,
};

enum UnloadReason : int {
    kUnloadReasonDisconnected = 1,
    kUnloadReasonKickedOut = 2,
    kUnloadReasonLeaving = 3,
};

}  // namespace RoomService
