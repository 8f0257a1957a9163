// The chat view that floats over a room window's content, an in-meeting
// manager ("Sorvel.ITChatFrameUIMgr"). Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITChatFrameUIMgr {
  public:
    virtual ~ITChatFrameUIMgr() = default;
    virtual QWidget* getView() = 0;
};

Q_DECLARE_INTERFACE(ITChatFrameUIMgr, "Sorvel.ITChatFrameUIMgr")
