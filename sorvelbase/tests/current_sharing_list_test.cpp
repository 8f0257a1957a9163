// The open-shares list model and its list widget with both row painters, on
// real widgets offscreen: order, duplicates, the current and own rows, the
// title rule, clicks by position, Return, wheel ends, the painted bars.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "common/widgets/short_title.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list_delegate.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list_model.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_menu_delegate.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "support/log_capture.h"
#include "support/open_shares_world.h"
#include "testing/captured_qt_messages.h"
#include "testing/qt_wait.h"

using namespace sorvel_test;

namespace {

using Model = KivoCurrentSharingModuleListModel;

// Reads the rows in their sorted order and writes "null" for an empty entry, so one comparison
// checks the order, the number of rows and where the null entries ended up.
QStringList ids(const Model& model) {
    QStringList out;
    for (const TShareModelSharedPointer& share : model.sortedList())
        out << (share ? share->getID() : QStringLiteral("null"));
    return out;
}

// The model alone, without a controller or a started room service. The world supplies the local
// member and the current share that the model asks for.
class CurrentSharingModelTest : public ::testing::Test, public OpenSharesWorld {};

TEST_F(CurrentSharingModelTest, NewestFirstDuplicatesAndNullsRefused) {
    Model model;
    QSignalSpy refreshes(&model, &Model::refreshRequest);
    LogCapture log;
    // Ages 300, 10 and 100 come in unsorted and end as "2", "3", "1". Each accepted row is sorted
    // in at once and asks for one refresh.
    EXPECT_TRUE(model.appendSharingModule(share("1", kShareContentFile, "old", 300)));
    EXPECT_TRUE(model.appendSharingModule(share("2", kShareContentWhiteboard, "new", 10)));
    EXPECT_TRUE(model.appendSharingModule(share("3", kShareContentMediaFile, "mid", 100)));
    EXPECT_EQ(ids(model), QStringList({"2", "3", "1"}));
    EXPECT_EQ(refreshes.count(), 3);
    // The ID alone decides what a duplicate is: a different type, title and age do not help, and
    // the row taken in first stays as it was.
    EXPECT_FALSE(model.appendSharingModule(share("3", kShareContentFile, "again", 0)));
    EXPECT_FALSE(model.appendSharingModule(nullptr));
    // One notice per row taken in, naming it; none for a refused one.
    EXPECT_EQ(log.count(LogChannel::kNotice, "[CurrentSharingList]"), 3);
    for (const char* title : {"old", "new", "mid"})
        EXPECT_EQ(log.count(LogChannel::kNotice, std::string("] append sharing module: ") + title), 1)
            << title;
    EXPECT_EQ(log.count(LogChannel::kNotice, "again"), 0);
    EXPECT_EQ(ids(model), QStringList({"2", "3", "1"}));
    EXPECT_EQ(model.at(1)->getTitle(), "mid");
    // Refused rows ask for no refresh, so the views are not redrawn for nothing.
    EXPECT_EQ(refreshes.count(), 3);

    // One past the last row: at() answers with a null pointer, so callers have to check the result
    // before using it.
    EXPECT_TRUE(model.at(3).isNull());
    // Null entries of the service's list go last, wherever they came.
    model.updateModules({share("4", kShareContentFile, "d", 50), nullptr,
                         share("5", kShareContentFile, "e", 5), nullptr});
    // Both null entries are kept as rows, not filtered out, so code that walks the rows must
    // expect them.
    EXPECT_EQ(ids(model), QStringList({"5", "4", "null", "null"}));
    model.updateModules({nullptr, share("4", kShareContentFile, "d", 50), share("5", kShareContentFile, "e", 5)});
    EXPECT_EQ(ids(model), QStringList({"5", "4", "null"}));
    // Shares of the same moment keep the order they came in, sort after sort.
    model.updateModules({share("6", kShareContentFile, "f", 20), share("7", kShareContentFile, "g", 20)});
    // Equal ages need a stable sort; otherwise rows could change places under the user's pointer
    // at any update.
    EXPECT_EQ(ids(model), QStringList({"6", "7"}));
    // There are no media rows to replace, but the call sorts again, which must leave the equal
    // pair as it is.
    model.replaceMediaFileSharingModules({});
    EXPECT_EQ(ids(model), QStringList({"6", "7"}));
    model.updateModules({nullptr, share("4", kShareContentFile, "d", 50), share("5", kShareContentFile, "e", 5)});

    // A new order applies at the next change only.
    model.setSortCompareFunc([](const TShareModelSharedPointer& a, const TShareModelSharedPointer& b) {
        // Puts real shares before null ones and then goes by ID. Two nulls are not less than each
        // other either way, and a sort needs that of its comparison.
        return a && (!b || a->getID() < b->getID());
    });
    // An empty function is ignored and the ID order set before stays in force. The removal below
    // proves it: the rows become "4", "5", where the order by age would give "5", "4".
    model.setSortCompareFunc({});
    EXPECT_EQ(ids(model), QStringList({"5", "4", "null"}));
    // Row 2 is the null entry, so it can be removed by its number although it has no ID to be
    // found by.
    EXPECT_TRUE(model.removeSharingModule(2));
    EXPECT_EQ(ids(model), QStringList({"4", "5"}));
    // Two rows are left, so 2 is now one past the end. It is refused just as a negative row is.
    EXPECT_FALSE(model.removeSharingModule(2));
    EXPECT_FALSE(model.removeSharingModule(-1));
    // Without a room service no row is found by its ID.
    EXPECT_EQ(model.rowOfSharingModule("4"), -1);
    // This overload takes an ID, not a row number. It depends on the lookup above, so it removes
    // nothing when that finds no row.
    EXPECT_FALSE(model.removeSharingModule(QStringLiteral("4")));

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    refreshes.clear();
    model.refresh();
    EXPECT_EQ(ids(model), QStringList({"4", "5"}));
    // A full reset and not a change of single rows: colours depend on the current share, which may
    // have moved between two rows that did not change themselves.
    EXPECT_EQ(resets.count(), 1) << "views repaint every row";
    EXPECT_EQ(refreshes.count(), 1);
    model.clear();
    EXPECT_TRUE(model.isEmpty());
    // Clearing counts as one more reset and one more refresh, so views and the header hear of it
    // like of any other change.
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(refreshes.count(), 2);
}

TEST_F(CurrentSharingModelTest, CurrentAndOwnRows) {
    Model model;
    // An empty model answers -1, a null share or an invalid value; none of these questions needs a
    // row to exist.
    EXPECT_EQ(model.currentSharingModuleRow(), -1);
    EXPECT_EQ(model.rowOfSelfMediaFile(), -1);
    EXPECT_TRUE(model.at(0).isNull());
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::ToolTipRole).isValid());

    const TShareModelSharedPointer board = share("1", kShareContentWhiteboard, "Board", 30);
    model.updateModules({board, share("2", kShareContentMediaFile, "theirs.mp4", 20),
                         share("3", kShareContentMediaFile, "mine.mp4", 10, "me")});
    // Ages 10, 20 and 30 give the rows "3", "2", "1". Row 1 is a media file too, but another
    // member's, so only row 0 is the user's own.
    EXPECT_EQ(model.rowOfSelfMediaFile(), 0);
    EXPECT_EQ(model.currentSharingModuleRow(), -1) << "no current share";
    // A current share that is no row: no row is current (row 0 was painted
    // current and its click ignored).
    makeCurrent(share("9", kShareContentFile, "elsewhere", 0));
    EXPECT_EQ(model.currentSharingModuleRow(), -1);
    // Row 0's colour while nothing is current serves as the ordinary colour to compare with. Only
    // the difference is checked, so the palette may change without touching this test.
    const QColor other = model.data(model.index(0, 0), Qt::ForegroundRole).value<QColor>();
    makeCurrent(board);
    EXPECT_EQ(model.currentSharingModuleRow(), 2);
    const QColor current = model.data(model.index(2, 0), Qt::ForegroundRole).value<QColor>();
    EXPECT_NE(current, other);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::ForegroundRole).value<QColor>(), other);
    EXPECT_EQ(model.data(model.index(2, 0), Qt::ToolTipRole).toString(), "Board");
    // The role holds the flags as a plain integer, hence the cast on the other side.
    EXPECT_EQ(model.data(model.index(2, 0), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignLeft | Qt::AlignVCenter));
    // The model gives no display text: the delegates paint the title themselves, and a default
    // text would be drawn over it.
    EXPECT_FALSE(model.data(model.index(2, 0), Qt::DisplayRole).isValid());

    // Two rows of the current share: the later one counts.
    model.replaceMediaFileSharingModules({board});
    // The two media rows go and the board comes in a second time. Replacing does not check for
    // duplicates as appending does, so both rows hold the same share.
    EXPECT_EQ(model.rowCount(), 2);
    // Of rows 0 and 1 the higher number is returned; a search that stops at the first match would
    // answer 0.
    EXPECT_EQ(model.currentSharingModuleRow(), 1);
    EXPECT_EQ(model.rowOfSelfMediaFile(), -1);

    // Without a local member nothing is the user's own.
    model.replaceMediaFileSharingModules({share("3", kShareContentMediaFile, "mine.mp4", 10, "me")});
    EXPECT_EQ(model.rowOfSelfMediaFile(), 0);
    // The row is still there, but without a local member there is no user to compare its sharer
    // with.
    room.members->member.reset();
    EXPECT_EQ(model.rowOfSelfMediaFile(), -1);
}

