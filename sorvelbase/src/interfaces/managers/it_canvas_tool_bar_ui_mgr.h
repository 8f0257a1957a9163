// The canvas tool bar over a shared whiteboard or document (in-meeting
// context, interface ID "Sorvel.ITCanvasToolBarUIMgr"): builds the tool bar,
// checks its tools and answers whether it is to be shown for a share.
// Main thread.
#pragma once

#include <functional>

#include <QMetaType>
#include <QObject>
#include <QRect>

class QWidget;

class ITCanvasToolBarUIMgr {
  public:
    // The tools in the order of the tool bar's element list.
    enum ToolIndex : int {
        kClick = 0,
        kSelection = 1,
        kDrag = 2,
        kPath = 3,
        kShape = 4,
        kText = 5,
        kEraser = 6,
        kMore = 7,
    };

    // The tool bar widget, created on first use.
    virtual QWidget* createView() = 0;
    // Null before createView and after the sharing area deleted it.
    virtual QWidget* getView() const = 0;
    virtual void setToolChecked(ToolIndex index, bool checked) = 0;
    virtual void resetToDefaultStatus() = 0;
    virtual void setCanvasToolBoundingRect(const QRect& rect) = 0;
    // The answer may come after the call returned; never without a view.
    virtual void getCanvasNeedShow(bool isWhiteboard,
                                   bool isDynamicSlides,
                                   std::function<void(bool)> callback) const = 0;

  protected:
    ~ITCanvasToolBarUIMgr() = default;
};

Q_DECLARE_INTERFACE(ITCanvasToolBarUIMgr, "Sorvel.ITCanvasToolBarUIMgr")
Q_DECLARE_METATYPE(ITCanvasToolBarUIMgr::ToolIndex)
