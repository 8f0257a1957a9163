// The room window's top toolbar, an in-meeting manager ("Sorvel.ITTopToolbarUIMgr").
// Signal of the implementation, reached by signature:
//   toggleFullScreenRequest(ITTopToolbarUIMgr::TopToolbarType type, bool fullScreen).
// Main thread.
#pragma once

#include <QMetaType>
#include <QObject>

class QWidget;

class ITTopToolbarUIMgr {
  public:
    // 0 the video page's toolbar, 1 the sharing page's.
    enum TopToolbarType : int { kTopToolbarVideo = 0, kTopToolbarSharing = 1 };

    virtual ~ITTopToolbarUIMgr() = default;
    // Made on first request; the window that embeds it owns it.
    virtual QWidget* createToolbar(ITTopToolbarUIMgr::TopToolbarType type) = 0;
    // The living toolbar of the type, or null; never builds.
    virtual QWidget* getToolbar(ITTopToolbarUIMgr::TopToolbarType type) const = 0;
    // Nothing without that toolbar.
    virtual void setFullScreen(ITTopToolbarUIMgr::TopToolbarType type, bool fullScreen) = 0;
};

Q_DECLARE_INTERFACE(ITTopToolbarUIMgr, "Sorvel.ITTopToolbarUIMgr")
Q_DECLARE_METATYPE(ITTopToolbarUIMgr::TopToolbarType)