TEST_F(CurrentSharingModelTest, ReplacingMediaRowsKeepsTheOthersInOrder) {
    Model model;
    model.updateModules({share("1", kShareContentMediaFile, "a.mp4", 40),
                         share("2", kShareContentFile, "b.pdf", 30),
                         share("3", kShareContentMediaFile, "c.mp4", 20),
                         share("4", kShareContentWhiteboard, "d", 10)});
    model.replaceMediaFileSharingModules({});
    // Only "1" and "3" are media files. The others move up in the order of their ages, 10 before
    // 30.
    EXPECT_EQ(ids(model), QStringList({"4", "2"}));
    // The new row is sorted in by its age, not appended: age 0 puts it first.
    model.replaceMediaFileSharingModules({share("5", kShareContentMediaFile, "e.mp4", 0)});
    EXPECT_EQ(ids(model), QStringList({"5", "4", "2"}));
}

TEST(ShortTitleRuleTest, KeepsTheTailAndNeverExceedsTheWidth) {
    QFont font;
    // Text widths depend on the fonts of the machine, even at a fixed pixel size. The limits
    // around the short title are therefore measured, as in width(alp) - 3, and not written as
    // numbers.
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    const QString ellipsis(QChar(0x2026));
    const QString alp = QStringLiteral("al.pptx");
    // whole means that the title fits and must come back unchanged. For a shortened one,
    // expectedEnd is the text that has to follow the ellipsis.
    struct Case {
        QString title;
        int limit;
        QString expectedEnd;  // empty: only the width is checked
        bool whole;
    } cases[] = {
        {alp, width(alp), alp, true},
        {alp, width(alp) + 40, alp, true},
        {alp, width(alp) - 3, QString(), false},
        {QStringLiteral(".profile-and-more"), 60, QString(), false},
        {QStringLiteral("A very long quarterly report name.xlsx"), 150, "me.xlsx", false},
        {QStringLiteral("A very long quarterly report name"), 120, QString(), false},
        {QStringLiteral("notes.a-very-long-extension-indeed"), 80, QString(), false},
        {QStringLiteral("x"), 0, QString(), false},
        {QStringLiteral("WW"), width(ellipsis), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString() + " @" + std::to_string(c.limit));
        const QString shortened = Model::toShortTitle(metrics, c.limit, c.title);
        // This holds in every case, even at limit 0, where only an empty text fits. Too wide a
        // result would run into the neighbouring column.
        EXPECT_LE(width(shortened), c.limit) << shortened.toStdString();
        if (c.whole) {
            EXPECT_EQ(shortened, c.title);
        } else if (!shortened.isEmpty()) {
            // An empty result is exempt: where not even the ellipsis fits there is nothing to
            // mark.
            EXPECT_TRUE(shortened.contains(ellipsis)) << shortened.toStdString();
        }
        if (!c.expectedEnd.isEmpty() && !c.whole) {
            // The tail is the last two letters before the dot and the extension: "name.xlsx"
            // leaves "me.xlsx" directly after the ellipsis.
            EXPECT_TRUE(shortened.endsWith(ellipsis + c.expectedEnd)) << shortened.toStdString();
        }
    }
    // Qt keeps two characters whole however narrow: the ellipsis stands in.
    EXPECT_EQ(Model::toShortTitle(metrics, width(ellipsis), "WW"), ellipsis);
    // Without a dot, and with no head beside the tail, the middle goes.
    const QString plain = Model::toShortTitle(metrics, 120, "A very long quarterly report name");
    // With no extension to protect, the text loses its middle and keeps its first and last
    // letters.
    EXPECT_TRUE(plain.startsWith("A ") && plain.endsWith("e")) << plain.toStdString();
    // In "al.pptx" the two letters and the extension are already the whole title, so no head is
    // left to cut. At 3 px less than it needs, it is shortened in the middle as well: "a" at the
    // start, "x" at the end.
    const QString dotted = Model::toShortTitle(metrics, width(alp) - 3, alp);
    EXPECT_TRUE(dotted.startsWith("a") && dotted.endsWith("x")) << dotted.toStdString();
    // The cloud disk's rows keep the end instead.
    const QString left =
        sorvel::inroom::ui::toShortTitle(metrics, width(alp) - 3, alp, Qt::ElideLeft);
    EXPECT_TRUE(left.startsWith(ellipsis) && left.endsWith("ptx")) << left.toStdString();
}

