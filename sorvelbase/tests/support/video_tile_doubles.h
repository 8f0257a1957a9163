// Doubles of the in-room managers that the video tiles and pages call, with
// the signals they connect to by signature, and a world that registers them
// by interface ID beside the room doubles of InRoomFixture:
//   in-meeting: "Sorvel.ITVideoSourcesMgr", "sorvl.ITRoomLayoutMgr",
//     "Sorvel.ITSelfAVMgr", "Sorvel.ITShareAuthorityMgr",
//     "Sorvel.ITMemberOnStageMgr", "Sorvel.ITVisibleVideoSourceMgr";
//   services: "Sorvel.ITRoomLayoutService".
// Each records what it was asked. Main thread.
#pragma once

#include <QList>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

#include "interfaces/managers/it_member_on_stage_mgr.h"
#include "interfaces/managers/it_room_layout_mgr.h"
#include "interfaces/managers/it_self_av_mgr.h"
#include "interfaces/managers/it_share_authority_mgr.h"
#include "interfaces/managers/it_video_seat_ui_mgr.h"
#include "interfaces/managers/it_video_sources_mgr.h"
#include "interfaces/managers/it_visible_video_source_mgr.h"
#include "interfaces/services/status/it_room_layout_service.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "support/in_room_fixture.h"
#include "support/meeting_room_status_double.h"
#include "support/share_authority_double.h"

namespace sorvel_test {

// The list is public: assigning to it directly changes what the getters return without a signal,
// while setSources() also tells the listeners. The count and the empty check include null entries,
// which query() passes over.
class FakeVideoSourcesMgr : public QObject, public ITVideoSourcesMgr {
    Q_OBJECT
    Q_INTERFACES(ITVideoSourcesMgr)

  public:
    QList<QSharedPointer<KivoVideoSourceModel>> videoSources() const override { return sources; }
    bool isVideoSourcesEmpty() const override { return sources.isEmpty(); }
    int videoSourceCount() const override { return sources.size(); }
    QSharedPointer<KivoVideoSourceModel> query(const QString& userId) const override;
    // Replaces the list and emits videoSourcesChanged().
    void setSources(const QList<QSharedPointer<KivoVideoSourceModel>>& list);

    QList<QSharedPointer<KivoVideoSourceModel>> sources;

  signals:
    void videoSourcesChanged();
};

// Holds the layout mode, the see-him-only ID and the local speaker ID, and keeps every ID it was
// asked to set in the two call lists. The two ID setters emit only on a change.
class FakeRoomLayoutMgr : public QObject, public ITRoomLayoutMgr {
    Q_OBJECT
    Q_INTERFACES(ITRoomLayoutMgr)

  public:
    KivoGateway::Room::LayoutMode currentLayoutMode() const override { return mode; }
    void setMultiScreenMode(bool) override {}
    // Stores the mode silently, so a test sees the user's choice in `mode` but connected code
    // hears nothing; switchMode() is the way to announce a change.
    void setLayoutModeByUser(const KivoGateway::Room::LayoutMode& value) override { mode = value; }
    void setSyncingStateToRemote(bool) override {}
    void setSeeHimOnlyId(const QString& id) override;
    QString seeHimOnlyId() const override { return seeHimOnly; }
    void setLocalSpeakerId(const QString& id) override;
    QString localSpeakerId() const override { return localSpeaker; }

    KivoGateway::Room::LayoutMode mode = static_cast<KivoGateway::Room::LayoutMode>(1);
    QString seeHimOnly;
    QString localSpeaker;
    QStringList seeHimOnlyCalls;
    QStringList localSpeakerCalls;

    // Stores the mode and emits layoutModeChanged.
    void switchMode(KivoGateway::Room::LayoutMode value) {
        // No comparison here: switching to the mode already set emits again. The mode is stored
        // first, so a slot that calls currentLayoutMode() sees the new value.
        mode = value;
        emit layoutModeChanged(value);
    }

  signals:
    void seeHimOnlyUserIdChanged(const QString& id);
    void localSpeakerIdChanged(const QString& id);
    void layoutModeChanged(const KivoGateway::Room::LayoutMode& mode);
};

// Open and close go through the virtual enable calls, so they leave the same entries in `calls` as
// a direct enableCamera() or enableMicrophone(), and a subclass that overrides an enable call
// changes all three.
class FakeSelfAVMgr : public QObject, public ITSelfAVMgr {
    Q_OBJECT
    Q_INTERFACES(ITSelfAVMgr)

