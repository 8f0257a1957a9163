// The courseware tools of the top toolbars, driven by the sharing UI (an
// in-meeting manager, "Sorvel.ITTopToolBarSharingUIMgr"; the same object as
// "Sorvel.ITTopToolbarUIMgr"). Each call goes unchanged to the toolbars'
// courseware pagination model. Signal of the implementation, reached by
// signature: canvasToolVisibleRequested(bool visible). Main thread.
#pragma once

#include <QObject>
#include <QString>

class ITTopToolBarSharingUIMgr {
  public:
    virtual ~ITTopToolBarSharingUIMgr() = default;
    // Without `notify` the tool changes silently.
    virtual void setCanvasToolVisible(bool visible, bool notify) = 0;
    virtual bool isCanvasToolVisible() const = 0;
    virtual void setCurrentPageText(const QString& text) = 0;
    virtual void flipNext() = 0;
    virtual void flipPrevious() = 0;
    virtual void flipFirst() = 0;
    virtual void flipLast() = 0;
    virtual void skipPage(int page) = 0;
    virtual void switchExcelSheet(const QString& sheet) = 0;
};

Q_DECLARE_INTERFACE(ITTopToolBarSharingUIMgr, "Sorvel.ITTopToolBarSharingUIMgr")
