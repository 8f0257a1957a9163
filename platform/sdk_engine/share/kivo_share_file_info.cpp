/*
 * Reads share records from variants. Each record is filled in a local ShareFileInfo and copied out
 * at the end, so a refusal leaves the caller's object alone. Only a missing text "id" or a value
 * that is no object refuses a record; the results of the other reads are not required.
 */
#include "platform/sdk_engine/share/kivo_share_file_info.h"

#include "platform/sdk_engine/kivo_gateway_fields.h"
#include "platform/sdk_engine/room/kivo_room_user_param.h"

namespace KivoGateway {
namespace Share {

bool ShareFileInfo::fromVariant(const QVariant& value, ShareFileInfo* out) {
    if (value.userType() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = value.toMap();
    ShareFileInfo read;
    if (!readText(map, QStringLiteral("id"), &read.id))
        return false;
    readText(map, QStringLiteral("title"), &read.title);
    readText(map, QStringLiteral("meta_data"), &read.metaData);
    readText(map, QStringLiteral("creator_name"), &read.creatorName);
    int type = 0;
    // The number is cast as it comes, so a type without an enumerator is kept, not turned into
    // kShareContentNone.
    if (readInt(map, QStringLiteral("type"), &type))
        read.type = static_cast<ShareContentType>(type);
    // Writes only on success, so an unusable creator leaves 0.
    Room::readUserId(map.value(QStringLiteral("creator_id")), &read.creatorId);
    qint64 created = 0;
    // Without a readable time createTime stays invalid; a 0 that was sent is a valid time, the
    // epoch itself.
    if (readInt64(map, QStringLiteral("create_time"), &created))
        read.createTime = QDateTime::fromMSecsSinceEpoch(created, Qt::UTC);
    readInt(map, QStringLiteral("sheet_index"), &read.sheetIndex);
    readInt64(map, QStringLiteral("video_play_state"), &read.videoPlayState);
    *out = read;
    return true;
}

bool ShareFileInfo::listFromVariant(const QVariant& value, QVector<ShareFileInfo>* out) {
    if (value.userType() != QMetaType::QVariantList)
        return false;
    QVector<ShareFileInfo> list;
    for (const QVariant& entry : value.toList()) {
        ShareFileInfo info;
        // Refused entries are skipped, and an array with no usable entry still gives true and an
        // empty list.
        if (fromVariant(entry, &info))
            list.push_back(info);
    }
    *out = list;
    return true;
}

}  // namespace Share
}  // namespace KivoGateway
