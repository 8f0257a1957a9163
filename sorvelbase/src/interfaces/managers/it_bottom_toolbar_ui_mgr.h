// The room window's bottom toolbar, an in-meeting manager
// ("Sorvel.ITBottomToolbarUIMgr"). Signal of the implementation, reached by
// signature:
//   toggleFullScreenRequest(ITBottomToolbarUIMgr::BottomToolbarType type, bool fullScreen).
// Main thread.
#pragma once

#include <QMetaType>
#include <QObject>

class QWidget;

class ITBottomToolbarUIMgr {
  public:
    // 0 the video page's toolbar, 1 the sharing page's.
    enum BottomToolbarType : int { kBottomToolbarVideo = 0, kBottomToolbarSharing = 1 };

    virtual ~ITBottomToolbarUIMgr() = default;
    // Made on first request; the window that embeds it owns it.
    virtual QWidget* createToolbar(ITBottomToolbarUIMgr::BottomToolbarType type) = 0;
    // The toolbar that carries the chat box.
    virtual void setChatViewInBottomType(ITBottomToolbarUIMgr::BottomToolbarType type) = 0;
};

Q_DECLARE_INTERFACE(ITBottomToolbarUIMgr, "Sorvel.ITBottomToolbarUIMgr")
Q_DECLARE_METATYPE(ITBottomToolbarUIMgr::BottomToolbarType)