// The drop-down's list over the real model, 256 px wide as the controller
// lays it out.
class CurrentSharingListTest : public ::testing::Test, public OpenSharesWorld {
  protected:
    // The delegate needs the view and the model besides being set on the list. Its parent is the
    // list, which deletes it, because setItemDelegate() takes no ownership. The height of 3 * 36 +
    // 6 = 114 px is that of the drop-down with three rows, and the plain background gives the
    // pixel checks a known colour.
    CurrentSharingListTest() {
        me->setShareEnabled(true);
        list.setModel(&model);
        delegate = new KivoCurrentSharingModuleListDelegate(&list);
        delegate->setView(&list);
        delegate->setViewModel(&model);
        list.setItemDelegate(delegate);
        list.setColumnWidth(0, 248);
        list.resize(256, 3 * 36 + 6);
        list.setStyleSheet("QTableView { background: #27292b; border: none; }");
        list.show();
    }
    // The middle of a row of 36 px: row 2 gives y = 90. It holds only while the list is not
    // scrolled.
    QPoint at(int x, int row) const { return QPoint(x, row * 36 + 18); }
    void click(int x, int row) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at(x, row));
    }

    // Declared before the list, so it is destroyed after it and the list never points to a model
    // that is gone.
    Model model;
    KivoCurrentSharingModuleList list;
    KivoCurrentSharingModuleListDelegate* delegate = nullptr;
};

