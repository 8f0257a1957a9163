/*
 * Implements the doubles' lookups and change signals, and the world that wires them up. The
 * world's constructor enters a room, creates the doubles, gives them one common parent and
 * registers them by interface ID, so code that asks the context for a manager reaches the double a
 * test holds by pointer. The setters note each request before they decide whether anything
 * changed.
 */
#include "support/video_tile_doubles.h"

#include "common/context/context_engine.h"
#include "old_controllers/video_player/source/kivo_tovrin_source_model.h"

namespace sorvel_test {

QSharedPointer<KivoVideoSourceModel> FakeVideoSourcesMgr::query(const QString& userId) const {
    for (const QSharedPointer<KivoVideoSourceModel>& source : sources) {
        // Null entries are skipped, and with two sources of the same ID the first in the list
        // wins.
        if (source && source->id() == userId)
            return source;
    }
    return nullptr;
}

void FakeVideoSourcesMgr::setSources(const QList<QSharedPointer<KivoVideoSourceModel>>& list) {
    sources = list;
    emit videoSourcesChanged();
}

void FakeRoomLayoutMgr::setSeeHimOnlyId(const QString& id) {
    // Noted before the comparison, so repeats count as calls but not as changes: "a", "a", ""
    // gives three entries and two signals. On a fresh double "" emits nothing, since a null
    // QString equals an empty one.
    seeHimOnlyCalls << id;
    if (id == seeHimOnly)
        return;
    seeHimOnly = id;
    emit seeHimOnlyUserIdChanged(id);
}

void FakeRoomLayoutMgr::setLocalSpeakerId(const QString& id) {
    localSpeakerCalls << id;
    if (id == localSpeaker)
        return;
    // Stored before the signal, so a slot that reads localSpeakerId() back gets the new ID.
    localSpeaker = id;
    emit localSpeakerIdChanged(id);
}

VideoTileWorld::VideoTileWorld() {
    setRoom(1, QStringLiteral("room"));
    entrance->inRoom = true;
    sources = new FakeVideoSourcesMgr;
    layout = new FakeRoomLayoutMgr;
    selfAV = new FakeSelfAVMgr;
    share = new FakeShareAuthorityMgr;
    onStage = new FakeMemberOnStageMgr;
    visible = new FakeVisibleVideoSourceMgr;
    layoutService = new FakeRoomLayoutService;
    seatUI = new FakeVideoSeatUIMgr;
    TApplicationContext* inMeeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    for (QObject* object : std::initializer_list<QObject*>{sources, layout, selfAV, share, onStage,
                                                           visible, layoutService, seatUI})
        object->setParent(&m_doubles);
    inMeeting->addInterface(QStringLiteral("Sorvel.ITVideoSourcesMgr"), sources);
    inMeeting->addInterface(QStringLiteral("sorvl.ITRoomLayoutMgr"), layout);
    inMeeting->addInterface(QStringLiteral("Sorvel.ITSelfAVMgr"), selfAV);
    inMeeting->addInterface(QStringLiteral("Sorvel.ITShareAuthorityMgr"), share);
    inMeeting->addInterface(QStringLiteral("Sorvel.ITMemberOnStageMgr"), onStage);
    inMeeting->addInterface(QStringLiteral("Sorvel.ITVisibleVideoSourceMgr"), visible);
    inMeeting->addInterface(QStringLiteral("Sorvel.ITVideoSeatUIMgr"), seatUI);
    addService(QStringLiteral("Sorvel.ITRoomLayoutService"), layoutService);
}

QSharedPointer<KivoVideoSourceModel> VideoTileWorld::sourceFor(const QString& userId) {
    // The member is added only when the list lacks the user, so an entry the test set up earlier
    // stays as it is. Each call builds a new source and does not put it into the sources double;
    // that takes setSources().
    if (!members->getMemberWithUserID(userId))
        members->addMember(userId, true, true);
    QSharedPointer<KivoVideoSourceModel> source(
        new KivoTovrinSourceModel(userId, userId, nullptr, true, true));
    return source;
}

}  // namespace sorvel_test
