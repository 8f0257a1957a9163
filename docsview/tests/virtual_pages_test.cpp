/*
 * Checks how KivoPdf cuts document pages into virtual pages, looks them up, renders them and asks
 * for files that are missing. Apart from the image size test, each test builds documents over a
 * CacheHostDouble, which records split size resets and download requests for comparison with
 * values worked out by hand. Tests that render or look for files on disk first assert that the
 * page file cache is there. The log is shared, so a test clears it before the step whose message
 * it looks for.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docsview/tests/docs_log_lines.h"
#include "docsview/pdf/kivo_pdf_document.h"
#include "docsview/tests/page_files_fixture.h"
#include "docsview/tests/pdf_cache_host_double.h"
#include "docsview/tests/pdf_render_cases.h"

namespace {

using kivo_docs_testing::CacheHostDouble;
using kivo_docs_testing::kPageFilesId;
using kivo_docs_testing::PageFilesCache;

using kivo_docs_testing::Log;

// For this type the constructor leaves the split size alone. The other types used here, 1 and 8,
// have it reset from the widest page.
constexpr int32_t kSpreadsheet = 4;
constexpr int32_t kPdf = 8;
// As a threshold this is an area: 640 x 840 = 537600.
const _tagKIVOSIZE kSplit{640, 840};

// The URLs depend on the number and file alone, so Page(4, 0, 0, "b.pdf").urls can serve as the
// expected list for a page of any size.
KIVO::PdfPage Page(uint32_t number, int32_t width, int32_t height, const std::string& file) {
    KIVO::PdfPage page;
    page.page_num = number;
    page.width = width;
    page.height = height;
    page.sub_file_name = file;
    page.urls = {"https://files.test/" + file + "?n=" + std::to_string(number),
                 "https://backup.test/" + file};
    page.encrypt.encrypt_len = 1024;
    return page;
}

struct Piece {
    // Source and virtual page numbers start at 1, index_in_file at 0.
    uint32_t source, virtual_page, index_in_file;
    // In units of the uncut source page; right and bottom are exclusive, so one piece ends where
    // the next begins.
    int32_t left, top, right, bottom;
    // 1 for a page wider than it is tall, otherwise 0, squares included. It follows the source
    // page, not the shape of the piece.
    uint32_t orientation;
};

void ExpectPieces(const KIVO::KivoPdf& pdf, const std::vector<Piece>& want) {
    std::vector<PdfVirtualPage> pages;
    ASSERT_TRUE(pdf.GetVirtualPages(pages));
    // Keeps the loop in range. A failed assertion leaves just this helper, and the calling test
    // goes on.
    ASSERT_EQ(pages.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pages[i].source_page, want[i].source);
        EXPECT_EQ(pages[i].virtual_page, want[i].virtual_page);
        EXPECT_EQ(pages[i].page_index_in_file, want[i].index_in_file);
        EXPECT_EQ(pages[i].rect.left, want[i].left);
        EXPECT_EQ(pages[i].rect.top, want[i].top);
        EXPECT_EQ(pages[i].rect.right, want[i].right);
        EXPECT_EQ(pages[i].rect.bottom, want[i].bottom);
        EXPECT_EQ(pages[i].orientation, want[i].orientation);
    }
}

TEST(DocsVirtualPages, PagesAreCutIntoNearEqualPiecesNumberedAcrossTheDocument) {
    CacheHostDouble host;
    // A spreadsheet keeps the split size it is given.
    KIVO::KivoPdf pdf(&host, "h", "deck.xls", kSpreadsheet, 1,
                      {Page(1, 640, 2000, "a.pdf"), Page(2, 3000, 500, "a.pdf"),
                       Page(3, 640, 840, "b.pdf"), Page(4, 640, 841, "b.pdf"),
                       Page(5, 700, 700, "b.pdf")},
                      kSplit);
    // No reset, although page 2 is far wider than the split size.
    EXPECT_TRUE(host.split_resets.empty());
    EXPECT_EQ(pdf.GetSplitThreshold(), 640u * 840u);
    // Page 1 covers 1280000, about 2.4 thresholds, so it gets three pieces: 667, 667 and the
    // remaining 666 rows. Page 2 covers 1500000, about 2.8 thresholds, and is cut along its width
    // into three times 1000.
    ExpectPieces(pdf, {
                          {1, 1, 0, 0, 0, 640, 667, 0},
                          {1, 2, 0, 0, 667, 640, 1334, 0},
                          {1, 3, 0, 0, 1334, 640, 2000, 0},
                          {2, 4, 1, 0, 0, 1000, 500, 1},
                          {2, 5, 1, 1000, 0, 2000, 500, 1},
                          {2, 6, 1, 2000, 0, 3000, 500, 1},
                          {3, 7, 0, 0, 0, 640, 840, 0},  // exactly the threshold: whole
                          {4, 8, 1, 0, 0, 640, 421, 0},  // one row more: two pieces
                          {4, 9, 1, 0, 421, 640, 841, 0},
                          {5, 10, 2, 0, 0, 700, 700, 0},  // square: top to bottom
                      });
    EXPECT_EQ(pdf.GetVirtualPageCount(), 10u);

    PdfVirtualPage page;
    std::string file;
    std::vector<std::string> urls;
    // Virtual page 8 is the first piece of source page 4 and takes its file and URLs from there.
    ASSERT_TRUE(pdf.GetVirtualPageInfo(8, page, file, urls));
    EXPECT_EQ(page.source_page, 4u);
    EXPECT_EQ(file, "b.pdf");
    EXPECT_EQ(urls, Page(4, 0, 0, "b.pdf").urls);
    // Zero, one past the last of the ten pages, and a number that would be negative as a signed
    // int.
    for (uint32_t unknown : {0u, 11u, 0x80000000u}) {
        std::string untouched = "kept";
        EXPECT_FALSE(pdf.GetVirtualPageInfo(unknown, page, untouched, urls));
        EXPECT_EQ(untouched, "kept");
    }
}

TEST(DocsVirtualPages, SplitSizeFollowsTheWidestPage) {
    CacheHostDouble host;
    KIVO::KivoPdf pdf(&host, "h", "deck.pptx", 1, 1,
                      {Page(1, 1280, 720, "a.pdf"), Page(2, 960, 3000, "a.pdf")}, kSplit);
    ASSERT_EQ(host.split_resets.size(), 1u);
    // The height grows with the width to keep the ratio: 840 * 1280 / 640 = 1680.
    EXPECT_EQ(host.split_resets[0], std::make_pair(1280, 1680));
    EXPECT_EQ(pdf.GetSplitThreshold(), 1280u * 1680u);
    // 960 x 3000 against 1280 x 1680: two pieces of 1500 rows.
    ExpectPieces(pdf, {{1, 1, 0, 0, 0, 1280, 720, 1},
                       {2, 2, 1, 0, 0, 960, 1500, 0},
                       {2, 3, 1, 0, 1500, 960, 3000, 0}});
}

TEST(DocsVirtualPages, PagesThatCannotBeCutAreSkipped) {
    CacheHostDouble host;
    Log().Clear();
    // No positive width: the threshold is 0 and no page can be cut.
    KIVO::KivoPdf flat(&host, "h", "x.pdf", kPdf, 1, {Page(1, 0, 100, "a.pdf")}, kSplit);
    EXPECT_EQ(flat.GetVirtualPageCount(), 0u);
    ASSERT_EQ(host.split_resets.size(), 1u);
    EXPECT_EQ(host.split_resets[0], std::make_pair(0, 0));

    // A zero height, a negative size, a short side past the threshold.
    KIVO::KivoPdf odd(&host, "h", "x.xls", kSpreadsheet, 1,
                      {Page(1, 500, 0, "a.pdf"), Page(2, -5, -9, "a.pdf"),
                       Page(3, 600000, 600000, "a.pdf"), Page(4, 100, 100, "a.pdf")},
                      kSplit);
    // The one page left becomes virtual page 1 but keeps index 3, since skipped pages still hold
    // their place in the file. For page 2 the product of -5 and -9 is positive, so an area check
    // alone would not reject it.
    ExpectPieces(odd, {{4, 1, 3, 0, 0, 100, 100, 0}});
    EXPECT_TRUE(Log().Contains("skipped"));
}

TEST(DocsVirtualPages, FilesGetIndexesFromZeroAndPendingEntriesInOrder) {
    ASSERT_FALSE(PageFilesCache().empty());
    CacheHostDouble host;
    KIVO::KivoPdf pdf(&host, kPageFilesId, "deck.pdf", kPdf, 3,
                      {Page(1, 200, 200, "sub/1.pdf"), Page(2, 200, 200, "sub/1.pdf"),
                       Page(3, 200, 200, "sub/7.pdf"), Page(4, 200, 200, "sub/7.pdf"),
                       Page(5, 200, 200, "sub/2.pdf"), Page(6, 200, 200, "sub/8.pdf")},
                      kSplit);
    std::vector<PdfVirtualPage> pages;
    pdf.GetVirtualPages(pages);
    ASSERT_EQ(pages.size(), 6u);
    // The index restarts at 0 with each new file name.
    const uint32_t indexes[] = {0, 1, 0, 1, 0, 0};
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i].page_index_in_file, indexes[i]) << i;

    // sub/1.pdf and sub/2.pdf are there: one missing file at a time, in order.
    pdf.SetRequestingFileId("file-id");
    pdf.PreDownload(kPageFilesId);
    pdf.PreDownload(kPageFilesId);
    pdf.PreDownload(kPageFilesId);
    // The third call finds nothing left to ask for: a file already requested is not requested
    // again, even though it is still not on disk.
    ASSERT_EQ(host.pre_downloads.size(), 2u);
    EXPECT_EQ(host.pre_downloads[0].file_name, "sub/7.pdf");
    // The URLs are those of the file's first page, 3, not of page 4, which shares the file.
    EXPECT_EQ(host.pre_downloads[0].urls, Page(3, 0, 0, "sub/7.pdf").urls);
    EXPECT_EQ(host.pre_downloads[0].hash, kPageFilesId);
    EXPECT_EQ(host.pre_downloads[0].file_id, "file-id");
    EXPECT_EQ(host.pre_downloads[1].file_name, "sub/8.pdf");
    EXPECT_EQ(host.pre_downloads[1].urls, Page(6, 0, 0, "sub/8.pdf").urls);
}

TEST(DocsVirtualPages, PreDownloadAsksOnlyForFilesNotOnDisk) {
    ASSERT_FALSE(PageFilesCache().empty());
    CacheHostDouble host;
    KIVO::KivoPdf pdf(&host, kPageFilesId, "deck.pdf", kPdf, 2,
                      {Page(1, 200, 400, "sub/1.pdf"), Page(2, 300, 300, "sub/2.pdf")}, kSplit);
    pdf.PreDownload(kPageFilesId);
    EXPECT_TRUE(host.pre_downloads.empty());

    // The first page's own file is fetched like any other.
    KIVO::KivoPdf lacking(&host, kPageFilesId, "deck.pdf", kPdf, 2,
                          {Page(1, 200, 400, "sub/9.pdf"), Page(2, 300, 300, "sub/2.pdf")}, kSplit);
    lacking.PreDownload(kPageFilesId);
    ASSERT_EQ(host.pre_downloads.size(), 1u);
    EXPECT_EQ(host.pre_downloads[0].file_name, "sub/9.pdf");

    // Page numbers from the service that do not match their place are
    // skipped, not read past the list.
    KIVO::KivoPdf misnumbered(&host, kPageFilesId, "deck.pdf", kPdf, 2,
                              {Page(0, 200, 400, "sub/9.pdf"), Page(7, 300, 300, "sub/8.pdf")},
                              kSplit);
    misnumbered.PreDownload(kPageFilesId);
    misnumbered.PreDownload(kPageFilesId);
    // The one request is still the one made by the document before; the host is shared, and
    // neither call here added to it.
    EXPECT_EQ(host.pre_downloads.size(), 1u);
}

TEST(DocsVirtualPages, APieceRendersAtItsOffsetOfTheScaledPage) {
    ASSERT_FALSE(PageFilesCache().empty());
    CacheHostDouble host;
    // The tall banded page is the second page of sub/1.pdf.
    KIVO::KivoPdf pdf(&host, kPageFilesId, "deck.pdf", kPdf, 1,
                      {Page(1, 200, 400, "sub/1.pdf"), Page(2, 640, 2000, "sub/1.pdf")}, kSplit);
    PdfVirtualPage page;
    std::string file;
    std::vector<std::string> urls;
    // Page 1 fits whole as virtual page 1, so page 2's three pieces are 2, 3 and 4, and 3 is the
    // middle one.
    ASSERT_TRUE(pdf.GetVirtualPageInfo(3, page, file, urls));
    ASSERT_EQ(page.rect.top, 667);
    ASSERT_EQ(page.rect.bottom, 1334);

    std::vector<unsigned char> pixels(960 * 1001 * 4 + 4, 0);
    unsigned char* buffer = pixels.data();
    uint32_t length = 0;
    _tagKIVOSIZE size;
    // At 1.5 the piece is 640 * 1.5 = 960 wide and 667 * 1.5 = 1000.5 high, rounded up to 1001.
    // The limit lies just above the bytes this needs, so the image is not shrunk.
    ASSERT_EQ(pdf.LoadVirtualPage(3, 1.5f, 960 * 1001 * 4 + 1, buffer, length, size), 2u);
    EXPECT_EQ(size.width, 960);
    EXPECT_EQ(size.height, 1001);
    EXPECT_EQ(length, 960u * 1001u * 4u);
    // Row 0 is page row 1000, where red ends (half of it); then green to the end.
    EXPECT_GT(kivo_docs_testing::PixelAt(pixels, 960, 480, 0, false).r, 60);
    // Starts at row 1, because row 0 mixes two bands and is checked loosely above.
    EXPECT_EQ(kivo_docs_testing::CountOff(pixels, 960, 1, 1001, {0, 255, 0, 255}, false), 0);

    // Unknown pages leave the size alone; a missing file renders nothing.
    _tagKIVOSIZE untouched{7, 7};
    EXPECT_EQ(pdf.LoadVirtualPage(9, 1.0f, 1u << 30, buffer, length, untouched), 0u);
    EXPECT_EQ(untouched.width, 7);
    KIVO::KivoPdf absent(&host, kPageFilesId, "deck.pdf", kPdf, 1,
                         {Page(1, 200, 400, "sub/9.pdf")}, kSplit);
    // Cleared so that the message found below comes from this load.
    Log().Clear();
    EXPECT_EQ(absent.LoadVirtualPage(1, 1.0f, 1u << 30, buffer, length, size), 0u);
    EXPECT_TRUE(Log().Contains("pdf init failed 3"));
}

TEST(DocsVirtualPages, ImageSizeShrinksToTheByteLimitKeepingItsRatio) {
    // A pixel takes four bytes. 1000 x 500 needs 2000000 against a limit of 500000, a quarter, so
    // each side is halved to 500 x 250. An image that exactly meets the limit is kept, and a zero
    // width needs no bytes and comes back unchanged.
    const struct {
        int32_t width, height;
        uint32_t limit;
        int32_t want_width, want_height;
    } cases[] = {
        {960, 1001, 960 * 1001 * 4 + 1, 960, 1001},
        {960, 1001, 960 * 1001 * 4, 960, 1001},
        {1000, 500, 1000 * 500, 500, 250},
        {0, 500, 0, 0, 500},
    };
    for (const auto& c : cases) {
        const _tagKIVOSIZE size = KIVO::KivoPdf::CalculateImageSize({c.width, c.height}, c.limit);
        EXPECT_EQ(size.width, c.want_width) << c.width << "x" << c.height << " " << c.limit;
        EXPECT_EQ(size.height, c.want_height) << c.width << "x" << c.height << " " << c.limit;
    }
}

}  // namespace
