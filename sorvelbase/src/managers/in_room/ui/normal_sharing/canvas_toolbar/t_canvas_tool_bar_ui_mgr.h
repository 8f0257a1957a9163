// TCanvasToolBarUIMgr: the canvas tool bar over a shared whiteboard or
// document ("Sorvel.ITCanvasToolBarUIMgr"). Builds the bar with its view
// model, turns the user's tool, colour, size, shape and text-style choices
// into the courseware manager's drawing settings, gives a dynamic slide show
// the click tool and every other share the pen, and remembers per room and
// kind of share (whiteboard or not) that the user moved the bar away from
// its default visibility: closed on a whiteboard, shown elsewhere.
//
// The memory lives in the key/value cache as "<key>_<room ID>_<0|1>" with
// decimal seconds since 1970: the hand-close time, and the time the canvas
// was taken down. It counts for 300 s from the latter, or, where none is
// kept, from the former. The bar belongs to the sharing area that places it;
// without it every operation is a no-op. Main thread only.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

#include "common/models/share_model.h"
#include "interfaces/managers/it_canvas_tool_bar_ui_mgr.h"

class TInRoomEvent;
class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace ui {
class TCanvasToolBar;
}  // namespace ui

namespace mgr {

class TCanvasToolBarUIMgr : public QObject, public ITCanvasToolBarUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITCanvasToolBarUIMgr)

  public:
    // Seconds since 1970 (UTC).
    using Clock = std::function<qint64()>;
    static constexpr qint64 kMemorySeconds = 299;

    Q_INVOKABLE explicit TCanvasToolBarUIMgr(QObject* parent);
    Q_INVOKABLE TCanvasToolBarUIMgr();
    ~TCanvasToolBarUIMgr() override;

    // The process's clock for the memory; null restores the system's.
    static void setClock(Clock clock);

    QWidget* createView() override;
    QWidget* getView() const override;
    // The view model announces the tool, so the whiteboard follows.
    void setToolChecked(ToolIndex index, bool checked) override;
    // Silent: the bar checks the tool and the whiteboard keeps its own.
    void setToolChecked(ToolIndex index, bool checked, bool silent);
    void resetToDefaultStatus() override;
    void setCanvasToolBoundingRect(const QRect& rect) override;
    void getCanvasNeedShow(bool isWhiteboard,
                           bool isDynamicSlides,
                           std::function<void(bool)> callback) const override;

    // The whiteboard tool type of a tool; the shape tool's is its option's
    // shape; 0 for "more" and unknown indexes.
    int toolIndexToWhiteboardViewType(ToolIndex index) const;

  signals:
    void canvasToolBarHidden();

  public slots:
    void onToolIndexChanged(ITCanvasToolBarUIMgr::ToolIndex toolIndex);
    void onToolColorChanged(ITCanvasToolBarUIMgr::ToolIndex index, const QColor& color);
    void onToolSizeChanged(ITCanvasToolBarUIMgr::ToolIndex index, unsigned int size);
    void onToolShapeChanged(ITCanvasToolBarUIMgr::ToolIndex index, unsigned int type);
    void onToolTextStyleChanged(ITCanvasToolBarUIMgr::ToolIndex index, QString style, bool bstyle);
    // The bar is being shown; on a share other than a whiteboard that is
    // the user's departure from its default.
    void onToolBarShow();
    // The user closed the bar; on a whiteboard that is the departure.
    void onToolBarHandClose();
    void onCurrentShareModelUpdated(TShareModelSharedPointer sharingModel);

  private:
    void bindHotKeys(QWidget* bar);
    void onEnterRoomEvent(TInRoomEvent* event);
    // Stores (true) or forgets the departure for the current share's kind.
    void recordDeparture(bool departed);

    QPointer<ui::TCanvasToolBar> m_toolBar;
    TInRoomEventCapture* m_capture = nullptr;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
