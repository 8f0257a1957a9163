// libFuzzer target of the push manager's reading of the server's push texts:
// every message it keeps names its "message_id", and the kept messages,
// written back as a JSON array, read and write again as the same text. Each
// message's content reads as the manager reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "old_controllers/push/kivo_push_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QList<QVariantMap> messages = kivo_push::readMessageList(text);
    QJsonArray written;
    for (const QVariantMap& message : messages) {
        if (!message.contains(QStringLiteral("message_id")))
            std::abort();
        const QString content = message.value(QStringLiteral("content")).toString();
        kivo_push::readMessageContent(content);
        kivo_push::conferenceIdOf(content);
        written.append(QJsonObject::fromVariantMap(message));
    }
    if (messages.isEmpty())
        return 0;
    // Compared as written texts: Qt keeps an integer beyond 2^53 as a double
    // once written, so the values' types may differ while the texts agree.
    const QByteArray first = QJsonDocument(written).toJson(QJsonDocument::Compact);
    QJsonArray rewritten;
    for (const QVariantMap& message : kivo_push::readMessageList(first))
        rewritten.append(QJsonObject::fromVariantMap(message));
    if (QJsonDocument(rewritten).toJson(QJsonDocument::Compact) != first)
        std::abort();
    return 0;
}
