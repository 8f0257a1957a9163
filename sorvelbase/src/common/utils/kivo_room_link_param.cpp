/*
 * Serialises the public fields of one meeting into a JSON object, after logging those that
 * identify it.
 */
#include "common/utils/kivo_room_link_param.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include "common/log/preformatted_line.h"

KivoRoomLinkParam::KivoRoomLinkParam() = default;

KivoRoomLinkParam::~KivoRoomLinkParam() = default;

// The returned text contains the password, unlike the log line, so a caller that logs the result
// would expose it.
QString KivoRoomLinkParam::toJson() const {
    // Milliseconds since the epoch do not depend on the time zone: one minute past midnight UTC on
    // 1 January 1970 gives "60000".
    const QString begin = QString::number(beginTime.toMSecsSinceEpoch());
    HALLA_LINE("Preference", "subject:%s, conference id:%s, duration:%d, begin:%s, host:%s",
               subject.toUtf8().constData(), conferenceId.toUtf8().constData(), duration,
               begin.toUtf8().constData(), host.toUtf8().constData());
    const QVariantMap values = {
        {QStringLiteral("conference_duration"), QString::number(duration)},
        {QStringLiteral("conference_begin"), begin},
        {QStringLiteral("conference_subject"), subject},
        {QStringLiteral("conference_id"), conferenceId},
        {QStringLiteral("conference_password"), password},
        {QStringLiteral("conference_host"), host},
        {QStringLiteral("meeting_type"), meetingType},
    };
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(values)).toJson(QJsonDocument::Compact));
}
