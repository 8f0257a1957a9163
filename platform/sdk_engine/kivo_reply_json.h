// KivoGateway::ReplyJson: a reply text parsed once, in place, for the replies
// whose data is long (member lists), so that their fields are read straight
// from the parsed values rather than through a QVariantMap.
//
// Only strict JSON parses here. Qt's reader, which the other replies use,
// also takes a byte-order mark, bare control characters and lone surrogates
// in strings and numbers such as "1." or ".5": a text refused here (also one
// nested deeper than kMaxDepth, or with a NUL byte) is for the caller to read
// with Qt's reader, so that both readers accept the same replies. On what
// parses here the two agree: where an object repeats a name the last member
// counts (lastMember), and a number is a whole number when it is one within
// its range whichever way it is written (wholeNumberOf).
// Value type; one thread at a time.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <rapidjson/document.h>

namespace KivoGateway {

class ReplyJson {
  public:
    // Below Qt's own limit, so that whatever parses here parses there too.
    static constexpr int kMaxDepth = 512;

    // Parses UTF-8 text whose root is an object; the parsed strings point
    // into the kept text. False, with root() an empty value, otherwise.
    bool parse(QByteArray utf8);
    const rapidjson::Value& root() const { return m_document; }

  private:
    QByteArray m_text;
    rapidjson::Document m_document;
};

// The last member of `object` named `name`; null when there is none or
// `object` is not an object.
const rapidjson::Value* lastMember(const rapidjson::Value& object, const char* name);

// A JSON number that is whole and within [min, max], written as an integer
// or not (42 and 42.0 alike); false for anything else.
bool wholeNumberOf(const rapidjson::Value& value, qint64 min, qint64 max, qint64* out);

}  // namespace KivoGateway
