// TLargeMemberListUIMgr: the member-list window of a large class (in-meeting
// "Sorvel.ITLargeMemberListUIMgr"). Built on a successful enter-room event:
// a frameless 380 x 468 tool window with a title (the room's member count)
// and the list panel fed by its handler. It keeps the title, the room-wide
// chat switch, the search and the row display rules in step with the room,
// tells the local user of share and microphone changes, repaints the rows
// every second and opens the member menu. A list reset closes an open menu
// and refreshes the hover bar. A disconnection hides the window. Main
// thread.
#pragma once

#include <QObject>
#include <QScopedPointer>

#include "interfaces/managers/it_large_member_list_ui_mgr.h"

class TInRoomEvent;
class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TLargeMemberListUIMgrPrivate;

class TLargeMemberListUIMgr : public QObject, public ITLargeMemberListUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITLargeMemberListUIMgr)

  public:
    static constexpr int kRepaintMs = 1000;

    Q_INVOKABLE TLargeMemberListUIMgr();
    Q_INVOKABLE explicit TLargeMemberListUIMgr(QObject* parent);
    ~TLargeMemberListUIMgr() override;

    QWidget* window() const override;
    void showWindow(bool show, QScreen* screen) override;
    void showWindowAt(const QPoint& topLeft) override;
    void hideWindow() override;
    void setWindowParent(QWidget* parent) override;
    QSharedPointer<TMemberModel> getHoverMember() const override;
    QWidget* hoverWindow() const override;

    TLargeMemberListUIMgrPrivate* d_func() { return d_ptr.data(); }

  signals:
    void closeButtonClicked();

  private:
    friend class TLargeMemberListUIMgrPrivate;
    void onEnterRoom(TInRoomEvent* event);

    QScopedPointer<TLargeMemberListUIMgrPrivate> d_ptr;
    TInRoomEventCapture* m_capture;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
