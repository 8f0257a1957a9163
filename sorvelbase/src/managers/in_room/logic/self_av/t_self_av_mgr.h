// TSelfAVMgr: switches the local user's camera and microphone through the
// member list service, after the room's rules (a large-class member must be
// on stage; a meeting attendee needs the host's leave) and the system's
// consent. Once the member list has loaded on entering, it applies the
// initial state from the room's join switches, the room's close-all state
// and the user's settings (a switch-on the room's rules refuse there is
// logged, the refusal tooltip being for the user's own switch), then emits
// avStatusInited (after a reconnection
// it only emits). Back in the same room after losing it, the camera and
// microphone are applied as they were when the link went, the room's rules
// and consent still deciding, and no switch is told. All other state lives
// in the local member's model. A large-class member sent off the stage has
// its camera and microphone closed: the audience neither speaks nor shows
// itself. Lives from entering to leaving the room; main thread.
#pragma once

#include <optional>

#include <QObject>
#include <QString>

#include "interfaces/managers/it_self_av_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_zizizuv_azer_status_service.h"

class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TSelfAVMgr : public QObject, public ITSelfAVMgr {
    Q_OBJECT
    Q_INTERFACES(ITSelfAVMgr)

  public:
    Q_INVOKABLE explicit TSelfAVMgr(QObject* parent = nullptr);
    ~TSelfAVMgr() override;

    bool openCamera() override;
    bool closeCamera() override;
    bool enableCamera(bool on) override;
    bool openMicrophone() override;
    bool closeMicrophone() override;
    bool enableMicrophone(bool on) override;

  signals:
    void avStatusInited();

  public slots:
    void onMemberServiceFinished(bool success, bool isFromReconnect);
    void onMemberLargeAttributeUpdated(ITMemberListService::LargeMemberAttribute attribute,
                                       TMemberModelSharedPointer member);

  private:
    struct Rule {
        bool allowed = true;
        QString text;
    };
    struct InitialState {
        bool on = false;
        bool changed = false;
    };
    struct OwnSwitches {
        bool camera = false;
        bool microphone = false;
    };

    Rule canOpenCameraByConfig() const;
    Rule canOpenMicrophoneByConfig() const;
    static Rule openRule(const QString& offStageText,
                         const QString& forbiddenText,
                         bool (ITZizizuvAzerStatusService::*attendeesAllowed)() const);
    bool switchOn(const Rule& rule, const char* device, int attribute, const QString& notice);
    bool updateCameraAttribute(bool on);
    bool updateMicrophoneAttribute(bool on);
    bool updateOwnAttribute(int attribute, bool on);
    InitialState videoEnableState() const;
    InitialState microphoneState() const;
    bool cameraWanted(bool joinOn) const;
    bool microphoneWanted(bool joinOn) const;
    void connectMemberList();
    void rememberOwnSwitches();

    TInRoomEventCapture* m_capture;
    // True while the entry's initial state is applied: a room rule's refusal
    // is then logged, not shown.
    bool m_applyingInitialState = false;
    // The room whose entry state was applied: applied again there (a return
    // after the services dropped this member) it tells no switch-on, the
    // user having switched nothing.
    QString m_appliedRoomId;
    bool m_returning = false;
    // True from the entry state's application until the room is lost: the
    // model holds the user's switches only until the member list clears it.
    bool m_settled = false;
    // The switches as the room was lost; applied on the return to it.
    std::optional<OwnSwitches> m_beforeLoss;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
