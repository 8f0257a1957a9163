// The canvas tool bar on real widgets offscreen, with its view model over
// the library's toolbar configuration: which pop-up a tool opens and where,
// folding, the "more" pop-up and attaching a model. Pictures in English and
// Chinese are saved for a look (CANVAS_TOOL_BAR_SHOTS names the folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QSignalSpy>
#include <QTranslator>

#include "common/wordings/kivo_wordings.h"
#include "managers/in_room/ui/normal_sharing/canvas_toolbar/t_canvas_tool_bar_view_model.h"
#include "platform/widget_toolkit/kivo_painter_option_model.h"
#include "platform/widget_toolkit/kivo_painter_option_widget.h"
#include "platform/widget_toolkit/kivo_tool_bar.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "support/kept_shots.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"
#include "ui/in_room/normal_sharing/canvas_toolbar/t_canvas_tool_bar.h"

namespace {

using sorvel::inroom::ui::TCanvasToolBar;
using Index = ITCanvasToolBarUIMgr::ToolIndex;

// The bar inside a sharing area, with a model attached as the manager does.
class CanvasToolBarTest : public ::testing::Test {
  protected:
    // The bar becomes a plain child of the area, which owns it, and the model is a child of the
    // bar; neither is deleted by the fixture. The area's place is fixed because the tests compare
    // global coordinates.
    void SetUp() override {
        area.resize(1000, 700);
        area.move(100, 50);
        bar = new TCanvasToolBar(&area);
        // Qt::Widget makes the bar a part of the area and not a window of its own. Changing window
        // flags hides a widget, so show() has to come later.
        bar->setWindowFlags(Qt::Widget);
        bar->setDragable(true);
        model = new TCanvasToolBarViewModel(bar);
        connect();
        bar->attachViewMode(model);
        bar->move(500, 200);
        area.show();
        bar->show();
        ASSERT_TRUE(kivo_testing::waitUntil([this] { return bar->isVisible(); }));
    }

    // Joins the bar's signals to the model's slots, work that attachViewMode is not relied on for.
    // Without it a click on fold, or the closing of the \"more\" pop-up, would not reach the model
    // here.
    void connect() {
        QObject::connect(bar, &TCanvasToolBar::handCollapse, model,
                         &TCanvasToolBarViewModel::onToolBarHandCollapse);
        QObject::connect(bar, &TCanvasToolBar::handExpand, model,
                         &TCanvasToolBarViewModel::onToolBarHandExpand);
        QObject::connect(bar, &TCanvasToolBar::changeMoreChecked, model,
                         &TCanvasToolBarViewModel::onChangeMoreChecked);
    }

    // Finds by object name and gives null when there is none, so renaming a widget breaks these
    // lookups at run time and not when compiling.
    QWidget* child(const char* name) const { return bar->findChild<QWidget*>(name); }
    QWidget* options() const { return child("options_container"); }
    QWidget* more() const { return child("more_container"); }
    QWidget* pointer(QWidget* popup, const char* name) const {
        return popup->findChild<QWidget*>(name);
    }
    void trigger(const char* tool) { model->getToolbarModel()->action(tool)->trigger(); }
    // The bar holds several option widgets; this returns the first visible one, or null while none
    // is shown.
    KivoPainterOptionWidget* shownOptions() const {
        for (auto* widget : bar->findChildren<KivoPainterOptionWidget*>()) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }
    // The pop-ups are windows whose pos() is in screen coordinates, so the column's top left
    // corner is mapped to the screen before the two are compared.
    QPoint origin() const { return bar->centralWidget()->mapToGlobal(QPoint(0, 0)); }
    QStringList shownButtons() const {
        QStringList shown;
        for (const QString& name : model->getToolbarModel()->topLevelNames()) {
            // isHidden() asks whether the button itself was hidden. isVisible() would also be
            // false whenever a parent is not shown.
            if (!bar->toolBar()->toToolButton(name)->isHidden())
                shown << name;
        }
        return shown;
    }

