/*
 * Converts the details of shared content to and from a flat JSON object. Writers fill a
 * QVariantMap and hand it to compactJsonFromMap; readers take their map from parseJsonToMap and
 * give up on an empty one before touching a field. The key strings are the only link between a
 * toJson and its fromJson, so they must change together. A successful read says nothing about
 * usable content, which isValid() answers separately.
 */
#include "common/models/share_metadata.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "common/log/log_stream.h"
#include "platform/sdk_engine/kivo_qt_json.h"

// An empty map stands for malformed text, for a top level that is not an object and also for a
// plain "{}"; callers cannot tell these apart.
QVariantMap TShareMetaData::parseJsonToMap(const QString& json) {
    QJsonParseError error;
    const QJsonDocument document = KivoGateway::readJsonDocument(json.toUtf8(), &error);
    // An array such as [1] is well-formed JSON without being an object, hence the second test.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        HALLA_WARNING.noquote() << "json is unvalid:" + json + ", error:" + error.errorString();
        return QVariantMap();
    }
    return document.object().toVariantMap();
}

// QVariantMap is ordered by key, so the output does not follow the order of insertion: a camera's
// keys come out as height, streamId, width.
QString TShareMetaData::compactJsonFromMap(const QVariantMap& map) {
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

QString TFileMetaData::toJson() const {
    QVariantMap map;
    map.insert("fileId", fileId);
    map.insert("docsFileId", docsFileId);
    map.insert("fileType", fileType);
    map.insert("sheetNameList", sheetNameList);
    map.insert("whiteboardIdList", whiteboardIdList);
    return compactJsonFromMap(map);
}

// A non-empty object replaces all fields, and a missing key becomes an empty value or 0.
// {"fileId":"a"} returns true and empties docsFileId, after which isValid() is false.
bool TFileMetaData::fromJson(const QString& json) {
    const QVariantMap map = parseJsonToMap(json);
    if (map.isEmpty()) {
        return false;
    }
    fileId = map.value("fileId").toString();
    docsFileId = map.value("docsFileId").toString();
    fileType = map.value("fileType").toInt();
    sheetNameList = map.value("sheetNameList").toStringList();
    whiteboardIdList = map.value("whiteboardIdList").toStringList();
    return true;
}

// Both IDs are required; the file type and the two lists play no part.
bool TFileMetaData::isValid() const {
    return !fileId.isEmpty() && !docsFileId.isEmpty();
}

// One arg() call fills all the places at once, so a sheet name holding "%1" stays as it is.
QString TFileMetaData::toString() const {
    return QString("file id:%1, oss file id:%2, sheet file list:%3, whiteboard id list:%4")
        .arg(fileId, docsFileId, sheetNameList.join(","), whiteboardIdList.join(","));
}

QString TWhiteboardMetaData::toJson() const {
    QVariantMap map;
    map.insert("whiteboardId", whiteboardId);
    return compactJsonFromMap(map);
}

// Any non-empty object is accepted: {"other":1} returns true and leaves whiteboardId empty.
bool TWhiteboardMetaData::fromJson(const QString& json) {
    const QVariantMap map = parseJsonToMap(json);
    if (map.isEmpty()) {
        return false;
    }
    whiteboardId = map.value("whiteboardId").toString();
    return true;
}

bool TWhiteboardMetaData::isValid() const {
    return !whiteboardId.isEmpty();
}

QString TWhiteboardMetaData::toString() const {
    return QString("whiteboard id:%1").arg(whiteboardId);
}

QString TVideoMetaData::toJson() const {
    QVariantMap map;
    map.insert("fileId", fileId);
    map.insert("docsFileId", docsFileId);
    map.insert("localFilePath", localFilePath);
    // Written as a 64-bit value and read back with toLongLong(), so a duration of 3000000000, too
    // big for a 32-bit int, survives the round trip.
    map.insert("duration", QVariant::fromValue<qint64>(duration));
    map.insert("isAudioFile", isAudioFile);
    map.insert("streamId", streamId);
    map.insert("width", width);
    map.insert("height", height);
    return compactJsonFromMap(map);
}

bool TVideoMetaData::fromJson(const QString& json) {
    const QVariantMap map = parseJsonToMap(json);
    if (map.isEmpty()) {
        return false;
    }
    fileId = map.value("fileId").toString();
    docsFileId = map.value("docsFileId").toString();
    localFilePath = map.value("localFilePath").toString();
    duration = map.value("duration").toLongLong();
    isAudioFile = map.value("isAudioFile").toBool();
    streamId = map.value("streamId").toString();
    width = map.value("width").toInt();
    height = map.value("height").toInt();
    return true;
}

// A cloud file needs both IDs, a local one only its path. A fileId alone gives false; adding
// localFilePath makes it true, and the disk is not consulted.
bool TVideoMetaData::isValid() const {
    return (!fileId.isEmpty() && !docsFileId.isEmpty()) || !localFilePath.isEmpty();
}

QString TVideoMetaData::toString() const {
    return QString(
               "file id:%1, oss file id:%2, local file path:%3, duration:%4, is audio file:%5, "
               "stream id:%6, size(%7,%8)")
        .arg(fileId, docsFileId, localFilePath, QString::number(duration),
             QString::number(isAudioFile ? 1 : 0), streamId, QString::number(width),
             QString::number(height));
}

QString TAuxiliaryCameraMetaData::toJson() const {
    QVariantMap map;
    map.insert("streamId", streamId);
    map.insert("width", width);
    map.insert("height", height);
    return compactJsonFromMap(map);
}

// A width or height that is missing or not numeric becomes 0, and the result is still true.
bool TAuxiliaryCameraMetaData::fromJson(const QString& json) {
    const QVariantMap map = parseJsonToMap(json);
    if (map.isEmpty()) {
        return false;
    }
    streamId = map.value("streamId").toString();
    width = map.value("width").toInt();
    height = map.value("height").toInt();
    return true;
}
