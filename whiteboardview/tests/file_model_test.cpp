// The file model over the document bridge, the library's answers fired by a
// recording C interface: the heard of a load, the page tables and the
// rules that read them (slide-like documents, small and tall images,
// navigation, sheets), and page images of its own document only.
#include <gtest/gtest.h>

#include <QPixmap>

#include <cstring>

#include "model/kivo_file_model.h"
#include "model/kivo_file_model_p.h"
#include "service/docs/kivo_docs_service.h"
#include "support/recorded_docs_test.h"
#include "testing/qt_wait.h"

namespace {

using KIVOWHITEBOARDVIEW::KivoFileModel;
using KIVOWHITEBOARDVIEW::KivoFileModelPrivate;
using kivo_whiteboard_testing::RecordingDocsApi;
using SubFile = RecordingDocsApi::SubFile;
using Page = RecordingDocsApi::Page;

// Drives a file model by hand: a test calls load, answers the request through the recording
// interface under its sequence number, drains the queued events and compares what the model tells
// its readers. SetUp turns four of the model's signals into strings in one list, so an expectation
// on that list checks order and repeats as well as values. The list keeps growing until a test
// clears it, which is why many tests clear it just before the step they measure. Models created
// inside a test share the recorder but are not connected to the list.
class FileModelTest : public kivo_whiteboard_testing::RecordedDocsTest {
  protected:
    // The id is set before the signals are connected, so nothing that call might emit can land in
    // the list.
    void SetUp() override {
        RecordedDocsTest::SetUp();
        d->setDocsId("doc-1");
        QObject::connect(d, &KivoFileModelPrivate::statusChanged_doc,
                         [this](int s) { heard << QStringLiteral("status %1").arg(s); });
        QObject::connect(d, &KivoFileModelPrivate::pageCountChanged_doc,
                         [this](int n) { heard << QStringLiteral("pages %1").arg(n); });
        QObject::connect(d, &KivoFileModelPrivate::loadFinished,
                         [this](int code) { heard << QStringLiteral("loaded %1").arg(code); });
        QObject::connect(d, &KivoFileModelPrivate::currentPageChanged_doc,
                         [this](int page) { heard << QStringLiteral("page %1").arg(page); });
    }
    // Loads the document and waits for the model to take it in.
    void loadDocument(int type, const char* name, const std::vector<SubFile>& files) {
        // The request has to go out first, because the answer must carry the sequence number that
        // load just used. On a model that is already Ready no request goes out, so a second use of
        // this helper needs the status moved away from Ready beforehand.
        d->load();
        const uint32_t seq = api.lastSeq();
        // No sub-files are passed as a null pointer with a count of 0, not as a pointer to an
        // empty array.
        api.fireLoad(seq, 0, type, api.text(name), files.empty() ? nullptr : api.subFiles(files),
                     static_cast<int32_t>(files.size()));
        // The answer arrives through the event queue, so the tables are unchanged until this
        // drain. A failed ASSERT leaves this helper alone and the calling test goes on.
        ASSERT_TRUE(kivo_testing::drainQueued());
    }

