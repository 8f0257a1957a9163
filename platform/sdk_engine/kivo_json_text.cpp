#include "platform/sdk_engine/kivo_json_text.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <cmath>

namespace KivoGateway {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeText(Writer& writer, const QByteArray& utf8) {
    writer.String(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()));
}

template <class Map>
void writeObject(Writer& writer, const Map& map);
void writeArray(Writer& writer, const QVariantList& list);

void writeValue(Writer& writer, const QVariant& value) {
    switch (static_cast<QMetaType::Type>(value.userType())) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            writer.Null();
            return;
        case QMetaType::Bool:
            writer.Bool(value.toBool());
            return;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::SChar:
            writer.Int64(value.toLongLong());
            return;
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UChar:
            writer.Uint64(value.toULongLong());
            return;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double number = value.toDouble();
            if (std::isfinite(number))
                writer.Double(number);
            else
                writer.Null();
            return;
        }
        case QMetaType::QByteArray:
            writeText(writer, value.toByteArray());
            return;
        case QMetaType::QVariantMap:
            writeObject(writer, value.toMap());
            return;
        case QMetaType::QVariantHash:
            writeObject(writer, value.toHash());
            return;
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            writeArray(writer, value.toList());
            return;
        case QMetaType::QJsonArray:
            writeArray(writer, value.toJsonArray().toVariantList());
            return;
        case QMetaType::QJsonValue:
            writeValue(writer, value.toJsonValue().toVariant());
            return;
        case QMetaType::QJsonObject:
            writeObject(writer, value.toJsonObject().toVariantMap());
            return;
        case QMetaType::QJsonDocument: {
            const QJsonDocument document = value.toJsonDocument();
            if (document.isArray())
                writeArray(writer, document.array().toVariantList());
            else
                writeObject(writer, document.object().toVariantMap());
            return;
        }
        default:
            writeText(writer, value.toString().toUtf8());
            return;
    }
}

template <class Map>
void writeObject(Writer& writer, const Map& map) {
    writer.StartObject();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        writeText(writer, it.key().toUtf8());
        writeValue(writer, it.value());
    }
    writer.EndObject();
}

void writeArray(Writer& writer, const QVariantList& list) {
    writer.StartArray();
    for (const QVariant& item : list)
        writeValue(writer, item);
    writer.EndArray();
}

}  // namespace

QByteArray toJsonText(const QVariant& value) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writeValue(writer, value);
    return QByteArray(buffer.GetString(), static_cast<int>(buffer.GetSize()));
}

}  // namespace KivoGateway
