// TNormalSharingUIMgr: the sharing area of the room window
// ("Sorvel.ITNormalSharingUIMgr", in-meeting context). Builds the sharing
// page on the first createView, fills it with the other sharing-area
// managers' views, and from then on picks its content page by the kind of
// the current share, shows the canvas tool bar by the draw right, the seat
// strip by the layout and two-screen mode, the close button by the share
// right, the large class's waiting views, the watermark, the rights
// tooltips and the Left/Right courseware keys. The page belongs to the
// widget tree it is placed in; without one every operation but createView
// is a no-op. Neighbours are looked up at each call. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QVector>
#include <QPointF>

#include "common/models/member_model.h"
#include "common/models/share_model.h"
#include "interfaces/managers/it_normal_sharing_ui_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "platform/sdk_engine/meeting_room/kivo_room_status_types.h"

class QShortcut;
class TInRoomEvent;
class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace ui {
class TNormalSharingPage;
}

namespace mgr {

class TNormalSharingUIMgr : public QObject, public ITNormalSharingUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITNormalSharingUIMgr)

  public:
    Q_INVOKABLE explicit TNormalSharingUIMgr(QObject* parent);
    Q_INVOKABLE TNormalSharingUIMgr();
    // Leaves the page to its widget tree.
    ~TNormalSharingUIMgr() override;

    QWidget* createView() override;
    QWidget* getView() override;
    void setCustomWatermark(const QString& text) override;
    void setMultiScreenMode(bool multiScreen) override;
    void addPluginView(QWidget* view) override;
    QRect getValidViewGeometry() override;

    // The text in force: the custom one, else the user's display name.
    QString getWatermark() const;
    // Maps a canvas hot key to its tool (`toolName` cleared first); the
    // canvas has no hot keys, nothing calls it.
    static bool checkIfCanvasToolHotKey(const QString& key, QString& toolName);

  signals:
    void switchCoursewareRequested();

  public slots:
    void onLayoutModeChanged(const KivoGateway::Room::LayoutMode& mode);
    void onCurrentShareModelUpdated(TShareModelSharedPointer model);
    void onRoomModeChanged(ITRoomStatusService::RoomMode mode, bool flag);
    void onShareServiceInitFinished(bool ok);
    bool onRoomHotKeyRequested(const QString& key);
    void onEndCurrentSharingRequested();
    void onGuidePageShow();
    void onMouseClicked(QPointF point);
    void onCanvasToolVisibleRequested(bool visible);
    void onCanvasToolBarHidden();
    void onEffectiverRectChanged(QSize size, QRect rect);
    void onChatEnabledChanged(const QString& userId, bool enabled, bool isSelf);
    void onAllowControlChat(bool allowed, bool notify);
    void onShareEnabledChanged(const QString& userId, bool enabled, bool isSelf);
    void onDrawEnabledChanged(const QString& userId, bool enabled, bool isSelf);
    void onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool notify);
    void onMemberLargeMeetingAttributeUpdated(ITMemberListService::LargeMemberAttribute attribute,
                                              TMemberModelSharedPointer member);
    void onCurrentUserRoleChanged(TMemberModelSharedPointer member, TMemberRole role);
    void onMemberCountChanged(unsigned int count);
    // Whether the host is in the class follows the list, which may change
    // after its count did.
    void onMemberListChanged(TMemberModelSharedPointer member);
    void onLeftHotKeyClicked();
    void onRightHotKeyCliked();

  private:
    void onEnterRoomEvent(TInRoomEvent* event);
    void initView(ui::TNormalSharingPage* page);
    void updateVideoSeatsView();
    void updateControlWidgetsForCurrentSharing();
    void updateUiData(int kind);
    void updateCloseButton(int kind);
    void setCanvasToolBarVisible(bool visible, bool checkTool);
    bool isCanvasToolVisible() const;
    void setCanvasToolBoundingRect(const QRect& rect);
    void askCanvasNeedShow(bool whiteboard, bool dynamicSlides);
    void followDrawRight(bool enabled);
    void reevaluateLargeRoom();
    void showTips(const QString& text, bool isError, bool);
    void enableCoursewareHotKey(bool on);
    void enableCanvasToolBarHotKey(bool) {}

    QPointer<ui::TNormalSharingPage> m_page;
    QString m_customWatermark;
    bool m_multiScreen = false;
    // The document's page keys (page_hot_keys.h).
    QVector<QPointer<QShortcut>> m_pageKeys;
    TInRoomEventCapture* m_capture = nullptr;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
