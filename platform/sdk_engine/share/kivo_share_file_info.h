// KivoGateway::Share::ShareFileInfo: one open share as the gateway writes it,
// an entry of the share list reply (601) and of a share-list notification's
// "change_list" (1401).
//
// A record is an object with "id" (text, required), "title", "meta_data"
// (texts; the metadata is JSON text of its own), "type" (32-bit),
// "creator_id" (a user ID, number or decimal text), "creator_name", "create_time" (64-bit,
// milliseconds since the epoch), "sheet_index" and "video_play_state"
// (whole numbers). A member that is absent or of another type keeps its
// default. Value type; any thread.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

namespace KivoGateway {
namespace Share {

// The kinds a share's "type" names; the gateway may send others.
enum ShareContentType : int {
    kShareContentNone = 0,
    kShareContentWhiteboard = 1,
    kShareContentFile = 2,
    kShareContentMedia = 3,
    kShareContentScreen = 4,
    kShareContentAuxiliaryCamera = 5,
};

struct ShareFileInfo {
    QString id;
    QString title;
    ShareContentType type = kShareContentNone;
    QDateTime createTime;
    QString metaData;
    qint64 creatorId = 0;
    QString creatorName;
    int sheetIndex = 0;
    qint64 videoPlayState = 0;

    // False, with *out untouched, for a value that is not an object with a
    // text "id".
    static bool fromVariant(const QVariant& value, ShareFileInfo* out);
    // False for a value that is not an array; unusable entries are left out.
    static bool listFromVariant(const QVariant& value, QVector<ShareFileInfo>* out);
};

}  // namespace Share
}  // namespace KivoGateway