TEST_F(CurrentSharingListTest, ThePauseColumnIsOnlyOnTheOwnMediaRow) {
    // Ages 10, 20 and 30 put the own film in row 0, the other member's in row 1 and the document
    // in row 2. The document is the user's own too, which shows that the sharer alone does not
    // bring the pause column.
    const TShareModelSharedPointer mine =
        share("30", kShareContentMediaFile, "mine.mp4", 10, "me", TShareModel::kVideoPlayStatePlaying);
    model.updateModules({mine,
                         share("20", kShareContentMediaFile, "theirs.mp4", 20, "other",
                               TShareModel::kVideoPlayStatePlaying),
                         share("10", kShareContentFile, "doc.pdf", 30, "me")});
    QSignalSpy activated(&model, &Model::activateTriggered);
    QSignalSpy paused(&model, &Model::mediaFilePauseTriggered);
    // The column runs from 224 to 243, which is 20 px from 18 + 172 + 34. The clicks at 223 and
    // 244 fall just outside and count as clicks on the row.
    const struct {
        int x;
        int row;
        bool pause;
    } clicks[] = {{224, 0, true}, {243, 0, true}, {223, 0, false}, {244, 0, false},
                  {100, 0, false}, {230, 1, false}, {230, 2, false}};
    for (const auto& c : clicks) {
        SCOPED_TRACE("x " + std::to_string(c.x) + " row " + std::to_string(c.row));
        activated.clear();
        paused.clear();
        click(c.x, c.row);
        // A click sends one of the two signals, never both. These are ASSERTs because the next
        // line reads the first record, which must exist.
        ASSERT_EQ(paused.count(), c.pause ? 1 : 0);
        ASSERT_EQ(activated.count(), c.pause ? 0 : 1);
        EXPECT_EQ((c.pause ? paused : activated).at(0).at(0).toInt(), c.row);
    }
    // Not playing: the area still asks (the controller ignores it).
    mine->setVideoPlayState(TShareModel::kVideoPlayStatePaused);
    // The list decides by place and sharer, not by play state, so the controller has to check that
    // state itself.
    paused.clear();
    click(230, 0);
    EXPECT_EQ(paused.count(), 1);
    // Read-only: no click goes out.
    model.setReadOnly(true);
    activated.clear();
    paused.clear();
    click(230, 0);
    // The second click is on a plain row: read-only blocks the switch as well as the pause.
    click(100, 1);
    EXPECT_EQ(activated.count() + paused.count(), 0);
}