  public:
    bool openCamera() override { return enableCamera(true); }
    bool closeCamera() override { return enableCamera(false); }
    bool enableCamera(bool on) override {
        // The bool is written as a number: openCamera() notes "camera:1" and closeCamera()
        // "camera:0". The note is made even when `accept` is false and the request is refused.
        calls << QStringLiteral("camera:%1").arg(on);
        return accept;
    }
    bool openMicrophone() override { return enableMicrophone(true); }
    bool closeMicrophone() override { return enableMicrophone(false); }
    bool enableMicrophone(bool on) override {
        calls << QStringLiteral("microphone:%1").arg(on);
        return accept;
    }
    QStringList calls;
    bool accept = true;  // false refuses every request
};

// Only requests that someone leave the stage are recorded, as ID and name joined by a slash, such
// as "u1/Host"; invitations, answers and askSelfLeaveStage() leave no trace.
class FakeMemberOnStageMgr : public QObject, public ITMemberOnStageMgr {
    Q_OBJECT
    Q_INTERFACES(ITMemberOnStageMgr)

  public:
    void inviteOnStage(const QString&) override {}
    void respondInviteOnStage(bool, const KivoGateway::Room::OnStageInviteParam&) override {}
    void askLeaveStage(const QString& userId, const QString& userName) override {
        leaveCalls << userId + "/" + userName;
    }
    void askSelfLeaveStage() override {}
    int onStageUserCount() override { return 0; }
    int maxOnStageCount() const override { return 0; }
    QStringList leaveCalls;
};

class FakeVisibleVideoSourceMgr : public QObject, public ITVisibleVideoSourceMgr {
    Q_OBJECT
    Q_INTERFACES(ITVisibleVideoSourceMgr)

  public:
    void setVisibleVideoSourceList(const QList<TViewCellInfo>& cells) override {
        // Each call adds its whole list as one entry, an empty list too, so lists.size() is the
        // number of calls and the last entry is the current request.
        lists.push_back(cells);
    }
    void setVideoSourceVisible(const TViewCellInfo& cell, bool visible) override {
        // Only requests to show are kept. Hiding a cell neither adds an entry nor removes an
        // earlier one, so `shown` is a history and not the set of cells visible now.
        if (visible)
            shown.push_back(cell);
    }
    QVector<QList<TViewCellInfo>> lists;
    QVector<TViewCellInfo> shown;
};

class FakeRoomLayoutService : public QObject, public ITRoomLayoutService {
    Q_OBJECT
    Q_INTERFACES(ITRoomLayoutService)

  public:
    // Drops the request without running either callback and leaves `state` alone; a test plays the
    // answer itself through setState().
    void updateLayoutMode(LayoutModeInfo,
                          const QPointer<QObject>&,
                          const SuccessCallBack&,
                          const FailCallBack&) override {}
    // Returns a reference to the member, so a caller that keeps it sees later setState() values.
    const LayoutModeInfo& layoutModeState() const override { return state; }
    void setState(const LayoutModeInfo& value) {
        state = value;
        // The second argument reports the change as made by the remote side, and a slot that calls
        // layoutModeState() already finds the new value. Equal states are announced as well.
        emit layoutModeStateChanged(value, true);
    }
    LayoutModeInfo state;

  signals:
    void layoutModeStateChanged(const LayoutModeInfo& state, bool isChangedByRemote);
};

// Hands out the page a test gives it and records what it was asked.
class FakeVideoSeatUIMgr : public QObject, public ITVideoSeatUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITVideoSeatUIMgr)

  public:
    void setLayoutMode(const LayoutMode& value) override { mode = value; }
    LayoutMode layoutMode() const override { return mode; }
    QWidget* getVideoSeatPage(const LayoutMode& value) override {
        // Asking for a page also switches the mode, as setLayoutMode() does, but only this call is
        // added to `pageModes`.
        mode = value;
        pageModes << value;
        return page.data();
    }
    void setSpeechCellId(const QString& id) override { speechCellIds << id; }
    LayoutMode mode = 0;
    // A guarded pointer, not an owner: if the widget is destroyed, getVideoSeatPage() returns null
    // instead of a dangling pointer. It is also null until a test sets it.
    QPointer<QWidget> page;
    QVector<int> pageModes;
    QStringList speechCellIds;

  signals:
    void updateVisibleVideoSources();
};

// The in-room world of a video tile or page: InRoomFixture in a room (type 1
// by default, entered) with the doubles above registered.
class VideoTileWorld : public InRoomFixture {
  public:
    VideoTileWorld();
    // A source for a member of the list (added when missing).
    QSharedPointer<KivoVideoSourceModel> sourceFor(const QString& userId);

    // Set in the constructor and owned through `m_doubles`, so tests must not delete these or use
    // them after the world is gone.
    FakeVideoSourcesMgr* sources;
    FakeRoomLayoutMgr* layout;
    FakeSelfAVMgr* selfAV;
    FakeShareAuthorityMgr* share;
    FakeMemberOnStageMgr* onStage;
    FakeVisibleVideoSourceMgr* visible;
    FakeRoomLayoutService* layoutService;
    FakeVideoSeatUIMgr* seatUI;

  private:
    // Parent of the doubles, which it deletes with itself. As a member it is destroyed before the
    // InRoomFixture base, so the fixture's destructor runs when the doubles no longer exist.
    QObject m_doubles;
};

}  // namespace sorvel_test