    // Declared before d, which is initialised from it; members are built in declaration order.
    KivoFileModel model;
    KivoFileModelPrivate* d = model.d_func();
    QStringList heard;
};

TEST_F(FileModelTest, ALoadEmitsItsStatesThenThePageCountThenItsEnd) {
    d->load();
    EXPECT_EQ(d->status(), KivoFileModelPrivate::Loading);
    EXPECT_EQ(api.calls(), QStringList{"load doc-1"});
    const uint32_t seq = api.lastSeq();
    // While loading nothing more is asked; a result of another load is not ours.
    d->load();
    // The number differs from the pending one by 9, so the answer is dropped: the model stays in
    // Loading and no name, page or signal comes from other.pdf.
    api.fireLoad(seq + 9, 0, 8, api.text("other.pdf"), api.subFiles({{"", {{10, 10, {}}}}}), 1);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(api.calls().size(), 1);
    EXPECT_EQ(heard, QStringList{"status 1"});

    api.fireLoad(seq, 0, 8, api.text("a.pdf"),
                 api.subFiles({{"", {{1000, 1400, {{1, 1000, 1400}}}, {1000, 1400, {{2, 1000, 1400}}}}}}),
                 1);
    ASSERT_TRUE(kivo_testing::drainQueued());
    // Status 2 is Ready and is heard before the page count and the end, so a listener on either of
    // those already finds the model ready. Status 0 passes between Loading and Ready.
    EXPECT_EQ(heard,
              (QStringList{"status 1", "status 0", "status 2", "pages 2", "loaded 0"}));
    EXPECT_EQ(model.fileName(), "a.pdf");
    EXPECT_EQ(model.pageCount(), 2);

    // Ready: answered at once, nothing asked.
    heard.clear();
    // No drain follows: loadFinished is emitted inside the call itself, with code 0 and no change
    // of status.
    d->load();
    EXPECT_EQ(heard, QStringList{"loaded 0"});
    EXPECT_EQ(api.calls().size(), 1);
}

TEST_F(FileModelTest, AFailedLoadLeavesTheTablesAndMayStartAgain) {
    loadDocument(8, "a.pdf", {{"", {{100, 200, {{1, 100, 200}}}}}});
    // The first load left the model Ready, where load answers at once without asking. Moving it to
    // Error makes the next call send a real request.
    d->setStatus(KivoFileModelPrivate::Error);
    heard.clear();
    d->load();
    api.fireLoad(api.lastSeq(), -102, 0, nullptr, nullptr, 0);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(heard, (QStringList{"status 1", "status 4", "loaded -102"}));
    // The one page of a.pdf survives the failed answer, which carried neither a name nor
    // sub-files.
    EXPECT_EQ(d->pageCount(), 1);
    heard.clear();
    d->load();
    EXPECT_EQ(heard, QStringList{"status 1"});
    // One request each for the good load, the failed one and the restart. The last stays
    // unanswered, so the model ends the test in Loading.
    EXPECT_EQ(api.calls().size(), 3);
}

TEST_F(FileModelTest, ADocumentWithoutSubFilesEndsReadyAndEmpty) {
    loadDocument(8, "empty.pdf", {});
    EXPECT_EQ(d->status(), KivoFileModelPrivate::Ready);
    // The page count is announced even when it is 0, so a listener hears the same sequence as for
    // a document with pages.
    EXPECT_EQ(heard, (QStringList{"status 1", "status 0", "status 2", "pages 0", "loaded 0"}));
    EXPECT_EQ(d->documentType(), 8);
    EXPECT_EQ(model.pageCount(), 0);
    EXPECT_TRUE(model.sheetList().isEmpty());
}

// Types 8 and 2 turn into 1 when all pages in all sub-files share one size of slide-like
// proportions; otherwise type 8 is kept, and 4, 16 and 512 stay as they came whatever the pages
// look like. The base page has a height of 0.6 of its width. 800 x 480 has that same 0.6 and still
// fails beside it, so equal proportions are not enough, while 1000 x 480 fails alone at 0.48.
TEST_F(FileModelTest, PagesOfOneSlideShapeMakeAPresentation) {
    const Page wide{1000, 600, {}};
    struct Case {
        const char* name;
        int type;
        std::vector<SubFile> files;
        int expected;
    };
    const std::vector<Case> cases = {
        {"pdf of slides", 8, {{"", {wide, wide}}}, 1},
        {"two sub-files of slides", 2, {{"a", {wide}}, {"b", {wide}}}, 1},
        {"a square page", 8, {{"", {wide, {1000, 1000, {}}}}}, 8},
        {"a second size", 8, {{"", {wide, {800, 480, {}}}}}, 8},
        {"a second height", 8, {{"", {wide, {1000, 550, {}}}}}, 8},
        {"too flat", 8, {{"", {{1000, 480, {}}}}}, 8},
        {"no width", 8, {{"", {{0, 480, {}}}}}, 8},
        {"spreadsheet", 4, {{"s", {wide}}}, 4},
        {"image", 16, {{"", {wide}}}, 16},
        {"dynamic slides", 512, {{"", {wide}}}, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case, since one that is Ready would answer from its tables and
        // never ask for the next document.
        KivoFileModel fresh;
        KivoFileModelPrivate* p = fresh.d_func();
        p->load();
        api.fireLoad(api.lastSeq(), 0, c.type, api.text("f"), api.subFiles(c.files),
                     static_cast<int32_t>(c.files.size()));
        ASSERT_TRUE(kivo_testing::drainQueued());
        EXPECT_EQ(fresh.docsType(), c.expected);
        EXPECT_EQ(p->isLikePPT(), c.expected == 1);
        EXPECT_EQ(p->isLikeExcel(), c.expected == 4);
        EXPECT_EQ(p->isLoadImage(), c.expected == 16);
    }
}

// Small means at most 640 wide and at most 400 high, both limits included. Scrolling depends on
// proportions: at a width of 100, a height of 220 is exactly 2.2 times the width and does not
// scroll, while 221 does. The two answers are independent, as 100 x 221 gives true for both.
TEST_F(FileModelTest, SmallAndTallFirstPages) {
    struct Case {
        uint32_t width, height;
        bool small, scrolls;
    };
    const Case cases[] = {
        {640, 400, true, false},  {641, 400, false, false}, {640, 401, false, false},
        {100, 221, true, true},   {100, 220, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        KivoFileModel fresh;
        KivoFileModelPrivate* p = fresh.d_func();
        p->load();
        api.fireLoad(api.lastSeq(), 0, 16, api.text("i.png"),
                     api.subFiles({{"", {{c.width, c.height, {}}, {c.width, c.height, {}}}}}), 1);
        ASSERT_TRUE(kivo_testing::drainQueued());
        EXPECT_EQ(p->isSmallImage(1), c.small);
        EXPECT_EQ(p->isImageNeedScroll(1, QSize()), c.scrolls);
        // Page 2 has the very size of page 1, so these two answers come from the page number: past
        // the first page both are false.
        EXPECT_FALSE(p->isSmallImage(2));
        EXPECT_FALSE(p->isImageNeedScroll(2, QSize()));
    }
    // Page 0 and pages not in the tables read as 0 x 0: small, no scrolling.
    EXPECT_TRUE(d->isSmallImage(0));
    EXPECT_FALSE(d->isImageNeedScroll(0, QSize()));
    // This overload takes the size directly and needs no loaded page. A width of 0 gives false
    // however tall the image is.
    EXPECT_TRUE(d->isImageNeedScroll(QSize(100, 221), QSize()));
    EXPECT_FALSE(d->isImageNeedScroll(QSize(0, 221), QSize()));
}

// Two sheets hold three pages, cut into four virtual pages numbered through the whole document.
// The expectations tell apart three ways of counting: within one sheet, over all pages, and by
// virtual page.
TEST_F(FileModelTest, TheTablesAnswerPagesVirtualPagesAndSheets) {
    loadDocument(4, "book.xlsx",
                 {{"Sheet1",
                   {{1000, 3000, {{1, 1000, 1500}, {2, 1000, 1500}}},
                    {800, 600, {{3, 800, 600}}, false, 1}}},
                  {"Sheet2", {{500, 500, {{4, 500, 500}}}}, "https://u/2"}});
    EXPECT_EQ(model.sheetList(), (QStringList{"Sheet1", "Sheet2"}));
    EXPECT_EQ(d->getCurrentFileName(), "Sheet1");
    // Without a name the current sheet is meant, here the first one; the model's own count two
    // checks further down covers both sheets.
    EXPECT_EQ(d->pageCount(), 2);
    EXPECT_EQ(d->pageCount("Sheet2"), 1);
    EXPECT_EQ(d->pageCount("Nope"), 0);
    EXPECT_EQ(model.pageCount(), 3);
    // Pages stack vertically: the width is the widest page, max(1000, 800), and the height is the
    // sum, 3000 + 600.
    EXPECT_EQ(d->documentSize(), QSize(1000, 3600));
    EXPECT_EQ(d->documentSize("Nope"), QSize(0, 0));
    EXPECT_EQ(d->getPageIndex(2), 2);
    // The index runs on across sheets: two pages in Sheet1, then page 1 of Sheet2 makes 3. Page
    // numbers outside the sheet, such as 0 or 3 in Sheet1, give 0.
    EXPECT_EQ(d->getPageIndex(1, "Sheet2"), 3);
    EXPECT_EQ(d->getPageIndex(0), 0);
    EXPECT_EQ(d->getPageIndex(3), 0);
    EXPECT_EQ(d->realPageSize(2), QSizeF(800, 600));
    EXPECT_EQ(d->realPageSize(5), QSizeF(0, 0));
    EXPECT_EQ(d->getVirtualPagenums(1), (QList<int>{1, 2}));
    EXPECT_TRUE(d->getVirtualPagenums(9).isEmpty());
    EXPECT_EQ(d->getPageSplitOrientation(2), 1);
    EXPECT_EQ(d->virtualPageSize(2), QSizeF(1000, 1500));
    // An unknown virtual page answers -1 x -1, unlike an unknown real page, which answers 0 x 0.
    EXPECT_EQ(d->virtualPageSize(99), QSizeF(-1, -1));
    EXPECT_EQ(d->virtualPageCount(), 4);
    EXPECT_EQ(d->getRealPageIndex(3), 2);
    // Virtual page 4 lies on the first page of Sheet2, and the answer counts within that sheet: 1,
    // not the document-wide 3.
    EXPECT_EQ(d->getRealPageIndex(4), 1);
    EXPECT_EQ(d->getRealPageIndex(99), 0);
    EXPECT_EQ(model.thumbnailUrls(), (QStringList{"thumb-1", "thumb-2", "thumb-3"}));

    heard.clear();
    d->onCurrentFileChange("Sheet2");
    d->onCurrentFileChange("Sheet2");
    // Switching the sheet announces Ready again although the status does not change; naming the
    // sheet that is already current is silent.
    EXPECT_EQ(heard, QStringList{"status 2"});
    EXPECT_EQ(d->pageCount(), 1);
    EXPECT_EQ(d->status(), KivoFileModelPrivate::Ready);
}

TEST_F(FileModelTest, WhatTheManagerSetsBeforeALoadIsWhatUsersRead) {
    d->setFileName("book.xlsx");
    d->setDocumentType(4);
    d->appendSheetName("S1");
    d->appendSheetName("S2");
    EXPECT_EQ(model.fileId(), "doc-1");
    EXPECT_EQ(model.fileName(), "book.xlsx");
    EXPECT_EQ(model.docsType(), 4);
    EXPECT_TRUE(d->isLikeExcel());
    EXPECT_EQ(model.sheetList(), (QStringList{"S1", "S2"}));
    // The first appended name becomes the current file, and the second does not displace it.
    EXPECT_EQ(d->getCurrentFileName(), "S1");
    EXPECT_TRUE(model.authKey().isEmpty());
    EXPECT_TRUE(model.pptNotes().isEmpty());
}

TEST_F(FileModelTest, AnotherDocumentReplacesEveryTable) {
    loadDocument(4, "a.xlsx", {{"Old", {{10, 10, {{1, 10, 10}}}, {10, 10, {{2, 10, 10}}}}}});
    // Needed for the second document to be requested at all, as a Ready model does not ask.
    d->setStatus(KivoFileModelPrivate::Error);
    loadDocument(4, "b.xlsx", {{"New", {{20, 20, {{1, 20, 20}}}}}});
    EXPECT_EQ(model.sheetList(), QStringList{"New"});
    EXPECT_EQ(d->getCurrentFileName(), "New");
    EXPECT_EQ(d->pageCount("Old"), 0);
    EXPECT_EQ(d->documentSize("Old"), QSize(0, 0));
    EXPECT_EQ(d->virtualPageCount(), 1);
    // The first document had a virtual page 2 and the second has none, so an answer other than -1
    // x -1 would be a leftover entry.
    EXPECT_EQ(d->virtualPageSize(2), QSizeF(-1, -1));
    d->invalidate();
    EXPECT_EQ(d->documentType(), 0);
    EXPECT_EQ(d->virtualPageCount(), 0);
    EXPECT_EQ(d->realPageSize(1), QSizeF(0, 0));
}

TEST_F(FileModelTest, OneSubFileTakesTheDocumentsNameUnlessASpreadsheet) {
    loadDocument(8, "report.pdf", {{"part", {{100, 100, {}}}}});
    // The sub-file's own name "part" gives way to the document's name. Type 4 below keeps "Only",
    // because there the name is that of a sheet.
    EXPECT_EQ(model.sheetList(), QStringList{"report.pdf"});
    KivoFileModel sheet;
    sheet.d_func()->load();
    api.fireLoad(api.lastSeq(), 0, 4, api.text("book.xlsx"),
                 api.subFiles({{"Only", {{100, 100, {}}}}}), 1);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(sheet.sheetList(), QStringList{"Only"});

    KivoFileModel dynamic;
    dynamic.d_func()->load();
    api.fireLoad(api.lastSeq(), 0, 512, api.text("deck.pptx"),
                 api.subFiles({{"", {{100, 60, {}}}, "https://slides/deck"}}), 1);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(dynamic.d_func()->getCurrentFileUrl(), "https://slides/deck");
}

// Pages run from 1 to 3, with 0 as the starting value that can also be set again. Requests for 4
// and -1 change nothing and emit nothing.
TEST_F(FileModelTest, NavigationStaysWithinTheCurrentFile) {
    loadDocument(8, "a.pdf", {{"", {{10, 10, {}}, {10, 10, {}}, {10, 10, {}}}}});
    heard.clear();
    d->setCurrentPage(0, false);  // the current page already
    d->setCurrentPage(4, false);
    d->setCurrentPage(-1, false);
    EXPECT_TRUE(heard.isEmpty());
    // With true as the second argument the page moves without a signal.
    d->setCurrentPage(3, true);
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(d->currentPage(), 3);
    EXPECT_TRUE(d->canGoToPreviousPage());
    EXPECT_FALSE(d->canGoToNextPage());
    d->goToNextPage();
    d->goToPreviousPage();
    d->goToPreviousPage();
    d->goToPreviousPage();
    d->goToNextPage();
    // Five calls give three signals: next on page 3 and previous on page 1 are both ignored.
    EXPECT_EQ(heard, (QStringList{"page 2", "page 1", "page 2"}));
    d->goToPreviousPage();
    EXPECT_FALSE(d->canGoToPreviousPage());
    EXPECT_TRUE(d->canGoToNextPage());
    d->setCurrentPage(0, false);
    EXPECT_EQ(d->currentPage(), 0);
    EXPECT_FALSE(d->canGoToPreviousPage());
}

TEST_F(FileModelTest, PageImagesOfItsOwnDocumentOnly) {
    QStringList images;
    QObject::connect(d, &KivoFileModelPrivate::getPageImageFinsh,
                     [&](const QString& id, uint page, const QPixmap& pixmap) {
                         images << QStringLiteral("pixmap %1 %2 %3").arg(id).arg(page).arg(pixmap.width());
                     });
    QObject::connect(d, &KivoFileModelPrivate::getImagePathFinsh,
                     [&](const QString& id, uint page, uint, uint, const QString& path, bool small) {
                         images << QStringLiteral("path %1 %2 %3 %4").arg(id).arg(page).arg(path).arg(small);
                     });
    d->getPageImage(2, 1.5);
    EXPECT_EQ(api.calls().last(), "page doc-1 2 1.5 0");
    const auto fire = [&](const char* id, int source) {
        auto* reply = api.record<KivoDocsPageReply>();
        reply->page_number = 2;
        reply->width = 2;
        reply->height = 1;
        // Two pixels in one row at 4 bytes each: 2 x 1 x 4 = 8.
        reply->buffer_size = 8;
        reply->pixels = reinterpret_cast<unsigned char*>(api.record<uint32_t>(2));
        std::strcpy(reply->file_id, id);
        std::strcpy(reply->image_path, "/c/2.png");
        api.firePageImage(1, 0, 1, source, reply);
    };
    // The source decides the form of the result: 0 leads to a pixmap, 2 to a path. Both doc-2
    // replies must leave no trace.
    fire("doc-1", 0);
    fire("doc-2", 0);
    fire("doc-1", 2);
    fire("doc-2", 1);
    // The pixmap takes one hop to the bridge's thread, then one to the model.
    ASSERT_TRUE(kivo_testing::drainQueued());
    ASSERT_TRUE(kivo_testing::drainQueued());
    // The path comes first although its reply was fired after the pixmap's, because the pixmap
    // needs the extra hop.
    EXPECT_EQ(images, (QStringList{"path doc-1 2 /c/2.png 1", "pixmap doc-1 2 2"}));
}

}  // namespace
