// The chat box of the bottom toolbar, an in-meeting manager
// ("Sorvel.ITChatBottomUIMgr"): one widget that the toolbars take in turn.
// Its maximum width is its width where there is room; a toolbar short of room
// may narrow it down to its minimum width, where its hint still reads whole.
// Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITChatBottomUIMgr {
  public:
    virtual ~ITChatBottomUIMgr() = default;
    virtual QWidget* getView() = 0;
};

Q_DECLARE_INTERFACE(ITChatBottomUIMgr, "Sorvel.ITChatBottomUIMgr")
