/*
 * Drives the folder chooser for moving cloud disk entries on real widgets, and its JSON filter and
 * row delegate on their own. The JSON helpers build a small disk; open() shows the mask, pops the
 * page up and loads that disk together with the IDs being moved. From there data runs from
 * markDisable's filtered JSON into the tree model, on to the rows the delegate paints, and back
 * out as the folder ID carried by confirmMove. Confirming or cancelling hides the mask, so a test
 * that goes on to another move has to call open() again. Looks are judged by reading pixels from
 * grabbed or directly painted images.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTreeView>

#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/mouse_clicks.h"
#include "testing/qt_wait.h"
#include "ui/in_room/cloud_disk/t_courseware_json_tree_model.h"
#include "ui/in_room/cloud_disk/t_courseware_move_to_page.h"
#include "ui/in_room/cloud_disk/t_courseware_move_to_page_delegate.h"

namespace {

using sorvel::inroom::ui::markDisable;
using sorvel::inroom::ui::TCoursewareMoveToPage;

// The file_type that makes an entry a folder. file() uses 2, and the tests expect such entries to
// be gone from the tree.
constexpr int kFolder = 268435456;

// The list key is written even when there is nothing below, so a leaf folder carries an empty
// array rather than no key.
QJsonObject folder(const QString& id, const QString& name, const QJsonArray& list = {}) {
    return QJsonObject{{"file_type", kFolder}, {"file_id", id}, {"file_name", name}, {"list", list}};
}

// The ID is also part of the name, so a search for it in serialised JSON finds the file by either
// key.
QJsonObject file(const QString& id) {
    return QJsonObject{{"file_type", 2}, {"file_id", id}, {"file_name", id + ".docx"}};
}

// The disk: A holds B (which holds a file and B1), then C and a file.
QJsonArray disk() {
    // Files sit at the top and inside B, so dropping them is checked at two depths. B1 lies two
    // levels below A, which shows that disabling goes further down than direct children.
    return QJsonArray{folder("a", "A", {folder("b", "B", {file("fb"), folder("b1", "B1")})}),
                      folder("c", "C"), file("top-file")};
}

// What the list manager does: the page made once, fixed at its content's
// size, over the window's mask.
class CoursewareMoveToPageTest : public ::testing::Test {
  protected:
    // The sizes are set before any popup because the page is centred from them: 540 by 490 around
    // 340 by 294 leaves 100 at the left and 98 at the top.
    CoursewareMoveToPageTest() {
        mask.resize(540, 490);
        page = new TCoursewareMoveToPage(&mask);
        page->setContentSize(340, 294);
        page->setFixedSize(340, 294);
        // An explicitly hidden child stays hidden when its parent is shown, so mask.show() below
        // does not bring the page up before popup().
        page->hide();
        page->setCloudDiskName("My drive");
        mask.show();
    }
    ~CoursewareMoveToPageTest() override { mask.close(); }

    // The ids are the entries being moved, not the targets. The mask is shown again here because
    // an earlier confirm or cancel has hidden it, and draining the events lets layout and painting
    // settle before rows are measured.
    void open(const QJsonArray& folders, const QStringList& ids) {
        mask.show();
        page->popup();
        page->loadJson(folders, ids);
        kivo_testing::drainEvents();
    }
    QTreeView* tree() const { return page->treeView(); }
    QAbstractItemModel* model() const { return tree()->model(); }
    // The single root row, standing for the disk itself; the disk's folders are its children.
    QModelIndex top() const { return model()->index(0, 0); }
    // The row of the folder with this ID, anywhere in the tree.
    QModelIndex row(const QString& id, const QModelIndex& parent = QModelIndex()) const {
        // Searches depth first, checking a row before its children, and returns the first match.
        // An unknown ID gives an invalid index, so callers that go on to use the row should check
        // it.
        for (int r = 0; r < model()->rowCount(parent); ++r) {
            const QModelIndex index = model()->index(r, 0, parent);
            if (index.data(TCoursewareJsonTreeModel::kFolderIdRole).toString() == id)
                return index;
            const QModelIndex below = row(id, index);
            if (below.isValid())
                return below;
        }
        return QModelIndex();
    }
    bool usable(const QModelIndex& index) const {
        // & binds tighter than &&, so this tests both bits. A row lacking either one cannot be
        // picked as a target.
        return model()->flags(index) & Qt::ItemIsEnabled && model()->flags(index) & Qt::ItemIsSelectable;
    }
    // Looks up by object name and type together; a widget of that name but another class gives
    // null.
    KivoToolButton* button(const char* name) const { return page->findChild<KivoToolButton*>(name); }
    void clickRow(const QModelIndex& index) {
        // The row's rectangle is taken after scrolling, since it is relative to what the viewport
        // shows at that moment. For a tree view scrollTo also expands collapsed parents, so a
        // nested row can be clicked too.
        tree()->scrollTo(index);
        const QPoint at = tree()->visualRect(index).center();
        QWidget* viewport = tree()->viewport();
        // Item views get their mouse input through the viewport, so the events go there and not to
        // the tree. sendEvent delivers at once, which means the selection can be checked as soon
        // as this method returns.
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        // On a release the button that changed is the left one while none is held any more, hence
        // NoButton for the held buttons.
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }
    // The brightest grey of the row's text area in a grab of the tree.
    int brightestText(const QImage& shot, const QModelIndex& index) const {
        // visualRect counts from the viewport, but the grab covers the whole tree, so the
        // rectangle is moved by the viewport's place in it.
        const QRect rect = tree()->visualRect(index).translated(tree()->viewport()->pos());
        int brightest = 0;
        // Leaves out the 26 px where the folder icon sits and 20 px at the right end, so the icon
        // cannot pass for text. A row from 0 to 299 is read from column 26 to 278.
        for (int x = rect.left() + 26; x < rect.right() - 20; ++x)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                brightest = qMax(brightest, qGray(shot.pixel(x, y)));
        return brightest;
    }

    // Declared before the widgets, so the English wordings are in place before any widget is built
    // and outlast them all.
    sorvel_test::EnglishWordings texts;
    QWidget mask;
    // Created with mask as its parent, so Qt deletes it along with mask; the fixture must not
    // delete it as well.
    TCoursewareMoveToPage* page = nullptr;
};

TEST(MarkDisableTest, TheMovedFolderAndEverythingBelowAreDisabledFilesDropAtEveryLevel) {
    const QJsonObject top = folder("", "My drive", disk());
    const QJsonObject marked = markDisable(top, "a");
    // The disk has A, C and one file at its top, so two of the three entries remain.
    const QJsonArray list = marked["list"].toArray();
    ASSERT_EQ(list.size(), 2) << "the top level's file is dropped";
    EXPECT_FALSE(marked.contains("enable")) << "the top level is untouched";
    const QJsonObject a = list[0].toObject();
    const QJsonObject b = a["list"].toArray()[0].toObject();
    EXPECT_EQ(a["enable"], QJsonValue(false));
    EXPECT_EQ(b["enable"], QJsonValue(false));
    ASSERT_EQ(b["list"].toArray().size(), 1) << "B's file is dropped, B1 stays";
    // B1 is neither the marked ID nor its direct child, so the flag must have been passed down
    // through B.
    EXPECT_EQ(b["list"].toArray()[0].toObject()["enable"], QJsonValue(false));
    EXPECT_FALSE(list[1].toObject().contains("enable")) << "the sibling C is untouched";

    // Marking the file's ID or an unknown one disables nothing.
    for (const char* id : {"top-file", "fb", "zzz"}) {
        // Searching the serialised text catches the key at whatever depth it might turn up,
        // without walking the tree.
        const QByteArray text = QJsonDocument(markDisable(top, id)).toJson();
        EXPECT_FALSE(text.contains("\"enable\"")) << id;
        EXPECT_FALSE(text.contains("top-file")) << id;
    }
    // An object without a list comes back with an empty one, so a reader of the result can count
    // on the key.
    EXPECT_EQ(markDisable(QJsonObject(), "a"), QJsonObject({{"list", QJsonArray()}}));
}

TEST_F(CoursewareMoveToPageTest, MovingAThatHoldsBGreysOutBothAndConfirmingAtOnceGivesTheTopLevel) {
    // A file's ID among the moved ones must do no harm: it matches no folder, so A alone decides
    // what is greyed.
    open(disk(), {"a", "top-file"});
    ASSERT_EQ(top().data().toString(), "My drive");
    EXPECT_TRUE(tree()->isExpanded(top()));
    const QModelIndex a = row("a"), b = row("b"), c = row("c");
    ASSERT_TRUE(a.isValid() && b.isValid() && c.isValid());
    // A folder cannot be moved into itself or anything inside it, so A takes B and B1 with it,
    // while the top level and the sibling C remain targets.
    EXPECT_FALSE(usable(a));
    EXPECT_FALSE(usable(b));
    EXPECT_FALSE(usable(row("b1")));
    EXPECT_TRUE(usable(top()));
    EXPECT_TRUE(usable(c));
    EXPECT_EQ(model()->rowCount(top()), 2) << "no file in the tree";

    // Half opacity: A's name is dimmer than C's (same colour, same font).
    tree()->expand(a);
    kivo_testing::drainEvents();
    const QImage shot = tree()->grab().toImage();
    const int dim = brightestText(shot, a), bright = brightestText(shot, c);
    // Makes sure C's name is really painted bright before it serves as the measure. A grey of 200
    // at half opacity over a ground of 30 would give 115, well beyond the margin of 50.
    EXPECT_GT(bright, 200);
    EXPECT_LT(dim, bright - 50) << dim << " vs " << bright;
    EXPECT_LT(brightestText(shot, b), bright - 50);

    // A greyed row cannot be chosen.
    clickRow(a);
    EXPECT_FALSE(tree()->selectionModel()->isSelected(a));
    // The refused click must not clear the selection either: the top row chosen by loadJson stays,
    // and that is what the confirm below sends.
    EXPECT_TRUE(tree()->selectionModel()->isSelected(top()));

    // The spy has to exist before the click, as it records just the signals sent after it was
    // made.
    QSignalSpy confirmed(page, &TCoursewareMoveToPage::confirmMove);
    sorvel_test::leftClick(button("move_to_folder_confirm_btn"));
    ASSERT_EQ(confirmed.count(), 1);
    // The empty string is the ID of the top level, a valid target and not a sign of failure.
    EXPECT_EQ(confirmed.at(0).at(0).toString(), "");
    EXPECT_TRUE(page->isHidden());
    EXPECT_TRUE(mask.isHidden());
}

TEST_F(CoursewareMoveToPageTest, AChosenFolderIsConfirmedByItsId) {
    // The top row's own ID is empty too. If an empty ID among the moved ones were compared like
    // the others, it would grey out the whole tree.
    open(disk(), {"", "top-file"});
    EXPECT_TRUE(usable(row("a"))) << "moving only files disables no folder; an empty ID is skipped";
    EXPECT_TRUE(usable(top()));
    clickRow(row("c"));
    ASSERT_TRUE(tree()->selectionModel()->isSelected(row("c")));
    // A count of one shows that the click replaced the selection of the top row instead of adding
    // to it.
    EXPECT_EQ(tree()->selectionModel()->selectedIndexes().size(), 1);
    QSignalSpy confirmed(page, &TCoursewareMoveToPage::confirmMove);
    sorvel_test::leftClick(button("move_to_folder_confirm_btn"));
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_EQ(confirmed.at(0).at(0).toString(), "c");

    // The next move starts again at the top row, with nothing of the last.
    open(disk(), {"c"});
    EXPECT_FALSE(usable(row("c")));
    EXPECT_EQ(tree()->selectionModel()->selectedIndexes(), QModelIndexList{top()});
}

TEST_F(CoursewareMoveToPageTest, WithoutOneSelectedRowConfirmSendsNothingButHidesTheMaskCancelHidesBoth) {
    open(disk(), {});
    QSignalSpy confirmed(page, &TCoursewareMoveToPage::confirmMove);
    // loadJson selects the top row, so a state with nothing selected has to be forced here.
    tree()->selectionModel()->clearSelection();
    sorvel_test::leftClick(button("move_to_folder_confirm_btn"));
    EXPECT_EQ(confirmed.count(), 0);
    // isHidden tells whether the page itself was hidden. isVisible would be false here as well,
    // because the mask around it is gone, and could not tell the two cases apart.
    EXPECT_FALSE(page->isHidden());
    EXPECT_TRUE(mask.isHidden());

    // Opening again brings the mask back. The same spy goes on counting, so the zero below covers
    // both ways of leaving.
    open(disk(), {});
    sorvel_test::leftClick(button("move_to_folder_cancel_btn"));
    EXPECT_EQ(confirmed.count(), 0);
    EXPECT_TRUE(page->isHidden());
    EXPECT_TRUE(mask.isHidden());
}

TEST_F(CoursewareMoveToPageTest, AnEmptyFolderListGivesOneBlankRowThatStandsForTheTopLevel) {
    open(QJsonArray(), {"a"});
    ASSERT_EQ(model()->rowCount(), 1);
    // The disk's name was set to "My drive" in the fixture, yet with no folders to load the row
    // stays blank.
    EXPECT_EQ(top().data().toString(), "");
    EXPECT_EQ(model()->rowCount(top()), 0);
    // The blank row is selected like any other top row, which is why confirming sends one signal
    // with an empty ID.
    EXPECT_TRUE(tree()->selectionModel()->isSelected(top()));
    QSignalSpy confirmed(page, &TCoursewareMoveToPage::confirmMove);
    sorvel_test::leftClick(button("move_to_folder_confirm_btn"));
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_EQ(confirmed.at(0).at(0).toString(), "");
}

TEST_F(CoursewareMoveToPageTest, PopupCentresThePageAndItsContentOverTheMask) {
    page->popup();
    EXPECT_TRUE(page->isVisible());
    // (540 - 340) / 2 = 100 and (490 - 294) / 2 = 98, in the mask's coordinates.
    EXPECT_EQ(page->geometry(), QRect(100, 98, 340, 294));
    // The frame is placed in the page's own coordinates. Content and page have the same size here,
    // so centring leaves no offset.
    EXPECT_EQ(page->contentFrame()->geometry(), QRect(0, 0, 340, 294));

    // Without a mask there is nothing to centre over, and popup() leaves the page hidden. With no
    // parent to delete it, this page can live on the stack.
    TCoursewareMoveToPage orphan(nullptr);
    orphan.popup();
    EXPECT_TRUE(orphan.isHidden());
}

TEST_F(CoursewareMoveToPageTest, WidgetsTakeTheirNamesTextsAndSizes) {
    struct Case {
        const char* name;
        QSize size;
    };
    for (const Case& c : {Case{"move_to_folder_title", {340, 34}},
                          Case{"move_to_view_buttons_frame", {340, 54}},
                          Case{"move_to_folder_cancel_btn", {80, 30}},
                          Case{"move_to_folder_confirm_btn", {80, 30}}}) {
        QWidget* widget = page->findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        // Equal minimum and maximum sizes mean a fixed size, which holds before any layout has
        // run; the geometry does not.
        EXPECT_EQ(widget->minimumSize(), c.size) << c.name;
        EXPECT_EQ(widget->maximumSize(), c.size) << c.name;
    }
    EXPECT_EQ(page->objectName(), "courseware_move_to");
    EXPECT_EQ(page->findChild<QLabel*>("move_to_folder_title")->text(),
              KivoWordings::m_file_move_to_target_select);
    EXPECT_EQ(button("move_to_folder_cancel_btn")->text(), KivoWordings::m_file_cancel_upload_cancel);
    EXPECT_EQ(button("move_to_folder_confirm_btn")->text(), KivoWordings::m_file_cancel_upload_confirm);
    EXPECT_EQ(tree()->objectName(), "target_folder_tree");
    EXPECT_EQ(tree()->indentation(), 32);
    EXPECT_TRUE(tree()->isHeaderHidden());

    // The buttons sit at the right with 20 px to spare.
    page->popup();
    kivo_testing::drainEvents();
    QWidget* confirm = button("move_to_folder_confirm_btn");
    QWidget* cancel = button("move_to_folder_cancel_btn");
    // QRect::right() is the last column inside the rectangle, hence the extra 1: the button ends
    // at column 319 of 340.
    EXPECT_EQ(confirm->geometry().right(), 340 - 20 - 1);
    EXPECT_LT(cancel->geometry().right(), confirm->geometry().left());
}

// Rows painted straight by the delegate: the top row has no icon and its
// text starts at its left edge; the others show the folder, text 26 px in.
TEST_F(CoursewareMoveToPageTest, TheTopRowHasNoIconOthersDoAndLongNamesStayInsideTheirRow) {
    // 163 characters, far more than fit in a row 300 px wide.
    const QString longName = QString("Quarterly reports of the eastern region ").repeated(4) + "END";
    open(QJsonArray{folder("a", longName)}, {});
    TCoursewareMoveToPageDelegate delegate;
    // Painting onto a black image without the view means that any other colour in it came from the
    // delegate.
    const auto paintRow = [&](const QModelIndex& index, QStyle::State state) {
        QImage image(300, 30, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 300, 30);
        option.state = state;
        delegate.paint(&painter, option, index);
        return image;
    };
    // Gives the first and last column holding a pixel that passes the test, or -1 for both when
    // there is none. Text painted from column 26 to 280 gives (26, 280).
    const auto columnsWith = [](const QImage& image, auto test) {
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (test(image.pixelColor(x, y))) {
                    first = first < 0 ? x : first;
                    last = x;
                }
        return std::make_pair(first, last);
    };
    const auto yellow = [](const QColor& c) { return c.red() > 180 && c.blue() < 120; };
    // Blue is tested besides the grey value because a strong yellow is bright too: (255, 255, 0)
    // has a grey of 215 and would otherwise count as text.
    const auto white = [](const QColor& c) { return qGray(c.rgb()) > 180 && c.blue() > 180; };

    const QImage topRow = paintRow(top(), QStyle::State_Enabled);
    EXPECT_EQ(columnsWith(topRow, yellow).first, -1) << "no folder icon";
    EXPECT_LE(columnsWith(topRow, white).first, 2) << "text from the left edge";

    const QModelIndex child = model()->index(0, 0, top());
    const QImage childRow = paintRow(child, QStyle::State_Enabled);
    const auto icon = columnsWith(childRow, yellow);
    EXPECT_GE(icon.first, 0);
    EXPECT_LT(icon.second, 20);
    const auto text = columnsWith(childRow, white);
    EXPECT_GE(text.first, 26);
    // The last text column may be 286 at most; a name that was not cut would run on to the image's
    // edge at 299.
    EXPECT_LE(text.second, 300 - 20 + 6) << "the long name is cut to its row";
    // A point right of the text and near the top shows the bare row background. It is black in the
    // normal state, and the hover, selection and disabled checks below read the same point.
    EXPECT_EQ(childRow.pixelColor(290, 2), QColor(Qt::black));

    // At the width it asks for, a row shows its whole name: as in a row
    // far wider, and unlike one 10 px narrower.
    QStyleOptionViewItem hintOption;
    hintOption.font = tree()->font();
    hintOption.font.setPixelSize(14);
    const int fit = delegate.sizeHint(hintOption, child).width();
    const auto textEnd = [&](int width) {
        // The image is 400 px wider than the row, so text running out of the row would still be
        // seen and counted.
        QImage image(width + 400, 30, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setFont(tree()->font());
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, width, 30);
        option.state = QStyle::State_Enabled;
        delegate.paint(&painter, option, child);
        // Painting has to be finished before the pixels are read.
        painter.end();
        return columnsWith(image, white).second;
    };
    // Together these two bound the width hint from both sides. If it were too small, the wider row
    // would show more text; if it were 15 px too large, a row 10 px narrower would still show the
    // whole name.
    EXPECT_EQ(textEnd(fit), textEnd(fit + 300));
    EXPECT_LT(textEnd(fit - 10), textEnd(fit));

    const QImage hovered = paintRow(child, QStyle::State_Enabled | QStyle::State_MouseOver);
    EXPECT_EQ(hovered.pixelColor(290, 2), QColor(0x33, 0x36, 0x38));
    const QImage selected = paintRow(child, QStyle::State_Enabled | QStyle::State_Selected);
    EXPECT_EQ(selected.pixelColor(290, 2), QColor(0x33, 0x36, 0x38));
    // A row counts as disabled when State_Enabled is left out; selection and hover are both set to
    // show that neither brings the background back.
    const QImage disabled = paintRow(child, QStyle::State_Selected | QStyle::State_MouseOver);
    EXPECT_EQ(disabled.pixelColor(290, 2), QColor(Qt::black)) << "no background when disabled";
}

TEST_F(CoursewareMoveToPageTest, AnExpandedFolderFitsTheColumnAndTheSideBarScrolls) {
    const QString longName = QString("Quarterly reports of the eastern region ").repeated(3);
    open(QJsonArray{folder("a", "A", {folder("a1", longName)})}, {});
    QScrollBar* horizontal = nullptr;
    // The floating bars are children of the tree, told apart by their orientation.
    for (auto* bar : tree()->findChildren<KivoFloatScrollBar*>())
        if (bar->orientation() == Qt::Horizontal)
            horizontal = bar;
    ASSERT_NE(horizontal, nullptr);
    EXPECT_EQ(horizontal->height(), 4);
    // The 120-character name belongs to A1 inside the collapsed A, so it must not widen the column
    // yet.
    EXPECT_EQ(horizontal->maximum(), 0) << "nothing wide is visible yet";

    tree()->expand(row("a"));
    kivo_testing::drainEvents();
    const QModelIndex wide = row("a1");
    // visualRect moves with the scrolling, so its left edge equals the row's indentation only
    // while the bar is at 0. That edge plus the width hint is what the column has to hold.
    ASSERT_EQ(tree()->horizontalScrollBar()->value(), 0);
    EXPECT_GE(tree()->columnWidth(0),
              tree()->visualRect(wide).left() + tree()->sizeHintForIndex(wide).width());
    EXPECT_GT(horizontal->maximum(), 0);
    EXPECT_TRUE(horizontal->isVisibleTo(tree()));
}

TEST(CoursewareMoveToPageLookTest, ThePageReadsInEnglishAndChinese) {
    // With the variable unset this is empty, and the test checks the pixels without writing
    // images.
    const QString folderOfShots = qEnvironmentVariable("KIVO_SHOT_DIR");
    for (const char* language : {"en", "zh_CN"}) {
        // Made anew for each language and declared before the widgets, so the texts are loaded
        // when the page is built and outlive it.
        const sorvel_test::LanguageWordings texts(language);
        ASSERT_TRUE(texts.loaded());
        QWidget mask;
        mask.setObjectName("cloud_disk_mask");
        mask.setStyleSheet("#cloud_disk_mask { background-color: #1f2024; }");
        mask.resize(540, 490);
        auto* page = new TCoursewareMoveToPage(&mask);
        page->setContentSize(340, 294);
        page->setFixedSize(340, 294);
        page->setCloudDiskName(KivoWordings::m_file_my_cloud_disk);
        mask.show();
        page->popup();
        page->loadJson(QJsonArray{folder("a", "Lessons", {folder("a1", "Week 1"), folder("a2", "Week 2")}),
                                  folder("b", "期末复习资料与课堂练习题目汇总（第一学期至第二学期）"),
                                  folder("c", "Reports")},
                       {"a"});
        // Opens the first folder below the top row, the one being moved, so its greyed subfolders
        // are in the picture as well.
        page->treeView()->expand(page->treeModel()->index(0, 0, page->treeModel()->index(0, 0)));
        kivo_testing::drainEvents();
        // A text equal to its own key would mean that the wording was not found for this language.
        EXPECT_NE(KivoWordings::m_file_move_to_target_select, "file_move_to_target_select");
        const QImage shot = page->grab().toImage();
        // The title in light text on the dark panel, the confirm button blue.
        int light = 0;
        // Counts pixels in the title's band, rows 4 to 29. More than 30 light ones means that
        // glyphs were drawn, whatever the script.
        for (int x = 0; x < 340; ++x)
            for (int y = 4; y < 30; ++y)
                light += qGray(shot.pixel(x, y)) > 170;
        EXPECT_GT(light, 30) << language;
        QWidget* confirm = page->findChild<QWidget*>("move_to_folder_confirm_btn");
        // A point 4 px inside the button's corner hits its fill and not the centred text. It is
        // mapped to the page because the grab starts at the page's corner.
        const QColor fill = shot.pixelColor(confirm->mapTo(page, QPoint(4, 4)));
        EXPECT_GT(fill.blue(), 200) << language;
        EXPECT_LT(fill.red(), 100) << language;
        if (!folderOfShots.isEmpty()) {
            // Creates missing parent directories too, and does nothing if the directory is already
            // there.
            QDir().mkpath(folderOfShots);
            mask.grab().save(folderOfShots + QStringLiteral("/courseware_move_to_%1.png").arg(language));
        }
    }
}

}  // namespace
