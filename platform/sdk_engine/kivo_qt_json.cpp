#include "platform/sdk_engine/kivo_qt_json.h"

#include <vector>

#include <QHash>
#include <QSet>
#include <QString>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/sdk_engine/kivo_reply_json.h"

namespace KivoGateway {
namespace {

struct Level {
    bool object = false;
    bool atName = false;  // the next string of an object is a member name
    QSet<QString> names;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The string starting after the quote at `i`, escapes decoded; `i` ends on
// the closing quote (or at the end of an unterminated string). Qt tells
// member names apart only up to a raw NUL byte ("a<NUL>b" and "a<NUL>c" are
// one name to it, "a\u0000b" and "a\u0000c" two), so the string given back
// ends there too.
QString readString(const QByteArray& text, int* i) {
    QString out;
    int run = *i + 1;
    int at = run;
    const int size = text.size();
    int rawNul = -1;
    for (; at < size && text[at] != '"'; ++at) {
        if (text[at] == '\0' && rawNul < 0) {
            out += QString::fromUtf8(text.constData() + run, at - run);
            rawNul = at;
        }
        if (text[at] != '\\')
            continue;
        if (at + 1 >= size)
            break;
        if (rawNul >= 0) {
            ++at;  // an escaped quote still does not end the string
            continue;
        }
        out += QString::fromUtf8(text.constData() + run, at - run);
        const char e = text[++at];
        switch (e) {
            case 'b': out += QChar('\b'); break;
            case 'f': out += QChar('\f'); break;
            case 'n': out += QChar('\n'); break;
            case 'r': out += QChar('\r'); break;
            case 't': out += QChar('\t'); break;
            case 'u': {
                int unit = 0;
                int digits = 0;
                for (; digits < 4 && at + 1 < size; ++digits) {
                    const int d = hexDigit(text[at + 1]);
                    if (d < 0)
                        break;
                    unit = unit * 16 + d;
                    ++at;
                }
                out += QChar(static_cast<ushort>(unit));
                break;
            }
            default: out += QChar(e); break;
        }
        run = at + 1;
    }
    if (rawNul < 0)
        out += QString::fromUtf8(text.constData() + run, qMax(0, qMin(at, size) - run));
    *i = at;
    return out;
}

void writeLastMembers(const rapidjson::Value& value, rapidjson::Writer<rapidjson::StringBuffer>& out) {
    if (value.IsObject()) {
        QHash<QByteArray, rapidjson::SizeType> last;
        rapidjson::SizeType index = 0;
        for (const auto& member : value.GetObject())
            last.insert(QByteArray::fromRawData(member.name.GetString(),
                                                static_cast<int>(member.name.GetStringLength())),
                        index++);
        out.StartObject();
        index = 0;
        for (const auto& member : value.GetObject()) {
            const QByteArray name = QByteArray::fromRawData(
                member.name.GetString(), static_cast<int>(member.name.GetStringLength()));
            if (last.value(name) == index++) {
                out.Key(member.name.GetString(), member.name.GetStringLength());
                writeLastMembers(member.value, out);
            }
        }
        out.EndObject();
    } else if (value.IsArray()) {
        out.StartArray();
        for (const auto& element : value.GetArray())
            writeLastMembers(element, out);
        out.EndArray();
    } else {
        value.Accept(out);
    }
}

}  // namespace

bool repeatsAName(const QByteArray& text) {
    std::vector<Level> levels;
    for (int i = 0; i < text.size(); ++i) {
        switch (text[i]) {
            case '{':
                levels.push_back({true, true, {}});
                break;
            case '[':
                levels.push_back({false, false, {}});
                break;
            case '}':
            case ']':
                if (!levels.empty())
                    levels.pop_back();
                break;
            case ',':
                if (!levels.empty() && levels.back().object)
                    levels.back().atName = true;
                break;
            case '"': {
                const QString string = readString(text, &i);
                if (levels.empty() || !levels.back().atName)
                    break;
                Level& level = levels.back();
                level.atName = false;
                if (level.names.contains(string))
                    return true;
                level.names.insert(string);
                break;
            }
            default:
                break;
        }
    }
    return false;
}

QJsonDocument readJsonDocument(const QByteArray& utf8, QJsonParseError* error) {
    if (!repeatsAName(utf8))
        return QJsonDocument::fromJson(utf8, error);
    ReplyJson strict;
    if (!strict.parse(utf8)) {
        if (error)
            *error = {0, QJsonParseError::IllegalValue};
        return QJsonDocument();
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writeLastMembers(strict.root(), writer);
    return QJsonDocument::fromJson(QByteArray(buffer.GetString(), static_cast<int>(buffer.GetSize())),
                                   error);
}

}  // namespace KivoGateway
