// The push manager's reading of the server's push texts, apart from the
// manager so that it can be driven alone. Pure; any thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace kivo_push {

// Texts longer than this are dropped unread.
constexpr int kMaxMessageListBytes = 1 << 20;

// The messages of a push text (a JSON array of objects), in order; elements
// without "message_id" are left out, so one bad element costs no other.
// Empty for a text that is too long, not JSON or not an array.
QList<QVariantMap> readMessageList(const QByteArray& utf8);

// A message's "content" text (a JSON object of its own) as a map; empty
// when it is no JSON object.
QVariantMap readMessageContent(const QString& text);

// The "conference_id" of a kick-out's content as text; empty when it has
// none.
QString conferenceIdOf(const QString& content);

}  // namespace kivo_push
