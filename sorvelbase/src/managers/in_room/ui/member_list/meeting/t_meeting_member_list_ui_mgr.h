// TMeetingMemberListUIMgr: the member list window of meeting rooms (room
// types 1 and 3). On the first successful enter-room event it builds a
// small frameless window around the list panel, starts the list handler and
// wires panel, services and room lock together; before that every operation
// does nothing. The bottom toolbar and the main-window manager re-parent
// the window; showWindow makes it a free window on a screen. The member menu
// and the room-wide controls are the private part's. Main thread.
#pragma once

#include <QObject>
#include <QScopedPointer>

#include "interfaces/managers/it_meeting_member_list_ui_mgr.h"

class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TMeetingMemberListUIMgrPrivate;

class TMeetingMemberListUIMgr : public QObject, public ITMeetingMemberListUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITMeetingMemberListUIMgr)

  public:
    Q_INVOKABLE explicit TMeetingMemberListUIMgr(QObject* parent = nullptr);
    // The window goes later, through the event loop.
    ~TMeetingMemberListUIMgr() override;

    QWidget* window() const override;
    void showWindow(bool show, QScreen* screen) override;
    void showWindowAt(const QPoint& topLeft) override;
    void hideWindow() override;
    void setWindowParent(QWidget* parent) override;
    QSharedPointer<TMemberModel> getHoverMember() const override;
    QWidget* hoverWindow() const override;

    TMeetingMemberListUIMgrPrivate* d_func() const { return d_ptr.data(); }

  signals:
    void closeButtonClicked();

  private:
    friend class TMeetingMemberListUIMgrPrivate;
    QScopedPointer<TMeetingMemberListUIMgrPrivate> d_ptr;
    TInRoomEventCapture* m_capture = nullptr;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
