// KivoGateway::readJsonDocument: Qt's JSON reader for outside texts, without
// its leak.
//
// Qt 5.15's reader keeps the last member of a repeated name and leaks the
// object or array of each earlier one, so a peer that repeats names could
// grow the process without bound. A text that repeats a name in any object
// (also one spelt with other escapes) is therefore read strictly
// (ReplyJson) and handed to Qt's reader with only the last member of each
// name, which is what Qt's reader would have kept; such a text that is not
// strict JSON reads as no document. Any other text goes to Qt's reader as
// it is. `error`, when given, says why a text read as no document, as Qt's
// reader does (IllegalValue at offset 0 for a non-strict text that repeats
// a name). Pure; any thread.
#pragma once

#include <QByteArray>
#include <QJsonDocument>

namespace KivoGateway {

QJsonDocument readJsonDocument(const QByteArray& utf8, QJsonParseError* error = nullptr);

// True when some object of the text names a member twice; may also answer
// true for a text that is no JSON.
bool repeatsAName(const QByteArray& utf8);

}  // namespace KivoGateway
