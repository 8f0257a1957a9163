/*
 * Checks the connection layer's small helpers: URL splitting, mode names, sequence numbers and id
 * strings. The fixture hooks the base logger and collects its lines in a shared list, so a test
 * can assert on what was logged as well as on what was returned. The list is emptied before each
 * test, and by hand where one test needs several clean starts.
 */
#include "connection/util/kivo_conn_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/log/kivo_log.h"

namespace {

// Guards g_log_lines, which the hook fills on whichever thread logs while the test thread clears
// or searches it.
std::mutex g_log_mutex;
std::vector<std::string> g_log_lines;

// prefix is an offset into text, so the stored line starts after the logger's own lead-in.
int CaptureLine(esyslog_type, const char*, int, const char* text, int prefix) {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    g_log_lines.emplace_back(text + prefix);
    return 0;
}

class ConnUtilTest : public ::testing::Test {
protected:
    // The hook is installed once for the suite; only the list is reset per test.
    static void SetUpTestSuite() { syslog_hook(CaptureLine); }
    void SetUp() override {
        std::lock_guard<std::mutex> lock(g_log_mutex);
        g_log_lines.clear();
    }
    static bool Logged(const std::string& fragment) {
        std::lock_guard<std::mutex> lock(g_log_mutex);
        return std::any_of(g_log_lines.begin(), g_log_lines.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        });
    }
};

struct UrlCase {
    const char* url;
    const char* host;
    const char* port;
    bool invalid_logged;
};

TEST_F(ConnUtilTest, UrlParts) {
    const UrlCase cases[] = {
        {"https://h:443/path/x", "h", "443", false},
        {"https://h/path", "h", "", false},
        {"h:443", "", "", true},
        {"https://", "", "", false},
        {"http://h?x=1", "h?x=1", "", false},
        {"http://h:8080", "h", "8080", false},
        // Bracketed IPv6 literals keep their address whole.
        {"http://[::1]:8080/p", "::1", "8080", false},
        {"http://[::1]/p", "::1", "", false},
        {"", "", "", false},
    };
    for (const UrlCase& c : cases) {
        // Clears the log so that Logged sees only this case and not an earlier invalid URL.
        SetUp();
        EXPECT_EQ(KIVO::AV::GetBaseUrl(c.url), c.host) << c.url;
        EXPECT_EQ(KIVO::AV::GetUrlPort(c.url), c.port) << c.url;
        EXPECT_STREQ(KIVO::AV::GetBaseUrl(kivo::strutf8(c.url)).c_str(), c.host) << c.url;
        EXPECT_EQ(Logged("invalid url"), c.invalid_logged) << c.url;
    }
    SetUp();
    KIVO::AV::GetBaseUrl("");
    EXPECT_TRUE(Logged("GetBaseUrl, no url"));
    KIVO::AV::GetUrlPort("");
    EXPECT_TRUE(Logged("GetUrlPort, no url"));
}

TEST_F(ConnUtilTest, ModeStrings) {
    EXPECT_EQ(KIVO::BASE::KivoGetModeString(0), "test");
    EXPECT_EQ(KIVO::BASE::KivoGetModeString(1), "online");
    EXPECT_EQ(KIVO::BASE::KivoGetModeString(2), "alpha");
    EXPECT_EQ(KIVO::BASE::KivoGetModeString(3), "");
    EXPECT_EQ(KIVO::BASE::KivoGetModeString(-1), "");
}

// Eight threads draw 100000 numbers each, so 800000 values must all differ and none may be zero.
TEST_F(ConnUtilTest, SequenceIsDistinctAndNonZeroAcrossThreads) {
    constexpr int kThreads = 8;
    constexpr int kCalls = 100000;
    std::vector<std::vector<uint32_t>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread appends only to its own inner vector, and the outer one is sized beforehand,
        // so no lock is needed.
        threads.emplace_back([&seen, t] {
            seen[t].reserve(kCalls);
            for (int i = 0; i < kCalls; ++i) {
                seen[t].push_back(KIVO::AV::KivoGetNextSeq());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::vector<uint32_t> all;
    for (const auto& values : seen) {
        all.insert(all.end(), values.begin(), values.end());
    }
    // Sorting puts equal values next to each other and the smallest first, so one adjacent search
    // finds a duplicate and checking the front rules out zero everywhere.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_NE(all.front(), 0u);
}

TEST_F(ConnUtilTest, RequestAndTransactionIds) {
    std::string id = KIVO::BASE::KivoGetRequestID();
    size_t dash = id.find('-');
    // Must hold before going on, because dash is used below to build iterators.
    ASSERT_NE(dash, std::string::npos);
    // Without this an id starting with the dash would pass, as all_of is true for an empty range.
    EXPECT_GT(dash, 0u);
    EXPECT_TRUE(std::all_of(id.begin(), id.begin() + dash, ::isdigit));
    EXPECT_TRUE(std::all_of(id.begin() + dash + 1, id.end(), ::isdigit));
    EXPECT_NE(KIVO::BASE::KivoGetTxID(), KIVO::BASE::KivoGetTxID());
}

}  // namespace
