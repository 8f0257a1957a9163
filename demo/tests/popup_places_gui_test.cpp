// The join window's drop-downs, the settings it opens and the class list's
// user menu open at their control or centred on their window when the
// window manager placed that window late: a reparenting manager of the
// test's own (testing/x_framing_manager.h) holds each new window in a frame
// at the screen's corner while the toolkit reads where it stands, then puts
// it where it asked to be without a word, as a desktop's manager at its
// busiest does. Every place is the X server's, and every click lands where
// the server shows the control, as a person's does; on the window's first
// map and on a later one.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QWindow>

#include "fixtures/join_window_suite.h"
#include "platform/desktop/managed_window_places.h"
#include "testing/qt_wait.h"
#include "testing/x_desktop.h"
#include "testing/x_framing_manager.h"
#include "windows/kivo_login_dialog.h"
#include "windows/kivo_meeting_list.h"
#include "windows/kivo_setting_mgr.h"
#include "windows/kivo_setting_widget.h"
#include "wordings/kivo_wordings.h"

namespace {

using kivo_halla_demo::KivoWordings;
using kivo_testing::waitUntil;

const QPoint kAsked(360, 220);

class PopupPlacesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { demo_test::prepareJoinWindowSuite(); }
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(manager.running()) << "another window manager runs on the display";
        ManagedWindowPlaces::installForApplication();
    }

    // Waits for the manager to hold `window`, shown by the program, at the
    // corner until the toolkit read its place there; then lets it go and
    // waits for it to stand where it asked.
    void placeLate(QWidget* window) {
        ASSERT_TRUE(waitUntil([&] {
            return manager.held() > 0 && window->windowHandle() != nullptr &&
                   window->windowHandle()->position() == QPoint(0, 0);
        })) << "the manager never held the window at the corner";
        manager.release();
        ASSERT_TRUE(waitUntil([&] {
            return manager.held() == 0 && window->windowHandle()->isExposed() &&
                   desktop.placeOf(window->winId()).topLeft() != QPoint(0, 0);
        }));
    }
    void showLate(QWidget* window) {
        window->move(kAsked);
        window->show();
        placeLate(window);
        ASSERT_EQ(desktop.placeOf(window->winId()).topLeft(), kAsked);
    }

    // Where `widget` stands on the screen: its window's place on the
    // server, and the widget's inside that window.
    QRect placeOf(const QWidget* widget) {
        const QWidget* window = widget->window();
        const QRect framed = desktop.placeOf(window->winId());
        return QRect(framed.topLeft() + widget->mapTo(window, QPoint(0, 0)), widget->size());
    }
    void clickOn(const QWidget* widget) { desktop.click(placeOf(widget).center()); }

    // The drop-down opens right under its box.
    void expectListUnderItsBox(QComboBox* box) {
        clickOn(box);
        QWidget* list = box->view()->window();
        ASSERT_TRUE(waitUntil([&] { return list->isVisible() && list->windowHandle()->isExposed(); }));
        const QRect boxPlace = placeOf(box);
        const QRect listPlace = desktop.placeOf(list->winId());
        EXPECT_EQ(listPlace.left(), boxPlace.left())
            << "box at " << boxPlace.x() << "," << boxPlace.y() << ", list at " << listPlace.x()
            << "," << listPlace.y();
        EXPECT_LE(std::abs(listPlace.top() - (boxPlace.bottom() + 1)), 1)
            << "box at " << boxPlace.x() << "," << boxPlace.y() << ", list at " << listPlace.x()
            << "," << listPlace.y();
        box->hidePopup();
        ASSERT_TRUE(waitUntil([&] { return !list->isVisible(); }));
    }

    kivo_testing::XFramingManager manager;
    kivo_testing::XDesktop desktop;
};

TEST_F(PopupPlacesTest, TheJoinWindowsListsAndSettingsOpenAtTheWindowOnItsFirstAndLaterMaps) {
    KivoLoginDialog join;
    ASSERT_NO_FATAL_FAILURE(showLate(&join));
    expectListUnderItsBox(join.roomTypeList());
    expectListUnderItsBox(join.roleList());

    // The settings, centred on the join window.
    QWidget* settings = KivoSettingMgr::instance()->getSettingWidget();
    for (QPushButton* button : join.findChildren<QPushButton*>()) {
        if (button->text() == KivoWordings::m_setting)
            clickOn(button);
    }
    ASSERT_NO_FATAL_FAILURE(placeLate(settings));
    const QPoint off = desktop.placeOf(settings->winId()).center() -
                       desktop.placeOf(join.winId()).center();
    EXPECT_LE(off.manhattanLength(), 2) << "settings off the join window's centre by " << off.x()
                                        << "," << off.y();
    settings->hide();

    // Shown again, it is framed again.
    join.hide();
    ASSERT_TRUE(waitUntil([&] { return !join.windowHandle()->isExposed(); }));
    ASSERT_NO_FATAL_FAILURE(showLate(&join));
    expectListUnderItsBox(join.roleList());
}

TEST_F(PopupPlacesTest, TheClassListsUserMenuOpensUnderItsButton) {
    KivoArrangeMeetingWidget list(QStringLiteral("Ann"), nullptr);
    ASSERT_NO_FATAL_FAILURE(showLate(&list));
    QPushButton* button = list.nicknameButton();
    clickOn(button);
    KivoAuxiliary* menu = list.menu();
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible() && menu->windowHandle()->isExposed(); }));
    // Under the button, its right end 64 px in from the list's right edge.
    const QRect buttonPlace = placeOf(button);
    const QRect menuPlace = desktop.placeOf(menu->winId());
    const QRect listPlace = desktop.placeOf(list.winId());
    EXPECT_EQ(menuPlace.top(), buttonPlace.bottom() + 1 - 10);
    EXPECT_EQ(menuPlace.right(), listPlace.right() - 64);
}

}  // namespace
