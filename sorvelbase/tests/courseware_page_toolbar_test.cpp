// The courseware page toolbar on real widgets offscreen over the pagination
// model and the sharing doubles: widths by page count and view mode, the
// zoom list and its remote values, where a zoom choice goes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QToolButton>

#include "interfaces/managers/it_sharing_screen_ui_mgr.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/courseware_world.h"
#include "support/kept_shots.h"
#include "testing/qt_wait.h"
#include "testing/text_fit.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_page_toolbar.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_pagination_model.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_sheet_combox.h"

using namespace sorvel_test;
using sorvel::inroom::ui::TCoursewarePageToolBar;
using sorvel::inroom::ui::TZoomValuesModel;

namespace {

// Takes the place of the manager for a shared screen and records the zoom factors sent to it; its
// other methods do nothing or give fixed values. Q_INTERFACES lets a qobject_cast find the
// interface on the object.
class ScreenZoomDouble : public QObject, public ITSharingScreenUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITSharingScreenUIMgr)
  public:
    QWidget* createView() override { return nullptr; }
    QWidget* getView() const override { return nullptr; }
    void setWatermark(const QString&) override {}
    // Stays 1 whatever was set, so a test learns about a zoom from the factors list and not from
    // here.
    double scaleFactor() const override { return 1; }
    void setScaleFactor(double factor) override { factors << factor; }
    void enableVideoRender(bool) override {}
    void update() override {}
    QVector<double> factors;
};

// Runs downwards, so row 0 is 300% and row 8 is 100%; the tests that pick a row by its number
// depend on this order.
QStringList zoomTexts() {
    QStringList texts;
    for (int i = 8; i >= 0; --i)
        texts << QStringLiteral("%1%").arg(100 + 25 * i);
    return texts;
}

class PageToolbarTest : public ::testing::Test, public CoursewareWorld {
  protected:
    // The screen double is registered before the bar is built, so it can be found whenever the bar
    // asks the meeting context for it. That is why the bar is created in the body and not as a
    // plain member.
    PageToolbarTest() {
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface(QStringLiteral("Sorvel.ITSharingScreenUIMgr"), &screenZoom);
        bar = std::make_unique<TCoursewarePageToolBar>();
        zoom.setStringList(zoomTexts());
    }

    // Rights and share are in place before the model is initialised and the bar attached, so the
    // bar starts from the final state. A test may call this repeatedly on the same bar to change
    // the share, the page count or the rights.
    void share(const TShareModelSharedPointer& current, int pages, bool operate) {
        allowShare(operate);
        setShare(current, pages);
        model.init();
        bar->attach(&model);
        courseware.show(current, 1, pages);
    }
    QWidget* pageContainer() { return bar->findChild<QWidget*>("pagination_container"); }
    int separatorWidth() { return bar->findChild<QWidget*>("page_separator")->width(); }
    // The flip buttons with their gaps and the container's margin around the
    // numbers: two fields of `field`, their two gaps of 4 and the separator.
    int operatedWidth(int field) { return 20 + 4 + field + 8 + separatorWidth() + field + 4 + 20 + 6; }
    QToolButton* selector() { return bar->findChild<QToolButton*>("zoom_selector"); }
    // Looked up through the list's own container rather than among the bar's children.
    QListView* zoomView() { return bar->zoomListContainer()->findChild<QListView*>(); }
    // An empty string means that no row is current, as happens when the zoom lies between two
    // entries.
    QString currentZoomRow() {
        const QModelIndex index = zoomView()->currentIndex();
        return index.isValid() ? index.data().toString() : QString();
    }

    ScreenZoomDouble screenZoom;
    TCoursewarePaginationModel model;
    TZoomValuesModel zoom;
    // Declared last and so destroyed first, while the two models it is attached to still exist.
    std::unique_ptr<TCoursewarePageToolBar> bar;
};

