/*
 * Checks the whole text on each call, so a single bad character refuses a paste; accepted input
 * leaves m_lastRefusal as it was.
 */
#include "windows/kivo_room_id_validator.h"

QValidator::State KivoRoomIdValidator::validate(QString& input, int&) const {
    for (const QChar c : input) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            m_lastRefusal = kNotADigit;
            return Invalid;
        }
    }
    if (input.size() > kMaxDigits) {
        m_lastRefusal = kTooLong;
        return Invalid;
    }
    return input.isEmpty() ? Intermediate : Acceptable;
}
