// The member row map: what a member-list model hands its views for one row
// under kMemberRowMapRole, read by the row painters, the hover bars and the
// panels. Keys a map lacks read as false, 0 or empty. Values are copied at
// each request; the member itself is never changed. Main thread.
#pragma once

#include <Qt>
#include <QString>
#include <QVariantMap>

class TMemberModel;

namespace member_row {

constexpr int kMemberRowMapRole = Qt::UserRole + 1;

constexpr char kId[] = "id";
constexpr char kName[] = "name";
constexpr char kSpeakerMute[] = "speakerMute";
constexpr char kCamera[] = "camera";
constexpr char kMicrophone[] = "microphone";
constexpr char kPermission[] = "permission";
constexpr char kIsSelf[] = "isSelf";
constexpr char kRole[] = "role";
constexpr char kChatEnable[] = "chatEnable";
constexpr char kIsTipMember[] = "is_tip_member";
constexpr char kIsOnStage[] = "is_on_stage";
constexpr char kIsWaiting[] = "isWaiting";

// The ID of the large list's closing row that says not everybody is shown.
constexpr char kTipMemberId[] = "id_tip_member";

// The suffix after a member's name: self and role (host, assistant host,
// administrator); empty for another member of any other role.
QString roleTitle(bool isSelf, int role);
// The suffix as it follows a name: after one space where the language's
// parenthesis is a narrow one (English, Korean), straight after the name
// where it is a full-width one (Chinese, Japanese); empty stays empty.
QString nameSuffix(bool isSelf, int role);
// The name cut at the right to fit 200 px less the suffix (both measured in
// a 14 px font), then the whole suffix as it follows a name (one space
// where there is none). Texts already made for a
// name and suffix are kept (up to 20,000, for the font in force).
QString displayText(const TMemberModel& member);

// The whole caption, name and suffix, where displayText() shortened the
// name; empty where it shows whole.
QString shortenedCaption(const TMemberModel& member);

// The keys common to both room kinds plus those of a large class or of a
// meeting room.
QVariantMap largeRowMap(const TMemberModel& member);
QVariantMap meetingRowMap(const TMemberModel& member);

}  // namespace member_row
