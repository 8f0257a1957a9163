// The cloud-disk list's title delegate and check-box header on a real table
// offscreen: the extension kept by the elision, presses by status and
// position, error tips, the painted bar and status colours, the dots, the
// rename editor with the extension apart, and the header's box beside a
// sorting header.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "common/wordings/kivo_wordings.h"
#include "support/scoped_wordings.h"
#include "testing/qt_wait.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_header_page.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_item_title_delegate.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_proxy_model.h"

namespace {

using Delegate = TCoursewareListItemTitleDelegate;
using Model = TCoursewareListModel;
using sorvel::inroom::ui::TCoursewareListHeaderPage;

// Width given to the title column; the checks measure from cell() instead, because the grid line
// takes a pixel and leaves the cell's rectangle at 319.
constexpr int kCellWidth = 320;

// The title doubles as the id, so rows of one table need distinct titles and can be looked up by
// them. The status comes as a plain int and is cast, which lets a case pass a number directly.
DocumentModel document(const QString& title, int status, bool uploaded, bool cached = false,
                       int type = kDocumentTypeDocument) {
    DocumentModel doc(new KivoDocumentModelQt);
    doc->setId(title);
    doc->setTitle(title);
    doc->setOriginalFileType(KivoHallaDCDocumentType(type));
    doc->setDocsStatus(DocsStatus(status));
    doc->setUploaded(uploaded);
    doc->setCached(cached);
    return doc;
}

// One table whose title column is the delegate's, laid out and shown.
struct Table {
    // Members are built in this order and destroyed in reverse: the wordings are set before
    // anything can read them, and the view goes before the model and delegate it points to.
    sorvel_test::ScopedWordings english{"en"};
    Model model;
    Delegate delegate;
    QTableView view;

