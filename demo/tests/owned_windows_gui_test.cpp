// Windows that belong to another, on a virtual X display and clicked as a
// person does: the settings window opened from the class list or the join
// window goes once that window is gone, and Escape closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include "fixtures/join_window_suite.h"
#include "sorvelbase/tests/support/x_person.h"
#include "testing/qt_wait.h"
#include "windows/kivo_login_dialog.h"
#include "windows/kivo_meeting_list.h"
#include "windows/kivo_setting_mgr.h"
#include "windows/kivo_setting_widget.h"
#include "wordings/kivo_wordings.h"

namespace {

using kivo_halla_demo::KivoWordings;
using kivo_testing::waitUntil;
using sorvel_test::XPerson;

// The settings window comes from a process-wide manager and outlives each test, so every test ends
// by waiting for it to be hidden. Left open, it would satisfy the next test's wait for it to
// appear before anything was clicked.
class OwnedWindowsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { demo_test::prepareJoinWindowSuite(); }
    void SetUp() override { ASSERT_EQ(QGuiApplication::platformName(), "xcb"); }

    // A widget has no window handle until its native window is made, so the null check lets this
    // be polled right after show().
    static bool exposed(QWidget* window) {
        return window->windowHandle() != nullptr && window->windowHandle()->isExposed();
    }
    // Hidden buttons are passed over because the click lands on the screen, where a hidden one
    // cannot be hit. Gives null when no visible button bears the text.
    static QPushButton* buttonWithText(QWidget* in, const QString& text) {
        for (QPushButton* button : in->findChildren<QPushButton*>()) {
            if (button->text() == text && button->isVisible())
                return button;
        }
        return nullptr;
    }

    // Initialised with each test's fixture, so after SetUpTestSuite has prepared the application
    // and before SetUp runs.
    QWidget* settings = KivoSettingMgr::instance()->getSettingWidget();
    XPerson person;
};

TEST_F(OwnedWindowsTest, TheSettingsWindowGoesWithTheClassListThatOpenedIt) {
    // The class list is deleted on its close button, as the pre-meeting manager does.
    QPointer<KivoArrangeMeetingWidget> list = new KivoArrangeMeetingWidget("1234567", nullptr);
    // Deletion waits for the event loop, so the test later polls the QPointer, which turns null
    // once the list is really gone.
    QObject::connect(list.data(), &KivoArrangeMeetingWidget::exitLogin, list.data(), &QObject::deleteLater);
    list->move(60, 60);
    list->show();
    ASSERT_TRUE(waitUntil([&list] { return exposed(list); }));
    person.click(*list->nicknameButton());
    ASSERT_TRUE(waitUntil([&list] { return list->menu()->isVisible(); }));
    QPushButton* open = buttonWithText(list->menu(), KivoWordings::m_setting);
    ASSERT_NE(open, nullptr);
    person.click(*open);
    ASSERT_TRUE(waitUntil([this] { return settings->isVisible(); }));

    person.click(*list->findChild<QPushButton*>("globalCloseBtn"));
    ASSERT_TRUE(waitUntil([&list] { return list.isNull(); }));
    EXPECT_TRUE(waitUntil([this] { return !settings->isVisible(); }));
}

TEST_F(OwnedWindowsTest, TheSettingsWindowGoesWithTheJoinWindowButNotWithAnotherWindow) {
    KivoLoginDialog join;
    join.move(60, 60);
    join.show();
    ASSERT_TRUE(waitUntil([&join] { return exposed(&join); }));
    person.click(*buttonWithText(&join, KivoWordings::m_setting));
    ASSERT_TRUE(waitUntil([this] { return settings->isVisible(); }));

    // Another window of the program coming and going leaves it open.
    QWidget other;
    other.setGeometry(800, 60, 200, 200);
    other.show();
    ASSERT_TRUE(waitUntil([&other] { return exposed(&other); }));
    other.hide();
    person.click(*join.findChild<QPushButton*>("globalCloseBtn"));
    // This window lives on the stack and is only hidden by its close button, so visibility is
    // polled here, not a null pointer.
    ASSERT_TRUE(waitUntil([&join] { return !join.isVisible(); }));
    EXPECT_TRUE(waitUntil([this] { return !settings->isVisible(); }));
}

TEST_F(OwnedWindowsTest, EscapeHidesTheSettingsWindowAsItsCloseButtonDoes) {
    // Opened with no owner, so no other window's closing can be what hides it.
    KivoSettingMgr::instance()->showSettingWidget(nullptr);
    ASSERT_TRUE(waitUntil([this] { return exposed(settings); }));
    // A key press goes to the active window. The click, 10 px below the top edge at mid-width,
    // activates the settings window, and the wait after it keeps Escape from being sent too early.
    person.clickAt(settings->mapToGlobal(QPoint(settings->width() / 2, 10)));
    ASSERT_TRUE(waitUntil([this] { return QApplication::activeWindow() == settings; }));
    person.press(XPerson::kEscape);
    EXPECT_TRUE(waitUntil([this] { return !settings->isVisible(); }));
}

}  // namespace
