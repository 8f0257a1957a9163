/*
 * Tests the PDF cache manager, which cuts a document's pages into virtual pages, renders one on
 * request into a slot of its buffer and asks its host for page files that are not on disk. A test
 * loads a page list under a hash, asks for a virtual page at some rate, then checks the code, the
 * downloading flag, the image and what the host double recorded. The hash names the folder below
 * the docs cache directory, so a document under the fixture's hash finds its files there, while
 * another hash starts without them. The cache directory and the log are shared by the whole
 * process, so tests clear the log before looking for a line and point the directory back after
 * moving it.
 */
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docsview/pdf/kivo_pdf_cache_manager.h"
#include "docsview/pdf/kivo_pdf_document.h"
#include "docsview/tests/docs_log_lines.h"
#include "docsview/tests/page_files_fixture.h"
#include "docsview/tests/pdf_cache_host_double.h"
#include "docsview/tests/pdf_render_cases.h"
#include "testing/temp_directory.h"

namespace {

using kivo_docs_testing::CacheHostDouble;
using kivo_docs_testing::CountOff;
using kivo_docs_testing::kPageFilesId;
using kivo_docs_testing::Log;
using kivo_docs_testing::PageFilesCache;
using kivo_docs_testing::PixelAt;
using kivo_docs_testing::Rgba;

// Bytes for one split at rate 1, with 4 bytes a pixel: 640 * 840 * 4 = 2150400.
constexpr uint32_t kSlot = 640 * 840 * 4;
// Upper bound of both slot and buffer, in bytes: 36 * 1024 * 1024.
constexpr uint32_t kMost = 37748736;
const _tagKIVOSIZE kSplit{640, 840};

KIVO::PdfPage Page(uint32_t number, int32_t width, int32_t height, const std::string& file,
                   uint64_t head = 1024) {
    KIVO::PdfPage page;
    page.page_num = number;
    page.width = width;
    page.height = height;
    page.sub_file_name = file;
    page.urls = {"https://files.test/" + file};
    page.encrypt.encrypt_len = head;
    return page;
}

// The fixture deck: a 200 x 400 page (red | green over blue), the tall
// banded page, both in sub/1.pdf, and sub/2.pdf (green).
std::vector<KIVO::PdfPage> Deck() {
    // The widest page is 640, as wide as kSplit, so the split stays 640 x 840. The 2000 rows of
    // the tall page then need three pieces (840 + 840 + 320), which makes five virtual pages for
    // three PDF pages.
    return {Page(1, 200, 400, "sub/1.pdf"), Page(2, 640, 2000, "sub/1.pdf"),
            Page(3, 300, 300, "sub/2.pdf")};
}

// The image starts at -1 x -1 so that a test can tell an image the manager left alone (-1) from
// one it emptied after a failed render (0 x 0, null pixels).
struct Request {
    int code = 0;
    bool downloading = false;
    VirtualPageImage image{-1, -1, nullptr};
};

// The file id is the same for each request; the download tests look for it again in what the host
// receives.
Request Ask(KIVO::KivoPdfCacheManager& cache, uint32_t page, float rate, uint32_t seq = 1) {
    Request r;
    r.code = cache.GetVirtualPageImage(seq, "file-id", page, rate, r.image, r.downloading);
    return r;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies the pixels out, because the next request may render into the same slot and overwrite
// them. The image must hold a rendered page: an untouched or emptied one has no pixels to read.
std::vector<unsigned char> Pixels(const VirtualPageImage& image) {
    return std::vector<unsigned char>(image.pixels,
                                      image.pixels + static_cast<size_t>(image.width) * image.height * 4);
}

class DocsCacheManager : public ::testing::Test {
  protected:
    void SetUp() override {
        // The call also makes the fixture's folder the cache directory, so a test starts there
        // whatever an earlier one had set.
        ASSERT_FALSE(PageFilesCache().empty());
        cache_.Init(kSplit);
    }
    // A failed ASSERT in here leaves only this helper; the calling test runs on with whatever
    // document was current before.
    void Load(const std::string& hash, const std::vector<KIVO::PdfPage>& pages, int32_t type = 8) {
        std::vector<PdfVirtualPage> virtual_pages;
        ASSERT_TRUE(cache_.SetCachePdf(hash, "deck.pdf", type, 2, pages, virtual_pages));
    }

    // Declared before cache_, which holds a pointer to it: the host is built first and destroyed
    // last.
    CacheHostDouble host_;
    KIVO::KivoPdfCacheManager cache_{&host_};
};

TEST_F(DocsCacheManager, APresentPageRendersIntoTheFirstSlotEveryTime) {
    Load(kPageFilesId, Deck());
    const Request first = Ask(cache_, 1, 1.0f);
    ASSERT_EQ(first.code, 0);
    EXPECT_FALSE(first.downloading);
    ASSERT_EQ(first.image.width, 200);
    ASSERT_EQ(first.image.height, 400);
    ASSERT_NE(first.image.pixels, nullptr);
    const auto pixels = Pixels(first.image);
    // The top 200 rows split at column 100, red to the left and green to the right; the rows below
    // are blue over the full width.
    EXPECT_EQ(CountOff(pixels, 200, 0, 200, Rgba{255, 0, 0, 255}, false, 0, 100), 0);
    EXPECT_EQ(CountOff(pixels, 200, 0, 200, Rgba{0, 255, 0, 255}, false, 100), 0);
    EXPECT_EQ(CountOff(pixels, 200, 200, 400, Rgba{0, 0, 255, 255}, false), 0);

    // The same page again renders anew, into the same (first) slot; so does
    // another page.
    const Request again = Ask(cache_, 1, 1.0f);
    EXPECT_EQ(again.image.pixels, first.image.pixels);
    const Request other = Ask(cache_, 5, 1.0f);  // pages 2 to 4 are the tall page's
    ASSERT_EQ(other.image.width, 300);
    EXPECT_EQ(other.image.pixels, first.image.pixels);
    EXPECT_EQ(PixelAt(Pixels(other.image), 300, 150, 150, false).g, 255);
    EXPECT_TRUE(host_.downloads.empty());
}

TEST_F(DocsCacheManager, TheBufferDoublesUpToTheMaximumAndTheRateFollowsTheCap) {
    Load(kPageFilesId, Deck());
    const struct {
        float rate;
        uint32_t slot, buffer, slots;
        float effective;
    } steps[] = {
        {1.0f, kSlot, kSlot, 1, 1.0f},
        {2.0f, 4 * kSlot, 4 * kSlot, 1, 2.0f},
        {1.0f, kSlot, 4 * kSlot, 4, 1.0f},
        {5.0f, kMost, kMost, 1, 4.1897836f},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.rate);
        const Request r = Ask(cache_, 1, s.rate);
        ASSERT_EQ(r.code, 0);
        EXPECT_EQ(cache_.GetSlotSize(), s.slot);
        EXPECT_EQ(cache_.GetCacheBufferSize(), s.buffer);
        EXPECT_EQ(cache_.GetCacheSlotCount(), s.slots);
        EXPECT_NEAR(cache_.GetEffectiveRate(), s.effective, 1e-5);
        // The width is cut down, not rounded: at the capped rate 200 * 4.18978 = 837.96 gives 837.
        EXPECT_EQ(r.image.width, static_cast<int>(200 * s.effective));
        EXPECT_LE(static_cast<uint64_t>(r.image.width) * r.image.height * 4, s.slot);
    }
}

TEST_F(DocsCacheManager, RatesAndDocumentsThatCannotBeServedAreRefused) {
    Load(kPageFilesId, Deck());
    for (float rate : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity()}) {
        const Request r = Ask(cache_, 1, rate);
        EXPECT_EQ(r.code, KIVO::kPdfCacheBadRate) << rate;
        EXPECT_EQ(r.image.width, -1);
        EXPECT_FALSE(r.downloading);
    }
    // No page with a width: nothing can be cut, the slot size is 0.
    Load("flat", {Page(1, 0, 0, "sub/1.pdf")});
    EXPECT_EQ(cache_.GetSplitThreshold(), 0u);
    EXPECT_EQ(Ask(cache_, 1, 1.0f).code, KIVO::kPdfCacheNoSlotSize);
}

