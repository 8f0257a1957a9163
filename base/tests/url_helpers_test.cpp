#include "base/util/kivo_url.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace KIVO::UTILS;

TEST(UrlHelpersTest, DecodeAndEncode) {
    struct {
        std::string in;
        std::string decoded;
    } const decodes[] = {
        {"a+b", "a b"},
        {"%7e%41%7E", "~A~"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%zz%g1", "%zz%g1"},
        {"a%00b", "a"},
        {std::string("a\0%41", 5), "a"},
        {"%e4%B8%ad", "\xE4\xB8\xAD"},
        {"", ""},
    };
    for (const auto& d : decodes)
        EXPECT_EQ(url_decode(d.in), d.decoded) << d.in;

    struct {
        std::string in;
        std::string encoded;
    } const encodes[] = {
        {"a b", "a+b"},
        {"~", "%7E"},
        {"Az09-._", "Az09-._"},
        {"a/b?c=d&e", "a%2Fb%3Fc%3Dd%26e"},
        {"\xE4\xB8\xAD", "%E4%B8%AD"},
        {"+%", "%2B%25"},
        {std::string("a\0b", 3), "a"},
    };
    for (const auto& e : encodes) {
        EXPECT_EQ(url_encode(e.in), e.encoded) << e.in;
        if (e.in.find('\0') == std::string::npos) {
            EXPECT_EQ(url_decode(url_encode(e.in)), e.in) << e.in;
        }
    }

    char hex[] = "aF", digits[] = "09";
    EXPECT_EQ(url_htoi(hex), 0xAF);
    EXPECT_EQ(url_htoi(digits), 9);
}

TEST(UrlHelpersTest, PortAndHost) {
    struct {
        const char* url;
        const char* port;
        const char* host;
    } const cases[] = {
        {"https://h:81/path", "81", "h"},
        {"http://h:81", "81", "h"},
        {"http://h/path:90", "", "h"},
        {"h:81", "", ""},
        {"h:81/a://", "", ""},
        {"http:///path", "", ""},
        {"http://", "", ""},
        {"http://:81/", "81", ""},
        {"ws://user@h:x:y/", "x:y", "user@h"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(url_port(c.url), c.port) << c.url;
        EXPECT_STREQ(url_normalize(kivo::strutf8(c.url)).c_str(), c.host) << c.url;
    }
}

}  // namespace