TEST_F(PageToolbarTest, PageContainerWidthByPageCount) {
    // A field grows by 8 px with each digit of the page count, from 18 for one digit to 42 for
    // four. The read-only widths follow no such step and are listed one by one.
    struct Case {
        int pages;
        int field;
        int readOnly;
    } cases[] = {{9, 18, 50}, {10, 26, 64}, {100, 34, 76}, {1000, 42, 90}};
    for (const Case& c : cases) {
        share(makeShare(kShareContentWhiteboard), c.pages, true);
        // The stack shows 0 for page numbers with flip buttons, 1 for the read-only label and 2
        // for the sheet list.
        EXPECT_EQ(bar->pageStackIndex(), 0);
        EXPECT_GE(separatorWidth(), 4);
        EXPECT_EQ(pageContainer()->width(), operatedWidth(c.field)) << c.pages;
        EXPECT_EQ(bar->findChild<QWidget*>("page_current")->width(), c.field) << c.pages;
        EXPECT_EQ(bar->findChild<QWidget*>("page_count")->width(), c.field) << c.pages;
        share(makeShare(kShareContentWhiteboard), c.pages, false);
        EXPECT_EQ(bar->pageStackIndex(), 1);
        EXPECT_FALSE(bar->findChild<QWidget*>("page_next")->isVisibleTo(bar.get()));
        EXPECT_FALSE(bar->findChild<QWidget*>("page_previous")->isVisibleTo(bar.get()));
        EXPECT_EQ(pageContainer()->width(), c.readOnly) << c.pages;
        EXPECT_EQ(bar->findChild<QLabel*>("label_display_page")->width(), c.readOnly) << c.pages;
    }
    // A file with named sheets shows the sheet list at its fixed width even when the user may not
    // operate the share.
    share(makeShare(kShareContentFile, {QStringLiteral("A"), QStringLiteral("B")}, 1), 2, false);
    EXPECT_EQ(bar->pageStackIndex(), 2);
    EXPECT_EQ(pageContainer()->width(), 102);
}