    QWidget area;
    TCanvasToolBar* bar = nullptr;
    TCanvasToolBarViewModel* model = nullptr;
};

TEST_F(CanvasToolBarTest, AToolWithOptionsOpensThemBesideItsRowAndASecondTriggerCloses) {
    EXPECT_EQ(bar->size(), QSize(40, 331));
    const struct {
        const char* tool;
        // A pointer to the getter, so each row can name the option model its tool must show; it is
        // called below through model->*.
        KivoPainterOptionModel* (TCanvasToolBarViewModel::*model)() const;
        int height;
        int row;
    } cases[] = {{"path", &TCanvasToolBarViewModel::getPathOptionModel, 170, 4},
                 {"shape", &TCanvasToolBarViewModel::getShapeOptionModel, 234, 5},
                 {"text", &TCanvasToolBarViewModel::getTextOptionModel, 234, 6}};
    for (const auto& c : cases) {
        trigger(c.tool);
        ASSERT_TRUE(options()->isVisible()) << c.tool;
        ASSERT_NE(shownOptions(), nullptr);
        EXPECT_EQ(shownOptions()->optionModel(), (model->*c.model)()) << c.tool;
        EXPECT_EQ(options()->height(), c.height);
        // Rows are 36 px high, and the pop-up is centred on its tool's row. For \"path\", row 4
        // and height 170, that is 144 + 6 - 85 - 16 = 49 px below the column's top.
        EXPECT_EQ(options()->pos().y(), origin().y() + c.row * 36 + 6 - c.height / 2 - 16)
            << c.tool;
        KivoToolButton* button = bar->toolBar()->toToolButton(c.tool);
        // QRect::center() rounds down: for a height of 32 it gives 15, not 16. The + 1 makes up
        // for that.
        EXPECT_EQ(button->mapToGlobal(button->rect().center()).y() + 1,
                  options()->pos().y() + c.height / 2)
            << "the pop-up's middle lies on " << c.tool << "'s button";
        EXPECT_EQ(options()->width(), 244);
        trigger(c.tool);
        EXPECT_FALSE(options()->isVisible()) << "second trigger of " << c.tool;
    }

    trigger("path");
    ASSERT_TRUE(options()->isVisible());
    trigger("drag");
    EXPECT_FALSE(options()->isVisible()) << "a tool without options closes the pop-up";
    trigger("path");
    ASSERT_TRUE(options()->isVisible());
    // With true, this signal closes an open options pop-up; it does not open one.
    emit model->optionWidgetVisible(true);
    EXPECT_FALSE(options()->isVisible());
}

// A pop-up's rows spread over its height: the gap under its last row (the
// sizes) is no wider than the one over its first row or between two.
TEST_F(CanvasToolBarTest, APopupLeavesNoEmptyBandUnderItsLastRow) {
    for (const char* tool : {"path", "shape", "text"}) {
        SCOPED_TRACE(tool);
        trigger(tool);
        KivoPainterOptionWidget* popup = shownOptions();
        ASSERT_NE(popup, nullptr);
        QList<QRect> blocks;
        // Looks at direct children alone, since these are the rows; widgets nested inside a row
        // would add false gaps.
        for (QObject* child : popup->children()) {
            auto* block = qobject_cast<QWidget*>(child);
            if (block && !block->isHidden())
                blocks << block->geometry();
        }
        ASSERT_GE(blocks.size(), 2);
        // The order of children is that of their creation, so they are sorted by top edge before
        // neighbours are compared.
        std::sort(blocks.begin(), blocks.end(),
                  [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
        const int top = blocks.first().top();
        // QRect::bottom() is the last pixel row inside the rectangle, hence the - 1: a height of
        // 170 with a bottom of 153 leaves 16 px.
        const int under = popup->height() - blocks.last().bottom() - 1;
        EXPECT_GE(top, 16);
        EXPECT_LE(std::abs(under - top), 1) << "over " << top << ", under " << under;
        // The final + 1 allows one pixel of rounding, as rows sharing out a height may differ by
        // that much.
        for (int i = 1; i < blocks.size(); ++i)
            EXPECT_LE(under, blocks[i].top() - blocks[i - 1].bottom() - 1 + 1) << i;
        sorvel_test::keepShot(popup->grab().toImage(),
                              QStringLiteral("board_%1_options.png").arg(tool));
        // Closes the pop-up again, so that the next tool starts with none open.
        trigger(tool);
    }
}

TEST_F(CanvasToolBarTest, PopupsOpenRightOfTheColumnNearTheLeftEdgeAndLeftOfItElsewhere) {
    const struct {
        int x;
        const char* tool;
        bool right;
    } cases[] = {{287, "path", true}, {288, "path", false}, {89, "more", true}, {90, "more", false}};
    // The places come in pairs one pixel apart, on both sides of the change: options open to the
    // right at 287 and to the left at 288, \"more\" changes between 89 and 90.
    for (const auto& c : cases) {
        bar->move(c.x, 200);
        QWidget* popup = QLatin1String(c.tool) == "more" ? more() : options();
        // showOption closes a pop-up that is already open, so it is hidden first to make sure that
        // the signal opens it.
        popup->hide();
        emit model->showOption(c.tool, true);
        ASSERT_TRUE(popup->isVisible()) << c.x;
        const int width = QLatin1String(c.tool) == "more" ? 40 : 232;
        // On the left it starts 232 + 16 = 248 px before the column, so an options pop-up, 244 px
        // wide, ends 4 px short of it.
        EXPECT_EQ(popup->pos().x(), c.right ? origin().x() + 44 : origin().x() - width - 16)
            << c.tool << " at " << c.x;
        // There are two pointers, one for each side, and just the one facing the bar may show.
        EXPECT_EQ(pointer(popup, "left_block_triangle")->isVisible(), c.right) << c.x;
        EXPECT_EQ(pointer(popup, "block_triangle")->isVisible(), !c.right) << c.x;
        QWidget* shown = pointer(popup, c.right ? "left_block_triangle" : "block_triangle");
        EXPECT_EQ(shown->grab().toImage().pixelColor(3, 6), QColor(0x2a, 0x2c, 0x31))
            << "the pointer is painted in the pop-up's colour";
        popup->hide();
    }
    bar->move(10, 200);
    emit model->showOption("more", true);
    EXPECT_EQ(more()->geometry().bottom() + 1, origin().y() + bar->centralWidget()->height() + 6)
        << "the \"more\" pop-up ends 6 px below the bar";
}

TEST_F(CanvasToolBarTest, FoldingShowsOnlyTheCheckedToolAndStopsDragging) {
    trigger("path");
    // Hiding the options leaves \"path\" checked, which is why it is the button that stays after
    // folding.
    options()->hide();
    QSignalSpy collapsed(bar, &TCanvasToolBar::handCollapse);
    qobject_cast<QAbstractButton*>(child("btn_expand"))->click();
    EXPECT_EQ(collapsed.count(), 1);
    EXPECT_TRUE(bar->isFolded());
    // One 36 px row is left of eight: 331 - 7 * 36 = 79.
    EXPECT_EQ(bar->height(), 79);
    EXPECT_FALSE(bar->isDragable());
    EXPECT_EQ(shownButtons(), QStringList({"path"}));
    EXPECT_TRUE(child("btn_expand")->isHidden());
    EXPECT_FALSE(child("btn_collapse")->isHidden());
    bar->resize(40, 300);
    EXPECT_EQ(bar->height(), 79) << "a resize keeps the folded height";

    // Another tool checked while folded takes the place of the shown one.
    model->setToolChecked(Index::kText, true, false);
    // Makes the folded bar choose its one button anew from the tool that is now checked.
    bar->setToolBarChangeVisibleBtn();
    EXPECT_EQ(shownButtons(), QStringList({"text"}));
    emit model->showOption("text", true);
    // Unfolded, \"text\" is row 6; folded it counts as row 1, whichever tool it is. The pop-up
    // then starts 36 + 6 - 117 - 16 = -91, that is 91 px above the column's top.
    EXPECT_EQ(options()->pos().y(), origin().y() + 36 + 6 - 234 / 2 - 16)
        << "folded, the pop-up points at the one shown button";
    options()->hide();

    QSignalSpy expanded(bar, &TCanvasToolBar::handExpand);
    qobject_cast<QAbstractButton*>(child("btn_collapse"))->click();
    EXPECT_EQ(expanded.count(), 1);
    EXPECT_EQ(bar->height(), 331);
    EXPECT_TRUE(bar->isDragable());
    EXPECT_EQ(shownButtons().size(), 8);
}

TEST_F(CanvasToolBarTest, TheMorePopupOffersUndoRedoClearAndClosingItUnchecksMore) {
    QSignalSpy changed(bar, &TCanvasToolBar::changeMoreChecked);
    trigger("more");
    ASSERT_TRUE(more()->isVisible());
    QSignalSpy undo(bar, &TCanvasToolBar::handUndo);
    QSignalSpy redo(bar, &TCanvasToolBar::handRedo);
    QSignalSpy clear(bar, &TCanvasToolBar::handClear);
    qobject_cast<QAbstractButton*>(child("btn_undo"))->click();
    qobject_cast<QAbstractButton*>(child("btn_redo"))->click();
    qobject_cast<QAbstractButton*>(child("btn_clear"))->click();
    // Each signal has its own decimal digit, so a single number checks all three: 1 + 10 + 100.
    // Undo sent twice would give 112, a lost clear 11.
    EXPECT_EQ(undo.count() + redo.count() * 10 + clear.count() * 100, 111);
    // Using the three buttons leaves \"more\" checked; it is the hiding below that unchecks it,
    // through changeMoreChecked and the model.
    EXPECT_TRUE(model->getToolbarModel()->isToolChecked("more"));
    more()->hide();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(model->getToolbarModel()->isToolChecked("more"));
}

// What a board under the bar's pop-ups gets: presses with their place,
// double clicks and typed text.
class PressedBoard : public QWidget {
  public:
    explicit PressedBoard(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::ClickFocus); }
    QList<QPoint> presses;
    int doubleClicks = 0;
    QString typed;

  protected:
    // QWidget's own handlers ignore these events, which sends them on to the parent. The overrides
    // do not call them, so what arrives stays with the board and is counted once.
    void mousePressEvent(QMouseEvent* event) override { presses << event->pos(); }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
    void keyPressEvent(QKeyEvent* event) override { typed += event->text(); }
};

// A press beside an open pop-up closes it, as a pop-up does, and reaches
// the board under it (X11 drops it, so the first press on the board after
// picking the pen or the text tool only closed their options); keys that
// still come to the closed pop-up go on with the press, and the window
// system's double click of that press is dropped.
TEST_F(CanvasToolBarTest, APressBesideAnOpenPopupClosesItAndReachesTheBoardUnderIt) {
    PressedBoard board(&area);
    board.setGeometry(20, 20, 300, 300);
    board.show();
    for (const char* tool : {"text", "more"}) {
        SCOPED_TRACE(tool);
        board.presses.clear();
        board.typed.clear();
        board.doubleClicks = 0;
        trigger(tool);
        QWidget* popup = QLatin1String(tool) == "more" ? more() : options();
        ASSERT_TRUE(popup->isVisible());
        QWindow* window = popup->windowHandle();
        ASSERT_NE(window, nullptr);
        // As the window system brings them: to the pop-up's window, which
        // holds the pointer.
        const auto send = [window](QEvent::Type type, QPoint global) {
            // A place on the board lies outside the pop-up's window, so the local position falls
            // beyond its edges; that is how a press beside the pop-up looks to it.
            const QPointF local = window->mapFromGlobal(global);
            QMouseEvent event(type, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &event);
        };
        // Inside, the pop-up keeps it.
        send(QEvent::MouseButtonPress, popup->mapToGlobal(QPoint(10, 10)));
        EXPECT_TRUE(popup->isVisible());
        // The same point must come back in the board's own coordinates, (40, 30), after going to
        // the screen and through the pop-up's window.
        const QPoint at = board.mapToGlobal(QPoint(40, 30));
        send(QEvent::MouseButtonPress, at);
        EXPECT_FALSE(popup->isVisible());
        // Lets handed-on events arrive before counting, so that both a late press and a second one
        // are seen.
        kivo_testing::drainEvents();
        EXPECT_EQ(board.presses, QList<QPoint>{QPoint(40, 30)}) << "once: the toolkit hands on none of its own";
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // Sent to the window of the closed pop-up, and yet the letter must turn up on the board.
        QCoreApplication::sendEvent(window, &key);
        EXPECT_EQ(board.typed, "a");
        send(QEvent::MouseButtonDblClick, at);
        EXPECT_EQ(board.doubleClicks, 0);
        // Opened again, the first press that comes as a double click (soon
        // after the one that opened it) reaches the board as a press.
        trigger(tool);
        // Triggers toggle, and after a close from outside the first one may just undo the tool's
        // check. A second trigger then opens the pop-up.
        if (!popup->isVisible())
            trigger(tool);
        ASSERT_TRUE(popup->isVisible());
        send(QEvent::MouseButtonDblClick, at);
        EXPECT_FALSE(popup->isVisible());
        kivo_testing::drainEvents();
        // Two in all: the plain press from before and the double click that arrived as a press.
        EXPECT_EQ(board.presses.size(), 2);
        EXPECT_EQ(board.doubleClicks, 0);
    }
}

TEST_F(CanvasToolBarTest, AttachingTheSameModelTwiceAddsNoConnection) {
    bar->attachViewMode(model);
    emit model->showOption("path", true);
    EXPECT_TRUE(options()->isVisible()) << "one connection opens; two would close again";
    EXPECT_EQ(bar->viewModel(), model);

    TCanvasToolBar bare;
    TCanvasToolBarViewModel other;
    // A bar without a model must bear the same calls: there are no tool elements, and enabling or
    // disabling a tool has nothing to act on.
    bare.attachViewMode(nullptr);
    EXPECT_EQ(bare.toolBar()->currentToolElements(), nullptr);
    bare.setToolBarEnabled("click", false);
    // This model was not attached to the bare bar, so its signal must open nothing there.
    emit other.showOption("path", true);
    EXPECT_FALSE(bare.findChild<QWidget*>("options_container")->isVisible());
}

TEST_F(CanvasToolBarTest, ADisabledToolIgnoresItsTrigger) {
    bar->setToolBarEnabled("click", false);
    EXPECT_FALSE(bar->toolBar()->toToolButton("click")->isEnabled());
    QSignalSpy announced(model, &TCanvasToolBarViewModel::tooIndexChanged);
    bar->toolBar()->toToolButton("click")->click();
    EXPECT_EQ(announced.count(), 0);
    // The counter-check: without it, a spy that hears nothing at all would pass the line before.
    bar->toolBar()->toToolButton("drag")->click();
    EXPECT_EQ(announced.count(), 1) << "an enabled button still announces";
    announced.clear();
    // The silent check a dynamic slide show gets still checks it.
    bar->setToolBarEnabled("click", true);
    // The last argument makes the check silent: the tool becomes checked, but tooIndexChanged is
    // not sent.
    model->setToolChecked(Index::kClick, true, true);
    EXPECT_EQ(announced.count(), 0);
    EXPECT_TRUE(bar->toolBar()->toToolButton("click")->isChecked());
}

// The bar with the pen pop-up open, and a folded bar: the column is painted
// dark, the checked tool is lit, and the pop-up shows its swatches.
TEST_F(CanvasToolBarTest, PaintsTheColumnAndThePenPopup) {
    // Unset or empty, the pictures are not saved and the checks run all the same.
    const QString folder = qEnvironmentVariable("CANVAS_TOOL_BAR_SHOTS");
    for (const char* language : {"en", "zh_CN"}) {
        QTranslator translator;
        if (translator.load(QStringLiteral(":/_sorvel_base_internal/locale/class/sorvel_") +
                            language))
            QCoreApplication::installTranslator(&translator);
        // The order matters: the translator is installed first, then the shared wordings are read
        // again, and then the bar takes its texts from them.
        KivoWordings::translate();
        bar->retranslateUi();
        model->resetToDefaultChecked();
        // Closed first, since showOption on an open pop-up would close it.
        options()->hide();
        const QImage column = bar->grab().toImage();
        const QColor ground = column.pixelColor(20, 10);
        EXPECT_EQ(ground, QColor(0x2a, 0x2c, 0x31)) << "dark column";
        emit model->showOption("path", true);
        ASSERT_TRUE(options()->isVisible());
        const QImage popup = options()->grab().toImage();
        // Items count from 0, so index 4 is the fifth colour, the one that must be selected after
        // the reset to defaults.
        KivoPainterOptionItem* fifth = shownOptions()->item("path_color", 4);
        ASSERT_NE(fifth, nullptr);
        const QPoint centre = fifth->mapTo(options(), fifth->rect().center());
        // name() gives the #rrggbb form, so the colours are compared without their alpha.
        EXPECT_EQ(popup.pixelColor(centre).name(),
                  QColor(model->getPathOptionModel()->curSelUserData("path_color").toString())
                      .name())
            << "the selected swatch shows its colour";
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            column.save(folder + "/canvas_tool_bar_" + language + ".png");
            popup.save(folder + "/canvas_pen_options_" + language + ".png");
            emit model->showOption("shape", true);
            options()->grab().save(folder + "/canvas_shape_options_" + language + ".png");
            emit model->showOption("text", true);
            options()->grab().save(folder + "/canvas_text_options_" + language + ".png");
        }
        EXPECT_EQ(child("btn_expand")->toolTip(), KivoWordings::m_fold);
        EXPECT_FALSE(KivoWordings::m_fold.isEmpty());
        // Differs from the bare word \"fold\", so a wording left untranslated would be noticed.
        EXPECT_NE(KivoWordings::m_fold, "fold") << language;
        options()->hide();
        // The translator lives for one round of the loop and is taken out before the next language
        // goes in, so two are not installed together.
        QCoreApplication::removeTranslator(&translator);
    }
    // The wordings are shared by the whole process; reading them again without a translator keeps
    // the last language out of later tests.
    KivoWordings::translate();
}

}  // namespace
