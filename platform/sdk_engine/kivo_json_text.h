// JSON text of Qt values, for the gateway's wire.
//
// Qt's own JSON writer turns integers into doubles, so 64-bit IDs above 2^53
// would change on the way; this writer keeps every integer exact. Maps and
// hashes become objects, lists arrays, texts and byte arrays strings, an
// invalid or null value and a non-finite number null; any other type is
// written as its text. Pure; any thread.
#pragma once

#include <QByteArray>
#include <QVariant>

namespace KivoGateway {

QByteArray toJsonText(const QVariant& value);

}  // namespace KivoGateway
