// The two main content views of a room window: the video area (type 0) and
// the sharing area (any other type), an in-meeting manager. The views are
// made on first request, without parent; the window that embeds one owns
// it, and a destroyed view is made again on the next request. Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITRoomContentFrameUIMgr {
  public:
    enum RoomContentFrameType { kRoomContentFrameVideo = 0, kRoomContentFrameSharing = 1 };

    virtual ~ITRoomContentFrameUIMgr() = default;
    // Null when the component that makes the view is absent.
    virtual QWidget* getView(RoomContentFrameType type) = 0;
};

Q_DECLARE_INTERFACE(ITRoomContentFrameUIMgr, "Sorvel.ITRoomContentFrameUIMgr")
