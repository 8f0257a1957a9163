/*
 * Converts between a whiteboard's JSON content text and KivoWhiteboardAttribute, and picks the
 * page and step out of a slide's extra text. Both readers go through readObject and leave the
 * caller's output as it was when the text is refused.
 */
#include "service/whiteboard/kivo_whiteboard_content.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "platform/sdk_engine/kivo_qt_json.h"

namespace KIVOWHITEBOARDVIEW {
namespace {

// Peers write these texts: read without Qt's leak on repeated names.
bool readObject(const QByteArray& utf8, QJsonObject* object) {
    QJsonParseError error{};
    const QJsonDocument document = KivoGateway::readJsonDocument(utf8, &error);
    // Valid JSON is not enough: an array such as [1] parses but has no named values, so it is
    // refused too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *object = document.object();
    return true;
}

}  // namespace

void readWhiteboardContent(const QByteArray& utf8, KivoWhiteboardAttribute* attribute) {
    QJsonObject content;
    if (!readObject(utf8, &content))
        return;
    // A missing name keeps the count the attribute came with, while a value that is no number
    // reads as 0.
    if (content.contains(QStringLiteral("whiteboard_page_count"))) {
        attribute->pageCount = content.value(QStringLiteral("whiteboard_page_count")).toInt();
    }
    if (content.contains(QStringLiteral("file_info"))) {
        const QJsonObject file = content.value(QStringLiteral("file_info")).toObject();
        if (file.contains(QStringLiteral("file_id"))) {
            attribute->fileId = file.value(QStringLiteral("file_id")).toString();
        }
        if (file.contains(QStringLiteral("file_name"))) {
            attribute->fileName = file.value(QStringLiteral("file_name")).toString();
        }
        // Unlike the id and name, the type is set without a test, so a missing one becomes 0. The
        // mode follows from the presence of file_info alone.
        attribute->fileType = file.value(QStringLiteral("file_type")).toInt();
        attribute->mode = kWhiteboardModeDocument;
    }
}

QByteArray whiteboardContentJson(const KivoWhiteboardAttribute& attribute) {
    QJsonObject content;
    content.insert(QStringLiteral("room_id"), QString());
    content.insert(QStringLiteral("whiteboard_page_count"), attribute.pageCount);
    // Written for document boards only, because readWhiteboardContent would turn any board with a
    // file_info into a document.
    if (attribute.mode == kWhiteboardModeDocument) {
        QJsonObject file;
        file.insert(QStringLiteral("file_id"), attribute.fileId);
        file.insert(QStringLiteral("file_name"), attribute.fileName);
        file.insert(QStringLiteral("auth_key"), QString());
        file.insert(QStringLiteral("file_type"), attribute.fileType);
        content.insert(QStringLiteral("file_info"), file);
    }
    return QJsonDocument(content).toJson(QJsonDocument::Indented);
}

bool readH5Target(const QString& h5Extra, int* page, int* step) {
    QJsonObject extra;
    if (!readObject(h5Extra.toUtf8(), &extra))
        return false;
    const QJsonValue target = extra.value(QLatin1String("H5_target"));
    // A missing name gives an undefined value, so this one test covers both absence and a wrong
    // type.
    if (!target.isObject())
        return false;
    const QJsonObject position = target.toObject();
    // Both are required before either output is written: {"p":3,"s":2} gives page 3 and step 2,
    // {"p":3} alone returns false.
    if (!position.contains(QLatin1String("p")) || !position.contains(QLatin1String("s")))
        return false;
    *page = position.value(QLatin1String("p")).toInt();
    *step = position.value(QLatin1String("s")).toInt();
    return true;
}

}  // namespace KIVOWHITEBOARDVIEW
