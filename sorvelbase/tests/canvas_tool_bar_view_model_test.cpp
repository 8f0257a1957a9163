// The canvas tool bar's view model over the library's own toolbar
// configuration: the order of its seen for tools and options, the
// defaults of a reset, silent checks, the folded condition and the
// courseware manager it hands undo, redo and clear to.
#include <gtest/gtest.h>

#include <QAction>
#include <QStringList>

#include "managers/in_room/ui/normal_sharing/canvas_toolbar/t_canvas_tool_bar_view_model.h"
#include "platform/widget_toolkit/kivo_painter_option_model.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "support/courseware_doubles.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/qt_print.h"

namespace {

using Index = ITCanvasToolBarUIMgr::ToolIndex;

// Every signal of the model, in the order it came, as text.
class Recorder {
  public:
    // The model is the context object of each connection, so a connection ends with the model and
    // not with the recorder. The lambdas hold this recorder's address: it must stay in place,
    // uncopied, for as long as the model may emit.
    explicit Recorder(TCanvasToolBarViewModel* model) {
        QObject::connect(model, &TCanvasToolBarViewModel::showOption, model,
                         [this](const QString& name, bool show) {
                             seen << QStringLiteral("show %1 %2").arg(name).arg(show);
                         });
        // The index is printed as a number, which is how the expectations below read: path is 3,
        // shape 4, text 5, eraser 6 and more 7. The signal carries no on or off state, so checking
        // and unchecking a tool look the same here.
        QObject::connect(model, &TCanvasToolBarViewModel::tooIndexChanged, model,
                         [this](Index index) { seen << QStringLiteral("tool %1").arg(index); });
        QObject::connect(model, &TCanvasToolBarViewModel::toolColorChanged, model,
                         [this](Index index, const QColor& color) {
                             seen << QStringLiteral("color %1 %2").arg(index).arg(color.name());
                         });
        QObject::connect(model, &TCanvasToolBarViewModel::toolSizeChanged, model,
                         [this](Index index, unsigned size) {
                             seen << QStringLiteral("size %1 %2").arg(index).arg(size);
                         });
        QObject::connect(model, &TCanvasToolBarViewModel::toolShapeChanged, model,
                         [this](Index index, unsigned type) {
                             seen << QStringLiteral("shape %1 %2").arg(index).arg(type);
                         });
        QObject::connect(model, &TCanvasToolBarViewModel::toolTextStyleChanged, model,
                         [this](Index index, const QString& style, bool on) {
                             seen << QStringLiteral("style %1 %2 %3").arg(index).arg(style).arg(on);
                         });
    }
    QStringList seen;
};

// Going through QColor gives the "#rrggbb" form the recorder writes, whatever spelling the item's
// data uses. Items count from 0, so item 2 is the third colour, and both the section and the item
// must exist.
QString itemColor(KivoPainterOptionModel* model, const QString& section, int item) {
    return QColor(model->section(section)->items.at(item).data.toString()).name();
}

TEST(CanvasToolBarViewModelTest, AToolTriggerShowsItsOptionThenAnnouncesItsIndex) {
    TCanvasToolBarViewModel model;
    Recorder recorder(&model);
    ASSERT_EQ(model.getToolbarModel()->topLevelNames(),
              QStringList({"click", "selection", "drag", "path", "shape", "text", "eraser", "more"}));
    // A trigger takes the user's path: the option is shown first and the index announced after it,
    // so the order of the two entries matters.
    model.getToolbarModel()->action("path")->trigger();
    EXPECT_EQ(recorder.seen, QStringList({"show path 1", "tool 3"}));
    EXPECT_EQ(model.currentCheckedTool(), QStringList({"path"}));

    recorder.seen.clear();
    model.getToolbarModel()->action("eraser")->trigger();
    EXPECT_EQ(recorder.seen, QStringList({"show eraser 1", "tool 6"}));
    EXPECT_EQ(model.currentCheckedTool(), QStringList({"eraser"})) << "one drawing tool at a time";

    recorder.seen.clear();
    // The toolbar's own name for the drawing pen is "path", so "pen" matches no tool and neither
    // signal may come.
    model.onToolbarTriggered(QStringLiteral("pen"), true);
    EXPECT_TRUE(recorder.seen.isEmpty()) << "a name outside the tool table";
}

TEST(CanvasToolBarViewModelTest, AnOptionChosenByTheUserSelectsItsToolLast) {
    TCanvasToolBarViewModel model;
    Recorder recorder(&model);
    KivoPainterOptionModel* pen = model.getPathOptionModel();
    KivoPainterOptionModel* shape = model.getShapeOptionModel();
    KivoPainterOptionModel* text = model.getTextOptionModel();
    const QString third = itemColor(pen, "path_color", 2);
    const struct {
        KivoPainterOptionModel* model;
        const char* section;
        int item;
        // True for a section whose items are switched on and off independently, such as bold and
        // italic; false where choosing one item replaces the previous one.
        bool check;
        QStringList expected;
    } cases[] = {
        {pen, "path_color", 2, false, {"color 3 " + third, "tool 3"}},
        {pen, "path_size", 3, false,
         {QStringLiteral("size 3 %1").arg(pen->section("path_size")->items.at(3).data.toInt()),
          "tool 3"}},
        {shape, "path_shape", 1, false, {"shape 4 3", "tool 4"}},
        {shape, "path_color", 6, false, {"color 4 " + itemColor(shape, "path_color", 6), "tool 4"}},
        {text, "text_color", 5, false, {"color 5 " + itemColor(text, "text_color", 5), "tool 5"}},
        {text, "text_type", 1, true, {"style 5 italic 1"}},
        {text, "text_type", 0, true, {"style 5 bold 1"}},
    };
    // All cases share one model, so each starts from the choices left by those before it. Colour,
    // size and shape announce the value and then the tool, while a text style announces only
    // itself, with no "tool 5" after it.
    for (const auto& c : cases) {
        recorder.seen.clear();
        if (c.check)
            c.model->setItemCheckedByUser(c.section, c.item, true);
        else
            c.model->selectByUser(c.section, c.item);
        EXPECT_EQ(recorder.seen, c.expected) << c.section << " " << c.item;
    }
    EXPECT_EQ(model.color(Index::kPath).name(), third);
    // This is the value the chosen item carries, not its position: item 1 of "path_shape" holds 3,
    // which is also the last number in "shape 4 3".
    EXPECT_EQ(model.shape(), 3);

    recorder.seen.clear();
    // Item 2 is still the pen's colour from the first case, since the later pen case changed only
    // the size.
    pen->selectByUser("path_color", 2);
    text->setItemCheckedByUser("text_type", 1, true);
    EXPECT_TRUE(recorder.seen.isEmpty()) << "the same choice again changes nothing";
    text->setItemCheckedByUser("text_type", 1, false);
    EXPECT_EQ(recorder.seen, QStringList({"style 5 italic 0"}));
}

TEST(CanvasToolBarViewModelTest, EachOptionChangeWritesTwoLogLines) {
    TCanvasToolBarViewModel model;
    sorvel_test::LogCapture log;
    model.getPathOptionModel()->selectByUser("path_color", 2);
    EXPECT_EQ(log.countAnywhere("index:3 sectionName:path_color data:" + itemColor(model.getPathOptionModel(), "path_color", 2).toStdString()), 2);
    // The lines logged above carry index 3, so they cannot add to the count for index 6.
    model.canvasToolSelectedItemChanged(6, "path_color", "#ffffff");
    EXPECT_EQ(log.countAnywhere("index:6 sectionName:path_color"), 1) << "a tool without options stops after one";
}

TEST(CanvasToolBarViewModelTest, AResetAnnouncesEveryDefaultAndEndsWithThePen) {
    TCanvasToolBarViewModel model;
    KivoPainterOptionModel* pen = model.getPathOptionModel();
    KivoPainterOptionModel* shape = model.getShapeOptionModel();
    KivoPainterOptionModel* text = model.getTextOptionModel();
    // Moves the pen's colour and the shape's kind away from their defaults and checks the eraser,
    // so that the values read after the reset must come from the reset itself.
    pen->selectByUser("path_color", 0);
    shape->selectByUser("path_shape", 2);
    model.setToolChecked(Index::kEraser, true, true);
    // Attached only after the preparation, so the list starts with the reset's first signal.
    Recorder recorder(&model);
    model.resetToDefaultChecked();
    // Item 1 is the expected default of each size section, as item 4 is for the colours.
    const auto size = [](KivoPainterOptionModel* m, const char* section) {
        return QString::number(m->section(section)->items.at(1).data.toInt());
    };
    // The shape's kind comes first, then the colours and then the sizes, each time in the order
    // shape, text, pen. Every value is followed by its tool, and a last "tool 3" comes from
    // checking the pen. The sizes are announced although nothing here changed them.
    EXPECT_EQ(recorder.seen,
              QStringList({"shape 4 2", "tool 4",
                           "color 4 " + itemColor(shape, "path_color", 4), "tool 4",
                           "color 5 " + itemColor(text, "text_color", 4), "tool 5",
                           "color 3 " + itemColor(pen, "path_color", 4), "tool 3",
                           "size 4 " + size(shape, "path_size"), "tool 4",
                           "size 5 " + size(text, "text_size"), "tool 5",
                           "size 3 " + size(pen, "path_size"), "tool 3",
                           "tool 3"}));
    EXPECT_EQ(model.currentCheckedTool(), QStringList({"path"}));
    EXPECT_EQ(model.color(Index::kPath).name(), itemColor(pen, "path_color", 4));
    EXPECT_EQ(model.size(Index::kText), size(text, "text_size").toInt());
    EXPECT_EQ(model.shape(), 2);
}

TEST(CanvasToolBarViewModelTest, ASilentCheckAnnouncesNothingAndUnknownToolsAreIgnored) {
    TCanvasToolBarViewModel model;
    Recorder recorder(&model);
    // The last argument makes the check silent: the tool becomes checked, but neither its option
    // nor its index is announced.
    model.setToolChecked(Index::kClick, true, true);
    EXPECT_EQ(model.currentCheckedTool(), QStringList({"click"}));
    EXPECT_TRUE(recorder.seen.isEmpty());
    // Unlike a trigger, this gives no "show shape 1" before the index.
    model.setToolChecked(Index::kShape, true, false);
    EXPECT_EQ(recorder.seen, QStringList({"tool 4"})) << "a check only announces the tool";
    // The tools run from 0 to 7, so 8 and -1 test both sides of the range.
    model.setToolChecked(static_cast<Index>(8), true, false);
    model.setToolChecked(static_cast<Index>(-1), true, false);
    EXPECT_EQ(recorder.seen, QStringList({"tool 4"}));
    // Tools without options still answer: the size falls back to 1 and the colour is an invalid
    // QColor, which a caller has to test for.
    EXPECT_EQ(model.size(Index::kEraser), 1);
    EXPECT_FALSE(model.color(Index::kClick).isValid());
    EXPECT_FALSE(model.color(Index::kMore).isValid());
}

TEST(CanvasToolBarViewModelTest, FoldedOnlyTheFirstCheckedToolShows) {
    TCanvasToolBarViewModel model;
    KivoToolElementList* tools = model.getToolbarModel();
    model.setToolChecked(Index::kText, true, true);
    // "more" can be checked beside a drawing tool, so two tools are checked when the bar folds and
    // only "text" may stay visible.
    model.setToolChecked(Index::kMore, true, true);
    model.onToolBarHandCollapse();
    // Folding changes the condition; this call evaluates it again, so it comes before visibility
    // is read.
    tools->updateByEvalInterpreter();
    for (const QString& name : tools->topLevelNames())
        EXPECT_EQ(tools->isToolVisible(name), name == "text") << name.toStdString();

    model.setToolChecked(Index::kText, false, true);
    model.setToolChecked(Index::kMore, false, true);
    tools->updateByEvalInterpreter();
    for (const QString& name : tools->topLevelNames())
        EXPECT_FALSE(tools->isToolVisible(name)) << "nothing checked: " << name.toStdString();

    // Expanding brings back every tool even though none is checked at this point.
    model.onToolBarHandExpand();
    tools->updateByEvalInterpreter();
    for (const QString& name : tools->topLevelNames())
        EXPECT_TRUE(tools->isToolVisible(name)) << name.toStdString();
    // Takes effect at once, with no new evaluation in between.
    model.setToolVisible("drag", false);
    EXPECT_FALSE(tools->isToolVisible("drag"));
    model.setToolVisible("drag", true);
    EXPECT_TRUE(tools->isToolVisible("drag"));
}

TEST(CanvasToolBarViewModelTest, TheMorePopupClosedUnchecksMore) {
    TCanvasToolBarViewModel model;
    Recorder recorder(&model);
    model.onChangeMoreChecked();
    EXPECT_TRUE(recorder.seen.isEmpty()) << "\"more\" was not checked";
    model.getToolbarModel()->action("path")->trigger();
    // Triggering "more" leaves the pen checked, unlike a second drawing tool, which would replace
    // it.
    model.getToolbarModel()->action("more")->trigger();
    EXPECT_EQ(model.currentCheckedTool(), QStringList({"path", "more"}));
    recorder.seen.clear();
    model.onChangeMoreChecked();
    // Unchecking announces the index but no "show more 0", so a listener to the option signal
    // hears nothing.
    EXPECT_EQ(recorder.seen, QStringList({"tool 7"}));
    EXPECT_EQ(model.currentCheckedTool(), QStringList({"path"}));
}

TEST(CanvasToolBarViewModelTest, UndoRedoAndClearReachTheCoursewareManagerWhenThereIsOne) {
    TCanvasToolBarViewModel model;
    model.onToolBarHandUndo();  // nothing registered: no crash
    sorvel_test::InRoomFixture room;
    sorvel_test::FakeShareCoursewareMgr courseware;
    // Registered after the model was built, so the calls below pass only if the model looks the
    // manager up when it is asked, not in its constructor.
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->addInterface("Sorvel.ITShareCoursewareMgr", &courseware);
    model.onToolBarHandUndo();
    model.onToolBarHandRedo();
    model.onToolBarHandClear();
    EXPECT_EQ(courseware.calls, QStringList({"undo", "redo", "clear"}));
}

}  // namespace