// The numbers row holds its gaps and a separator as wide as "/", in the
// room's look (borderless buttons, the font its sheet gives them after the
// bar was laid out) and in a larger font.
TEST_F(PageToolbarTest, ThePageNumbersAreWholeInTheRoomsFontAndInALargerOne) {
    // Wide enough that a cut number must come from the row's own layout and not from a narrow bar.
    bar->resize(400, 32);
    bar->show();
    for (const char* sheet : {"KivoToolButton { border: none; font-size: 12px; }",
                              "KivoToolButton { border: none; font-size: 16px; }"}) {
        share(makeShare(kShareContentWhiteboard), 120, true);
        // The sheet is applied after the share has laid the bar out, so the number fields have to
        // follow a later change of font.
        bar->setStyleSheet(QString::fromLatin1(sheet));
        kivo_testing::drainEvents();
        QStringList faults;
        for (const QString& fault : text_fit::faults(bar.get(), QString::fromLatin1(sheet))) {
            // Keeps the faults that name a widget whose object name begins with page_; the rest of
            // the bar is outside this test.
            if (fault.contains("#page_"))
                faults << fault;
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
}

TEST_F(PageToolbarTest, BarWidthByViewMode) {
    share(makeShare(kShareContentWhiteboard), 9, true);
    bar->changeViewMode(TCoursewarePageToolBar::kViewModeCourseware);
    // 110 is what remains in screen mode below, when the page container, the canvas line and the
    // canvas button are hidden. The line and the button account for the other 2 + 86.
    EXPECT_EQ(bar->width(), operatedWidth(18) + 110 + 2 + 86);
    EXPECT_TRUE(bar->findChild<QToolButton*>("canvas_tool_button")->isVisibleTo(bar.get()));
    bar->changeViewMode(TCoursewarePageToolBar::kViewModeScreen);
    EXPECT_EQ(bar->width(), 110);
    EXPECT_FALSE(bar->findChild<QToolButton*>("canvas_tool_button")->isVisibleTo(bar.get()));
    EXPECT_FALSE(bar->findChild<QWidget*>("canvas_line")->isVisibleTo(bar.get()));
    EXPECT_FALSE(pageContainer()->isVisibleTo(bar.get()));
}

TEST_F(PageToolbarTest, RemoteScaleSelectsItsEntry) {
    share(makeShare(kShareContentWhiteboard), 9, true);
    bar->attachZoomValuesModel(&zoom);
    EXPECT_EQ(selector()->text(), "100%");
    EXPECT_EQ(currentZoomRow(), "100%");
    // 1.1 and 2.3 have no entry, so the selector shows the true value while no row is current. 2.3
    // also catches a percentage that is cut instead of rounded: as a double, 2.3 * 100 falls just
    // below 230 and would read 229%.
    struct Case {
        double scale;
        const char* shown;
        const char* row;
    } cases[] = {{1.5, "150%", "150%"}, {1.1, "110%", ""}, {2.3, "230%", ""}};
    for (const Case& c : cases) {
        courseware.setScaleFactor(c.scale);
        EXPECT_EQ(selector()->text(), c.shown) << c.scale;
        EXPECT_EQ(currentZoomRow(), c.row) << c.scale;
    }
}

TEST_F(PageToolbarTest, ZoomStepsFromAValueOutsideTheList) {
    share(makeShare(kShareContentWhiteboard), 9, true);
    bar->attachZoomValuesModel(&zoom);
    // 110% lies between two entries, so a step goes to the nearest entry on that side: 100%
    // downwards and 125% upwards, not 85% or 135%.
    courseware.setScaleFactor(1.1);
    // Forgets the calls made so far, so that the "scale 1" below can come from the click alone.
    courseware.calls.clear();
    bar->findChild<QToolButton*>("zoom_out")->click();
    EXPECT_EQ(selector()->text(), "100%");
    EXPECT_TRUE(courseware.calls.contains("scale 1"));

    courseware.setScaleFactor(1.1);
    bar->findChild<QToolButton*>("zoom_in")->click();
    EXPECT_EQ(selector()->text(), "125%");
    EXPECT_EQ(currentZoomRow(), "125%");
    // Once the value is an entry of the list, each click moves by one entry: 125, 150 and back to
    // 125.
    bar->findChild<QToolButton*>("zoom_in")->click();
    EXPECT_EQ(selector()->text(), "150%");
    bar->findChild<QToolButton*>("zoom_out")->click();
    EXPECT_EQ(selector()->text(), "125%");
}

// 100% is the least zoom and 300% the most: the step that has no further
// value is greyed, wherever the shown value came from.
TEST_F(PageToolbarTest, AZoomStepWithNoFurtherValueIsGreyed) {
    share(makeShare(kShareContentWhiteboard), 9, true);
    bar->attachZoomValuesModel(&zoom);
    bar->show();
    auto* out = bar->findChild<QToolButton*>("zoom_out");
    auto* in = bar->findChild<QToolButton*>("zoom_in");
    // The cases build on each other: a click starts from the value the case before it left, so
    // their order matters. The scale is ignored when a step is given.
    struct Case {
        const char* step;  // a click on zoom in or out, else a remote scale
        double scale;
        const char* shown;
        bool outEnabled;
        bool inEnabled;
    } cases[] = {
        {nullptr, 1, "100%", false, true}, {"in", 0, "125%", true, true},
        {nullptr, 2.75, "275%", true, true}, {"in", 0, "300%", true, false},
        {"in", 0, "300%", true, false},
        {nullptr, 1.1, "110%", true, true}, {"out", 0, "100%", false, true},
        {"out", 0, "100%", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step ? c.step : "remote") + " " + c.shown);
        if (c.step)
            (QString::fromLatin1(c.step) == "in" ? in : out)->click();
        else
            courseware.setScaleFactor(c.scale);
        EXPECT_EQ(selector()->text(), c.shown);
        EXPECT_EQ(out->isEnabled(), c.outEnabled);
        EXPECT_EQ(in->isEnabled(), c.inEnabled);
    }
    // The last case ends at 100%, so this grab shows the button greyed. The click on zoom in below
    // enables it again, and the picture has to change with it.
    const QImage greyed = out->grab().toImage();
    keepShot(bar->grab().toImage(), QStringLiteral("zoom_at_its_least.png"));
    in->click();
    EXPECT_NE(out->grab().toImage(), greyed);
}

TEST_F(PageToolbarTest, SheetIndexOfTheShareSelectsItsRow) {
    TShareModelSharedPointer sheets = makeShare(
        kShareContentFile, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 3);
    share(sheets, 3, true);
    auto* combo = bar->findChild<sorvel::inroom::ui::TCoursewareSheetCombox*>("courseware_sheet");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(bar->pageStackIndex(), 2);
    EXPECT_EQ(combo->currentSheet(), "C");
    courseware.calls.clear();
    sheets->setSheetIndex(2);  // another member switched
    EXPECT_EQ(combo->currentSheet(), "B");
    // One call and no more: the selection changed from outside is passed to the courseware manager
    // once, without echoing back.
    EXPECT_EQ(courseware.calls, QStringList({"sheet B"}));
}

TEST_F(PageToolbarTest, ZoomOfAnotherMembersScreenGoesToItsPage) {
    TShareModelSharedPointer screen = makeShare(kShareContentScreen);
    // The creator is what decides where a zoom goes, so it is set before the bar sees the share.
    screen->setCreatorID(QStringLiteral("other"));
    share(screen, 0, true);
    bar->attachZoomValuesModel(&zoom);
    courseware.calls.clear();
    // Sends the view's signal directly, so the list need not be open. Row 0 is 300%, hence the
    // factor 3.0.
    emit zoomView()->clicked(zoom.index(0));
    EXPECT_EQ(screenZoom.factors, QVector<double>({3.0}));
    EXPECT_TRUE(courseware.calls.isEmpty());

    // One's own screen share zooms through the courseware manager.
    screen->setCreatorID(QStringLiteral("me"));
    emit zoomView()->clicked(zoom.index(8));
    // Still the one factor from before: the second choice did not reach the screen double. Row 8
    // is 100%, and the courseware manager gets the scale first, then x and y at 0.5.
    EXPECT_EQ(screenZoom.factors.size(), 1);
    EXPECT_EQ(courseware.calls, QStringList({"scale 1", "x 0.5", "y 0.5"}));
}

TEST_F(PageToolbarTest, CanvasToolNeedsItsFeatureBit) {
    share(makeShare(kShareContentWhiteboard), 9, false);
    EXPECT_FALSE(bar->findChild<QToolButton*>("canvas_tool_button")->isVisibleTo(bar.get()));
    // The right is granted before the member's flag changes, so it is already in place when that
    // change reaches the bar. The button then appears without a new share.
    rights.draw = true;
    me->setDrawEnabled(true);
    EXPECT_TRUE(bar->findChild<QToolButton*>("canvas_tool_button")->isVisibleTo(bar.get()));
    EXPECT_TRUE(bar->findChild<QWidget*>("canvas_line")->isVisibleTo(bar.get()));
}

// The zoom selector shows its text and a menu arrow that points up while the
// list is open; the arrow, not the button's own icon, changes.
TEST_F(PageToolbarTest, TheZoomListTurnsTheSelectorsMenuArrow) {
    share(makeShare(kShareContentWhiteboard), 9, true);
    bar->attachZoomValuesModel(&zoom);
    bar->show();
    auto* button = bar->findChild<KivoToolButton*>("zoom_selector");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isMenuArrowEnabled());
    EXPECT_EQ(button->menuArrowIconName(), Theme::Icon::kListShow);
    // Four from the right edge, moved by (2, 1).
    const QRect arrow = button->menuArrowRect();
    // Four px in from the right edge and two back out leave the arrow 2 px inside the button;
    // vertically it sits 1 px below the centre.
    EXPECT_EQ(arrow.right(), button->rect().right() - 4 + 2);
    EXPECT_EQ(arrow.center().y(), button->rect().center().y() + 1);
    // Each pass clicks once, so the first opens the list and the second closes it; the order of
    // the entries has to match.
    const struct {
        const char* name;
        const char* arrow;
    } steps[] = {{"open", Theme::Icon::kListHide}, {"closed", Theme::Icon::kListShow}};
    for (const auto& step : steps) {
        button->click();
        kivo_testing::drainEvents();
        EXPECT_EQ(zoomView()->isVisible(), std::string(step.name) == "open") << step.name;
        EXPECT_EQ(button->menuArrowIconName(), step.arrow) << step.name;
        // An icon name set on the button itself would show that the wrong icon was switched.
        EXPECT_TRUE(button->iconName().isEmpty()) << step.name;
        EXPECT_EQ(button->text(), "100%") << step.name;
    }
}

TEST_F(PageToolbarTest, DetachResetsTheTexts) {
    share(makeShare(kShareContentWhiteboard), 9, true);
    // The share itself goes on and may still be operated, so the dash and the hidden canvas button
    // come from detaching alone.
    bar->detach();
    EXPECT_EQ(bar->findChild<QLabel*>("label_display_page")->text(), "-");
    EXPECT_FALSE(bar->findChild<QToolButton*>("canvas_tool_button")->isVisibleTo(bar.get()));
}

}  // namespace

#include "courseware_page_toolbar_test.moc"
