// The aspect layout: the fit, its centring, the fixed factors and who owns
// the one item.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWidgetItem>
#include <memory>

#include "view/kivo_fixed_ratio_layout.h"

using KIVOWHITEBOARDVIEW::KivoFixedAspectRatioLayout;

namespace {

// A shown host: a layout places only widgets that are not hidden.
class Host : public QWidget {
public:
    // WA_DontShowOnScreen has to be set before show: the host then counts as visible to Qt, and no
    // window appears. Its size exceeds the rectangles used in these tests.
    Host() {
        setAttribute(Qt::WA_DontShowOnScreen);
        resize(1200, 1200);
        show();
    }
};

// An item that reports its own deletion.
class TrackedItem : public QWidgetItem {
public:
    // The flag is written from the destructor, so it must outlive the item. A QWidgetItem does not
    // own its widget, which lives on after it.
    TrackedItem(QWidget* widget, bool* deleted) : QWidgetItem(widget), m_deleted(deleted) {}
    ~TrackedItem() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

struct FitCase {
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores.
    const char* name;
    QSize aspect;
    QRect rect;
    QMargins margins;
    QSizeF fixedRatio;  // (-1, -1): off
    QRect expected;
};

class FixedAspectFit : public ::testing::TestWithParam<FitCase> {};

// The full width is tried first and the height derived from the ratio; if that is more than the
// room, the height is kept and the width derived. The result is centred in the area left by the
// margins. For MarginsShiftTheCentre that area is 360 x 240, the square is 240, and x = 10 + 180 -
// 120 = 70.
TEST_P(FixedAspectFit, PlacesTheItemAtTheLargestCentredSizeOfTheRatio) {
    const FitCase& c = GetParam();
    Host host;
    // Declared after the host so that it is destroyed first; otherwise the parent would delete an
    // object on the stack.
    QWidget child(&host);
    // A child created after its parent was shown stays hidden until shown itself.
    child.show();
    KivoFixedAspectRatioLayout layout(c.aspect, 0);
    layout.setContentsMargins(c.margins);
    layout.addWidget(&child);
    // AZeroFactorIsOff passes 0 as width, so the flag is true here and it is the layout that must
    // ignore the zero factor.
    layout.enableFixedSizeRatio(c.fixedRatio.width() >= 0, c.fixedRatio);
    layout.setGeometry(c.rect);
    EXPECT_EQ(child.geometry(), c.expected);
}

// HalvedAndCentred ends at 500 x 281, with halves rounded down for the position: 500 - 250 = 250
// and 500 - 140 = 360.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedAspectFit,
    ::testing::Values(
        // 562.5 + 0.5 = 563; 500 - 281 = 219.
        FitCase{"WideInSquare", {16, 9}, {0, 0, 1000, 1000}, {}, {-1, -1}, {0, 219, 1000, 563}},
        // h1 = 300.5 > 200: 266.67 + 0.5 -> 267; 200 - 133 = 67.
        FitCase{"TallerThanTheRoom", {4, 3}, {0, 0, 400, 200}, {}, {-1, -1}, {67, 0, 267, 200}},
        FitCase{"HalvedAndCentred", {16, 9}, {0, 0, 1000, 1000}, {}, {0.5, 0.5},
                {250, 360, 500, 281}},
        FitCase{"NoAspectFillsLessTheMargins", {0, 9}, {0, 0, 400, 300}, {10, 20, 30, 40},
                {-1, -1}, {10, 20, 360, 240}},
        FitCase{"MarginsShiftTheCentre", {1, 1}, {0, 0, 400, 300}, {10, 20, 30, 40}, {-1, -1},
                {70, 20, 240, 240}},
        // h1 = 99.5 + 0.5 equals the height: not above it, the width stays.
        FitCase{"FitsExactly", {2, 1}, {0, 0, 199, 100}, {}, {-1, -1}, {0, 0, 199, 100}},
        FitCase{"NoHeightFillsTheRectangle", {16, 0}, {0, 0, 400, 300}, {}, {-1, -1},
                {0, 0, 400, 300}},
        FitCase{"AZeroFactorIsOff", {16, 9}, {0, 0, 1000, 1000}, {}, {0, 0.5},
                {0, 219, 1000, 563}},
        // The position comes from the rectangle's size alone.
        FitCase{"OriginIgnored", {4, 3}, {50, 50, 400, 200}, {}, {-1, -1}, {67, 0, 267, 200}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(FixedAspectRatioLayout, CalcuAspectSizeFitsTheAreaLessTheMarginsWithoutTheFactors) {
    EXPECT_EQ(KivoFixedAspectRatioLayout::calcuAspectSize({1000, 1000}, {16, 9}, {}),
              QSize(1000, 563));
    // The margins come off first, leaving 400 x 200; a width of 400 would need a height of 300, so
    // the height decides and 266.67 rounds to 267.
    EXPECT_EQ(KivoFixedAspectRatioLayout::calcuAspectSize({420, 220}, {4, 3}, {10, 10, 10, 10}),
              QSize(267, 200));
    // No caller passes an empty aspect; it answers the area, not a division by 0.
    EXPECT_EQ(KivoFixedAspectRatioLayout::calcuAspectSize({400, 300}, {0, 0}, {}),
              QSize(400, 300));
}

TEST(FixedAspectRatioLayout, HoldsOneItemAndDeletesWhatItRefuses) {
    QWidget first;
    QWidget second;
    bool firstDeleted = false;
    bool refusedDeleted = false;
    {
        // The inner scope ends the layout's life before the flags are read, while both widgets are
        // still alive.
        KivoFixedAspectRatioLayout layout({4, 3}, 0);
        layout.addItem(new TrackedItem(&first, &firstDeleted));
        layout.addItem(new TrackedItem(&second, &refusedDeleted));
        EXPECT_TRUE(refusedDeleted) << "a refused item is nobody's";
        // A second refusal, this time through addWidget, which wraps the widget in an item of its
        // own; the first item must stay.
        layout.addWidget(&second);
        ASSERT_EQ(layout.count(), 1);
        EXPECT_EQ(layout.itemAt(0)->widget(), &first);
        EXPECT_EQ(layout.itemAt(1), nullptr);
        EXPECT_EQ(layout.takeAt(1), nullptr);
        EXPECT_FALSE(firstDeleted);
    }
    EXPECT_TRUE(firstDeleted) << "the layout deletes its item";
}

TEST(FixedAspectRatioLayout, ReplaceAndTakeHandTheItemBack) {
    Host host;
    QWidget first(&host);
    QWidget second(&host);
    first.show();
    second.show();
    KivoFixedAspectRatioLayout layout({1, 1}, 0);
    // The rectangle is set while the layout is empty. addWidget then places the widget in it at
    // once: a square of 100 in 200 x 100 starts at x = 100 - 50 = 50.
    layout.setGeometry({0, 0, 200, 100});
    layout.addWidget(&first);
    EXPECT_EQ(first.geometry(), QRect(50, 0, 100, 100));

    // The replaced item passes to the caller, who has to delete it; the same holds for take, which
    // returns null once the layout is empty.
    std::unique_ptr<QLayoutItem> old(layout.replaceItem(new QWidgetItem(&second)));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->widget(), &first);
    EXPECT_EQ(second.geometry(), QRect(50, 0, 100, 100)) << "the new item is laid out at once";

    std::unique_ptr<QLayoutItem> taken(layout.take());
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->widget(), &second);
    EXPECT_FALSE(layout.hasItem());
    EXPECT_EQ(layout.count(), 0);
    EXPECT_EQ(layout.take(), nullptr);
}

TEST(FixedAspectRatioLayout, SizesAreTheItemsPlusTheMargins) {
    QWidget child;
    child.setMinimumSize(30, 40);
    KivoFixedAspectRatioLayout layout({1, 1}, 7);
    EXPECT_EQ(layout.spacing(), 7);
    layout.setContentsMargins(1, 2, 3, 4);
    // An empty layout asks for its margins alone: 1 + 3 = 4 wide and 2 + 4 = 6 high. The spacing
    // of 7 does not enter.
    EXPECT_EQ(layout.sizeHint(), QSize(4, 6));
    EXPECT_EQ(layout.minimumSize(), QSize(4, 6));
    layout.addWidget(&child);
    // A separate item over the same widget supplies the expected value, so the check follows Qt's
    // own answer instead of fixed numbers.
    EXPECT_EQ(layout.minimumSize(), QWidgetItem(&child).minimumSize() + QSize(4, 6));
    EXPECT_EQ(layout.sizeHint(), QWidgetItem(&child).sizeHint() + QSize(4, 6));
    EXPECT_EQ(layout.expandingDirections(), Qt::Horizontal | Qt::Vertical);
    EXPECT_FALSE(layout.hasHeightForWidth());
}

TEST(FixedAspectRatioLayout, ANewRatioReLaysOutTheParent) {
    Host parent;
    auto* child = new QWidget(&parent);
    child->show();
    auto* layout = new KivoFixedAspectRatioLayout(&parent, {1, 1}, 0);
    // A layout installed on a widget starts with margins from the style, which would shift the
    // expected rectangles.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    parent.resize(400, 200);
    layout->activate();
    EXPECT_EQ(child->geometry(), QRect(100, 0, 200, 200));

    layout->setAspectRatio({2, 1});
    EXPECT_EQ(layout->aspectRatio(), QSize(2, 1));
    // QLayout::activate does nothing on a layout that is still valid, so the new geometry also
    // shows that setAspectRatio invalidated it. At 2:1 the child fills 400 x 200.
    layout->activate();
    EXPECT_EQ(child->geometry(), QRect(0, 0, 400, 200));
}

TEST(FixedAspectRatioLayout, TheSizeFactorsAreMinusOneWhileOff) {
    QWidget parent;
    auto* layout = new KivoFixedAspectRatioLayout(&parent, {1, 1}, 0);
    EXPECT_EQ(layout->fixedSizeRatio(), QSizeF(-1, -1));
    layout->enableFixedSizeRatio(true, {0.5, 0.25});
    EXPECT_EQ(layout->fixedSizeRatio(), QSizeF(0.5, 0.25));
    // The flag wins over the factors passed with it: they are not reported while it is false.
    layout->enableFixedSizeRatio(false, {0.5, 0.25});
    EXPECT_EQ(layout->fixedSizeRatio(), QSizeF(-1, -1));
}

}  // namespace
