// The one numbering of the windows that carry the room's dialogs and
// notices, shared by the dialog and tooltip managers so a window is
// registered with both under the same name.
#pragma once

struct TRoomWindowNames {
    enum WindowName : int {
        kWindowNone = 0,  // registered by nobody
        kWindowPrimaryMain = 1,
        kWindowSecondaryMain = 2,  // two-screen mode only
        kWindowVideoMain = 3,      // the main window that shows the video page
        kWindowSharingMain = 4,    // the main window that shows the sharing content
        kWindowCloudDisk = 5,
        kWindowMemberList = 6,
        kWindowSharingView = 7,
        kWindowScreenShareToolbar = 8,
        kWindowChat = 9,  // the chat's own window, in the room or beside a share
    };
};
