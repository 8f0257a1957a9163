// TSelfAVMgr: switches the local user's camera and microphone through the
// member list service, after the room's rules (a large-class member must be
// on stage; a meeting attendee needs the host's leave) and the system's
// consent. Once the member list has loaded on entering, it applies the
// initial state from the room's join switches, the room's close-all state
// and the user's settings (a switch-on the room's rules refuse there is
// logged, the refusal tooltip being for the user's own switch), then emits
// avStatusInited (after a reconnection
// it only emits). All state lives in the local member's model. Lives from
// entering to leaving the room; main thread.
#pragma once

#include <QObject>
#include <QString>

#include "interfaces/managers/it_self_av_mgr.h"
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

  private:
    struct Rule {
        bool allowed = true;
        QString text;
    };
    struct InitialState {
        bool on = false;
        bool changed = false;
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
    void connectMemberList();

    TInRoomEventCapture* m_capture;
    // True while the entry's initial state is applied: a room rule's refusal
    // is then logged, not shown.
    bool m_applyingInitialState = false;
    // The room whose entry state was applied: applied again there (a return
    // after the services dropped this member) it tells no switch-on, the
    // user having switched nothing.
    QString m_appliedRoomId;
    bool m_returning = false;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
