// Where a notice over a window goes: the first place at or below the one
// asked for that keeps clear of the window's headings, fields and buttons
// and of the areas its caller names, passing what a person does not see
// (hidden, empty, cut away by its parent, in another window, the notice's
// own parts); else the nearest clear place above; else the place inside the
// window that hides the least.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QToolButton>

#include "platform/widget_toolkit/kivo_notice_placement.h"
#include "testing/qt_wait.h"

namespace {

class NoticePlacementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(400, 300);
        auto* heading = new QLabel(QStringLiteral("Heading"), &window);
        heading->setGeometry(100, 50, 200, 20);
        auto* icon = new QToolButton(&window);
        QPixmap mark(16, 16);
        mark.fill(Qt::black);
        icon->setIcon(QIcon(mark));
        icon->setGeometry(300, 10, 20, 20);
        (new QLineEdit(&window))->setGeometry(100, 100, 200, 30);
        (new QComboBox(&window))->setGeometry(100, 150, 200, 30);
        auto* hidden = new QToolButton(&window);
        hidden->setText(QStringLiteral("Hidden"));
        hidden->setGeometry(100, 200, 200, 20);
        hidden->hide();
        (new QLabel(&window))->setGeometry(100, 205, 200, 20);
        auto* footer = new QLabel(QStringLiteral("Footer"), &window);
        footer->setGeometry(100, 250, 200, 40);
        // A label its parent cuts away entirely.
        auto* strip = new QWidget(&window);
        strip->setGeometry(0, 0, 40, 300);
        (new QLabel(QStringLiteral("Cut"), strip))->setGeometry(60, 0, 40, 300);
        // The notice is a text itself, with a part of its own.
        notice = new QLabel(QStringLiteral("Notice"), &window);
        notice->setGeometry(150, 0, 100, 30);
        (new QLabel(QStringLiteral("part"), notice))->setGeometry(0, 0, 50, 30);
        // Another window over this one.
        other.setWindowFlags(Qt::Tool);
        other.setAttribute(Qt::WA_DontShowOnScreen);
        other.setGeometry(0, 0, 400, 300);
        auto* elsewhere = new QToolButton(&other);
        elsewhere->setText(QStringLiteral("Elsewhere"));
        elsewhere->setGeometry(150, 0, 100, 30);
        window.show();
        other.show();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return window.isVisible() && other.isVisible(); }));
    }

    QWidget window;
    QWidget other{&window};
    QLabel* notice = nullptr;
};

TEST_F(NoticePlacementTest, ANoticeGoesToTheFirstPlaceClearOfHeadingsFieldsAndButtons) {
    using kivo_notice_placement::clearTop;
    const struct {
        const char* name;
        QRect wanted;
        int top;
    } cases[] = {
        {"clear where asked, over its own parts and another window", QRect(150, 0, 100, 30), 0},
        {"below the heading, the field and the drop-down", QRect(150, 30, 100, 30), 186},
        {"the clearance counts", QRect(150, 185, 100, 30), 186},
        {"past the hidden, the empty and the cut-away", QRect(10, 186, 100, 30), 186},
        {"below a button that is only an icon", QRect(300, 0, 60, 20), 36},
        {"nothing clear below the footer: the nearest clear place above",
         QRect(150, 230, 100, 30), 214},
        {"reaching out of the window: the nearest clear place above inside it",
         QRect(150, 280, 100, 30), 214},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clearTop(&window, c.wanted, notice), c.top) << c.name;

    // Areas the caller names, each with its own gap.
    const QVector<kivo_notice_placement::Obstacle> strip{{QRect(150, 190, 100, 20), 0}};
    EXPECT_EQ(clearTop(&window, QRect(150, 186, 100, 30), notice, strip), 210)
        << "edge to edge below an area of no gap";
    // Nothing clear anywhere: the place that hides the least of the
    // controls, nearest the one asked for.
    const QVector<kivo_notice_placement::Obstacle> everywhere{{window.rect(), 0}};
    EXPECT_EQ(clearTop(&window, QRect(150, 30, 100, 30), notice, everywhere), 14);
    EXPECT_EQ(clearTop(&window, QRect(150, 260, 100, 30), notice, everywhere), 214);
    // Named as no notice, its texts count as the window's.
    EXPECT_EQ(clearTop(&window, QRect(150, 0, 100, 30), nullptr), 186);
}

// A list's rows are texts, its empty part below them is not.
TEST(NoticePlacementListTest, ANoticeKeepsClearOfAListsRowsNotOfItsEmptyPart) {
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(400, 300);
    auto* list = new QListWidget(&window);
    list->setGeometry(100, 40, 200, 200);
    list->addItems({QStringLiteral("Ann"), QStringLiteral("Bob")});
    window.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->isVisible(); }));
    const QRect last = list->visualItemRect(list->item(1));
    const int below = list->viewport()->mapTo(&window, last.bottomLeft()).y() + 1 +
                      kivo_notice_placement::kClearance;
    ASSERT_LT(below + 30, list->geometry().bottom());
    EXPECT_EQ(kivo_notice_placement::clearTop(&window, QRect(150, 40, 100, 30), nullptr), below);
}

}  // namespace
