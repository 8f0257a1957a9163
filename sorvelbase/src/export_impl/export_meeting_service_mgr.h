// Turns the host's join, leave and end requests into room-entrance service
// calls, and room events and member online/offline signals into the host's
// callbacks. Lives in the export context from start-up to shutdown. Main
// thread; callbacks into the host run there.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

#include "common/context/application_context.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/export/it_export_meeting_service_mgr.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

class TExportMeetingServiceMgr : public QObject, public ITExportMeetingServiceMgr {
    Q_OBJECT
    Q_INTERFACES(ITExportMeetingServiceMgr)

  public:
    Q_INVOKABLE explicit TExportMeetingServiceMgr(QObject* parent = nullptr);
    ~TExportMeetingServiceMgr() override;

    void setCurrentUserIsLoggedIn(bool loggedIn) override;
    // Without the room-entrance service: nothing, no callback.
    void attend(const ITExportMeetingServiceMgr::AttendParam& param) override;
    void leave() override;
    // Without right 7: onRoomEnded(2) and no request. Without the service or
    // the in-meeting authority manager: nothing.
    void end() override;
    void setRoomEvent(const ITExportMeetingServiceMgr::RoomEvent& event) override;
    void setUserEvent(const ITExportMeetingServiceMgr::UserEvent& event) override;
    void setDefaultUserInfo(const QString& name,
                            const QPointer<QObject>& caller,
                            std::function<void()> success,
                            std::function<void(int)> failure) override;

    // Run by attend() before the request, to make sure the core service's room
    // service exists; by default the core service's initRoomService.
    void setRoomServiceStarter(std::function<void()> starter);
    // Run after a refused attend while no attend holds; by default the core
    // service's uninitRoomService.
    void setRoomServiceStopper(std::function<void()> stopper);

  public slots:
    void onUserOnline(long long userId);
    void onUserOffline(long long userId);

  private:
    void installEventHandlers();
    void onEnterRoom(TInRoomEvent* event);
    void stopRoomServiceSoon();
    void watchUsersMgr(TApplicationContext* context);
    void connectUsersMgr(TApplicationContext* context);

    ITExportMeetingServiceMgr::RoomEvent m_roomEvent;
    ITExportMeetingServiceMgr::UserEvent m_userEvent;
    std::function<void()> m_roomServiceStarter;
    std::function<void()> m_roomServiceStopper;
    TInRoomEventCapture* m_capture;
    QPointer<TApplicationContext> m_watchedContext;
    QPointer<QObject> m_connectedUsersMgr;
};

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
