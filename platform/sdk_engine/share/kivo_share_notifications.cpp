/*
 * Parses the share notifications. Each readParams() reads its required values into locals and
 * returns false before touching a member if one is missing, so a refused notification keeps its
 * previous state. Optional values are then set to 0 before they are read, which stops an earlier
 * value from showing through.
 */
#include "platform/sdk_engine/share/kivo_share_notifications.h"

#include "platform/sdk_engine/kivo_gateway_fields.h"
#include "platform/sdk_engine/room/kivo_room_user_param.h"

namespace KivoGateway {
namespace Share {
namespace {

// 0 when the member is absent or not a user ID of the room.
quint64 userIdOf(const QVariantMap& data, const QString& key) {
    qint64 id = 0;
    // readUserId() yields only positive IDs, so the cast to unsigned keeps the value.
    return Room::readUserId(data.value(key), &id) ? static_cast<quint64>(id) : 0;
}

}  // namespace

bool ShareListNotify::readParams(const QVariantMap& data) {
    // The data centre hands on a close broadcast as the service sent it; one
    // without a reason is its own kind of change, as in its other lists.
    int reason = kReasonByDelta;
    QVector<ShareFileInfo> records;
    // An absent "reason" keeps the default set above, but one that is present and not an integer
    // refuses the whole notification.
    if ((data.contains(QStringLiteral("reason")) &&
         !readInt(data, QStringLiteral("reason"), &reason)) ||
        !ShareFileInfo::listFromVariant(data.value(QStringLiteral("change_list")), &records))
        return false;
    m_reason = reason;
    m_delta = 0;
    readInt(data, QStringLiteral("delta"), &m_delta);
    m_operatorUid = userIdOf(data, QStringLiteral("operator_uid"));
    // Both lists come from the same records whatever the delta says: the first holds them whole,
    // the second only their IDs, in the same order.
    m_createList = records;
    m_closeList.clear();
    for (const ShareFileInfo& record : records)
        m_closeList << record.id;
    return true;
}

bool ShareSwitchNotify::readParams(const QVariantMap& data) {
    QString id;
    if (!readText(data, QStringLiteral("id"), &id))
        return false;
    m_id = id;
    m_operatorUid = userIdOf(data, QStringLiteral("operator_uid"));
    return true;
}

bool ShareStatusNotify::readParams(const QVariantMap& data) {
    QString id;
    if (!readText(data, QStringLiteral("id"), &id))
        return false;
    m_id = id;
    m_sheetIndex = 0;
    m_videoPlayState = 0;
    readInt64(data, QStringLiteral("sheet_index"), &m_sheetIndex);
    readInt64(data, QStringLiteral("video_play_state"), &m_videoPlayState);
    return true;
}

bool OpenShareSuccessNotify::readParams(const QVariantMap& data) {
    QString shareId;
    qint64 from = 0;
    // Both values are required here: a sender ID that is absent, zero or negative refuses the
    // notification, where the operator IDs above would fall back to 0.
    if (!readText(data, QStringLiteral("share_id"), &shareId) ||
        !Room::readUserId(data.value(QStringLiteral("from_user_id")), &from))
        return false;
    m_shareId = shareId;
    m_fromUserId = from;
    return true;
}

bool ReceiveSEINotify::readParams(const QVariantMap& data) {
    QString streamId;
    QString sei;
    // The payload is stored as the text it arrives as, without being parsed.
    if (!readText(data, QStringLiteral("stream_id"), &streamId) ||
        !readText(data, QStringLiteral("seiData"), &sei))
        return false;
    m_streamId = streamId;
    m_seiData = sei;
    return true;
}

}  // namespace Share
}  // namespace KivoGateway
