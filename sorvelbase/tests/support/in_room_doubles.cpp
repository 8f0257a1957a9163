/*
 * The member list double keeps real member models in a hash for lookup by id and in real
 * TMemberList objects for counts and role queries. addMember fills both, and the setters change
 * the shared model and then emit. In every case the state is changed before the signal, so a slot
 * that reads back sees the new value.
 */
#include "support/in_room_doubles.h"

namespace sorvel_test {

FakeMemberListService::FakeMemberListService()
    : m_meetingList(new TMemberList(this)), m_onStageList(new TMemberList(this)) {
    m_meetingList->setObjectName(QStringLiteral("meeting_list"));
    m_onStageList->setObjectName(QStringLiteral("on_stage_list"));
}

TMemberModelSharedPointer FakeMemberListService::getMemberWithUserID(const QString& userId) const {
    // The public field is asked first, so a test that assigns it directly, without addMember, is
    // still found by id. An unknown id gives a null pointer.
    if (member && member->id() == userId)
        return member;
    return m_members.value(userId);
}

unsigned FakeMemberListService::memberCount() const {
    return static_cast<unsigned>(m_meetingList->members().size());
}

QVector<TMemberModelSharedPointer> FakeMemberListService::queryMembersByRole(
    TMemberRole role) const {
    return m_meetingList->queryMembersByRole(role);
}

TMemberModelSharedPointer FakeMemberListService::addMember(const QString& id,
                                                           bool camera,
                                                           bool microphone,
                                                           bool current,
                                                           bool onStage) {
    TMemberModelSharedPointer member(new TMemberModel);
    member->setId(id);
    member->setName(QStringLiteral("name of ") + id);
    member->setCameraEnabled(camera);
    member->setMicrophoneEnabled(microphone);
    member->setIsCurrentMember(current);
    // Set before the member is listed or announced, so nobody sees it with the earlier stage
    // status.
    if (onStage)
        member->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOn);
    m_members.insert(id, member);
    // The local variable hides the field of the same name, hence this->.
    if (current)
        this->member = member;
    m_meetingList->d_func()->addMember(member);
    if (onStage)
        m_onStageList->d_func()->addMember(member);
    // Last, so a slot can already find the member by id and in the lists.
    emit memberAdded(member);
    return member;
}

void FakeMemberListService::removeMember(const TMemberModelSharedPointer& member) {
    m_members.remove(member->id());
    m_meetingList->d_func()->removeMember(member->id());
    emit memberRemoved(member);
}

void FakeMemberListService::setCamera(const TMemberModelSharedPointer& member, bool on) {
    member->setCameraEnabled(on);
    // The type of the enumerator picks the overload of memberAttributeUpdated, so receivers of the
    // other overload hear nothing.
    emit memberAttributeUpdated(ITMemberListService::kAttributeCameraEnabled, member);
}

void FakeMemberListService::setMicrophone(const TMemberModelSharedPointer& member, bool on) {
    member->setMicrophoneEnabled(on);
    emit memberAttributeUpdated(ITMemberListService::kAttributeMicrophoneEnabled, member);
}

void FakeMemberListService::setSpeakerMute(const TMemberModelSharedPointer& member, bool muted) {
    member->setIsSpeakerMute(muted);
    emit memberAttributeUpdated(ITMemberListService::kAttributeSpeakerMute, member);
}

void FakeMemberListService::setOnStage(const TMemberModelSharedPointer& member, bool onStage) {
    // Only the attribute changes; the on-stage list keeps the members addMember gave it.
    member->largeAttributesForWrite().setOnStageStatus(onStage ? kOnStageStatusOn : kOnStageStatusOff);
    emit memberAttributeUpdated(ITMemberListService::kAttributeOnStageStatus, member);
}

}  // namespace sorvel_test