TEST_F(DocsCacheManager, OnlyPagesOfTheCurrentDocumentAreServed) {
    Load(kPageFilesId, Deck());
    // Virtual pages count from 1 and the deck has five, so 0 and 99 lie on either side of the
    // range. That is no error: the code is 0 and the image stays untouched.
    for (uint32_t page : {0u, 99u}) {
        const Request r = Ask(cache_, page, 1.0f);
        EXPECT_EQ(r.code, 0);
        EXPECT_FALSE(r.downloading);
        EXPECT_EQ(r.image.width, -1) << page;
    }
    VirtualPageImage image{-1, -1, nullptr};
    // A hash other than the current document's also reports success and leaves the image alone.
    EXPECT_TRUE(cache_.SetCacheImage(1, "file-id", "another", 1, image));
    EXPECT_EQ(image.width, -1);

}

TEST_F(DocsCacheManager, ARenderFailureGivesAnEmptyImageAndALine) {
    Load(kPageFilesId, {Page(1, 200, 400, "truncated.pdf")});
    Log().Clear();
    const Request r = Ask(cache_, 1, 1.0f);
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(r.downloading);
    EXPECT_EQ(r.image.width, 0);
    EXPECT_EQ(r.image.height, 0);
    EXPECT_EQ(r.image.pixels, nullptr);
    EXPECT_TRUE(Log().Contains("render failed, virtualPageNum = 1, rate = 1.000000"));
}

