/*
 * Reads the service's answers into the schedule records. fromResponse() does the common work: it
 * parses the text, checks the "ret" envelope, picks the payload and hands it to the virtual
 * parseResponse(), where each subclass fills its own fields. A failed envelope check returns
 * before that step, so the subclass fields are not touched. Reading the payload is lenient:
 * missing keys become zero, false or empty instead of errors, so callers have to check the values
 * they depend on.
 */
#include "schedule/schedule_responses.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include "platform/sdk_engine/kivo_qt_json.h"

// The threshold is warning, so the debug traces below stay silent until a logging rule enables
// this category.
Q_LOGGING_CATEGORY(kivoScheduleTrace, "halla.demo.schedule", QtWarningMsg)

namespace kivo_halla {
namespace schedule {

namespace {

using namespace schedule_params;

// A key missing from the answer reads as false, even where the record's own default is true, as
// with enableHostCam.
ConferenceSettings variantToConferenceSettings(const QVariantMap& map) {
    ConferenceSettings settings;
    settings.enableHostCam = map.value("enable_host_cam").toBool();
    settings.enableHostMic = map.value("enable_host_mic").toBool();
    settings.enableAttendeeCam = map.value("enable_attendee_cam").toBool();
    settings.enableAttendeeMic = map.value("enable_attendee_mic").toBool();
    settings.enableAttendeeShare = map.value("enable_attendee_share").toBool();
    settings.recordingPolicy = map.value("recording_policy").toBool();
    settings.enableWait = map.value("enable_wait").toBool();
    settings.enableWaitSetting = map.value("enable_wait_setting").toBool();
    settings.enableChat = map.value("enable_chat").toBool();
    settings.enableRaiseHand = map.value("enable_raise_hand").toBool();
    settings.enableAttendeeDraw = map.value("enable_attendee_draw").toBool();
    return settings;
}

Attendee variantMapToAttendee(const QVariantMap& map) {
    Attendee attendee;
    attendee.uid = map.value("uid").toULongLong();
    attendee.email = map.value("email").toString();
    attendee.cellphone = map.value("cellphone").toString();
    attendee.name = map.value("name").toString();
    return attendee;
}

// An element that is no object still adds an entry, with uid 0 and empty texts, so the result has
// as many entries as the list.
QList<Attendee> variantListToAttendees(const QVariantList& list) {
    QList<Attendee> attendees;
    for (const QVariant& element : list)
        attendees << variantMapToAttendee(element.toMap());
    return attendees;
}

// An empty map, which is what a conference without "recurrence" passes in, gives kNone, zero count
// and end time, and no days.
Recurrence variantMapToRecurrence(const QVariantMap& map) {
    Recurrence recurrence;
    recurrence.count = map.value("count").toInt();
    recurrence.endTime = map.value("end_time").toInt();
    recurrence.frequency = frequencyFromText(map.value("freq").toString());
    for (const QVariant& day : map.value("week_days").toList())
        recurrence.weekDays << day.toInt();
    return recurrence;
}

// Without a "cloud_room" object the map is empty and roomId becomes 0, the same value that means
// no cloud room in a request.
CloudRoomResult variantMapToCloudRoomResult(const QVariantMap& map) {
    CloudRoomResult room;
    room.roomId = map.value("cloud_room_id").toInt();
    room.roomToken = map.value("cloud_room_token").toInt();
    room.occupied = map.value("occupied").toBool();
    room.occupiedBy = map.value("occupied_by").toString();
    return room;
}

// Shared by the single read and the list, so a key added here reaches both. A nested value of the
// wrong type turns into an empty map or list, and its record gets empty values.
ConferenceInfo variantMapToConferenceInfo(const QVariantMap& map) {
    ConferenceInfo info;
    info.roomId = map.value("room_id").toString();
    info.roomNumber = map.value("room_number").toString();
    info.subject = map.value("subject").toString();
    info.beginTimestamp = map.value("begin_timestamp").toULongLong();
    info.roomType = map.value("room_type").toInt();
    info.duration = map.value("duration").toInt();
    info.status = map.value("status").toInt();
    info.maxAttendeeCount = map.value("max_attendee_count").toInt();
    info.liveStatus = map.value("live_status").toInt();
    info.roomBeginTimestamp = static_cast<qint64>(map.value("room_begintimestamp").toInt());
    // The peer's format: 1 means not locked.
    info.locked = map.value("locked").toInt() != 1;
    // For this flag and the next, a missing key means false; a missing "locked" above reads as 0
    // and therefore as locked.
    info.encrypted = map.value("encrypted").toInt() != 0;
    info.canModify = map.value("can_modify").toInt() != 0;
    info.settings = variantToConferenceSettings(map.value("settings").toMap());
    info.host = variantMapToAttendee(map.value("host").toMap());
    info.attendees = variantListToAttendees(map.value("attendees").toList());
    info.assistants = variantListToAttendees(map.value("assistants").toList());
    info.recurrence = variantMapToRecurrence(map.value("recurrence").toMap());
    info.cloudRoom = variantMapToCloudRoomResult(map.value("cloud_room").toMap());
    return info;
}

}  // namespace

// Checks run from the outside in, and the first failure sets the error code: kNotAnObject when the
// text is no JSON object, kBadPayload for an unusable envelope, or the service's own code when it
// reports a failure.
bool IKivoGatewayResponse::fromResponse(const QString& text) {
    // Stored before any check, so response() returns the raw text for a rejected answer too.
    m_response = text;
    // Not Qt's reader as it is: it leaks on names an answer repeats.
    const QJsonDocument document = KivoGateway::readJsonDocument(text.toUtf8());
    if (!document.isObject()) {
        // The answer itself may carry a token: only its size is traced.
        qCDebug(kivoScheduleTrace) << QStringLiteral("json is unvalid:%1").arg(text.size());
        m_errorCode = kNotAnObject;
        return false;
    }
    const QVariantMap map = document.object().toVariantMap();
    if (!map.contains("ret")) {
        qCDebug(kivoScheduleTrace) << "lack of ret param";
        m_errorCode = kBadPayload;
        return false;
    }
    const QVariantMap ret = map.value("ret").toMap();
    // A code that is no int is no success: QVariant turns one past int's
    // range into 0.
    bool codeIsInt = false;
    const QVariant code = ret.value("code");
    m_serviceCode = code.toInt(&codeIsInt);
    // Comparing with the double catches what toInt() bends to fit: 4294967296 would become 0 and
    // pass as success, and 1.5 would be rounded. Text such as "abc" fails the conversion itself.
    // An absent code is not refused; it reads as 0 and counts as success.
    if (code.isValid() && (!codeIsInt || code.toDouble() != m_serviceCode)) {
        qCDebug(kivoScheduleTrace) << "ret code out of range";
        m_errorCode = kBadPayload;
        return false;
    }
    m_serviceMessage = ret.value("message").toString();
    if (m_serviceCode != 0) {
        qCDebug(kivoScheduleTrace) << QStringLiteral("request is failed, code:%1, message:%2")
                                          .arg(m_serviceCode)
                                          .arg(m_serviceMessage);
        m_errorCode = m_serviceCode;
        return false;
    }
    // Without "data" the payload is the whole object, "ret" included. A "data" that is no object
    // gives an empty payload.
    m_params = map.contains("data") ? map.value("data").toMap() : map;
    const bool parsed = parseResponse(m_params);
    if (!parsed)
        m_errorCode = kBadPayload;
    return parsed;
}

// A missing "room_id" still counts as a valid answer and leaves meetingID() empty.
bool KivoCreateConferenceResponse::parseResponse(const QVariantMap& payload) {
    m_meetingId = payload.value("room_id").toString();
    m_roomNumber = payload.value("room_number").toString();
    m_beginTimestamp = payload.value("begin_timestamp").toULongLong();
    return true;
}

bool KivoGetConferenceResponse::parseResponse(const QVariantMap& payload) {
    m_info = variantMapToConferenceInfo(payload);
    return true;
}

// A missing or empty "room_list" is a valid answer with no conferences; the service's order is
// kept.
bool KivoQueryConferenceResponse::parseResponse(const QVariantMap& payload) {
    for (const QVariant& element : payload.value("room_list").toList())
        m_infos << variantMapToConferenceInfo(element.toMap());
    return true;
}

// A missing token also returns true, so validity alone does not prove there is one; token() must
// be checked for empty. Trimming makes a name of blanks count as no name.
bool KivoQueryTokenResponse::parseResponse(const QVariantMap& payload) {
    m_token = payload.value("sdk_token").toString();
    m_accountName = payload.value("user_name").toString().trimmed();
    return true;
}

}  // namespace schedule
}  // namespace kivo_halla