    explicit Table(const QVector<DocumentModel>& rows) {
        model.addDocuments(rows);
        view.setModel(&model);
        view.setItemDelegateForColumn(Model::kTitleColumn, &delegate);
        view.setColumnWidth(Model::kTitleColumn, kCellWidth);
        view.verticalHeader()->setDefaultSectionSize(40);
        view.setMouseTracking(true);
        // QApplication drops a move without buttons when the receiving widget has no mouse
        // tracking, even one passed to sendEvent, so move() depends on this.
        view.viewport()->setMouseTracking(true);
        view.resize(800, 400);
        view.show();
        // An EXPECT rather than an ASSERT, since a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QRect cell(int row) const { return view.visualRect(model.index(row, Model::kTitleColumn)); }
    // Distances count back from x + width, one past the last pixel: 1 is the rightmost pixel
    // inside the cell and 0 already lies outside. For a cell at x 100 and 319 wide, a distance of
    // 5 gives x 414.
    QPoint at(int row, int fromRight) const {
        const QRect rect = cell(row);
        return QPoint(rect.x() + rect.width() - fromRight, rect.center().y());
    }
    // Sends the press and the release at the same spot, so a count of one in a test also shows
    // that the pair was not answered twice.
    void press(int row, int fromRight, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(view.viewport(), button, Qt::NoModifier, at(row, fromRight));
        QTest::mouseRelease(view.viewport(), button, Qt::NoModifier, at(row, fromRight));
    }
    void move(int row, int fromRight) {
        QMouseEvent event(QEvent::MouseMove, at(row, fromRight), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    // grab() paints the cell on the spot, so calling this also runs the delegate's painting. The
    // image's origin is the cell's top left corner, and one fixed format makes images comparable
    // with each other.
    QImage grabCell(int row) {
        return view.viewport()->grab(cell(row)).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// One pixel of exactly this colour is enough; blended edge pixels do not match. The area is in
// image coordinates and must lie inside the image, and both its ends are included, as bottom() and
// right() name the last row and column.
bool hasColour(const QImage& image, const QColor& colour, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

TEST(CoursewareListTitleDelegate, ShortTitlesKeepTheExtension) {
    QFont font;
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    const QString report = QStringLiteral("report.final.pptx");
    // Ten pixels short of the full text, so the title has to be shortened whatever font the
    // machine provides.
    const int narrow = metrics.horizontalAdvance(report) - 10;
    const QString shortReport = Delegate::elideTitle(metrics, narrow, report);
    // The kept tail is the part from the last dot plus the two characters before it: "al" and
    // ".pptx", not ".final.pptx".
    EXPECT_TRUE(shortReport.endsWith("al.pptx")) << shortReport.toStdString();
    EXPECT_NE(shortReport, report);
    EXPECT_LE(metrics.horizontalAdvance(shortReport), narrow);
    EXPECT_EQ(Delegate::elideTitle(metrics, 1000, report), report);

    // Without a dot there is no extension to keep, so the cut falls in the middle and both ends of
    // the name stay.
    const QString plain = QStringLiteral("averyveryverylongfoldername");
    const QString middle = Delegate::elideTitle(metrics, metrics.horizontalAdvance(plain) / 2, plain);
    EXPECT_TRUE(middle.startsWith("ave") && middle.endsWith("ame")) << middle.toStdString();
    // Nothing of the head fits beside "al.pptx": the whole is cut on the left.
    const int tail = metrics.horizontalAdvance(QStringLiteral("al.pptx"));
    const QString left = Delegate::elideTitle(metrics, tail, report);
    EXPECT_TRUE(left.startsWith(QChar(0x2026))) << left.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(left), tail);
}

TEST(CoursewareListTitleDelegate, PressesByStatusAndPosition) {
    // The cancel strip is the last 32 pixels of the cell: 32 from the right still cancels and 33
    // opens. It exists while a row is uploading, queued or caching; a finished or cached row opens
    // even at 5 or 20.
    const struct {
        int status;
        bool uploaded;
        int fromRight;
        const char* expected;  // "open", "upload", "cache" or "" (none)
    } cases[] = {
        {kDocsStatusUploadSucceeded, true, 5, "open"},
        {kDocsStatusUploadSucceeded, true, 200, "open"},
        {kDocsStatusUploading, false, 5, "upload"},
        {kDocsStatusUploading, false, 32, "upload"},
        {kDocsStatusUploading, false, 33, "open"},
        {kDocsStatusUploadQueued, false, 20, "upload"},
        {kDocsStatusCaching, true, 20, "cache"},
        {kDocsStatusCaching, true, 100, "open"},
        {kDocsStatusCached, true, 20, "open"},
    };
    for (const auto& c : cases) {
        // A new table and new spies for each case, so the counts below start at zero.
        Table table({document("a.docx", c.status, c.uploaded)});
        QSignalSpy open(&table.delegate, &Delegate::itemOpenRequest);
        QSignalSpy upload(&table.delegate, &Delegate::cancelUploadRequest);
        QSignalSpy cache(&table.delegate, &Delegate::cancelCacheRequest);
        QSignalSpy reUpload(&table.delegate, &Delegate::reUploadRequest);
        // The right button goes first at the same point and must do nothing; the left press after
        // it then accounts for the whole count.
        table.press(0, c.fromRight, Qt::RightButton);
        EXPECT_EQ(open.count() + upload.count() + cache.count(), 0);
        table.press(0, c.fromRight);
        // Held as a std::string because == on two char pointers would compare addresses instead of
        // text.
        const std::string expected = c.expected;
        const std::string label = std::to_string(c.status) + " at " + std::to_string(c.fromRight);
        EXPECT_EQ(open.count(), expected == "open" ? 1 : 0) << label;
        EXPECT_EQ(upload.count(), expected == "upload" ? 1 : 0) << label;
        EXPECT_EQ(cache.count(), expected == "cache" ? 1 : 0) << label;
        // Must be fatal: the choice below falls through to cache[0], which would read past the end
        // of the list if no signal had come.
        ASSERT_EQ(open.count() + upload.count() + cache.count(), 1) << label;
        const QList<QVariant> args =
            open.isEmpty() ? (upload.isEmpty() ? cache[0] : upload[0]) : open[0];
        EXPECT_EQ(args[0].toModelIndex(), table.model.index(0, Model::kTitleColumn));
        EXPECT_EQ(reUpload.count(), 0);
    }
}

// Row 0 is a failed upload that can be retried; row 1 carries an error code and gives its reason
// as a tip. Neither opens when pressed, inside the strip or outside it.
TEST(CoursewareListTitleDelegate, FailedRowsRetryOrTellTheReason) {
    DocumentModel retry = document("retry.docx", kDocsStatusUploadFailed, false);
    DocumentModel reason = document("big.docx", 9, false);
    reason->setLastErrorMsg(kErrorMsgFileTooLarge);
    Table table({retry, reason});
    // An empty text would make statusWidth zero, and the pointer positions derived from it below
    // would fall outside the cell.
    ASSERT_FALSE(KivoWordings::m_fill_cell_tips_transcode_fail.isEmpty());
    QSignalSpy reUpload(&table.delegate, &Delegate::reUploadRequest);
    QSignalSpy open(&table.delegate, &Delegate::itemOpenRequest);
    QSignalSpy tips(&table.delegate, &Delegate::popupTip);
    QSignalSpy hides(&table.delegate, &Delegate::hideTip);

    QFont font = table.view.font();
    // The retry strip is as wide as the upload-failure text in the view's font plus 32 pixels.
    // With a text of 90 it is 122: a press at 127 does nothing and one at 120 asks for the upload
    // again.
    const int strip = QFontMetrics(font).horizontalAdvance(KivoWordings::m_file_cell_tips_upload_fail) + 32;
    table.press(0, strip + 5);
    EXPECT_EQ(reUpload.count(), 0);
    table.press(0, strip - 2);
    EXPECT_EQ(reUpload.count(), 1);
    table.press(1, 5);
    table.press(1, strip - 2);
    EXPECT_EQ(reUpload.count(), 1);
    EXPECT_EQ(open.count(), 0);

    // The strip is the width of the conversion-failure text last painted.
    QFont small = table.view.font();
    // The status text is measured at 12 pixels here, unlike the retry strip above, which uses the
    // view's own font size.
    small.setPixelSize(12);
    const int statusWidth = QFontMetrics(small).horizontalAdvance(KivoWordings::m_fill_cell_tips_transcode_fail);
    // The image is thrown away; the call is there to paint row 1 last, which fixes the width the
    // pointer is tested against.
    table.grabCell(1);
    // The releases over the strip above told the reason already.
    EXPECT_GE(tips.count(), 1);
    // Both spies are emptied so that what follows counts the moves alone.
    tips.clear();
    hides.clear();
    table.move(1, statusWidth - 3);
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips[0][1].toInt(), kErrorMsgFileTooLarge);
    // The tip is placed at the top left corner of the status text, in viewport coordinates. With a
    // cell at x 50, 319 wide, and a text of 100, that is x 269.
    EXPECT_EQ(tips[0][0].toPoint(),
              QPoint(table.cell(1).x() + table.cell(1).width() - statusWidth, table.cell(1).y()));
    // Twenty pixels left of the text the pointer is off it: no second tip comes, and the first is
    // told to hide.
    table.move(1, statusWidth + 20);
    EXPECT_EQ(tips.count(), 1);
    EXPECT_GE(hides.count(), 1);
    // A retryable failure under the pointer gives no tip.
    table.move(0, 3);
    EXPECT_EQ(tips.count(), 1);
}

// Covers half, no and full progress and a failure. The full row is caching and takes its value
// from the cache progress, while the uploading rows use the upload progress.
TEST(CoursewareListTitleDelegate, PaintsTrackFillAndFailureColours) {
    DocumentModel half = document("half.docx", kDocsStatusUploading, false);
    half->setProgress(0.5f);
    DocumentModel none = document("none.docx", kDocsStatusUploading, false);
    DocumentModel full = document("full.docx", kDocsStatusCaching, true);
    full->setCacheProgress(1.0f);
    DocumentModel failed = document("failed.docx", kDocsStatusUploadFailed, false);
    Table table({half, none, full, failed});

    const QColor track(QStringLiteral("#464a4d"));
    const QColor fill(QStringLiteral("#0a84fd"));
    const QColor red(QStringLiteral("#ff0101"));
    // The track's interior, 100 px starting 120 px before the text's right end.
    const auto trackArea = [&](int from, int to) {
        const QRect cell = table.cell(0);
        // For a cell 319 wide this is 271 + 30 - 120 = 181, so the track covers x 181 to 280. Row
        // 0's size serves for every row, since the rows are equally high and images start at their
        // own cell.
        const int left = (cell.width() - 48) + 30 - 120;
        return QRect(left + from, cell.height() / 2 - 1, to - from, 2);
    };
    const QImage halfImage = table.grabCell(0);
    // At 0.5 the fill ends about 50 pixels along the track; the samples keep ten pixels away from
    // that edge and from the track's ends, where colours may blend.
    EXPECT_TRUE(hasColour(halfImage, fill, trackArea(10, 40)));
    EXPECT_FALSE(hasColour(halfImage, fill, trackArea(60, 90)));
    EXPECT_TRUE(hasColour(halfImage, track, trackArea(60, 90)));
    const QImage noneImage = table.grabCell(1);
    EXPECT_FALSE(hasColour(noneImage, fill, trackArea(0, 100)));
    EXPECT_TRUE(hasColour(noneImage, track, trackArea(10, 90)));
    const QImage fullImage = table.grabCell(2);
    EXPECT_TRUE(hasColour(fullImage, fill, trackArea(80, 95)));
    EXPECT_FALSE(hasColour(fullImage, track, trackArea(10, 90)));
    const QImage failedImage = table.grabCell(3);
    // Searched from x 150 rightwards, which leaves the title's start out of the area; the
    // corner-to-corner QRect includes both points.
    EXPECT_TRUE(hasColour(failedImage, red, QRect(QPoint(150, 0), failedImage.rect().bottomRight())));
    EXPECT_FALSE(hasColour(halfImage, red, halfImage.rect()));
    // The failed row's title is painted left of its status.
    const QRect titleArea(30, 0, 60, failedImage.height());
    // The test still holds the document that the model shows, so a change here reaches the table.
    // With the title emptied, any difference in the area must come from the title having been
    // painted there.
    failed->setTitle(QString());
    table.model.refreshAfterDocumentsUpdateInternal();
    EXPECT_NE(table.grabCell(3).copy(titleArea), failedImage.copy(titleArea));
    // With this variable set, the table is also saved as a picture in that directory; it has no
    // effect on the result.
    const QByteArray dir = qgetenv("KIVO_SHOT_DIR");
    if (!dir.isEmpty())
        table.view.grab().save(QString::fromLocal8Bit(dir) + "/courseware_rows.png");
}

TEST(CoursewareListTitleDelegate, ConversionDotsAdvanceAfterAPaint) {
    Delegate delegate;
    QStringList seen;
    // Starts empty and then cycles through one, two and three dots; after three it goes back to
    // one, not to empty.
    for (int i = 0; i < 5; ++i) {
        seen << delegate.dotsText();
        delegate.TimerTimeout();
    }
    EXPECT_EQ(seen, QStringList({"", ".", "..", "...", "."}));

    Table table({document("slides.pptx", kDocsStatusUploadQueued, false)});
    // Read before the first timer step: the "." expected at the end holds only if the text was
    // still empty here. The step comes from a timer, so it is waited for.
    const QString before = table.delegate.dotsText();
    table.view.viewport()->repaint();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return table.delegate.dotsText() != before; }));
    EXPECT_EQ(table.delegate.dotsText(), ".");
}

// The editor holds a file's name without its extension, which shows apart
// beside it; what is typed, refused characters too, goes on with it, and a
// name typed with that extension keeps it once.
TEST(CoursewareListTitleDelegate, RenameEditsTheNameWithTheExtensionApart) {
    // The extension is split off at the last dot, and only for a file with text on both sides of
    // it: ".profile", "trailing." and the folder "a.b" are edited whole. The typed extension is
    // compared without regard to case, so "Lesson2.PDF" stays, while "Lesson2.docx" becomes
    // "Lesson2.docx.pdf". An empty name still gets its extension.
    const struct {
        const char* title;
        int type;
        const char* edited;
        const char* extension;  // null: none shown
        const char* typed;
        const char* asked;
    } cases[] = {
        {"notes.docx", kDocumentTypeDocument, "notes", ".docx", "ideas", "ideas.docx"},
        {"a/b.pdf", kDocumentTypePdf, "a/b", ".pdf", "", ".pdf"},
        {"report.final.pptx", kDocumentTypePresentation, "report.final", ".pptx", "x:y", "x:y.pptx"},
        // A name typed whole with its own extension does not get it twice.
        {"Lesson1.pdf", kDocumentTypePdf, "Lesson1", ".pdf", "Lesson2.pdf", "Lesson2.pdf"},
        {"Lesson1.pdf", kDocumentTypePdf, "Lesson1", ".pdf", "Lesson2.PDF", "Lesson2.PDF"},
        {"Lesson1.pdf", kDocumentTypePdf, "Lesson1", ".pdf", "Lesson2.docx", "Lesson2.docx.pdf"},
        {"a.b", kDocumentTypeFolder, "a.b", nullptr, "c.d", "c.d"},
        {".profile", kDocumentTypeDocument, ".profile", nullptr, "p", "p"},
        {"trailing.", kDocumentTypeDocument, "trailing.", nullptr, "t.", "t."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Table table({document(c.title, kDocsStatusCached, true, true, c.type)});
        table.view.edit(table.model.index(0, Model::kTitleColumn));
        // Both the editor and its label are found by object name, so the delegate has to keep
        // setting these names.
        auto* editor = table.view.findChild<QLineEdit*>("item_title_editor");
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), c.edited);
        EXPECT_EQ(editor->selectedText(), c.edited) << "all of the name, ready to type over";
        // A validator would swallow keys; without one the colon in "x:y" gets through to the
        // rename request.
        EXPECT_EQ(editor->validator(), nullptr);
        auto* extension = editor->findChild<QLabel*>("item_title_extension");
        // Fatal, so that past this line a label exists exactly when the case names an extension,
        // and the null checks below never leave a null c.extension to compare.
        ASSERT_EQ(extension != nullptr, c.extension != nullptr);
        EXPECT_EQ(editor->geometry().size(), QSize(242, 26));
        EXPECT_EQ(editor->geometry().x(), table.cell(0).x() + 30);
        // The extension follows the name, inside the editor, clear of the text.
        const auto followsTheName = [&] {
            // Reads the editor's current text at each call, so the same check works again after
            // typing. The label may start up to 12 pixels after the name, and the right text
            // margin must be at least its width, or long names would run underneath it. Call it
            // only when the label exists.
            const QRect at = extension->geometry();
            return at.left() >= editor->fontMetrics().horizontalAdvance(editor->text()) &&
                   at.left() <= editor->fontMetrics().horizontalAdvance(editor->text()) + 12 &&
                   at.right() < editor->width() && editor->textMargins().right() >= at.width();
        };
        if (extension != nullptr) {
            EXPECT_EQ(extension->text(), c.extension);
            EXPECT_TRUE(followsTheName()) << extension->geometry().left();
        }
        // Listens on the model, not the editor, so the whole way from the Return key through the
        // commit to the request is covered.
        QSignalSpy renames(&table.model, &Model::renameRequest);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        EXPECT_EQ(editor->text(), "") << "nothing of the extension is left behind";
        QTest::keyClicks(editor, c.typed);
        if (extension != nullptr) {
            EXPECT_TRUE(followsTheName()) << "typed: " << extension->geometry().left();
        }
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits on a queued call.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return renames.count() == 1; }));
        // The second argument is the full title asked for, with the extension put back.
        EXPECT_EQ(renames[0][1].toString(), c.asked);
    }
}

