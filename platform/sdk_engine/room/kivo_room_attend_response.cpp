/*
 * Reads the room login reply into a RoomAttendInfo by means of tables that pair a JSON key with
 * the member it fills. readParams() first checks what a reply must have, then runs readFields()
 * over each table with the object its keys live in. The element type of a table selects the
 * readValue() overload, and so the strict reader behind it. A value that does not read leaves its
 * member unset and does not fail the reply.
 */
#include "platform/sdk_engine/room/kivo_room_attend_response.h"

#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {
namespace {

constexpr int kWaitOn = 2;

// One table row: the key and a pointer to the optional member it fills. T must match that member's
// type exactly, or the row does not compile, so each value type needs a table of its own.
template <class T>
struct Field {
    const char* key;
    std::optional<T> RoomAttendInfo::*member;
};

bool readValue(const QVariantMap& map, const QString& key, int* out) {
    return readInt(map, key, out);
}
// The number is read as signed, and a negative one is refused before the cast: -1 would otherwise
// become 18446744073709551615.
bool readValue(const QVariantMap& map, const QString& key, quint64* out) {
    qint64 number = 0;
    if (!readInt64(map, key, &number) || number < 0)
        return false;
    *out = static_cast<quint64>(number);
    return true;
}
bool readValue(const QVariantMap& map, const QString& key, bool* out) {
    return readBool(map, key, out);
}
bool readValue(const QVariantMap& map, const QString& key, QString* out) {
    return readText(map, key, out);
}

// N is deduced from the array, so a row can be added to a table without touching a count. The
// member is assigned only after a successful read, which keeps "sent as false or 0" distinct from
// "not sent".
template <class T, size_t N>
void readFields(const QVariantMap& object, const Field<T> (&fields)[N], RoomAttendInfo* info) {
    for (const Field<T>& field : fields) {
        T value{};
        if (readValue(object, QLatin1String(field.key), &value))
            info->*field.member = value;
    }
}

const Field<QString> kAppTexts[] = {{"docs_init_token", &RoomAttendInfo::docsInitToken}};

const Field<QString> kRoomTexts[] = {
    {"room_id", &RoomAttendInfo::roomId},
    {"subject", &RoomAttendInfo::subject},
    {"host_name", &RoomAttendInfo::hostName},
};
const Field<quint64> kRoomNumbers[] = {{"start_time", &RoomAttendInfo::startTime}};

const Field<quint64> kUserIds[] = {{"uid", &RoomAttendInfo::userId}};
const Field<QString> kUserTexts[] = {{"nick_name", &RoomAttendInfo::userName}};
const Field<int> kUserNumbers[] = {{"role", &RoomAttendInfo::userRole}};

const Field<bool> kConfigFlags[] = {
    {"allow_open_self_camera", &RoomAttendInfo::allowOpenSelfCamera},
    {"allow_open_self_mic", &RoomAttendInfo::allowOpenSelfMicrophone},
    {"allow_control_all_mic", &RoomAttendInfo::allowControlAllMicrophones},
    {"main_stream_codec", &RoomAttendInfo::mainStreamCodecChoice},
    {"allow_record", &RoomAttendInfo::allowRecord},
    {"allow_lock_room", &RoomAttendInfo::allowLockRoom},
    {"aux_stream_codec", &RoomAttendInfo::auxStreamCodecChoice},
    {"track_member_list_events", &RoomAttendInfo::trackMemberListEvents},
    {"show_enter_exit_messages", &RoomAttendInfo::showEnterExitMessages},
    {"record_tool_enabled", &RoomAttendInfo::recordToolEnabled},
    {"translate_enabled", &RoomAttendInfo::translateEnabled},
    {"host_camera_on_join", &RoomAttendInfo::hostCameraOnJoin},
    {"host_mic_on_join", &RoomAttendInfo::hostMicrophoneOnJoin},
    {"member_camera_on_join", &RoomAttendInfo::memberCameraOnJoin},
    {"member_mic_on_join", &RoomAttendInfo::memberMicrophoneOnJoin},
    {"allow_open_member_camera", &RoomAttendInfo::allowOpenMemberCamera},
};
const Field<int> kConfigNumbers[] = {
    {"camera_resolution_level", &RoomAttendInfo::cameraResolutionLevel},
    {"max_assistant_count", &RoomAttendInfo::maxAssistantCount},
    {"max_seat_columns", &RoomAttendInfo::maxSeatColumns},
    {"max_seat_rows", &RoomAttendInfo::maxSeatRows},
    {"max_file_share_count", &RoomAttendInfo::maxFileShareCount},
    {"max_media_share_count", &RoomAttendInfo::maxMediaShareCount},
    {"media_share_resolution_level", &RoomAttendInfo::mediaShareResolutionLevel},
    {"screen_share_resolution_level", &RoomAttendInfo::screenShareResolutionLevel},
    {"max_screen_share_fps", &RoomAttendInfo::maxScreenShareFps},
    {"max_whiteboard_count", &RoomAttendInfo::maxWhiteboardCount},
    {"record_start_type", &RoomAttendInfo::recordStartType},
    {"record_mode", &RoomAttendInfo::recordMode},
    {"kivo_stream_resource_mode", &RoomAttendInfo::streamPlayMode},
    {"im_type", &RoomAttendInfo::imType},
    {"waiting_handling", &RoomAttendInfo::waitingHandling},
};
// A 64-bit table: 5 GB is 5368709120 bytes, more than an int holds.
const Field<quint64> kConfigSizes[] = {{"max_upload_file_size", &RoomAttendInfo::maxUploadFileSize}};

}  // namespace

bool RoomAttendResponse::readParams(const QVariantMap& params) {
    // Starts from a fresh record so that nothing of an earlier reply survives. The refusals below
    // all return before the first field is written, which leaves everything unset for an invalid
    // reply.
    m_info = RoomAttendInfo();
    const QVariant roomValue = params.value("room");
    const QVariant userValue = params.value("user");
    // The types are checked before toMap(), because toMap() turns a value of another type into an
    // empty map and the difference would be lost.
    if (roomValue.userType() != QMetaType::QVariantMap ||
        userValue.userType() != QMetaType::QVariantMap)
        return false;
    const QVariantMap room = roomValue.toMap();
    const QVariantMap user = userValue.toMap();
    int conferenceType = 0;
    if (!readInt(room, "room_type", &conferenceType) || conferenceType <= 0)
        return false;
    m_info.conferenceType = conferenceType;
    // "app_info", like "configs" below, is not type-checked: when it is absent, toMap() gives an
    // empty map, its fields stay unset and the reply is still valid.
    readFields(params.value("app_info").toMap(), kAppTexts, &m_info);
    readFields(room, kRoomTexts, &m_info);
    readFields(room, kRoomNumbers, &m_info);
    readFields(user, kUserIds, &m_info);
    readFields(user, kUserTexts, &m_info);
    readFields(user, kUserNumbers, &m_info);
    int wait = 0;
    // Unlike the optional fields this one is a plain bool: 2 gives true, while 1, another number
    // or an unreadable value gives false.
    m_info.waiting = readInt(user, "wait", &wait) && wait == kWaitOn;

    const QVariantMap configs = params.value("configs").toMap();
    readFields(configs, kConfigFlags, &m_info);
    readFields(configs, kConfigNumbers, &m_info);
    readFields(configs, kConfigSizes, &m_info);
    return true;
}

}  // namespace KivoGateway
