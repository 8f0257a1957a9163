// The room-status numbers of the meeting-room gateway: which part of the
// room's status a notification or a room-information change concerns, and
// the synchronised layout modes. Plain enums: any number may be cast in.
#pragma once

namespace KivoGateway {
namespace Room {

enum RoomStatusType : int {
    kRoomStatusWhole = -1,  // notifications only, like 0
    kRoomStatusAll = 0,
    kRoomStatusCameraRule = 1,  // members may turn their camera on
    kRoomStatusMicrophoneRule = 2,
    kRoomStatusChat = 3,
    kRoomStatusAllCameras = 4,      // with the camera rule
    kRoomStatusAllMicrophones = 5,  // with the microphone rule
    kRoomStatusLock = 6,
    kRoomStatusLayout = 7,  // notifications carry layouts as 7, 8 and 9
    kRoomStatusLayoutAlso8 = 8,
    kRoomStatusLayoutAlso9 = 9,
    kRoomStatusRoomMode = 10,
    kRoomStatusClass = 11,  // large classes
};

enum LayoutMode : int {
    kLayoutGallery = 1,
    kLayoutSpeech = 2,
    kLayoutSideBySide = 3,
    kLayoutEmbed = 4,
    kLayoutDataOnly = 5,
    kLayoutOwnScreenShared = 6,  // local only
};

}  // namespace Room
}  // namespace KivoGateway