// Sections 0 and 1 act as one check box, and a click on another section sorts as usual. The steps
// share one header and one running toggle count, so their order matters.
TEST(CoursewareListHeaderPage, BoxTogglesOnSectionsZeroAndOneOthersSort) {
    Model model;
    model.addDocuments({document("b", 2, true), document("a", 2, true)});
    // Found by id, which document() sets to the title. Ascending by size puts "a" (100) before "b"
    // (200), the reverse of the order they were added in.
    model.query(QStringLiteral("b"))->setFileSize(200);
    model.query(QStringLiteral("a"))->setFileSize(100);
    TCoursewareListProxyModel proxy;
    proxy.setSourceModel(&model);
    QTableView view;
    auto* header = new TCoursewareListHeaderPage(Qt::Horizontal, &view);
    view.setHorizontalHeader(header);
    view.setModel(&proxy);
    view.setSortingEnabled(true);
    // Gives the sort indicator a known section, so the check after the first box click can show
    // that the click left it alone.
    view.sortByColumn(Model::kTitleColumn, Qt::AscendingOrder);
    view.setColumnWidth(0, 10);
    view.setColumnWidth(1, 40);
    view.resize(600, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy toggles(header, &TCoursewareListHeaderPage::checkStateChanged);
    // The middle of a section in viewport coordinates, so a click does not land on the border
    // between two sections.
    const auto sectionPoint = [&](int section) {
        return QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                      header->height() / 2);
    };
    // Reads through the proxy and therefore sees the sorted order, not the model's own.
    const auto firstId = [&] { return proxy.data(proxy.index(0, Model::kIdColumn)).toString(); };

    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, sectionPoint(1));
    ASSERT_EQ(toggles.count(), 1);
    EXPECT_TRUE(toggles[0][0].toBool());
    EXPECT_TRUE(header->isChecked());
    EXPECT_EQ(header->sortIndicatorSection(), Model::kTitleColumn);
    // Section 0 flips the same state that section 1 has just set, so the box is unchecked again.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, sectionPoint(0));
    EXPECT_EQ(toggles.count(), 2);
    EXPECT_FALSE(header->isChecked());

    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, sectionPoint(3));
    EXPECT_EQ(toggles.count(), 2);
    EXPECT_EQ(header->sortIndicatorSection(), Model::kSizeColumn);
    EXPECT_EQ(firstId(), "a");

    // Setting the state from code changes the box without emitting checkStateChanged; the count
    // stays at the two clicks.
    header->setCheckState(true);
    EXPECT_EQ(toggles.count(), 2);
    EXPECT_TRUE(header->isChecked());

    // The box: filled blue when checked, an outline otherwise.
    const QRect box = QRect(header->sectionViewportPosition(1), 0, header->sectionSize(1), header->height());
    QImage checked = header->viewport()->grab(box).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(hasColour(checked, QColor("#1c87fa"), checked.rect()));
    header->setCheckState(false);
    QImage unchecked = header->viewport()->grab(box).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(hasColour(unchecked, QColor("#1c87fa"), unchecked.rect()));
    // A corner pixel, clear of the box, has to show the plain header background; the ring search
    // below compares against this same colour.
    EXPECT_EQ(unchecked.pixelColor(1, 1), QColor("#2e3133"));
    // The outline ring: grey, blue while hovered.
    bool ring = false;
    // Any pixel that differs from the background counts, which shows that an unchecked box still
    // draws something without fixing its exact shade.
    for (int y = 0; y < unchecked.height(); ++y)
        for (int x = 0; x < unchecked.width(); ++x)
            ring = ring || unchecked.pixelColor(x, y) != QColor("#2e3133");
    EXPECT_TRUE(ring);

    // Sent to the header itself, not to its viewport. The box is still unchecked, so the
    // difference from the earlier image comes from the hover alone.
    QEnterEvent enter(sectionPoint(1), header->mapToGlobal(sectionPoint(1)), header->mapToGlobal(sectionPoint(1)));
    QApplication::sendEvent(header, &enter);
    EXPECT_TRUE(header->isHovered());
    EXPECT_NE(header->viewport()->grab(box).toImage().convertToFormat(QImage::Format_RGB32), unchecked);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(header, &leave);
    EXPECT_FALSE(header->isHovered());
    // The header was left just before, so this starts unhovered; entering over a sorting section
    // must not light the box, as hovering depends on where the pointer is.
    QEnterEvent elsewhere(sectionPoint(3), header->mapToGlobal(sectionPoint(3)), header->mapToGlobal(sectionPoint(3)));
    QApplication::sendEvent(header, &elsewhere);
    EXPECT_FALSE(header->isHovered());
}

}  // namespace
