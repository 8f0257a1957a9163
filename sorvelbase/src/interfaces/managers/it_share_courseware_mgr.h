// The shown whiteboard or document of the current share: its pages, steps,
// spreadsheet sheets and zoom (in-meeting context, interface ID
// "Sorvel.ITShareCoursewareMgr"). Signals of the implementation, reached by
// signature:
//   currentShareModelChanged(TShareModelSharedPointer shareModel, int currentPage,
//                            int pageCount),
//   currentPageChanged(int currentPage), scaleChanged(double factor).
// Main thread.
#pragma once

#include <QObject>
#include <QString>

class ITShareCoursewareMgr {
  public:
    // Document type bit of a dynamic presentation: stepped, not paged.
    static constexpr int kDocsTypeDynamicPresentation = 512;

    // 0 while no whiteboard view is shown.
    virtual int getCurrentPage() const = 0;
    virtual int getPageCount() const = 0;
    virtual int getWhiteboardFileType() const = 0;
    virtual bool flipPage(unsigned page) = 0;
    virtual bool previousPage() = 0;
    virtual bool nextPage() = 0;
    virtual bool previousStep() = 0;
    virtual bool nextStep() = 0;
    virtual bool switchExcelSheet(const QString& sheet) = 0;
    // 1 when none is stored; a factor outside 1..3 is refused.
    virtual double scaleFactor() const = 0;
    virtual void setScaleFactor(double factor) = 0;
    virtual void setScaleXOffset(double offset) = 0;
    virtual void setScaleYOffset(double offset) = 0;
    // Opens a blank whiteboard as the room's share.
    virtual void shareWhiteboard() = 0;

  protected:
    ~ITShareCoursewareMgr() = default;
};

Q_DECLARE_INTERFACE(ITShareCoursewareMgr, "Sorvel.ITShareCoursewareMgr")
