// The sharing area's courseware page (in-meeting context, interface ID
// "Sorvel.ITShareCoursewareUIMgr"). Main thread.
#pragma once

#include <QObject>

class QWidget;
class TWhiteboardViewModel;

class ITShareCoursewareUIMgr {
  public:
    // The page with its whiteboard view, made on the first call; the widget
    // tree it is placed in owns it.
    virtual QWidget* createView() = 0;
    // The page, or null before createView and after the page is gone.
    virtual QWidget* getView() const = 0;
    // The page's whiteboard view; null while there is none. Owned by the page.
    virtual TWhiteboardViewModel* getWhiteboardViewModel() = 0;
    // The watermark over the whiteboard; dropped while there is no page.
    virtual void setWatermark(const QString& text) = 0;

  protected:
    ~ITShareCoursewareUIMgr() = default;
};

Q_DECLARE_INTERFACE(ITShareCoursewareUIMgr, "Sorvel.ITShareCoursewareUIMgr")
