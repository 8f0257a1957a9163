// The texts peers write with a board: its content (page count, the file of a
// document board) read back as the service writes it, and a dynamic slide's
// "H5_target"; repeated names read their last member, bad texts change
// nothing.
#include <gtest/gtest.h>

#include "service/whiteboard/kivo_whiteboard_content.h"

namespace {

using namespace KIVOWHITEBOARDVIEW;

TEST(WhiteboardContent, ADocumentBoardReadsBackAsWritten) {
    KivoWhiteboardAttribute written;
    written.mode = kWhiteboardModeDocument;
    written.pageCount = 12;
    written.fileId = QStringLiteral("f-81");
    written.fileName = QStringLiteral("第一课.pptx");
    written.fileType = 4;
    KivoWhiteboardAttribute read;
    // The reader fills a fresh attribute, so the values checked below have to travel through the
    // JSON text. The Chinese file name also checks that characters outside ASCII survive both
    // conversions.
    readWhiteboardContent(whiteboardContentJson(written), &read);
    EXPECT_EQ(read.mode, kWhiteboardModeDocument);
    EXPECT_EQ(read.pageCount, 12);
    EXPECT_EQ(read.fileId, written.fileId);
    EXPECT_EQ(read.fileName, written.fileName);
    EXPECT_EQ(read.fileType, 4);

    // With no file set, a page count alone must not turn the board into a document board: mode
    // reads back as 0.
    KivoWhiteboardAttribute plain;
    plain.pageCount = 3;
    KivoWhiteboardAttribute plainRead;
    readWhiteboardContent(whiteboardContentJson(plain), &plainRead);
    EXPECT_EQ(plainRead.mode, 0);
    EXPECT_EQ(plainRead.pageCount, 3);
}

TEST(WhiteboardContent, RepeatedNamesReadTheLastAndBadTextsChangeNothing) {
    KivoWhiteboardAttribute read;
    readWhiteboardContent(R"({"whiteboard_page_count":2,"file_info":{"file_id":"a"},)"
                          R"("file_info":{"file_name":"b","file_type":3}})",
                          &read);
    // The text names no mode, yet a file_info is enough to give the document mode.
    EXPECT_EQ(read.pageCount, 2);
    EXPECT_EQ(read.mode, kWhiteboardModeDocument);
    // The last file_info replaces the earlier one whole instead of merging with it, so file_id "a"
    // is lost and only "b" and 3 remain.
    EXPECT_EQ(read.fileId, QString());
    EXPECT_EQ(read.fileName, QStringLiteral("b"));
    EXPECT_EQ(read.fileType, 3);

    for (const char* bad :
         {"", "[1]", R"({"whiteboard_page_count":5)", "\xef\xbb\xbf{\"a\":{},\"a\":1}"}) {
        SCOPED_TRACE(bad);
        KivoWhiteboardAttribute untouched;
        // None of the texts holds a 7, so a stray write would show. The third text carries a count
        // of 5 but lacks its closing brace, and that 5 must not get through.
        untouched.pageCount = 7;
        readWhiteboardContent(bad, &untouched);
        EXPECT_EQ(untouched.pageCount, 7);
        EXPECT_EQ(untouched.mode, 0);
    }
}

TEST(WhiteboardContent, TheSlideTargetNeedsAPageAndAStep) {
    struct Case {
        const char* text;
        bool read;
        int page;
        int step;
    };
    // Page and step are stored only as a pair: {"p":2} alone returns false and leaves page at 0.
    // Step 0 is valid, as the second row shows, so only the return value tells a target from none.
    const Case cases[] = {
        {R"({"H5_target":{"p":2,"s":5}})", true, 2, 5},
        {R"({"H5_target":{"p":1},"H5_target":{"p":3,"s":0}})", true, 3, 0},
        {R"({"H5_target":{"p":2}})", false, 0, 0},
        {R"({"H5_target":[2,5]})", false, 0, 0},
        {R"({"p":2,"s":5})", false, 0, 0},
        {"not json", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int page = 0;
        int step = 0;
        EXPECT_EQ(readH5Target(QString::fromUtf8(c.text), &page, &step), c.read);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(step, c.step);
    }
}

}  // namespace
