// TTeachingToolWebViewPluginUIMgr: the teaching-tool panels of a large class
// (timer, clicker), HTML pages in their own views over the sharing area, or
// floating tool windows while a screen is shared. One record per panel, keyed
// by a view ID that is unique in the process. Opens panels for the local
// user's tools and for the plug-ins the service reports, closes them, masks
// them while the room connection is interrupted, and answers the pages'
// requests over the "hallaNative" bridge. A page is heard only while its
// view shows the page its panel loaded.
//
// Lifetime: made by the in-room module of a large class and destroyed when
// the room is left; it then hides every panel's view and deletes it later,
// floating ones included. Callbacks of the services and dialogs that come
// after the manager or the panel went are dropped. Main thread.
#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QVariantMap>

#include "common/models/share_model.h"
#include "common/models/teaching_tool_web_plugin_model.h"
#include "interfaces/managers/it_teaching_tool_web_view_plugin_ui_mgr.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "managers/in_room/ui/teaching_tool_plugin/t_teaching_tool_web_view_plugin_model.h"

class TInRoomEvent;
class TInRoomEventCapture;
class TeachingToolView;

namespace sorvel {
namespace inroom {
namespace mgr {

class TPluginPageHost;

class TTeachingToolWebViewPluginUIMgr : public QObject, public ITTeachingToolWebViewPluginUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITTeachingToolWebViewPluginUIMgr)

  public:
    Q_INVOKABLE explicit TTeachingToolWebViewPluginUIMgr(QObject* parent = nullptr);
    ~TTeachingToolWebViewPluginUIMgr() override;

    // 1 timer, 2 clicker: opens the kind's panel, or raises it when shown.
    void showView(ITTeachingToolWebViewPluginUIMgr::PluginType type) override;

    // Placement.
    void showPlugin(const TTeachingToolWebViewPluginModelPtr& model, bool needAdjust);
    void adjustView(const TTeachingToolWebViewPluginModelPtr& model);
    // The panel's position in its parent (on the screen when floating);
    // (0, 0) for an unknown view ID.
    QPoint getPluginPos(quint64 viewId);
    static QPoint getPluginViewPosAfterResize(const QSize& newSize,
                                              const QSize& oldSize,
                                              const QPoint& pos,
                                              const QSize& size);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The panels whose views live, in view-ID order.
    QList<TTeachingToolWebViewPluginModelPtr> plugins();
    // Null for an unknown ID or a panel whose view is gone (its record is
    // dropped then).
    TTeachingToolWebViewPluginModelPtr plugin(quint64 viewId);
    TTeachingToolWebViewPluginModelPtr getModelFromPluginId(quint64 pluginId);

  public slots:
    // The one entry of the pages: a JSON envelope with "type", "webview_id".
    void onWebViewCallback(const QString& webJson);

  private slots:
    void onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool changeByRemote);
    void onPluginOpen(const TeachingToolWebPluginModel& model);
    void onPluginTranslateParam(quint64 pluginId, const QString& param);
    void onPluginsClosed(const QList<quint64>& pluginIds);
    void onCurrentShareModelUpdated(TShareModelSharedPointer sharingModel);

  private:
    void onEnterRoomEvent(TInRoomEvent* event);
    void onRoomDisconnect(TInRoomEvent* event);
    void onRoomReconnect(TInRoomEvent* event);

    TTeachingToolWebViewPluginModelPtr createView();
    // Floating tool window during a screen share, else a child of the
    // sharing area; the new parent is watched for its size.
    void hostView(TeachingToolView* view, bool screenShare);
    void watchParent(QWidget* parent);
    void openFromService(const TeachingToolWebPluginModel& model, bool loadFirst);
    static void copyToWebViewPluginModel(const TTeachingToolWebViewPluginModelPtr& record,
                                         const TeachingToolWebPluginModel& model);
    static void urlAddWebViewId(const TTeachingToolWebViewPluginModelPtr& record);
    void loadPage(const TTeachingToolWebViewPluginModelPtr& record);
    void onPageLoaded(quint64 viewId);
    void closeWebView(quint64 viewId);

    void showTip(bool isError, const QString& text);
    void sendHttpRequest(quint64 viewId, const QVariantMap& envelope);
    void showSelectPopup(quint64 viewId,
                         quint64 callbackId,
                         const QString& message,
                         const QString& title);
    void getLocalInfo(quint64 viewId, quint64 callbackId, const QString& url);
    void adjustView(quint64 viewId, quint64 callbackId, const QVariantMap& data);
    // Runs `path` with `payload` (text form) in the panel's page.
    void sendToPage(quint64 viewId, const QString& path, const QString& payload);
    void answer(quint64 viewId, const QVariantMap& result);

    void dropPanel(quint64 viewId);

    QHash<quint64, TTeachingToolWebViewPluginModelPtr> m_plugins;
    // Each panel's page host (the view's maker and the page it loaded).
    QHash<quint64, TPluginPageHost*> m_hosts;
    TInRoomEventCapture* m_capture;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
