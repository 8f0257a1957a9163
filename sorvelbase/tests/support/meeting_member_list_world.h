// The world of the meeting room's member list: the in-room fixture with
// services that keep every request the list makes (with its answers, for the
// test to give), the room-lock manager, the dialog manager answering as the
// user would, the tooltip manager noting what it shows and the share rights.
// Main thread; one at a time (the contexts are process-wide).
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <QVector>

#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/managers/it_room_lock_mgr.h"
#include "support/in_room_fixture.h"
#include "support/meeting_room_status_double.h"
#include "support/share_authority_double.h"
#include "support/tooltips_double.h"

namespace sorvel_test {

// A member change the list asked for, with the answers it gave.
struct MemberRequest {
    QString kind;  // "remove", "wait", "assistant"
    QString userId;
    bool value = false;
    QPointer<QObject> caller;
    MemberListSuccessCallBack ok;
    MemberListFailCallBack fail;
};

class MeetingMembersDouble : public FakeMemberListService {
    Q_OBJECT

  public:
    using FakeMemberListService::removeMember;
    bool removeMember(const QString& id,
                      const QPointer<QObject>& caller,
                      const MemberListSuccessCallBack& ok,
                      const MemberListFailCallBack& fail) override {
        requests.push_back({QStringLiteral("remove"), id, true, caller, ok, fail});
        return sendRequests;
    }
    bool setMemberWait(const QString& id,
                       bool wait,
                       const QPointer<QObject>& caller,
                       const MemberListSuccessCallBack& ok,
                       const MemberListFailCallBack& fail) override {
        requests.push_back({QStringLiteral("wait"), id, wait, caller, ok, fail});
        return sendRequests;
    }
    bool setAssistant(const QString& id,
                      const QString&,
                      bool isAssistant,
                      const QPointer<QObject>& caller,
                      const MemberListSuccessCallBack& ok,
                      const MemberListFailCallBack& fail) override {
        requests.push_back({QStringLiteral("assistant"), id, isAssistant, caller, ok, fail});
        return sendRequests;
    }
    // The answer of the last request, given only while its caller lives
    // (as the real service does).
    void succeedLast() {
        const MemberRequest& last = requests.last();
        if (!last.caller.isNull() && last.ok)
            last.ok();
    }
    void failLast(int code) {
        const MemberRequest& last = requests.last();
        if (!last.caller.isNull() && last.fail)
            last.fail(code);
    }

    QVector<MemberRequest> requests;
    bool sendRequests = true;

  signals:
    void memberCountChanged(uint count);
    void memberAttributeUpdated(ITMemberListService::MeetingMemberAttribute attribute,
                                TMemberModelSharedPointer member);
};

// A room-wide request: what it asked for and its failure answer.
struct RoomRequest {
    QString kind;  // "mic", "camera", "allowMic", "allowCamera", "chat"
    bool first = false;
    bool second = false;
    QPointer<QObject> caller;
    FailCallBack fail;
    SuccessCallBack ok;
};

class MeetingRulesDouble : public FakeMeetingRoomStatusService {
    Q_OBJECT

  public:
    void updateMic(bool open,
                   bool allow,
                   const QPointer<QObject>& caller,
                   const SuccessCallBack& ok,
                   const FailCallBack& fail) override {
        requests.push_back({QStringLiteral("mic"), open, allow, caller, fail, ok});
    }
    void updateCamera(bool open,
                      bool allow,
                      const QPointer<QObject>& caller,
                      const SuccessCallBack& ok,
                      const FailCallBack& fail) override {
        requests.push_back({QStringLiteral("camera"), open, allow, caller, fail, ok});
    }
    void updateTurnOnMicrophone(bool allow,
                                const QPointer<QObject>& caller,
                                const SuccessCallBack& ok,
                                const FailCallBack& fail) override {
        requests.push_back({QStringLiteral("allowMic"), allow, false, caller, fail, ok});
    }
    void updateTurnOnCamera(bool allow,
                            const QPointer<QObject>& caller,
                            const SuccessCallBack& ok,
                            const FailCallBack& fail) override {
        requests.push_back({QStringLiteral("allowCamera"), allow, false, caller, fail, ok});
    }
    QVector<RoomRequest> requests;
};

class MeetingStatusDouble : public FakeRoomStatusService {
    Q_OBJECT

