/*
 * Renders the sample page files through KIVO::PDF with a QGuiApplication in place, and pins down
 * pixels, return codes, log lines and the lifetime of handlers. A global environment creates the
 * application before the first test and deletes it after the last. The tests share one folder of
 * enciphered page files, which the first call to PageFilesCache() writes, and one log, which is
 * cleared before a test looks for its lines. An opened file is held by a handler that objects with
 * the same file name and id share.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <thread>

#include <QGuiApplication>
#include <gtest/gtest.h>

#include "docsview/tests/docs_log_lines.h"
#include "docsview/pdf/kivo_pdf.h"
#include "docsview/pdf/kivo_pdf_codes.h"
#include "docsview/tests/page_files_fixture.h"
#include "docsview/tests/pdf_render_cases.h"
#include "testing/captured_qt_messages.h"

namespace {

using kivo_docs_testing::kPageFilesId;
using kivo_docs_testing::PageFilesCache;

using kivo_docs_testing::Log;

// The in-place drawing path needs a QGuiApplication, as the library's callers have.
class GuiApplication : public ::testing::Environment {
  public:
    void SetUp() override {
        // The platform is read when the application is constructed, so it has to be set first; a
        // value the caller chose is kept. offscreen needs no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static because QGuiApplication keeps referring to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "docsview_pdf_test";
        static char* argv[] = {name, nullptr};
        app_ = new QGuiApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

  private:
    QGuiApplication* app_ = nullptr;
};

// Registered during static initialisation, ahead of RUN_ALL_TESTS. googletest owns the environment
// and deletes it.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new GuiApplication);

const KIVO::EncryptInfo kHead{1024};

TEST(DocsPdf, SlicesRotationAndTransparencyRenderExactly) {
    kivo_docs_testing::ExpectSolidSlicesInBothByteOrders();
}

TEST(DocsPdf, RenderRefusesOversizedPagesOutOfRangeIndexesAndNullBuffers) {
    ASSERT_FALSE(PageFilesCache().empty());
    KIVO::PDF pdf("sub/1.pdf", kPageFilesId, &kHead);
    ASSERT_EQ(pdf.Init(), KIVO::kPdfSuccess);
    int count = 0;
    ASSERT_EQ(pdf.GetPageCount(count), KIVO::kPdfSuccess);
    ASSERT_EQ(count, 4);

    std::vector<unsigned char> pixels(10 * 10 * 4);
    uint32_t length = 0;
    unsigned char* buffer = pixels.data();
    // The limit is inclusive: a side of 50000 still renders. Only the 10 x 10 slice is drawn, so
    // the buffer needs 400 bytes whatever the page size.
    EXPECT_EQ(pdf.LoadPage(buffer, length, 0, 10, 10, 50000, 50000, 0, 0), KIVO::kPdfSuccess);
    EXPECT_EQ(buffer, pixels.data());
    EXPECT_EQ(kivo_docs_testing::PixelAt(pixels, 10, 5, 5, false).r, 255);
    for (const auto& side : {std::make_pair(50001, 100), std::make_pair(100, 50001)}) {
        buffer = pixels.data();
        EXPECT_EQ(pdf.LoadPage(buffer, length, 0, 10, 10, side.first, side.second, 0, 0),
                  KIVO::kPdfPageTooLarge);
        EXPECT_EQ(buffer, nullptr);
    }

    Log().Clear();
    buffer = pixels.data();
    EXPECT_EQ(pdf.LoadPage(buffer, length, 4, 10, 10, 100, 100, 0, 0), KIVO::kPdfPageOutOfRange);
    EXPECT_TRUE(Log().Contains("PDF_PAGENUM_NOTAVAIL, page:4, pageCount:4"));
    EXPECT_EQ(pdf.LoadPage(buffer, length, -1, 10, 10, 100, 100, 0, 0), KIVO::kPdfPageOutOfRange);
    int width = 0, height = 0;
    EXPECT_EQ(pdf.GetPageSize(4, width, height), KIVO::kPdfPageOutOfRange);

    unsigned char* none = nullptr;
    EXPECT_EQ(pdf.LoadPage(none, length, 1, 10, 10, 100, 100, 0, 0), KIVO::kPdfNullBuffer);
    EXPECT_EQ(pdf.LoadPage(buffer, length, 1, 0, 10, 100, 100, 0, 0), KIVO::kPdfBitmapFailed);
    EXPECT_EQ(pdf.LoadPage(buffer, length, 1, 10, 10, 0, 100, 0, 0), KIVO::kPdfBitmapFailed);
    EXPECT_EQ(pdf.LoadPage(buffer, length, 1, 10, 10, 100, -1, 0, 0), KIVO::kPdfBitmapFailed);
    int current = 0;
    EXPECT_EQ(pdf.GetCurrentPage(current), KIVO::kPdfSuccess);
    // Counted from 1. The loads that succeeded were of index 0, so 2 shows that the refused loads
    // of index 1 still moved the current page.
    EXPECT_EQ(current, 2);
}

TEST(DocsPdf, FilesThatCannotOpenLeaveNoHandler) {
    ASSERT_FALSE(PageFilesCache().empty());
    Log().Clear();
    KIVO::PDF missing("missing.pdf", kPageFilesId, &kHead);
    EXPECT_EQ(missing.Init(), KIVO::kPdfUnreadable);
    EXPECT_TRUE(Log().Contains("can not open PDf"));

    KIVO::PDF truncated("truncated.pdf", kPageFilesId, &kHead);
    EXPECT_EQ(truncated.Init(), KIVO::kPdfLoadFailed);
    // The parser's own complaints reach the library's log.
    EXPECT_TRUE(Log().Contains("[KEY_LOCAL][LogPopplerMessage]"));
    int count = 0;
    EXPECT_EQ(truncated.GetPageCount(count), KIVO::kPdfNoHandler);
    std::vector<unsigned char> pixels(16);
    unsigned char* buffer = pixels.data();
    uint32_t length = 0;
    // LoadPage opens a file that has no handler yet, so it reports the failed opening where
    // GetPageCount reports the absent handler.
    EXPECT_EQ(truncated.LoadPage(buffer, length, 0, 2, 2, 2, 2, 0, 0), KIVO::kPdfLoadFailed);

    // A head that is not whole blocks cannot be deciphered.
    const KIVO::EncryptInfo ragged{1000};
    // 1000 bytes are 62 blocks of 16 and 8 left over, while 1024 are exactly 64. The same file
    // opens with kHead, so the head length alone is refused.
    KIVO::PDF undecipherable("sub/1.pdf", kPageFilesId, &ragged);
    EXPECT_EQ(undecipherable.Init(), KIVO::kPdfUnreadable);
    KIVO::PDF pageless("pageless.pdf", kPageFilesId, &kHead);
    EXPECT_EQ(pageless.Init(), KIVO::kPdfLoadFailed);
    KIVO::PDF unnamed("", kPageFilesId, &kHead);
    EXPECT_EQ(unnamed.Init(), KIVO::kPdfEmptyFileName);
}

TEST(DocsPdf, ObjectsOfOneKeyShareAHandlerThatEitherClosesOnDestruction) {
    ASSERT_FALSE(PageFilesCache().empty());
    auto first = std::make_unique<KIVO::PDF>("sub/1.pdf", kPageFilesId, &kHead);
    KIVO::PDF second("sub/1.pdf", kPageFilesId, &kHead);
    KIVO::PDF other("sub/2.pdf", kPageFilesId, &kHead);
    ASSERT_EQ(first->Init(), KIVO::kPdfSuccess);
    ASSERT_EQ(other.Init(), KIVO::kPdfSuccess);

    int count = 0;
    EXPECT_EQ(second.GetPageCount(count), KIVO::kPdfSuccess);  // never opened itself
    EXPECT_EQ(count, 4);
    EXPECT_EQ(second.ClosePage(0), KIVO::kPdfSuccess);

    // The handler is not counted per user: destroying one object closes it for the others with its
    // key, even if they are still in use.
    first.reset();
    EXPECT_EQ(second.GetPageCount(count), KIVO::kPdfNoHandler);
    EXPECT_EQ(second.ClosePage(0), KIVO::kPdfNoHandler);
    int width = 0, height = 0;
    EXPECT_EQ(second.GetPageSize(0, width, height), KIVO::kPdfNoHandler);
    // Another page file of the same document keeps its own.
    EXPECT_EQ(other.GetPageCount(count), KIVO::kPdfSuccess);
    EXPECT_EQ(count, 1);
}

TEST(DocsPdf, TextPaintsInPlaceOnAWorkerThreadWithoutQtComplaints) {
    ASSERT_FALSE(PageFilesCache().empty());
    kivo_testing::CapturedQtMessages messages;
    // Never initialised: the LoadPage below opens the file itself.
    KIVO::PDF pdf("text.pdf", kPageFilesId, &kHead);
    std::vector<unsigned char> pixels(300 * 100 * 4);
    int code = -1;
    // The library renders on its worker task, never on the GUI thread.
    std::thread worker([&] {
        unsigned char* buffer = pixels.data();
        uint32_t length = 0;
        code = pdf.LoadPage(buffer, length, 0, 300, 100, 300, 100, 0, 0);
    });
    worker.join();
    // Checked here and not in the worker, where a fatal assertion would end only the lambda. join
    // makes code and pixels visible to this thread.
    ASSERT_EQ(code, KIVO::kPdfSuccess);
    int ink = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 300; ++x)
            ink += kivo_docs_testing::PixelAt(pixels, 300, x, y, false).r < 64;
    }
    // Loose bounds, as glyph shapes vary with the font: of 30000 pixels, more than 300 dark ones
    // rule out a blank page and fewer than 15000 a blacked-out one.
    EXPECT_GT(ink, 300);
    EXPECT_LT(ink, 300 * 100 / 2);
    EXPECT_EQ(kivo_docs_testing::PixelAt(pixels, 300, 299, 0, false).r, 255);
    EXPECT_EQ(messages.count("thread"), 0);
}

TEST(DocsPdf, AnOpenedPageFileRendersWithoutReadingItsFileAgain) {
    ASSERT_FALSE(PageFilesCache().empty());
    // A copy, since the file is deleted below and sub/2.pdf is used by other tests.
    const std::string copy = kivo_docs_testing::PageFilePath("sub/gone.pdf");
    ASSERT_EQ(std::system(("cp '" + kivo_docs_testing::PageFilePath("sub/2.pdf") + "' '" + copy +
                           "'").c_str()),
              0);
    KIVO::PDF first("sub/gone.pdf", kPageFilesId, &kHead);
    KIVO::PDF second("sub/gone.pdf", kPageFilesId, &kHead);
    ASSERT_EQ(first.Init(), KIVO::kPdfSuccess);
    ASSERT_EQ(second.Init(), KIVO::kPdfSuccess);  // reopens the shared handler
    // Has to succeed, or the renders could read the file again and prove nothing.
    ASSERT_EQ(std::remove(copy.c_str()), 0);
    std::vector<unsigned char> pixels(4 * 4 * 4);
    for (KIVO::PDF* pdf : {&first, &second}) {
        unsigned char* buffer = pixels.data();
        uint32_t length = 0;
        EXPECT_EQ(pdf->LoadPage(buffer, length, 0, 4, 4, 4, 4, 0, 0), KIVO::kPdfSuccess);
        EXPECT_EQ(kivo_docs_testing::PixelAt(pixels, 4, 2, 2, false).g, 255);
    }
}

}  // namespace
