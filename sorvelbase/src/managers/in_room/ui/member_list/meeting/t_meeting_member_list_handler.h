// TMeetingMemberListHandler: the data side of the meeting room's member
// list. It owns the list's table model, refills it whole from the meeting
// member-list service on every initFinished and memberCountChanged, and
// carries out the hover bar's and the room-wide microphone requests.
// The hovered member is the UI manager's (ITMeetingMemberListUIMgr).
// Member attribute changes need no refill: the model holds the service's
// own member objects. Main thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QScopedPointer>

#include "common/models/member_types.h"

class KivoMemberListModel;

namespace sorvel {
namespace inroom {
namespace mgr {

class TMeetingMemberListHandlerPrivate;

class TMeetingMemberListHandler : public QObject {
    Q_OBJECT

  public:
    explicit TMeetingMemberListHandler(QObject* parent = nullptr);
    ~TMeetingMemberListHandler() override;

    // Refills once, then follows the member-list service.
    void init();
    void uninit() {}
    // Lives as long as the handler.
    QPointer<KivoMemberListModel> model() const;

    // Toggles this client's sound of another member; never the local user.
    void setSpeakerMute(TMemberModelSharedPointer member);

  public slots:
    // The hover bar's buttons; the click state is not used.
    void onPermissionTrigger(bool);
    void onMicrophoneTrigger(bool);
    // `allowControl`: members may switch their microphones back themselves.
    void onCloseAllMicrophoneRequest(bool allowControl);
    void onOpenAllMicrophoneRequest(bool allowControl);

  signals:
    // After every refill.
    void dataChanged();

  private:
    friend class TMeetingMemberListHandlerPrivate;
    void requestAllMicrophones(bool open, bool allowControl);

    QScopedPointer<TMeetingMemberListHandlerPrivate> d_ptr;
};

class TMeetingMemberListHandlerPrivate : public QObject {
    Q_OBJECT

  public:
    explicit TMeetingMemberListHandlerPrivate(TMeetingMemberListHandler* q);

    QPointer<KivoMemberListModel> model;
    TMeetingMemberListHandler* const q_ptr;

  public slots:
    void updateMemberList();
    void onServiceInitFinished(bool, bool) { updateMemberList(); }
    void onMemberCountChanged(unsigned int) { updateMemberList(); }
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
