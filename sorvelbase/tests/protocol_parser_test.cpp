/*
 * Feeds launch URLs to the parser and checks the returned code together with what the getters hold
 * afterwards. One test gives each URL a fresh parser. The next takes a single parser through a
 * chain of parses, so its expectations depend on the order of the calls. The last one captures the
 * log and checks that query values are masked there.
 */
#include <gtest/gtest.h>

#include "common/utils/kivo_protocol_parser.h"
#include "common/utils/url_log_text.h"
#include "support/log_capture.h"
#include "support/qt_print.h"

namespace {

using sorvel_test::LogCapture;

TEST(ProtocolParserTest, ResultCodesOfLaunchUrls) {
    const struct {
        const char* url;
        int code;
        int type;
    } cases[] = {
        {"kivo://LOGIN?token=abc", 0, 0},
        {"other-scheme://login/any/path?token=abc", 0, 0},
        {"kivo://QuickJoin?rn=123", 0, 1},
        {"kivo://login", 2, -1},
        {"kivo://login?lang=en", 2, -1},
        {"kivo://login?token=", 3, -1},
        {"kivo://login?token", 3, -1},
        {"kivo://quickjoin", 4, -1},
        {"kivo://quickjoin?rn=12345678901234567890", 0, 1},
        {"kivo://quickjoin?rn=123456789012345678901", 5, -1},
        {"kivo://quickjoin?rn=", 5, -1},
        {"kivo://quickjoin?rn=-12", 5, -1},
        {"kivo://quickjoin?rn=12%2034", 5, -1},
        {"kivo://quickjoin?rn=12a4", 5, -1},
        {"kivo://quickjoin?rn=1234%0A", 5, -1},
        {"kivo://elsewhere?token=abc", 1, -1},
        {"", 1, -1},
        {"http://[::1", 1, -1},
    };
    for (const auto& c : cases) {
        // A refused parse leaves the earlier type in place, so a parser shared between rows would
        // show the last accepted type instead of -1.
        KivoProtocolParser parser(nullptr);
        EXPECT_EQ(parser.parse(QUrl(c.url)), c.code) << c.url;
        EXPECT_EQ(parser.type(), c.type) << c.url;
    }
}

TEST(ProtocolParserTest, LoginOptionsFallBackWhenAbsentOrRefused) {
    KivoProtocolParser parser(nullptr);
    EXPECT_EQ(parser.type(), -1);
    EXPECT_FALSE(parser.hasResult());
    EXPECT_EQ(parser.enterAction(), KivoProtocolParser::kEnterActionPending);

    ASSERT_EQ(parser.parse(QUrl("kivo://login?token=t1&lang=en&sign=123&biz=2&attendType=4")), 0);
    EXPECT_EQ(parser.tokenString(), "t1");
    EXPECT_EQ(parser.perferedLang(), "en");
    EXPECT_EQ(parser.appId(), 123u);
    EXPECT_EQ(parser.businessType(), 2);
    EXPECT_EQ(parser.enterAction(), 4);

    // Absent language and app ID are kept; business type and action reset.
    ASSERT_EQ(parser.parse(QUrl("kivo://login?token=t2")), 0);
    EXPECT_EQ(parser.perferedLang(), "en");
    EXPECT_EQ(parser.appId(), 123u);
    EXPECT_EQ(parser.businessType(), -1);
    EXPECT_EQ(parser.enterAction(), 1);

    // Of the values tried, biz keeps 0 and 2 and attendType keeps 2; the others fall back to -1
    // and 1, as an absent key does.
    const struct {
        const char* query;
        int business;
        int action;
    } options[] = {{"biz=1", -1, 1},    {"biz=3", -1, 1},         {"biz=0", 0, 1},
                   {"attendType=3", -1, 1}, {"attendType=0", -1, 1}, {"attendType=2", -1, 2},
                   {"biz=x&attendType=y", -1, 1}};
    for (const auto& option : options) {
        ASSERT_EQ(parser.parse(QUrl(QString("kivo://login?token=t&") + option.query)), 0);
        EXPECT_EQ(parser.businessType(), option.business) << option.query;
        EXPECT_EQ(parser.enterAction(), option.action) << option.query;
    }
    // A key that is present overwrites even with an unusable value: sign=abc turns 123 into 0.
    ASSERT_EQ(parser.parse(QUrl("kivo://login?token=t&sign=abc&lang=")), 0);
    EXPECT_EQ(parser.appId(), 0u);
    EXPECT_EQ(parser.perferedLang(), "");

    // A refused quick join leaves the login's results.
    EXPECT_EQ(parser.parse(QUrl("kivo://quickjoin?rn=x")), 5);
    EXPECT_EQ(parser.type(), 0);
    EXPECT_TRUE(parser.hasResult());
    ASSERT_EQ(parser.parse(QUrl("kivo://quickjoin?rn=42")), 0);
    EXPECT_EQ(parser.conferenceID(), "42");
    EXPECT_EQ(parser.tokenString(), "t");
    EXPECT_TRUE(parser.hasResult());

    // Setting a token, even an empty one, turns the type from quick join back to login, and the
    // accepted conference ID no longer counts as a result.
    parser.setToken(QString());
    EXPECT_EQ(parser.type(), 0);
    EXPECT_FALSE(parser.hasResult());
    parser.setEnterAction(KivoProtocolParser::kEnterActionAlternative);
    EXPECT_EQ(parser.enterAction(), 2);
}

TEST(ProtocolParserTest, NoQueryValueReachesTheLog) {
    LogCapture capture;
    KivoProtocolParser parser(nullptr);
    parser.parse(QUrl("kivo://login?token=SECRET-TOKEN&sign=77&lang=en"));
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string line = capture.lines()[0].text;
    EXPECT_EQ(line.find("SECRET-TOKEN"), std::string::npos) << line;
    EXPECT_NE(line.find("token=***"), std::string::npos) << line;
    EXPECT_EQ(sorvel::urlTextForLog(QUrl("kivo://quickjoin/x")), "kivo://quickjoin/x");
    // An empty value gets no mask and loses its equals sign.
    EXPECT_EQ(sorvel::urlTextForLog(QUrl("kivo://a?k=&t=%41")), "kivo://a?k&t=***");
}

}  // namespace
