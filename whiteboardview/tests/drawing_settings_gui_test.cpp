// The drawing settings against the engine stand-in's per-process settings
// and a real canvas on a view: what each setter writes to the engine and
// which notifications reach the canvases, in which order, with what the
// settings report while a canvas is told.
#include <gtest/gtest.h>

#include <QGraphicsView>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "platform/strata_engine/kivo_whiteboard.h"
#include "settings/kivo_whiteboard_settings.h"
#include "settings/kivo_whiteboard_settings_p.h"

using namespace KIVOWHITEBOARDVIEW;

namespace {

// One notification as the canvas list source sees it: the settings' state
// then, and how many mode switches the canvas had had.
struct Seen {
    unsigned mode;
    unsigned graphic;
    int modeSwitches;
    // Lets a whole list of notifications be compared at once, which checks their order and number
    // together with their contents.
    bool operator==(const Seen& other) const {
        return mode == other.mode && graphic == other.graphic && modeSwitches == other.modeSwitches;
    }
};

// gtest finds this through the namespace of Seen and prints {mode,graphic,switches} when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << "{" << seen.mode << "," << seen.graphic << "," << seen.modeSwitches << "}";
}

// The settings object and the engine's values are shared by the whole process. SetUp() resets the
// tool but not widths, colours or text sizes, so a test must set these or read them first. The
// view is declared after the canvas it shows and is destroyed before it.
class DrawingSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = KivoWhiteboardSettings::global();
        // Back to the pen without anyone listening.
        KivoWhiteboardSettingsPrivate::setCanvasListSource({});
        // Leaves mode 2 and graphic 1, the state the expected notifications below start from.
        settings->setToolType(KivoWhiteboardSettings::kToolPen);
        canvas = std::make_unique<KivoWhiteboardCanvas>();
        view = std::make_unique<QGraphicsView>(canvas.get());
        view->resize(400, 300);
        view->show();
        // A fatal failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Must exist before the list source is installed, as the source reads its count.
        modeSwitches = std::make_unique<QSignalSpy>(canvas.get(), &KivoWhiteboardCanvas::clickedModeChanged);
        // The settings call this each time they are about to tell the canvases, so an entry shows
        // the state before that notification has reached the canvas.
        KivoWhiteboardSettingsPrivate::setCanvasListSource([this] {
            KivoWhiteboardSettingsPrivate* d = settings->d_func();
            seen.push_back({d->operationMode(), d->currentGraphic(), int(modeSwitches->size())});
            // The null entry checks that the settings skip a canvas that is not there.
            return QList<KivoWhiteboardCanvas*>{nullptr, canvas.get()};
        });
    }
    // The source captures this fixture, while the settings live on after it.
    void TearDown() override { KivoWhiteboardSettingsPrivate::setCanvasListSource({}); }

    // Read from the viewport, since that is where a graphics view shows its cursor.
    QCursor cursor() const { return view->viewport()->cursor(); }

    KivoWhiteboardSettings* settings = nullptr;
    std::unique_ptr<KivoWhiteboardCanvas> canvas;
    std::unique_ptr<QGraphicsView> view;
    std::unique_ptr<QSignalSpy> modeSwitches;
    std::vector<Seen> seen;
};

// The pen is the stored tool here, yet the mode is 1, although choosing the pen through the setter
// gives mode 2. A new object has not run that setter.
TEST(DrawingSettingsInitial, ANewObjectSelectsWithThePenAndHasNoColour) {
    KivoWhiteboardSettings fresh;
    EXPECT_EQ(fresh.d_func()->operationMode(), 1u);
    EXPECT_EQ(fresh.operationMode(), 1u);
    EXPECT_EQ(fresh.d_func()->currentGraphic(), 1u);
    EXPECT_EQ(fresh.toolType(), KivoWhiteboardSettings::kToolPen);
    EXPECT_EQ(fresh.penWidth(), 0u);
    EXPECT_FALSE(fresh.brushColor().isValid());
    EXPECT_EQ(KivoWhiteboardSettings::global(), KivoWhiteboardSettings::global());
}

