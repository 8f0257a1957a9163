// The document library's log front: the line format, the head line, levels,
// the base runtime's lines and the console line's cut.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/log/kivo_log.h"
#include "docsview/logger/kivo_log_scramble.h"
#include "docsview/sdk/kivo_docs_log.h"
#include "docsview/sdk/kivo_docs_version.h"
#include "testing/temp_directory.h"

namespace {

std::vector<std::string> Records(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = raw.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(KIVO::LOGGER::ScrambleLogText(raw.substr(start, end - start)));
    return out;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// One process-wide writer: the whole life of the library's log in one test.
TEST(DocsLogFrontTest, LinesCarryTagFunctionAndLineUnderTheHeadAndTheLevelHolds) {
    kivo::testing::TempDirectory first("docs_front_a");
    kivo::testing::TempDirectory second("docs_front_b");
    KIVO::KivoLogSetHeadInfo("Halla 2.3");
    KIVO::KivoLogInit(first.path(), 3);
    KIVO::KivoLogInit(second.path(), 9);  // keeps the folder and level 3
    KIVO::KivoLogPrint(4, "Hidden", 1, "KEY_DOCAPI", "dropped at level 3");
    KIVO::KivoLogPrint(3, "kivo_docs_init", 42, "KEY_DOCAPI", "seq: %u", 7u);
    KIVO::KivoLogWriteLogCC(2, "kivo_docs_unload", 99, "KEY_DOCAPI");
    syslog_ex(1, kivolog_error, "KivoConnectionHttp", 5, "from the base runtime");
    KIVO::KivoLogUnInit();
    KIVO::KivoLogPrint(1, "After", 1, "KEY_DOCAPI", "after uninit");

    const std::vector<std::string> records = Records(first.path() + "/kivodocslog1.txt");
    ASSERT_GE(records.size(), 4u);
    EXPECT_EQ(records[0],
              std::string("[*** Halla 2.3;*** DOC SDK Version: ") + KIVO::KivoDocsVersion() + " ***]");
    EXPECT_NE(records[1].find("[notice]"), std::string::npos) << records[1];
    EXPECT_TRUE(EndsWith(records[1], "][KEY_DOCAPI][kivo_docs_init][42]:seq: 7")) << records[1];
    EXPECT_TRUE(EndsWith(records[2], "][KEY_DOCAPI][kivo_docs_unload][99]:api default notic"))
        << records[2];
    EXPECT_NE(records[2].find("[warn]"), std::string::npos);
    bool base_line = false;
    for (const std::string& record : records) {
        EXPECT_EQ(record.find("dropped at level 3"), std::string::npos);
        EXPECT_EQ(record.find("after uninit"), std::string::npos);
        if (record.find("from the base runtime") != std::string::npos) {
            base_line = true;
            EXPECT_EQ(record.find("[error]["), std::string::npos) << "no second prefix: " << record;
        }
    }
    EXPECT_TRUE(base_line);
    EXPECT_FALSE(std::ifstream(second.path() + "/kivodocslog1.txt").good());
}

TEST(DocsLogFrontTest, ConsoleLinesAreCutAtTheLimitOnACharacterBoundary) {
    struct Case {
        std::string message;
        size_t kept;  // bytes of the whole line before "..."
    };
    const size_t stamp = std::string("[2024-03-15 09:30:12][kivo] ").size();
    // 3-byte characters put the limit inside one.
    std::string wide;
    while (wide.size() < 12000)
        wide += "\xe6\x96\x87";
    const size_t wide_keep = stamp + (KIVO::kKivoVerboseLineLimit - stamp) / 3 * 3;
    const std::vector<Case> cases = {
        {std::string(20000, 'a'), KIVO::kKivoVerboseLineLimit},
        {wide, wide_keep},
        {std::string(KIVO::kKivoVerboseLineLimit - stamp, 'b'), 0},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        KIVO::verbose_output("%s", c.message.c_str());
        const std::string out = ::testing::internal::GetCapturedStdout();
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.compare(stamp - 8, 8, "][kivo] "), 0) << out.substr(0, 40);
        if (c.kept == 0) {
            EXPECT_EQ(out, out.substr(0, stamp) + c.message + "\n");
            continue;
        }
        ASSERT_EQ(out.size(), c.kept + 4);
        EXPECT_EQ(out.substr(c.kept), "...\n");
        EXPECT_EQ(out.substr(stamp, c.kept - stamp), c.message.substr(0, c.kept - stamp));
    }
}

}  // namespace