TEST_F(DocsCacheManager, AMissingPageFileIsFetchedThenRenderedAndTheNextFetchedAhead) {
    kivo::testing::TempDirectory cache("docs_cache_fetch");
    // Taken before the directory is moved, because PageFilesCache() sets the cache directory as
    // well as returning it.
    const std::string sources = PageFilesCache() + "/" + kPageFilesId;
    KIVO::SetDocsCacheDirectory(cache.path().c_str());
    host_.source_folder = sources;
    Load("fetched", Deck());

    const Request waiting = Ask(cache_, 1, 1.0f, 41);
    ASSERT_EQ(waiting.code, 0);
    EXPECT_TRUE(waiting.downloading);
    EXPECT_EQ(waiting.image.width, -1);
    // The request returned while its file was still missing, so the test waits for the host's
    // answer before reading the record or reporting the arrival.
    ASSERT_TRUE(host_.WaitAnswered(1));
    ASSERT_EQ(host_.downloads.size(), 1u);
    const KIVO::PdfPageFileRequest& request = host_.downloads[0];
    EXPECT_EQ(request.seq, 41u);
    EXPECT_EQ(request.file_name, "sub/1.pdf");
    EXPECT_EQ(request.hash, "fetched");
    EXPECT_EQ(request.file_id, "file-id");
    EXPECT_EQ(request.virtual_page, 1u);
    EXPECT_EQ(request.rate, 1.0f);
    EXPECT_EQ(request.doc_type, 8);
    EXPECT_EQ(request.urls, Page(1, 0, 0, "sub/1.pdf").urls);

    // What the owner does once the file is there: report it, ask again.
    cache_.PreDownload("fetched", "sub/1.pdf");
    // Pages 1 and 2 share sub/1.pdf, so the next file to fetch is page 3's. PreDownload is not
    // given a file id; the one checked below comes from the earlier request.
    ASSERT_EQ(host_.pre_downloads.size(), 1u);
    EXPECT_EQ(host_.pre_downloads[0].file_name, "sub/2.pdf");
    EXPECT_EQ(host_.pre_downloads[0].file_id, "file-id");
    const Request served = Ask(cache_, 1, 1.0f, 42);
    EXPECT_FALSE(served.downloading);
    ASSERT_EQ(served.image.width, 200);
    EXPECT_EQ(PixelAt(Pixels(served.image), 200, 10, 10, false).r, 255);
    EXPECT_EQ(host_.downloads.size(), 1u);
    // Another document's arrival fetches nothing for this one.
    cache_.PreDownload("other", "sub/2.pdf");
    EXPECT_EQ(host_.pre_downloads.size(), 1u);
    PageFilesCache();  // the fixture's cache directory again
}

TEST_F(DocsCacheManager, ASmallPageFileCountsAsMissingUntilItArrives) {
    kivo::testing::TempDirectory cache("docs_cache_tiny");
    const std::string tiny = ReadAll(PageFilesCache() + "/" + kPageFilesId + "/tiny.pdf");
    // Besides proving the file small, this keeps the padding length below from wrapping, as size -
    // tiny.size() is unsigned.
    ASSERT_LT(tiny.size(), 1024u);
    KIVO::SetDocsCacheDirectory(cache.path().c_str());  // PageFilesCache() set its own

    // Found on disk: no larger than 1024 bytes is taken for a broken leftover.
    for (size_t size : {size_t(1024), size_t(1025)}) {
        SCOPED_TRACE(size);
        const std::string hash = "sized" + std::to_string(size);
        Load(hash, {Page(1, 100, 100, "tiny.pdf", 256)});
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before the request looks at its size.
        std::ofstream(std::string(KIVO::GetLocalFilePath(hash.c_str(), "tiny.pdf").c_str()))
            << tiny << std::string(size - tiny.size(), ' ');
        const Request r = Ask(cache_, 1, 1.0f);
        EXPECT_EQ(r.downloading, size == 1024);
        EXPECT_EQ(r.image.width, size == 1024 ? -1 : 100);
    }
    // Only the 1024 byte case asked for a download. It has to be answered before source_folder
    // changes under it.
    ASSERT_TRUE(host_.WaitAnswered(1));

    // Fetched in this process, it renders at any size: one download, no loop.
    host_.source_folder = PageFilesCache() + "/" + kPageFilesId;
    // PageFilesCache() on the line above has just moved the cache directory back to the fixture's,
    // so it must be set again.
    KIVO::SetDocsCacheDirectory(cache.path().c_str());
    Load("tiny", {Page(1, 100, 100, "tiny.pdf", 256)});
    EXPECT_TRUE(Ask(cache_, 1, 1.0f).downloading);
    // The host counts over the whole test: one download from the 1024 byte case and one from this
    // document. The total still being 2 at the end shows that the small file was not requested
    // again.
    ASSERT_TRUE(host_.WaitAnswered(2));
    cache_.PreDownload("tiny", "tiny.pdf");
    const Request served = Ask(cache_, 1, 1.0f);
    EXPECT_FALSE(served.downloading);
    ASSERT_EQ(served.image.width, 100);
    EXPECT_EQ(PixelAt(Pixels(served.image), 100, 50, 50, false).b, 255);
    EXPECT_EQ(host_.downloads.size(), 2u);
    PageFilesCache();
}

