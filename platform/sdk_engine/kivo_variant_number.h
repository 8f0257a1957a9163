// Whole numbers out of JSON values as Qt hands them over (integers, or
// doubles for numbers written with a fraction or an exponent).
//
// Each answers false, leaving *out alone, for a value that is not a number,
// not whole, or outside the target's range. Pure; any thread.
#pragma once

#include <QVariant>

namespace KivoGateway {

bool readWholeNumber(const QVariant& value, qint64* out);
bool readInt32(const QVariant& value, int* out);

}  // namespace KivoGateway
