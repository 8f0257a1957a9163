// Where a notice over a window goes: the first place at or below the one
// asked for that keeps clear of the window's headings, fields and buttons,
// passing what a person does not see (hidden, empty, cut away by its
// parent, in another window, the notice's own parts); the place asked for
// where nothing clear is left inside the window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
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
        {"nothing clear below the footer: as asked", QRect(150, 230, 100, 30), 230},
        {"reaching out of the window: as asked", QRect(150, 280, 100, 30), 280},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clearTop(&window, c.wanted, notice), c.top) << c.name;
    // Named as no notice, its texts count as the window's.
    EXPECT_EQ(clearTop(&window, QRect(150, 0, 100, 30), nullptr), 186);
}

}  // namespace
