// The sharing area's courseware page (in-meeting context, interface ID
// "Sorvel.ITShareCoursewareUIMgr"). Main thread.
#pragma once

#include <QObject>

class TWhiteboardViewModel;

class ITShareCoursewareUIMgr {
  public:
    // The page's whiteboard view; null while there is none. Owned by the page.
    virtual TWhiteboardViewModel* getWhiteboardViewModel() = 0;

  protected:
    ~ITShareCoursewareUIMgr() = default;
};

Q_DECLARE_INTERFACE(ITShareCoursewareUIMgr, "Sorvel.ITShareCoursewareUIMgr")
