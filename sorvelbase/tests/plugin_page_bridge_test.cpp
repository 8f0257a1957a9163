// The page bridge's native half without a browser: where the pages lie, the
// two script forms, what a page's text must be to count, and what of it
// reaches the log.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "managers/in_room/ui/chat_frame/chat_message_feed.h"
#include "managers/in_room/ui/chat_frame/plugin_page_bridge.h"
#include "support/log_capture.h"
#include "support/qt_print.h"

namespace {

using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

TEST(PluginPageBridgeTest, PagesLieUnderTheRootSetting) {
    EXPECT_EQ(getPluginPath(), "qrc:///SorvelBaseResources");
    EXPECT_EQ(plugin_bridge::chatPageUrl("sendBox", 1),
              "qrc:///SorvelBaseResources/plugin/sendBox/sendBox.html?webview_id=1&platform=2");
    // The root is a setting shared by the whole process. It is kept here and put back at the end,
    // so that other tests find the default again.
    const QString saved = plugin_page_settings::current().root;
    // One or more closing slashes are dropped, since the page path adds its own and the URL would
    // otherwise hold a double one.
    for (const char* root : {"https://pages.test/root/", "https://pages.test/root//"}) {
        plugin_page_settings::current().root = QString::fromLatin1(root);
        EXPECT_EQ(getPluginPath(), "https://pages.test/root") << root;
    }
    EXPECT_EQ(plugin_bridge::chatPageUrl("chatBox", 3),
              "https://pages.test/root/plugin/chatBox/chatBox.html?webview_id=3&platform=2");
    plugin_page_settings::current().root = saved;
}

TEST(PluginPageBridgeTest, ScriptFormsQuoteWhatWouldEndTheirString) {
    // Holds what could end or break a single-quoted script string: the quote, the backslash, both
    // line breaks and the two Unicode separators, which older JavaScript also takes as line ends.
    // The double quotes are harmless there and must stay as they are.
    const QString awkward = QStringLiteral("a'b\\c\r\nd") + QChar(0x2028) + QChar(0x2029) + "\"e\"";
    EXPECT_EQ(plugin_bridge::textScript("/pushCallback", awkward),
              "hallaJS.receiveOperateData('/pushCallback', 'a\\'b\\\\c\\r\\nd\\u2028\\u2029\"e\"')");
    EXPECT_EQ(plugin_bridge::textScript("/SetSendIMArrow", "{\"is_up\":false}"),
              "hallaJS.receiveOperateData('/SetSendIMArrow', '{\"is_up\":false}')");

    QVariantMap line;
    line.insert("context", awkward);
    // In this form the JSON stands in the script as a bare object literal and not inside quotes.
    // The apostrophe therefore needs no escape, but the two separators still do.
    const QByteArray json = plugin_bridge::compactJson(line);
    const QString script = plugin_bridge::valueScript("/InsertMessage", json);
    EXPECT_TRUE(script.startsWith(
        "hallaJS.receiveOperateData('/InsertMessage', window.JSON.stringify({\"context\":"));
    // The closing brace ends the object, the two brackets end stringify and receiveOperateData.
    EXPECT_TRUE(script.endsWith("}))"));
    EXPECT_FALSE(script.contains(QChar(0x2028)));
    EXPECT_FALSE(script.contains(QChar(0x2029)));
    EXPECT_FALSE(script.contains('\n'));
    // The literal is still the same JSON.
    QString literal = script.mid(script.indexOf("stringify(") + 10);
    // Drops the two closing brackets, so that only the JSON text is left to parse. Getting the
    // same map back shows that the escapes changed the spelling and not the value.
    literal.chop(2);
    EXPECT_EQ(QJsonDocument::fromJson(literal.toUtf8()).toVariant().toMap(), line);
}

// Control characters are written as six-byte escapes and other text stays UTF-8. The bound applies
// to the escaped bytes: 3000 newlines would otherwise grow to 18000.
TEST(PluginPageBridgeTest, LoggedPageTextIsEscapedAndBounded) {
    struct Case {
        QString text;
        QByteArray logged;
    } cases[] = {
        {"plain", "plain"},
        {"line\r\nbreak\ttab" + QString(QChar(0)) + QChar(0x7f), "line\\u000d\\u000abreak\\u0009tab\\u0000\\u007f"},
        {QString(QChar(0x2028)), "\\u2028"},
        {QString::fromUtf8("\xe4\xbd\xa0\xe5\xa5\xbd"), "\xe4\xbd\xa0\xe5\xa5\xbd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plugin_bridge::loggable(c.text), c.logged) << c.text.toStdString();

    EXPECT_EQ(plugin_bridge::loggable(QString(5000, 'x')).size(), plugin_bridge::kMaxLoggedBytes);
    // Three-byte characters are never cut in half: 682 whole ones.
    const QByteArray wide = plugin_bridge::loggable(QString(1000, QChar(0x4f60)));
    // 682 characters take 2046 bytes. One more would need 2049 and pass the limit, so the text
    // stops before it.
    EXPECT_EQ(wide.size(), 682 * 3);
    EXPECT_EQ(QString::fromUtf8(wide), QString(682, QChar(0x4f60)));
    // Escapes count towards the limit.
    EXPECT_LE(plugin_bridge::loggable(QString(3000, '\n')).size(), plugin_bridge::kMaxLoggedBytes);
}

TEST(PluginPageBridgeTest, OnlyOneJsonObjectWithinTheLimitIsAnEnvelope) {
    struct Case {
        QString text;
        bool accepted;
        const char* warning;
    } cases[] = {
        {"{\"type\":1000,\"data\":\"hi\"}", true, nullptr},
        {"{}", true, nullptr},
        {"not json", false, "can not parse web json:not json"},
        {"[1,2]", false, "can not parse web json:"},
        {"\"text\"", false, "can not parse web json:"},
        {"", false, "can not parse web json:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A fresh capture for each case keeps the counts below from including lines of the case
        // before.
        LogCapture log;
        QVariantMap envelope;
        EXPECT_EQ(plugin_bridge::readEnvelope("Bridge", c.text, &envelope), c.accepted);
        // A refused text gives exactly one warning, an accepted one none; the text itself is
        // logged as a notice in both cases.
        if (c.warning)
            EXPECT_EQ(log.count(LogChannel::kWarn, c.warning), 1);
        else
            EXPECT_TRUE(log.lines(LogChannel::kWarn).empty());
        EXPECT_EQ(log.count(LogChannel::kNotice, c.text.toStdString()), 1) << "the text is logged";
    }

    // At the limit it is read; one byte more and it is refused unread.
    const QString head = "{\"type\":7,\"log\":\"";
    const QString tail = "\"}";
    // The filler makes the whole text exactly kMaxCallbackBytes long. Everything in it is ASCII,
    // so characters and bytes count the same.
    QString atLimit = head + QString(plugin_bridge::kMaxCallbackBytes - head.size() - tail.size(), 'a') + tail;
    QVariantMap envelope;
    EXPECT_TRUE(plugin_bridge::readEnvelope("Bridge", atLimit, &envelope));
    EXPECT_EQ(envelope.value("type").toInt(), 7);
    LogCapture log;
    // The extra letter goes inside the string value, so the JSON stays well formed and only its
    // size can be the reason for the refusal.
    atLimit.insert(head.size(), 'a');
    EXPECT_FALSE(plugin_bridge::readEnvelope("Bridge", atLimit, &envelope));
    EXPECT_EQ(log.count(LogChannel::kWarn, "refused"), 1);
    for (const std::string& line : log.lines(LogChannel::kNotice))
        EXPECT_LT(line.size(), 4096u) << "a big text is never logged whole";
}

// A type counts only when it is a JSON number without a fraction that fits an int. Strings and
// booleans are refused although QVariant would convert them: "1000" and true both leave the type
// unknown, as do 1000.5, 1e300 and a missing key.
TEST(PluginPageBridgeTest, TypeIsAnIntegralJsonNumber) {
    struct Case {
        const char* json;
        bool known;
        int type;
    } cases[] = {
        {"{\"type\":1000}", true, 1000},  {"{\"type\":-3}", true, -3},
        {"{\"type\":\"1000\"}", false, 0}, {"{\"type\":1000.5}", false, 0},
        {"{\"type\":null}", false, 0},     {"{\"type\":true}", false, 0},
        {"{\"type\":1e300}", false, 0},    {"{\"data\":1}", false, 0},
    };
    for (const Case& c : cases) {
        QVariantMap envelope;
        // Every case is a valid envelope, so a refusal further down comes from the type alone.
        ASSERT_TRUE(plugin_bridge::readEnvelope("Bridge", c.json, &envelope));
        int type = 0;
        EXPECT_EQ(plugin_bridge::envelopeType(envelope, &type), c.known) << c.json;
        if (c.known) {
            EXPECT_EQ(type, c.type) << c.json;
        }
    }
}

TEST(ChatMessageObjectTest, ALineGoesOutWithEveryKeyAndComesBackFromThePage) {
    TChatMessageModel line;
    line.role = 32;
    line.messageType = 1;
    // Too large for a double to hold exactly: it rounds to 2^64, which is why the JSON below shows
    // 18446744073709552000.
    line.messageId = 18446744073709551557ull;
    line.nickName = "Bo";
    line.context = "hallo";
    line.targetText = "hello";
    line.textColor = "#e6e6e6";
    line.nickNameColor = "#1084fe";
    line.showTranslateButton = true;
    line.isSelfMessage = false;
    line.earlier = true;
    const QJsonObject object = sorvel::inroom::mgr::chatMessageObject(line);
    // QJsonObject keeps its keys sorted, so the compact text is fixed and can be compared whole. A
    // key added to the object changes this string.
    EXPECT_EQ(QJsonDocument(object).toJson(QJsonDocument::Compact),
              "{\"context\":\"hallo\",\"earlier\":true,\"is_self_message\":false,\"message_id\":18446744073709552000,"
              "\"message_type\":1,\"nick_name\":\"Bo\",\"nick_name_color\":\"#1084fe\",\"role\":32,"
              "\"show_translate_box\":true,\"show_translate_button\":true,"
              "\"target_text\":\"hello\",\"text_color\":\"#e6e6e6\"}");
    // show_translate_box follows from the translated text: it was true with "hello" and turns
    // false once the text is empty, while the button keeps its own flag.
    line.targetText.clear();
    // The pages' numbers are doubles: IDs up to 2^53 travel exactly.
    line.messageId = 9007199254740992ull;
    const QJsonObject plain = sorvel::inroom::mgr::chatMessageObject(line);
    EXPECT_FALSE(plain.value("show_translate_box").toBool());
    EXPECT_TRUE(QJsonDocument(plain).toJson().contains("\"message_id\": 9007199254740992"));

    // The object goes through JSON text and a variant map on its way back, so the fields are read
    // from the types a page's answer would have.
    const TChatMessageModel back = sorvel::inroom::mgr::chatMessageFromObject(
        QJsonDocument::fromJson(QJsonDocument(plain).toJson()).object().toVariantMap());
    EXPECT_EQ(back.messageId, 9007199254740992ull);
    EXPECT_EQ(back.role, 32);
    EXPECT_EQ(back.nickName, "Bo");
    EXPECT_TRUE(back.showTranslateButton);
    EXPECT_FALSE(back.isSelfMessage);
    EXPECT_TRUE(back.earlier);
}

// A field that cannot be used reads as 0, empty or false, and nothing is converted: the string
// "42" is no ID and the number 1 is not true. Negative, fractional and too large numbers count as
// unusable too. 2^64 is one past the largest quint64 and gives 0, while 2^53 still arrives
// exactly.
TEST(ChatMessageObjectTest, FieldsOfAnotherTypeOrOutOfRangeReadAsNothing) {
    struct Case {
        const char* json;
        quint64 id;
        int role;
        QString name;
        bool self;
    } cases[] = {
        {"{\"message_id\":42,\"role\":1,\"nick_name\":\"A\",\"is_self_message\":true}", 42, 1, "A", true},
        {"{\"message_id\":-1,\"role\":1e12}", 0, 0, "", false},
        {"{\"message_id\":-0.5}", 0, 0, "", false},
        {"{\"message_id\":\"42\",\"role\":\"1\",\"nick_name\":7,\"is_self_message\":1}", 0, 0, "", false},
        {"{\"message_id\":1e30}", 0, 0, "", false},
        {"{\"message_id\":18446744073709551616}", 0, 0, "", false},
        {"{\"message_id\":9007199254740992}", 9007199254740992ull, 0, "", false},
        {"{}", 0, 0, "", false},
    };
    for (const Case& c : cases) {
        const TChatMessageModel model = sorvel::inroom::mgr::chatMessageFromObject(
            QJsonDocument::fromJson(c.json).object().toVariantMap());
        EXPECT_EQ(model.messageId, c.id) << c.json;
        EXPECT_EQ(model.role, c.role) << c.json;
        EXPECT_EQ(model.nickName, c.name) << c.json;
        EXPECT_EQ(model.isSelfMessage, c.self) << c.json;
    }
}

}  // namespace