// A click on a row whose share went meanwhile (the list changed under the
// pointer) activates nothing and says so at error level.
TEST_F(CurrentSharingListTest, AClickOnARowThatWentActivatesNothingAndSaysSo) {
    model.updateModules({share("1", kShareContentFile, "a.pdf", 30), share("2", kShareContentFile, "b.pdf", 20)});
    // Kept across the update, this index still says row 1 while the model has only row 0 left.
    const QModelIndex second = model.index(1, 0);
    model.updateModules({share("1", kShareContentFile, "a.pdf", 30)});
    QSignalSpy activated(&model, &Model::activateTriggered);
    QSignalSpy paused(&model, &Model::mediaFilePauseTriggered);
    LogCapture log;
    // Emitted by hand, since a real click could no longer hit the vanished row. The handler has to
    // look the row up again instead of relying on the index.
    emit list.clicked(second);
    EXPECT_EQ(activated.count() + paused.count(), 0);
    const auto errors = log.lines(LogChannel::kError);
    // Stops the test when there is no line, as the checks below read the first one.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[ERROR][CurrentSharingList]["), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("] invalid sharing module from list, row: 1"), std::string::npos)
        << errors[0];
}

TEST_F(CurrentSharingListTest, ReturnActivatesTheSelectedRowWithoutModifiers) {
    model.updateModules({share("1", kShareContentFile, "a.pdf", 30), share("2", kShareContentFile, "b.pdf", 20)});
    QSignalSpy activated(&model, &Model::activateTriggered);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(activated.count(), 0) << "no selection";
    // Return works on the selected row, not on the one under the pointer. The first press had no
    // selection to act on.
    list.selectRow(1);
    // Return with Shift and the number pad's Enter are both left alone, even with a row selected.
    QTest::keyClick(&list, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(&list, Qt::Key_Enter);
    EXPECT_EQ(activated.count(), 0);
    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 1);
    model.setReadOnly(true);
    // The selection is still there, so only the read-only state can be what stops this press.
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(activated.count(), 1);
}

