/*
 * Ties the attributes that both rooms treat alike to what a change or a read of them needs. One
 * constant per switch joins the user-status type, a getter, a setter and the request field, so
 * sendUserInfoChange() can handle each of them with the same code. userInfoChangeOf() picks the
 * constant for an attribute, and readAttribute() turns an attribute into a QVariant. An attribute
 * they do not cover gives null or an invalid QVariant.
 */
#include "services/member_list/common/member_switch_changes.h"

namespace sorvel {
namespace services {
namespace member_list {

namespace {

using KivoGateway::Meeting::SetUserInfoRequest;

// The initializers follow the order of UserInfoChange: first the MemberSwitch with type, getter
// and setter, then the pointer to the request's setter that sendUserInfoChange() calls with the
// new value.
const UserInfoChange kCameraChange{
    {KivoGateway::Room::kUserStatusCamera, [](const TMemberModel& m) { return m.cameraEnabled(); },
     [](TMemberModel& m, bool on) { m.setCameraEnabled(on, QVariantMap()); }},
    &SetUserInfoRequest::setCameraEnabled};
const UserInfoChange kMicrophoneChange{
    {KivoGateway::Room::kUserStatusMicrophone,
     [](const TMemberModel& m) { return m.microphoneEnabled(); },
     // Written for the local user's own request: no one else changed it.
     [](TMemberModel& m, bool on) { m.setMicrophoneEnabled(on, TMemberModel::unannouncedChange()); }},
    &SetUserInfoRequest::setMicrophoneEnabled};
const UserInfoChange kShareChange{
    {KivoGateway::Room::kUserStatusShare, [](const TMemberModel& m) { return m.shareEnabled(); },
     [](TMemberModel& m, bool on) { m.setShareEnabled(on); }},
    &SetUserInfoRequest::setShareEnabled};
const UserInfoChange kDrawChange{
    {KivoGateway::Room::kUserStatusDraw, [](const TMemberModel& m) { return m.drawEnabled(); },
     [](TMemberModel& m, bool on) { m.setDrawEnabled(on); }},
    &SetUserInfoRequest::setDrawEnabled};
// The waiting flag sits in the member's meeting attributes, so it is read there and written
// through meetingAttributesForWrite().
const UserInfoChange kWaitChange{
    {KivoGateway::Room::kUserStatusWait,
     [](const TMemberModel& m) { return m.meetingAttributes().isWait(); },
     [](TMemberModel& m, bool on) { m.meetingAttributesForWrite().setIsWait(on); }},
    &SetUserInfoRequest::setIsWait};

}  // namespace

// The result points to a constant of this file: it stays valid and the caller must not delete it.
// kAttributeCameraEnabled gives &kCameraChange, while kAttributeName gives null, which
// updateAttribute() takes as the cue to try its other cases.
const UserInfoChange* userInfoChangeOf(const ITMemberListService::MemberAttribute& attribute) {
    if (const auto* base = std::get_if<ITMemberListService::MemberBaseAttribute>(&attribute)) {
        switch (*base) {
            case ITMemberListService::kAttributeCameraEnabled:
                return &kCameraChange;
            case ITMemberListService::kAttributeMicrophoneEnabled:
                return &kMicrophoneChange;
            case ITMemberListService::kAttributeShareEnabled:
                return &kShareChange;
            case ITMemberListService::kAttributeDrawEnabled:
                return &kDrawChange;
            default:
                return nullptr;
        }
    }
    if (const auto* meeting = std::get_if<ITMemberListService::MeetingMemberAttribute>(&attribute))
        return *meeting == ITMemberListService::kAttributeWaiting ? &kWaitChange : nullptr;
    return nullptr;
}

// The variant's alternative is checked before the value, because equal numbers in two attribute
// enums are still different attributes.
bool isAttribute(const ITMemberListService::MemberAttribute& attribute,
                 ITMemberListService::MemberBaseAttribute base) {
    const auto* value = std::get_if<ITMemberListService::MemberBaseAttribute>(&attribute);
    return value && *value == base;
}

QVariant readAttribute(const TMemberModel& member,
                       const ITMemberListService::MemberAttribute& attribute) {
    if (const auto* base = std::get_if<ITMemberListService::MemberBaseAttribute>(&attribute)) {
        switch (*base) {
            case ITMemberListService::kAttributeUserId:
                return member.id();
            case ITMemberListService::kAttributeName:
                return member.name();
            case ITMemberListService::kAttributeRole:
                return static_cast<uint>(member.role());
            case ITMemberListService::kAttributeCameraEnabled:
                return member.cameraEnabled();
            case ITMemberListService::kAttributeMicrophoneEnabled:
                return member.microphoneEnabled();
            case ITMemberListService::kAttributeShareEnabled:
                return member.shareEnabled();
            default:
                // Draw and chat end here too, although both can be changed. Test the result with
                // isValid(): an invalid QVariant also gives false from toBool() and so looks like
                // a switch that is off.
                return {};
        }
    }
    if (const auto* meeting =
            std::get_if<ITMemberListService::MeetingMemberAttribute>(&attribute)) {
        if (*meeting == ITMemberListService::kAttributeWaiting)
            return member.meetingAttributes().isWait();
        if (*meeting == ITMemberListService::kAttributeJoinTime)
            return member.meetingAttributes().joinRoomTime();
    }
    return {};
}

}  // namespace member_list
}  // namespace services
}  // namespace sorvel
