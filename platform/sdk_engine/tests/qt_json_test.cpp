// readJsonDocument reads every text as Qt's reader does, repeated names
// included (the last member counts), without going through the leaking
// path of Qt's reader for them.
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "platform/sdk_engine/kivo_qt_json.h"

namespace {

using KivoGateway::readJsonDocument;
using KivoGateway::repeatsAName;

struct Case {
    const char* text;
    bool repeats;
};

TEST(QtJsonTest, ReadsAsQtsReaderWithRepeatedNamesOrNot) {
    const Case cases[] = {
        {R"({"a":1,"b":{"c":[1,2.5,"x"]}})", false},
        {R"({"a":{"x":1},"a":2})", true},
        {R"({"a":[1],"b":0,"a":{"y":[{}]}})", true},
        {R"({"data":{"u":{"":2},"u":1}})", true},
        {R"({"a":{"k":1},"\u0061":3})", true},  // the same name spelt otherwise
        {R"({"a\"b":1,"a\"b":[2]})", true},
        {R"([{"a":1},{"a":2}])", false},  // one name in two objects
        {R"({"a":"{\"a\":1,\"a\":2}"})", false},  // names inside a string
        {R"({"a":"a","b":["b","a"]})", false},  // values that read as the names
        {R"({"big":18446744073709551615,"big":-9223372036854775808,"f":1.5e-9,"f":0.1})", true},
        {R"({"a\u0000b":1,"a\u0000c":2})", false},  // an escaped NUL is part of the name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(repeatsAName(c.text), c.repeats);
        const QJsonDocument read = readJsonDocument(c.text);
        EXPECT_FALSE(read.isNull());
        EXPECT_EQ(read, QJsonDocument::fromJson(c.text));
    }
}

TEST(QtJsonTest, NonStrictTextWithRepeatedNamesReadsAsNone) {
    // A byte-order mark is Qt's alone; with a repeated name there is no
    // strict reading to fall back on.
    EXPECT_FALSE(readJsonDocument("\xef\xbb\xbf{\"a\":1}").isNull());
    EXPECT_TRUE(readJsonDocument("\xef\xbb\xbf{\"a\":{},\"a\":1}").isNull());
    EXPECT_TRUE(readJsonDocument(R"({"a":{},"a":1)").isNull());
}

template <int N>
QByteArray bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

// To Qt a raw NUL ends a member name: names that differ only after one are
// repeated names (and went through its leaking path). Not JSON, so no
// document.

TEST(QtJsonTest, NamesThatDifferOnlyAfterARawNulRepeat) {
    const QByteArray cases[] = {
        bytes("{\"a\0b\":{},\"a\0c\":2}"),
        bytes("{\"a\0\\\"\":{},\"a\":2}"),  // an escaped quote after the NUL
    };
    for (const QByteArray& text : cases) {
        SCOPED_TRACE(text.toHex().toStdString());
        EXPECT_TRUE(repeatsAName(text));
        EXPECT_TRUE(readJsonDocument(text).isNull());
    }
    EXPECT_FALSE(repeatsAName(bytes("{\"a\0b\":{},\"c\0b\":2}")));
}

TEST(QtJsonTest, SaysWhyATextReadAsNone) {
    struct ErrorCase {
        const char* text;
        QJsonParseError::ParseError error;
    };
    const ErrorCase cases[] = {
        {R"({"a":1})", QJsonParseError::NoError},
        {R"({"a":{},"a":1})", QJsonParseError::NoError},
        {R"({"a":1)", QJsonParseError::TerminationByNumber},  // Qt's own answer
        {"\xef\xbb\xbf{\"a\":{},\"a\":1}", QJsonParseError::IllegalValue},
        {R"({"a":{},"a":1)", QJsonParseError::IllegalValue},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        QJsonParseError error{-1, QJsonParseError::GarbageAtEnd};
        const QJsonDocument read = readJsonDocument(c.text, &error);
        EXPECT_EQ(error.error, c.error);
        EXPECT_EQ(read.isNull(), c.error != QJsonParseError::NoError);
    }
}

}  // namespace