TEST_F(DrawingSettingsTest, ADrawingToolSwitchesTheModeFirstThenTheGraphic) {
    // The pen already has mode 2, so the test first moves to mode 1 to make the text tool switch
    // modes.
    settings->setToolType(KivoWhiteboardSettings::kToolSelection);
    seen.clear();
    modeSwitches->clear();
    settings->setToolType(KivoWhiteboardSettings::kToolText);
    // Mode 1 -> 2 while the graphic is still 0, then the text cursor.
    EXPECT_EQ(seen, (std::vector<Seen>{{1, 0, 0}, {2, 0, 1}}));
    EXPECT_EQ(settings->operationMode(), 2u);
    EXPECT_EQ(settings->d_func()->currentGraphic(), 2u);
    // The graphic is told after the mode, so its cursor is the one that stays.
    EXPECT_EQ(cursor().shape(), Qt::IBeamCursor);
}

TEST_F(DrawingSettingsTest, AModeToolDropsTheGraphicFirstThenSwitchesTheMode) {
    modeSwitches->clear();
    settings->setToolType(KivoWhiteboardSettings::kToolEraser);
    // The first entry still has the pen's graphic 1. In the second the graphic is 0 already, while
    // the mode is still 2 and the canvas has seen no switch.
    EXPECT_EQ(seen, (std::vector<Seen>{{2, 1, 0}, {2, 0, 0}}));
    EXPECT_EQ(modeSwitches->size(), 1);
    EXPECT_EQ(settings->operationMode(), 3u);
    EXPECT_EQ(settings->d_func()->currentGraphic(), 0u);
    // The mode's cursor is the last word.
    EXPECT_EQ(cursor().pixmap().size(), QSize(30, 30));
    EXPECT_EQ(view->dragMode(), QGraphicsView::RubberBandDrag);
}

TEST_F(DrawingSettingsTest, TheSameToolAgainOrAnUnknownOneOnlyStoresTheTool) {
    settings->setToolType(KivoWhiteboardSettings::kToolSelection);
    seen.clear();
    settings->setToolType(KivoWhiteboardSettings::kToolSelection);
    // 9 matches none of the tools. The number is stored, but mode and graphic stay as they were.
    settings->setToolType(static_cast<KivoWhiteboardSettings::ToolType>(9));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(settings->toolType(), 9);
    EXPECT_EQ(settings->operationMode(), 1u);
    // Each tool's mode and graphic.
    struct Case {
        KivoWhiteboardSettings::ToolType tool;
        unsigned mode;
        unsigned graphic;
    };
    // Drawing tools share mode 2 and differ in their graphic, the others have a mode of their own
    // and graphic 0. The first case starts from the unknown tool in mode 1, so storing 9 must not
    // block later changes.
    for (const Case& c : {Case{KivoWhiteboardSettings::kToolLine, 2, 4}, Case{KivoWhiteboardSettings::kToolEllipse, 2, 16},
                          Case{KivoWhiteboardSettings::kToolRectangle, 2, 8}, Case{KivoWhiteboardSettings::kToolClick, 4, 0},
                          Case{KivoWhiteboardSettings::kToolDrag, 5, 0}, Case{KivoWhiteboardSettings::kToolPen, 2, 1}}) {
        settings->setToolType(c.tool);
        EXPECT_EQ(settings->operationMode(), c.mode) << c.tool;
        EXPECT_EQ(settings->d_func()->currentGraphic(), c.graphic) << c.tool;
    }
}

TEST_F(DrawingSettingsTest, APenWidthSizesTheOutlinesNotTheTextAndRedrawsTheCursor) {
    // Read, not assumed, because an earlier test in the process may have changed it.
    const unsigned textSize = settings->textSize();
    settings->setPenWidth(20);
    for (KivoWhiteboardGraphic graphic : {KIVO_WHITEBOARD_GRAPHIC_PATH, KIVO_WHITEBOARD_GRAPHIC_LINE,
                                          KIVO_WHITEBOARD_GRAPHIC_RECT, KIVO_WHITEBOARD_GRAPHIC_ELLIPSE})
        EXPECT_EQ(kivo_whiteboard_settings_get_graphic_size(graphic), 20u) << graphic;
    EXPECT_EQ(settings->textSize(), textSize);
    EXPECT_EQ(settings->penWidth(), 20u);
    // Four graphic types are written, but the canvases are told once.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(modeSwitches->size(), 0);
    EXPECT_EQ(cursor().pixmap().size(), QSize(29, 29));
    settings->setPenWidth(4);
    EXPECT_EQ(cursor().pixmap().size(), QSize(25, 25));
    settings->setTextSize(30);
    EXPECT_EQ(settings->textSize(), 30u);
    // The text size of 30 must not spill over into the outlines, which keep the last pen width.
    EXPECT_EQ(kivo_whiteboard_settings_get_graphic_size(KIVO_WHITEBOARD_GRAPHIC_PATH), 4u);
}