TEST_F(DocsCacheManager, AMissingPageWithoutAddressesIsNotFetched) {
    Load(kPageFilesId, {Page(1, 200, 400, "sub/absent.pdf")});
    // A second manager on the same host needs its own Init, since SetUp only prepares cache_.
    KIVO::KivoPdfCacheManager bare(&host_);
    bare.Init(kSplit);
    std::vector<PdfVirtualPage> pages;
    KIVO::PdfPage page = Page(1, 200, 400, "sub/absent.pdf");
    // Page() always fills in an address, so it is removed here. Without one the page is neither
    // fetched nor reported as downloading.
    page.urls.clear();
    ASSERT_TRUE(bare.SetCachePdf(kPageFilesId, "deck.pdf", 8, 1, {page}, pages));
    const Request r = Ask(bare, 1, 1.0f);
    EXPECT_FALSE(r.downloading);
    EXPECT_EQ(r.image.width, -1);
    EXPECT_TRUE(host_.downloads.empty());
}

TEST_F(DocsCacheManager, ADroppedCurrentDocumentStaysCurrent) {
    Load(kPageFilesId, Deck());
    ASSERT_EQ(Ask(cache_, 1, 1.0f).image.width, 200);
    cache_.ClearCache(kPageFilesId);
    EXPECT_FALSE(cache_.HavePdfLoaded(kPageFilesId));
    EXPECT_EQ(cache_.GetCacheBufferSize(), 0u);
    // Clearing drops the loaded file and the buffer but not the choice of current document, so the
    // next request loads and renders it again without another SetCachePdf.
    ASSERT_NE(cache_.GetCurrentKivoPdf(), nullptr);
    EXPECT_EQ(Ask(cache_, 1, 1.0f).image.width, 200);

    // Loading another document makes it current; the old one's pages are
    // no longer served.
    Load("second", {Page(1, 300, 300, "sub/2.pdf")});
    EXPECT_EQ(cache_.GetCurrentKivoPdf()->GetHash(), "second");
    VirtualPageImage image{-1, -1, nullptr};
    EXPECT_TRUE(cache_.SetCacheImage(1, "file-id", kPageFilesId, 1, image));
    EXPECT_EQ(image.width, -1);
}

TEST_F(DocsCacheManager, TheSplitSizeIsFixedByTheFirstInitAndFollowsTheWidestPage) {
    EXPECT_EQ(cache_.GetSplitThreshold(), 640u * 840u);
    Log().Clear();
    // Neither call replaces the size from SetUp. The logged threshold is the product just asked
    // for, 1000 * 1000, while width and height stay 640 x 840.
    cache_.Init({1000, 1000});
    cache_.SetSplitSize(1000, 1000);
    EXPECT_TRUE(Log().Contains("SplitThreshold = 1000000, width = 640, height = 840"));
    // A document's threshold follows its widest page (1280 wide: 1280 x 1680).
    Load(kPageFilesId, {Page(1, 1280, 720, "sub/1.pdf")});
    // The height keeps the proportion of the split: 1280 * 840 / 640 = 1680. A single reset shows
    // that the two calls above caused none.
    ASSERT_EQ(host_.split_resets.size(), 1u);
    EXPECT_EQ(host_.split_resets[0], std::make_pair(1280, 1680));
    EXPECT_EQ(cache_.GetSplitThreshold(), 1280u * 1680u);
    ASSERT_EQ(Ask(cache_, 1, 1.0f).code, 0);
    EXPECT_GT(cache_.GetCacheBufferSize(), 0u);
    cache_.UnInit();
    EXPECT_EQ(cache_.GetCacheBufferSize(), 0u);
    EXPECT_EQ(cache_.GetCurrentKivoPdf(), nullptr);
    EXPECT_FALSE(cache_.HavePdfLoaded(kPageFilesId));
    // UnInit also released the fixed split size, so this Init takes effect, and the SetSplitSize
    // after it again leaves width and height as they are.
    cache_.Init({100, 100});
    Log().Clear();
    cache_.SetSplitSize(1, 1);
    EXPECT_TRUE(Log().Contains("SplitThreshold = 1, width = 100, height = 100"));
}

}  // namespace