TEST_F(CurrentSharingListTest, WheelTurnsPastTheEndsAreSwallowed) {
    QVector<TShareModelSharedPointer> many;
    // Nine rows need 9 * 36 = 324 px, more than the 222 px given below, so there is something to
    // scroll.
    for (int i = 0; i < 9; ++i)
        many << share(QString::number(i + 1), kShareContentFile, QStringLiteral("f%1.pdf").arg(i), i);
    model.updateModules(many);
    list.resize(256, 222);
    // The scroll range is worked out when the layout runs; read before that, the maximum could
    // still be 0.
    kivo_testing::drainEvents();
    QScrollBar* bar = list.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The list scrolls through the room's thin floating bar, 6 px wide.
    auto* floating = list.findChild<KivoFloatScrollBar*>("floatscrollbar_room");
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->width(), 6);
    // The filter is called directly with a plain widget as the watched object, so only its answer
    // is tested and nothing scrolls. True means swallowed: the turn does not go on to a widget
    // behind the list.
    QWidget target;
    QWheelEvent probe(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    EXPECT_TRUE(list.eventFilter(&target, &probe)) << "up at the top";
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    // At the top only the upward turn is swallowed; the downward one must pass, or the list could
    // never be scrolled.
    EXPECT_FALSE(list.eventFilter(&target, &down));
    bar->setValue(bar->maximum() / 2);
    // Between the ends both directions pass.
    EXPECT_FALSE(list.eventFilter(&target, &probe));
    EXPECT_FALSE(list.eventFilter(&target, &down));
    bar->setValue(bar->maximum());
    // The mirror image of the top: down is swallowed and up passes.
    EXPECT_TRUE(list.eventFilter(&target, &down)) << "down at the bottom";
    EXPECT_FALSE(list.eventFilter(&target, &probe));
}

