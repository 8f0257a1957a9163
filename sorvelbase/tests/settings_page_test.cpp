// The settings page base: its "i" buttons open and close their own pop-up,
// placed above the button for Qt::AlignTop, 100 ms after the click.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QWindow>

#include "old_controllers/settings/kivo_settings_page.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_widget.h"
#include "testing/qt_wait.h"

namespace {

// Finds a pop-up by its object name and its "tips_type" property, as the page offers no accessor
// here. With several of one type the first found is returned, with none null.
QWidget* popupOf(KivoSettingsPage& page, const QString& type) {
    for (KivoWidget* popup : page.findChildren<KivoWidget*>("tips_container")) {
        if (popup->property("tips_type").toString() == type)
            return popup;
    }
    return nullptr;
}

TEST(SettingsPageTest, ATipButtonTogglesItsPopUpAboveItself) {
    KivoSettingsPage page(nullptr);
    EXPECT_TRUE(page.name().isEmpty());
    auto* anchor = new QWidget(&page);
    anchor->setGeometry(0, 0, 600, 400);
    KivoToolButton* button =
        page.createTipButton(anchor, "record_area", "Only the whole desktop is recorded.",
                             Qt::AlignTop, QSize(188, 72));
    EXPECT_EQ(button->parentWidget(), anchor);
    EXPECT_EQ(button->objectName(), "btn_tips");
    EXPECT_EQ(button->width(), 16);
    QWidget* popup = popupOf(page, "record_area");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->size(), QSize(188, 72));
    auto* label = popup->findChild<QLabel*>("record_area_text");
    ASSERT_NE(label, nullptr);
    // The text is 20 smaller than the pop-up each way: 188 - 20 = 168 and 72 - 20 = 52.
    EXPECT_EQ(label->size(), QSize(168, 52));
    EXPECT_TRUE(label->wordWrap());

    page.move(0, 0);
    page.resize(600, 400);
    page.show();
    // The window must be on the screen before global positions are mapped, as the expected place
    // of the pop-up is in screen coordinates.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return page.windowHandle()->isExposed(); }));
    // The button's top-left on the screen at (400, 300).
    button->move(anchor->mapFromGlobal(QPoint(400, 300)));
    ASSERT_EQ(button->mapToGlobal(QPoint()), QPoint(400, 300));
    QElapsedTimer clock;
    // Started before the click, so the measured time includes the whole delay. Only a lower bound
    // is checked, which a slow machine cannot break.
    clock.start();
    button->click();
    EXPECT_FALSE(popup->isVisible()) << "not at once";
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return popup->isVisible(); }));
    EXPECT_GE(clock.elapsed(), 100);
    // Centred over the 16 wide button: 400 + 8 - 188 / 2 = 314. Above it with a gap of 5: 300 - 72
    // - 5 = 223.
    EXPECT_EQ(popup->pos(), QPoint(314, 223));
    button->click();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !popup->isVisible(); }));
}

TEST(SettingsPageTest, EachButtonTogglesThePopUpOfItsTypeAndOtherAlignmentsKeepThePlace) {
    KivoSettingsPage page(nullptr);
    page.resize(600, 400);
    page.show();
    KivoToolButton* first = page.createTipButton(&page, "a", "A", Qt::AlignTop, QSize(100, 40));
    KivoToolButton* second = page.createTipButton(&page, "b", "B", Qt::AlignRight, QSize(100, 40));
    // Shares its type with the first button but has a text of its own.
    KivoToolButton* twin = page.createTipButton(&page, "a", "A again", Qt::AlignTop, QSize(100, 40));
    QWidget* a = popupOf(page, "a");
    QWidget* b = popupOf(page, "b");
    QPoint shownAt;
    // The places lie far apart, so a pop-up that followed its button would move between the
    // rounds. The first round stores the position and the second compares with it.
    for (const QPoint& place : {QPoint(10, 10), QPoint(300, 200)}) {
        second->move(place);
        second->click();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return b->isVisible(); }));
        if (shownAt.isNull())
            shownAt = b->pos();
        EXPECT_EQ(b->pos(), shownAt) << "not placed by the button";
        EXPECT_FALSE(a->isVisible());
        // Hidden directly, not by a click, so that the next round's click opens it again.
        b->hide();
    }
    twin->click();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return a->isVisible(); }))
        << "a second button of a type opens the first pop-up of that type";
    // The other button of the type closes what the twin opened: the toggle goes by the pop-up's
    // state, not by which button was clicked.
    first->click();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !a->isVisible(); }));
}

TEST(SettingsPageTest, NoToggleAfterThePageIsGone) {
    auto* page = new KivoSettingsPage(nullptr);
    page->show();
    KivoToolButton* button = page->createTipButton(page, "a", "A", Qt::AlignTop, QSize(100, 40));
    button->click();
    // The button goes with its parent page while the toggle of the click is still pending. Waiting
    // 150 ms passes the 100 ms delay, so a toggle that outlived the page would run within the
    // test.
    delete page;
    EXPECT_TRUE(kivo_testing::waitPastDelay(150));
}

// The button only opens and closes: it never stays pressed, and its pop-up
// says the text it was given.
TEST(SettingsPageTest, ATipButtonIsNeverLeftPressedAndItsPopUpSaysItsText) {
    KivoSettingsPage page(nullptr);
    page.resize(600, 400);
    page.show();
    KivoToolButton* button =
        page.createTipButton(&page, "a", "Only the whole desktop is recorded.", Qt::AlignTop, QSize(188, 72));
    QWidget* popup = popupOf(page, "a");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->findChild<QLabel*>("a_text")->text(), "Only the whole desktop is recorded.");
    // The value is the visibility expected after each click: the first opens, the second closes.
    for (bool shown : {true, false}) {
        button->click();
        EXPECT_FALSE(button->isChecked());
        // Waiting for the toggle to take effect keeps the next click from overlapping with it.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return popup->isVisible() == shown; }));
    }
}

}  // namespace
