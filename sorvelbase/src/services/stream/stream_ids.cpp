#include "services/stream/stream_ids.h"

#include <QCryptographicHash>

namespace stream_ids {

namespace {

constexpr int kDigestDigits = 16;

// The longest head of `text` whose UTF-8 form has at most `bytes` bytes.
QString cutToUtf8Bytes(const QString& text, int bytes) {
    int used = 0;
    int end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size();
        const int units = pair ? 2 : 1;
        const int size = text.mid(end, units).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        end += units;
    }
    return text.left(end);
}

}  // namespace

QString make(const QString& prefix, const QString& userID, const QString& roomID) {
    const QString id = QStringLiteral("%1%2_%3").arg(prefix, userID, roomID);
    if (id.toUtf8().size() < kStreamIdLimit)
        return id;
    const QByteArray digest =
        QCryptographicHash::hash((userID + "|" + roomID).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(kDigestDigits);
    const int userBytes = kStreamIdLimit - 1 - prefix.toUtf8().size() - 1 - kDigestDigits;
    return prefix + cutToUtf8Bytes(userID, userBytes) + "_" + QString::fromLatin1(digest);
}

}  // namespace stream_ids
