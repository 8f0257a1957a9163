/*
 * Reads push texts in two layers: the outer array of messages, then the JSON text each carries as
 * its content. Nothing is kept between calls, and a failed parse gives an empty result instead of
 * an error.
 */
#include "old_controllers/push/kivo_push_messages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/log/preformatted_line.h"
#include "platform/sdk_engine/kivo_qt_json.h"

namespace kivo_push {
namespace {

constexpr const char* kTag = "RoomWindowManager";

}  // namespace

QList<QVariantMap> readMessageList(const QByteArray& utf8) {
    // Checked before parsing, so an oversized text costs no parse. Exactly 1048576 bytes still
    // pass.
    if (utf8.size() > kMaxMessageListBytes) {
        HALLA_LINE(kTag, "push message too long, length: %d", utf8.size());
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = KivoGateway::readJsonDocument(utf8, &error);
    if (error.error != QJsonParseError::NoError && !document.isArray())
        HALLA_LINE(kTag, "json parse error:%s", error.errorString().toUtf8().constData());
    QList<QVariantMap> messages;
    // array() is empty for a document that holds no array, so a failed parse skips the loop.
    for (const QJsonValue& element : document.array()) {
        // An element that is no object, such as a bare number, becomes an empty map and fails the
        // same "message_id" test.
        const QVariantMap message = element.toObject().toVariantMap();
        if (!message.contains(QStringLiteral("message_id"))) {
            HALLA_LINE(kTag, "message data invaild");
            continue;
        }
        messages.append(message);
    }
    return messages;
}

QVariantMap readMessageContent(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = KivoGateway::readJsonDocument(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        HALLA_LINE(kTag, "json parse error:%s", error.errorString().toUtf8().constData());
    return document.object().toVariantMap();
}

// Going through QVariant accepts both spellings of the ID: "77" and 77 give the text "77".
QString conferenceIdOf(const QString& content) {
    return KivoGateway::readJsonDocument(content.toUtf8())
        .object()
        .value(QStringLiteral("conference_id"))
        .toVariant()
        .toString();
}

}  // namespace kivo_push
