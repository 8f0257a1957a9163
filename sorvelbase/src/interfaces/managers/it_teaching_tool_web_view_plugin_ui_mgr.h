// The teaching-tool pages of a large class, an in-meeting manager. Its ID is
// the one the in-room catalogue registers ("Sorvel.ITWebViewPluginUIMgr"),
// so lookups by type find it. Main thread.
#pragma once

#include <QObject>

class ITTeachingToolWebViewPluginUIMgr {
  public:
    // 1 the timer, 2 the answer board.
    enum PluginType : int { kPluginTimer = 1, kPluginAnswerBoard = 2 };

    virtual ~ITTeachingToolWebViewPluginUIMgr() = default;
    virtual void showView(ITTeachingToolWebViewPluginUIMgr::PluginType type) = 0;
};

Q_DECLARE_INTERFACE(ITTeachingToolWebViewPluginUIMgr, "Sorvel.ITWebViewPluginUIMgr")
