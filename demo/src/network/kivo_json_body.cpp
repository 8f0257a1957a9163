#include "network/kivo_json_body.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Integers up to this size keep every digit through a JSON double.
constexpr qint64 kExactIntegerLimit = qint64(1) << 53;

// `text` quoted as Qt's writer quotes it; false for a text it would write
// in UTF-8 (left to it).
bool appendAsciiString(const QString& text, QByteArray* out) {
    static const char hex[] = "0123456789abcdef";
    out->append('"');
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u >= 0x80)
            return false;
        if (u >= 0x20 && u != '"' && u != '\\') {
            out->append(static_cast<char>(u));
            continue;
        }
        out->append('\\');
        switch (u) {
        case '"': out->append('"'); break;
        case '\\': out->append('\\'); break;
        case '\b': out->append('b'); break;
        case '\f': out->append('f'); break;
        case '\n': out->append('n'); break;
        case '\r': out->append('r'); break;
        case '\t': out->append('t'); break;
        default:
            out->append("u00").append(hex[u >> 4]).append(hex[u & 0xf]);
        }
    }
    out->append('"');
    return true;
}

bool appendScalar(const QVariant& value, QByteArray* out) {
    switch (static_cast<int>(value.type())) {
    case QMetaType::QString:
        return appendAsciiString(value.toString(), out);
    case QMetaType::Bool:
        out->append(value.toBool() ? "true" : "false");
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong: {
        const qint64 number = value.toLongLong();
        if (number > kExactIntegerLimit || number < -kExactIntegerLimit)
            return false;
        out->append(QByteArray::number(number));
        return true;
    }
    default:
        return false;
    }
}

// A flat map of ASCII texts, booleans and exact integers, the common body,
// written straight; false for anything else.
bool writeFlat(const QMap<QString, QVariant>& parameters, QByteArray* out) {
    out->reserve(32 * (parameters.size() + 1));
    out->append("{\n");
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        if (it != parameters.constBegin())
            out->append(",\n");
        out->append("    ");
        if (!appendAsciiString(it.key(), out))
            return false;
        out->append(": ");
        if (!appendScalar(it.value(), out))
            return false;
    }
    out->append(parameters.isEmpty() ? "}\n" : "\n}\n");
    return true;
}

}  // namespace

QByteArray kivoJsonBody(const QMap<QString, QVariant>& parameters) {
    QByteArray body;
    if (writeFlat(parameters, &body))
        return body;
    return QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Indented);
}
