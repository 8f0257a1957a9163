// TRoomContentFrameUIMgr: hands out the room window's video page (made by
// the entry's neighbours) and sharing page (made by the normal sharing
// manager), and keeps the video page on the layout manager's layout mode:
// at creation, on every layoutModeChanged and when the room goes back to
// video mode. It never deletes the pages: the windows embedding them do.
// Main thread.
#pragma once

#include <QObject>
#include <QPointer>

#include "interfaces/managers/it_room_content_frame_ui_mgr.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "platform/sdk_engine/meeting_room/kivo_room_status_types.h"

class QWidget;
class TInRoomEvent;
class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace ui {
class ITPureVideoPage;
}  // namespace ui

namespace mgr {

class TRoomContentFrameUIMgr : public QObject, public ITRoomContentFrameUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITRoomContentFrameUIMgr)

  public:
    Q_INVOKABLE explicit TRoomContentFrameUIMgr(QObject* parent = nullptr);
    ~TRoomContentFrameUIMgr() override;

    QWidget* getView(RoomContentFrameType type) override;

  public slots:
    void setLayoutMode(const KivoGateway::Room::LayoutMode& mode);
    void onRoomModeChanged(ITRoomStatusService::RoomMode mode, bool isChangedByRemote);

  private:
    void onEnterRoomEvent(TInRoomEvent* event);
    void applyCurrentLayoutMode();

    TInRoomEventCapture* m_capture = nullptr;
    QPointer<QWidget> m_pureVideoWidget;
    ui::ITPureVideoPage* m_pureVideoPage = nullptr;  // valid while m_pureVideoWidget lives
    QPointer<QWidget> m_sharingPage;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