TEST_F(CurrentSharingListTest, PaintsBarsAtTheirLevelAndTheCurrentTitleBlue) {
    const TShareModelSharedPointer mine =
        share("30", kShareContentMediaFile, "mine.mp4", 10, "me", TShareModel::kVideoPlayStatePlaying);
    const TShareModelSharedPointer theirs = share("20", kShareContentMediaFile, "theirs.mp4", 20,
                                                  "other", TShareModel::kVideoPlayStatePlaying);
    const TShareModelSharedPointer doc = share("10", kShareContentFile, "doc.pdf", 30);
    model.updateModules({mine, theirs, doc});
    // Each picture is taken after an update and a drained queue, so it shows the state just set
    // and not an earlier paint.
    const auto grab = [&] {
        list.viewport()->update();
        kivo_testing::drainEvents();
        return list.viewport()->grab().toImage();
    };
    // Counts clearly blue pixels in the row's title area, x 18 to 179. The thresholds are wide, so
    // smoothed letter edges do not decide the result.
    const auto blueIn = [](const QImage& image, int row) {
        int count = 0;
        for (int y = row * 36; y < row * 36 + 36; ++y)
            for (int x = 18; x < 180; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                count += pixel.blue() > 200 && pixel.red() < 80 && pixel.green() > 90;
            }
        return count;
    };
    QImage image;
    {
        // Qt prints a QPainter warning when a painter ends with saved states left over. Such a
        // slip in a delegate would let one row's pen or clipping reach the next.
        kivo_testing::CapturedQtMessages messages;
        image = grab();
        EXPECT_EQ(messages.count(QStringLiteral("QPainter")), 0) << "saves and restores pair up";
    }
    // The own row's bars stand left of the pause icon, the other's within
    // the column, on one base line 16 px below the icon's top (row 8).
    EXPECT_EQ(waveBarHeights(image, 18 + 172 + 6 + 1, 8), QVector<int>({11, 6, 12, 5}));
    // The bars are 4 px apart and grow upwards from a common foot. The lowest white pixel of each
    // must be at y 8 + 16 - 1 = 23, whatever the bar's height.
    for (int bar = 0; bar < 4; ++bar) {
        int bottom = -1;
        for (int y = 8; y < 36; ++y) {
            const QColor pixel = image.pixelColor(18 + 172 + 6 + 1 + 4 * bar, y);
            if (pixel.alpha() > 200 && pixel.red() > 200 && pixel.green() > 200 && pixel.blue() > 200)
                bottom = y;
        }
        EXPECT_EQ(bottom, 8 + 16 - 1) << "bar " << bar;
    }
    // Each row is cut out first, so its icon top is at y 8 again. The bars start at x 221 here and
    // at 197 in the own row: without a pause icon they move 24 px to the right.
    EXPECT_EQ(waveBarHeights(image.copy(0, 36, 256, 36), 18 + 196 + 6 + 1, 8),
              QVector<int>({11, 6, 12, 5}));
    EXPECT_EQ(waveBarHeights(image.copy(0, 72, 256, 36), 18 + 220 + 6 + 1, 8),
              QVector<int>({0, 0, 0, 0}))
        << "a document has no bars";
    // QRect's bottom() and right() are the last pixels inside, so both loops include them.
    const auto lightIn = [](const QImage& picture, const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += qGray(picture.pixel(x, y)) > 150;
        return count;
    };
    // The pause icon: on the own row only, and not while read-only.
    EXPECT_GT(lightIn(image, QRect(224, 8, 20, 20)), 10);
    // The strip at the right end of the other member's row, x 248 to 255, stays dark: no pause
    // icon is painted there.
    EXPECT_EQ(lightIn(image, QRect(18 + 196 + 34, 36 + 8, 8, 20)), 0);
    // Read-only takes away the icon along with its click, so the row shows nothing that would not
    // answer.
    model.setReadOnly(true);
    image = grab();
    EXPECT_EQ(lightIn(image, QRect(224, 8, 20, 20)), 0);
    model.setReadOnly(false);
    // The level is passed by the share's ID as a number, 30 for share "30". Here the test plays
    // the part of the header's timer; level 6 gives other bar heights than level 0.
    delegate->updateAudioWaveValue(30, 6);
    image = grab();
    EXPECT_EQ(waveBarHeights(image, 18 + 172 + 6 + 1, 8), QVector<int>({5, 12, 6, 11}));
    // No current share among the rows: no row is blue.
    makeCurrent(share("99", kShareContentFile, "gone.pdf", 0));
    image = grab();
    EXPECT_EQ(blueIn(image, 0) + blueIn(image, 1) + blueIn(image, 2), 0);
    // Only the current share changed, not the rows, and the next paint must already show it: the
    // colour is looked up while painting.
    makeCurrent(doc);
    image = grab();
    EXPECT_GT(blueIn(image, 2), 20);
    EXPECT_EQ(blueIn(image, 0) + blueIn(image, 1), 0);

    // The own row selected: its pause icon turns from grey-white to white.
    const auto whiteIn = [](const QImage& picture) {
        // Counts pure white only. The unselected icon is a little greyer and so gives exactly 0,
        // although it is light enough for lightIn.
        int count = 0;
        for (int y = 8; y < 28; ++y)
            for (int x = 224; x < 244; ++x)
                count += picture.pixelColor(x, y) == QColor(Qt::white);
        return count;
    };
    EXPECT_EQ(whiteIn(image), 0);
    list.selectRow(0);
    image = grab();
    EXPECT_GT(whiteIn(image), 10);
}