  public:
    void updateRoomStatus(KivoStatusType type,
                          const StatusValue& value,
                          const QPointer<QObject>& caller,
                          const SuccessCallBack& ok,
                          const FailCallBack& fail) override {
        if (type == kStatusAllowChat)
            requests.push_back({QStringLiteral("chat:%1").arg(statusNumber(value)), false, false,
                                caller, fail, ok});
    }
    QVector<RoomRequest> requests;

  signals:
    void cameraStatusChanged(bool isOpened,
                             bool isChangedByRemote,
                             QString operatorID,
                             bool updateAttribute);
};

class RoomLockDouble : public QObject, public ITRoomLockMgr {
    Q_OBJECT
    Q_INTERFACES(ITRoomLockMgr)

  public:
    bool isLocked() const override { return locked; }
    bool locked = false;
    QVector<bool> asked;

  public slots:
    bool lockRoom(bool lock) override {
        asked << lock;
        return true;
    }

  signals:
    void statusReseted(bool isLocked);
    void statusChanged(bool isLocked);
};

// Every dialog asked for, answered by the test as the user would.
class DialogAnswers : public QObject, public ITDialogUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITDialogUIMgr)

  public:
    struct Shown {
        DialogParam param;
        DialogCallback callback;
        std::function<void(bool)> confirm;
    };
    void addWindow(QPointer<QWidget>, WindowName) override {}
    void removeWindow(WindowName) override {}
    void showDialog(const DialogParam& param, const DialogCallback& callback) override {
        shown.push_back({param, callback, {}});
    }
    void closeDialog(const QString&) override {}
    void showOkDialog(const QString&,
                      const QString&,
                      const std::function<void()>&,
                      WindowName) override {}
    void showSimpleConfirmDialog(const QString& title,
                                 const QString& message,
                                 const std::function<void(bool)>& callback) override {
        DialogParam param;
        param.title = title;
        param.message = message;
        shown.push_back({param, {}, callback});
    }
    void showSimpleConfirmDialog(const QString& title,
                                 const QString& message,
                                 const QString&,
                                 const std::function<void(bool)>& callback) override {
        showSimpleConfirmDialog(title, message, callback);
    }
    void showSimpleConfirmDialog(const DialogParam& param,
                                 const std::function<void(bool)>& callback) override {
        shown.push_back({param, {}, callback});
    }
    void clearDialogParams(WindowName) override {}

    // Presses button `id` of the last dialog with its option ticked or not.
    void press(int id, bool ticked) {
        if (shown.isEmpty()) {
            ADD_FAILURE() << "no dialog to press " << id << " on";
            return;
        }
        const Shown& last = shown.last();
        if (last.confirm) {
            last.confirm(id == 1);
            return;
        }
        DialogButton button;
        for (const DialogButton& b : last.param.buttons) {
            if (b.id == id)
                button = b;
        }
        DialogSingleSelectOption option;
        if (!last.param.options.isEmpty())
            option = last.param.options.first();
        option.selected = ticked;
        last.callback(button, option);
    }

    QVector<Shown> shown;
};

class ShareRightsDouble : public FakeShareAuthorityMgr {
    Q_OBJECT

  public:
    void setEnabledShare(const QString& userId, bool enable) override {
        shareCalls << QStringLiteral("%1:%2").arg(userId).arg(enable);
    }
    QStringList shareCalls;
};

// The fixture with the doubles above registered in place of the plain ones.
class MeetingMemberListWorld {
  public:
    MeetingMemberListWorld();
    ~MeetingMemberListWorld();

    // The tooltip texts noted since the last call, each as "<window>:<text>"
    // (window 0: all main windows), "<window> error:<text>" for an error.
    QStringList takeTooltips();

    InRoomFixture fixture;
    MeetingMembersDouble members;
    MeetingRulesDouble rules;
    MeetingStatusDouble status;
    RoomLockDouble lock;
    DialogAnswers dialogs;
    TooltipsDouble tooltips;
    ShareRightsDouble shares;
};

}  // namespace sorvel_test
