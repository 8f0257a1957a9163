/*
 * Turns the parameter records of the room calls into the key/value maps that become JSON bodies.
 * Each request object holds its own copy of the parameters, and toQueryParam() builds a fresh map
 * from it without changing it, so it can be called repeatedly. The helpers in the unnamed
 * namespace convert the nested records. The frequency tables at the top serve both directions,
 * writing requests and reading answers back.
 */
#include "schedule/schedule_requests.h"

#include <QHash>
#include <QVariantList>

namespace kivo_halla {

namespace schedule_params {

namespace {

// Built on first use and shared afterwards. This table and the reverse one below must stay in
// step: a frequency added only here would be sent correctly but read back as kNone.
const QHash<int, QString>& kFrequencyStringMap() {
    static const QHash<int, QString> map = {{Recurrence::kWeekly, QStringLiteral("weekly")},
                                            {Recurrence::kDaily, QStringLiteral("daily")}};
    return map;
}

const QHash<QString, int>& kFrequencyValueMap() {
    static const QHash<QString, int> map = {{QStringLiteral("weekly"), Recurrence::kWeekly},
                                            {QStringLiteral("daily"), Recurrence::kDaily}};
    return map;
}

}  // namespace

// kWeekly (1) gives "weekly"; kNone, or a number outside the table, gives a null string.
QString frequencyText(Recurrence::Frequency frequency) {
    return kFrequencyStringMap().value(frequency);
}

// The match is exact and case-sensitive: "daily" gives kDaily, while "Daily", an empty text or an
// unknown word gives kNone.
Recurrence::Frequency frequencyFromText(const QString& text) {
    return static_cast<Recurrence::Frequency>(kFrequencyValueMap().value(text, Recurrence::kNone));
}

}  // namespace schedule_params

namespace schedule {

namespace {

using namespace schedule_params;

QVariantMap conferenceSettingsToQVariantMap(const ConferenceSettings& settings) {
    return {
        {"enable_host_cam", settings.enableHostCam},
        {"enable_host_mic", settings.enableHostMic},
        {"enable_attendee_cam", settings.enableAttendeeCam},
        {"enable_attendee_mic", settings.enableAttendeeMic},
        {"enable_attendee_share", settings.enableAttendeeShare},
        {"recording_policy", settings.recordingPolicy},
        {"enable_wait", settings.enableWait},
        {"enable_wait_setting", settings.enableWaitSetting},
        {"enable_chat", settings.enableChat},
        {"enable_raise_hand", settings.enableRaiseHand},
        {"is_auto_start", settings.isAutoStart},
        {"max_onstage_count", settings.maxOnstageCount},
        {"enable_attendee_draw", settings.enableAttendeeDraw},
    };
}

QVariantMap recurrenceToQVariantMap(const Recurrence& recurrence) {
    QVariantList days;
    // Copied one by one because Qt's JSON conversion turns a QVariantList into an array; weekDays
    // {1, 3} goes out as [1, 3].
    for (int day : recurrence.weekDays)
        days << day;
    return {
        {"freq", frequencyText(recurrence.frequency)},
        {"end_time", recurrence.endTime},
        {"count", recurrence.count},
        {"week_days", days},
    };
}

QVariantMap cloudRoomToQVariantMap(const CloudRoom& room) {
    return {{"cloud_room_id", room.roomId},
            {"cloud_room_token", room.roomToken},
            {"name", room.name}};
}

// The display name is not sent for attendees and assistants.
QVariantList attendeesToVariantList(const QList<Attendee>& attendees) {
    QVariantList list;
    for (const Attendee& attendee : attendees) {
        list << QVariantMap{{"uid", attendee.uid},
                            {"email", attendee.email},
                            {"cellphone", attendee.cellphone}};
    }
    return list;
}

}  // namespace

// Optional parts are left out rather than sent empty, so a plain conference has no "recurrence"
// and no "cloud_room" key.
QVariantMap KivoCreateConferenceRequest::toQueryParam() const {
    QVariantMap map{
        {"pid", m_param.pid},
        {"room_type", m_param.roomType},
        {"subject", m_param.subject},
        {"begin_timestamp", m_param.beginTimestamp},
        {"duration", m_param.duration},
        {"password", m_param.password},
        {"max_attendee_count", m_param.maxAttendeeCount},
        {"settings", conferenceSettingsToQVariantMap(m_param.settings)},
    };
    // The frequency alone decides: with kNone, a count or end time set in the record is not sent.
    if (m_param.recurrence.frequency != Recurrence::kNone)
        map["recurrence"] = recurrenceToQVariantMap(m_param.recurrence);
    if (m_param.cloudRoom.roomId != 0)
        map["cloud_room"] = cloudRoomToQVariantMap(m_param.cloudRoom);
    // The host's e-mail is not sent.
    map["host"] = QVariantMap{{"uid", m_param.host.uid},
                              {"name", m_param.host.name},
                              {"cellphone", m_param.host.cellphone}};
    // These two keys are present even when nobody is listed; the value is then an empty list.
    map["attendees"] = attendeesToVariantList(m_param.attendees);
    map["assistants"] = attendeesToVariantList(m_param.assistants);
    return map;
}

QVariantMap KivoCancelConferenceRequest::toQueryParam() const {
    QVariantMap map{{"room_id", m_roomId}};
    // With kModifyNone the map holds "room_id" alone.
    if (m_modifyType != kModifyNone)
        map["modify_type"] = static_cast<int>(m_modifyType);
    return map;
}

QVariantMap KivoQueryConferenceRequest::toQueryParam() const {
    return {
        {"begin_timestamp", m_param.beginTimestamp},
        {"end_timestamp", m_param.endTimestamp},
        {"page", m_param.page},
        {"count", m_param.count},
        {"status", m_param.status},
        {"is_include_all", m_param.isIncludeAll ? 1 : 0},
    };
}

QVariantMap KivoGetConferenceRequest::toQueryParam() const {
    return {{"room_id", m_roomId}};
}

}  // namespace schedule
}  // namespace kivo_halla