// The one column is the row: its fill leaves no strip of the page beside it.
TEST_F(CurrentSharingListTest, ASelectedRowIsFilledToTheListsEdge) {
    model.updateModules({share("1", kShareContentFile, "a.pdf", 30), share("2", kShareContentFile, "b.pdf", 20)});
    list.selectRow(0);
    list.viewport()->update();
    kivo_testing::drainEvents();
    const QImage image = list.viewport()->grab().toImage();
    const QColor page("#27292b");
    // The last pixel column of the viewport. The column was set to 248 px in a list of 256, so
    // this pixel is filled only if the row reaches beyond that width.
    const int edge = image.width() - 1;
    EXPECT_NE(image.pixelColor(0, 30), page);
    EXPECT_NE(image.pixelColor(edge, 30), page);
    // The same place one row lower, at y 66, still has the page's colour, so the fill belongs to
    // the selection and not to the list.
    EXPECT_EQ(image.pixelColor(edge, 36 + 30), page) << "an unselected row is not filled";
}

TEST_F(CurrentSharingListTest, TheMenuRowsPaintTitlesWithTheHoverRowOnBlue) {
    // Takes the place of the fixture's delegate on the same list. The old one stays alive as a
    // child of the list but paints no more.
    auto* menu = new KivoCurrentSharingModuleMenuDelegate(&list);
    menu->setViewModel(&model);
    list.setItemDelegate(menu);
    const QString title = QStringLiteral("Quarterly report.pdf");
    // The younger report takes row 0 and "a.pdf" row 1, so the title measured below is in the row
    // without hover.
    model.updateModules({share("1", kShareContentFile, "a.pdf", 30), share("2", kShareContentFile, title, 20)});
    // The pointer moving over the second row makes it the hover row.
    QMouseEvent move(QEvent::MouseMove, at(100, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent() delivers before it returns. The list notes the row in the model, and the
    // delegate reads it from there when it paints.
    QApplication::sendEvent(list.viewport(), &move);
    EXPECT_EQ(model.hoverRow(), 1);
    list.viewport()->update();
    kivo_testing::drainEvents();
    QImage image;
    {
        kivo_testing::CapturedQtMessages messages;
        image = list.viewport()->grab().toImage();
        EXPECT_EQ(messages.count(QStringLiteral("QPainter")), 0) << "saves and restores pair up";
    }
    // The title is written 18 px in, in a 14 px font whatever the list's own.
    QFont font;
    font.setPixelSize(14);
    // Letters do not start exactly at the pen position, so the tight box gives both the offset of
    // the first ink and its real width.
    const QRect ink = QFontMetrics(font).tightBoundingRect(title);
    // Starts outside the picture on both sides, so the first ink pixel sets both ends. Red above
    // 80 tells the writing from the page, whose red is 0x27 = 39.
    int left = image.width(), right = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < 36; ++y)
            if (image.pixelColor(x, y).red() > 80) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // A tolerance of a few pixels allows for smoothed edges, yet a wrong margin or font size would
    // still fail.
    EXPECT_NEAR(left, 18 + ink.left(), 2);
    EXPECT_NEAR(right + 1 - left, ink.width(), 3);
    // Five pixels in is left of any writing, so this reads the bare fill: the page's colour in row
    // 0 and blue in the hover row below.
    EXPECT_EQ(image.pixelColor(5, 18).name(), "#27292b");
    const QColor hover = image.pixelColor(5, 36 + 18);
    EXPECT_GT(hover.blue(), 200);
    EXPECT_LT(hover.red(), 40);
    int light = 0;
    for (int x = 18; x < 120; ++x)
        for (int y = 0; y < 36; ++y)
            light += image.pixelColor(x, y).red() > 120;
    EXPECT_GT(light, 5) << "the title is painted";
}

}  // namespace
