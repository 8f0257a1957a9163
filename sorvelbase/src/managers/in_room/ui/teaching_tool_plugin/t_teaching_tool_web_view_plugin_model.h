// TTeachingToolWebViewPluginModel: one open teaching-tool panel, the plug-in
// service's record plus what the panel manager keeps about the panel: its
// view ID (the key of the manager's table and the page's "webview_id"), its
// view (null once the widget is gone), whether to show and to size it when
// its page has loaded, and the host area's size as last seen. Main thread.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QSize>

#include "common/models/teaching_tool_web_plugin_model.h"
#include "ui/in_room/plugin/teaching_tool_view.h"

namespace sorvel {
namespace inroom {
namespace mgr {

class TTeachingToolWebViewPluginModel : public TeachingToolWebPluginModel {
  public:
    quint64 viewId() const { return m_viewId; }
    void setViewId(quint64 id) { m_viewId = id; }
    TeachingToolView* view() const { return m_view.data(); }
    void setView(TeachingToolView* view) { m_view = view; }
    bool isNeedShow() const { return m_needShow; }
    void setNeedShow(bool needShow) { m_needShow = needShow; }
    bool isNeedAdjust() const { return m_needAdjust; }
    void setNeedAdjust(bool needAdjust) { m_needAdjust = needAdjust; }
    QSize getRecordParentSize() const { return m_recordParentSize; }
    void setRecordParentSize(const QSize& size) { m_recordParentSize = size; }

    // The strip by which the local member may drag the panel, in the panel's
    // own coordinates; empty: it cannot be dragged (also while the member
    // list service is absent).
    QRect getViewMovableRegion() const;

  private:
    quint64 m_viewId = 0;
    QPointer<TeachingToolView> m_view;
    bool m_needShow = false;
    bool m_needAdjust = false;
    QSize m_recordParentSize = QSize(0, 0);
};

using TTeachingToolWebViewPluginModelPtr = QSharedPointer<TTeachingToolWebViewPluginModel>;

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
