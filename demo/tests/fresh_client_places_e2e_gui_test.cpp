// A freshly started demo client under a window manager (openbox), clicked
// as a person does where the X server shows each control: the join window's
// drop-downs open under their box and its settings centred on it; after the
// login the class list stands where the join window stood, its user menu
// opens under its button and the settings it opens are centred on it; and
// so again for the join window shown anew after a logout and each new class
// list.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QWindow>

#include "fixtures/demo_session.h"
#include "fixtures/local_services_fixture.h"
#include "testing/qt_wait.h"
#include "testing/x_desktop.h"
#include "widgets/kivo_spinner.h"
#include "windows/kivo_login_dialog.h"
#include "windows/kivo_meeting_list.h"
#include "windows/kivo_setting_mgr.h"
#include "windows/kivo_setting_widget.h"
#include "wordings/kivo_wordings.h"

namespace {

using kivo_halla_demo::KivoWordings;
using kivo_testing::waitUntil;

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

unsigned long xid(const QWidget* window) {
    return window->windowHandle()->winId();
}

QPushButton* buttonWithText(QWidget* in, const QString& text) {
    for (QPushButton* button : in->findChildren<QPushButton*>()) {
        if (button->text() == text && button->isVisible())
            return button;
    }
    return nullptr;
}

class FreshClientPlacesEndToEnd : public ::testing::Test {
  protected:
    // Where `widget` stands on the screen: its window's place on the X
    // server, and the widget's inside that window.
    QRect placeOf(const QWidget* widget) {
        const QWidget* window = widget->window();
        const QRect framed = desktop.placeOf(xid(window));
        return QRect(framed.topLeft() + widget->mapTo(window, QPoint(0, 0)), widget->size());
    }
    void clickOn(const QWidget* widget) { desktop.click(placeOf(widget).center()); }
    bool mapped(const QWidget* window) {
        return window->isVisible() && window->windowHandle() != nullptr &&
               window->windowHandle()->isExposed() && !desktop.placeOf(xid(window)).isEmpty();
    }
    QPoint offCentre(const QWidget* window, const QWidget* over) {
        return desktop.placeOf(xid(window)).center() - desktop.placeOf(xid(over)).center();
    }

    void expectListUnderItsBox(QComboBox* box) {
        clickOn(box);
        QWidget* list = box->view()->window();
        ASSERT_TRUE(waitUntil([&] { return mapped(list); }, kDeadlineMs));
        const QRect boxPlace = placeOf(box);
        const QRect listPlace = desktop.placeOf(xid(list));
        EXPECT_EQ(listPlace.topLeft(), boxPlace.bottomLeft())
            << "box at " << boxPlace.x() << "," << boxPlace.y() << ", list at " << listPlace.x()
            << "," << listPlace.y();
        box->hidePopup();
        ASSERT_TRUE(waitUntil([&] { return !list->isVisible(); }, kDeadlineMs));
    }
    // The settings are the window's own, centred on it, with the keyboard.
    void expectSettingsCentredOn(QWidget* over) {
        QWidget* settings = KivoSettingMgr::instance()->getSettingWidget();
        ASSERT_TRUE(waitUntil([&] { return mapped(settings); }, kDeadlineMs));
        EXPECT_EQ(desktop.transientFor(xid(settings)), xid(over));
        EXPECT_TRUE(waitUntil([&] { return desktop.focus() == xid(settings); }, kDeadlineMs));
        const QPoint off = offCentre(settings, over);
        EXPECT_LE(off.manhattanLength(), 2)
            << "settings off their window's centre by " << off.x() << "," << off.y();
        settings->hide();
        ASSERT_TRUE(waitUntil([&] { return !settings->isVisible(); }, kDeadlineMs));
    }

    demo_test::LocalServicesFixture services;
    demo_test::DemoSession demo;
    kivo_testing::XDesktop desktop;
};

TEST_F(FreshClientPlacesEndToEnd, PopUpsMenusAndDialogsOpenAtTheirControlOrCentredOnTheirWindow) {
    ASSERT_TRUE(services.running()) << services.error();
    ASSERT_TRUE(demo.start());
    ASSERT_TRUE(demo.waitForLoginDialog(kDeadlineMs));
    KivoLoginDialog* join = demo.manager()->loginDialog();
    ASSERT_TRUE(waitUntil([&] { return mapped(join); }, kDeadlineMs));

    expectListUnderItsBox(join->roomTypeList());
    expectListUnderItsBox(join->roleList());
    clickOn(buttonWithText(join, KivoWordings::m_setting));
    ASSERT_NO_FATAL_FAILURE(expectSettingsCentredOn(join));

    // The teacher's link logs in; the class list, made anew at each login,
    // takes the join window's place; a logout shows the join window again.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(testing::Message() << "login " << round);
        const QPoint joinPlace = desktop.placeOf(xid(join)).topLeft();
        clickOn(join->loginLink());
        KivoArrangeMeetingWidget* list = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                list = demo.manager()->meetingList();
                // Listed: the spinner over it while it loads takes the clicks.
                return list != nullptr && mapped(list) && !demo.manager()->spinner()->isSpinning();
            },
            kDeadlineMs));
        EXPECT_EQ(desktop.placeOf(xid(list)).topLeft(), joinPlace);

        KivoAuxiliary* menu = list->menu();
        const auto openMenu = [&] {
            clickOn(list->nicknameButton());
            return waitUntil([&] { return mapped(menu); }, kDeadlineMs);
        };
        ASSERT_TRUE(openMenu());
        const QRect buttonPlace = placeOf(list->nicknameButton());
        const QRect menuPlace = desktop.placeOf(xid(menu));
        EXPECT_EQ(menuPlace.top(), buttonPlace.bottom() + 1 - 10);
        EXPECT_EQ(menuPlace.right(), desktop.placeOf(xid(list)).right() - 64);
        clickOn(buttonWithText(menu, KivoWordings::m_setting));
        ASSERT_NO_FATAL_FAILURE(expectSettingsCentredOn(list));

        ASSERT_TRUE(openMenu());
        clickOn(buttonWithText(menu, KivoWordings::m_setting_logout));
        ASSERT_TRUE(waitUntil([&] { return mapped(join); }, kDeadlineMs));
        expectListUnderItsBox(join->roleList());
    }
}

}  // namespace