TEST_F(DrawingSettingsTest, ABrushColourReachesEveryTypeTextIncluded) {
    const QColor blue(0, 0, 255);
    settings->setBrushColor(blue);
    // The mask keeps the three colour bytes and drops the top one, so the check does not depend on
    // alpha.
    for (KivoWhiteboardGraphic graphic :
         {KIVO_WHITEBOARD_GRAPHIC_PATH, KIVO_WHITEBOARD_GRAPHIC_TEXT, KIVO_WHITEBOARD_GRAPHIC_LINE,
          KIVO_WHITEBOARD_GRAPHIC_RECT, KIVO_WHITEBOARD_GRAPHIC_ELLIPSE})
        EXPECT_EQ(kivo_whiteboard_settings_get_graphic_color(graphic) & 0xFFFFFFu, 0x0000FFu) << graphic;
    EXPECT_EQ(settings->brushColor(), blue);
    // The canvas emits its mode signal on a new colour too, although the mode stays 2.
    EXPECT_EQ(modeSwitches->size(), 1);
    EXPECT_EQ(settings->d_func()->currentGraphicColor().rgb(), blue.rgb());
}

TEST_F(DrawingSettingsTest, TheCurrentGraphicsSizeAndColourGoToItsTypeOnly) {
    settings->setToolType(KivoWhiteboardSettings::kToolEllipse);
    // Taken before the change, to show afterwards that the line's colour was left alone.
    const unsigned lineColour = kivo_whiteboard_settings_get_graphic_color(KIVO_WHITEBOARD_GRAPHIC_LINE);
    seen.clear();
    modeSwitches->clear();
    KivoWhiteboardSettingsPrivate* d = settings->d_func();
    d->setCurrentGraphicColor(QColor(0, 255, 0));
    EXPECT_EQ(kivo_whiteboard_settings_get_graphic_color(KIVO_WHITEBOARD_GRAPHIC_ELLIPSE) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(kivo_whiteboard_settings_get_graphic_color(KIVO_WHITEBOARD_GRAPHIC_LINE), lineColour);
    EXPECT_EQ(modeSwitches->size(), 1);
    d->setCurrentGraphicSize(10);
    EXPECT_EQ(d->currentGraphicSize(), 10u);
    EXPECT_EQ(kivo_whiteboard_settings_get_graphic_size(KIVO_WHITEBOARD_GRAPHIC_ELLIPSE), 10u);
    EXPECT_EQ(cursor().pixmap().size(), QSize(19, 19));
    // One notification for the colour and one for the size.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(DrawingSettingsTest, TheTextStyleIsTheEnginesAndTellsNoCanvas) {
    settings->setTextBold(true);
    settings->setTextItalic(true);
    EXPECT_TRUE(settings->textBold());
    EXPECT_TRUE(settings->textItalic());
    // Asks the engine directly, so the value cannot come from a copy held by the settings.
    EXPECT_TRUE(kivo_whiteboard_settings_get_graphic_bold(KIVO_WHITEBOARD_GRAPHIC_TEXT));
    // Switching back also leaves the shared engine without a text style for the tests that follow.
    settings->setTextBold(false);
    settings->setTextItalic(false);
    EXPECT_FALSE(settings->textBold());
    EXPECT_FALSE(settings->textItalic());
    EXPECT_TRUE(seen.empty());
}

TEST_F(DrawingSettingsTest, WithNoCanvasTheSettersStillReachTheEngine) {
    // Removes the source that SetUp() installed. The canvas still exists but can no longer be
    // reached, so its spy must stay at 0.
    KivoWhiteboardSettingsPrivate::setCanvasListSource({});
    settings->setPenWidth(10);
    settings->setToolType(KivoWhiteboardSettings::kToolRectangle);
    // The width was set while the pen was selected, and the rectangle has it all the same.
    EXPECT_EQ(kivo_whiteboard_settings_get_graphic_size(KIVO_WHITEBOARD_GRAPHIC_RECT), 10u);
    EXPECT_EQ(settings->d_func()->currentGraphic(), 8u);
    EXPECT_EQ(modeSwitches->size(), 0);
}

}  // namespace
