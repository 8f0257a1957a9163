// The join window against the local services, typed into as a person does
// on a virtual X display of its own: a class ID the services do not hold is
// refused (as the services answer it, 20001) with the join-failed tip over
// the window, which stays and makes no room; a scheduled class then joins
// from the same window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QWindow>

#include "fixtures/demo_session.h"
#include "fixtures/local_services_fixture.h"
#include "sorvelbase/tests/support/x_person.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"
#include "widgets/kivo_tip_item.h"
#include "windows/kivo_login_dialog.h"
#include "wordings/kivo_wordings.h"

namespace {

using kivo_halla_demo::KivoWordings;
using kivo_testing::waitUntil;
using sorvel_test::XPerson;

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
constexpr xcb_keysym_t kReturn = 0xff0d;
constexpr xcb_keysym_t kBackSpace = 0xff08;
constexpr xcb_keysym_t kEnd = 0xff57;
constexpr char kLoginPath[] = "/room/v2/login";

// Whether a tip of the window reads `text` (the tip has no meta-object of
// its own: found by its name).
bool showsTip(QWidget* window, const QString& text) {
    for (QWidget* child : window->findChildren<QWidget*>(QStringLiteral("SvTipItem"))) {
        const auto* tip = static_cast<KivoTipItem*>(child);
        if (tip->isVisible() && tip->tip() == text)
            return true;
    }
    return false;
}

void type(XPerson& person, const char* text) {
    for (const char* c = text; *c != '\0'; ++c)
        person.press(static_cast<xcb_keysym_t>(*c));
}

TEST(ClassIdJoinEndToEnd, AnUnknownClassIsRefusedWithTheJoinFailedTipAndAScheduledOneJoins) {
    demo_test::LocalServicesFixture services;
    ASSERT_TRUE(services.running()) << services.error();
    ASSERT_TRUE(services.scheduleClass(QStringLiteral("730012345")));
    demo_test::DemoSession demo;
    ASSERT_TRUE(demo.start());
    const QStringList& heard = demo.listener.calls;
    ASSERT_TRUE(demo.waitForLoginDialog(kDeadlineMs));
    KivoLoginDialog* join = demo.manager()->loginDialog();
    ASSERT_TRUE(waitUntil([&] { return join->windowHandle()->isExposed(); }, kDeadlineMs));

    // 20 digits no class has, a name, Return.
    XPerson person;
    person.click(*join->roomIdEdit());
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == join->roomIdEdit(); }, kDeadlineMs));
    type(person, "12345678901234567890");
    person.press(XPerson::kTab);
    type(person, "ann");
    person.press(kReturn);
    ASSERT_TRUE(waitUntil([&] { return showsTip(join, KivoWordings::m_room_join_failed); },
                          kDeadlineMs))
        << heard.join(' ').toStdString();
    EXPECT_EQ(KivoWordings::m_room_join_failed, QStringLiteral("加入课堂失败"));
    EXPECT_TRUE(heard.contains("join(4000001)")) << heard.join(' ').toStdString();
    EXPECT_FALSE(heard.contains("join(0)")) << heard.join(' ').toStdString();
    EXPECT_TRUE(join->isVisible());
    const QJsonArray logins = services.roomRequests(kLoginPath);
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins.at(0).toObject().value("room_id").toString(), "12345678901234567890");
    EXPECT_TRUE(services.call({{"cmd", "room.rooms"}}).value("rooms").toArray().isEmpty());

    // The scheduled class's ID in its place joins.
    person.click(*join->roomIdEdit());
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == join->roomIdEdit(); }, kDeadlineMs));
    person.press(kEnd);
    for (int i = 0; i < 20; ++i)
        person.press(kBackSpace);
    type(person, "730012345");
    person.press(kReturn);
    ASSERT_TRUE(waitUntil([&] { return heard.contains("join(0)"); }, kDeadlineMs))
        << heard.join(' ').toStdString();
    EXPECT_EQ(services.roomRequests(kLoginPath).size(), 2);
    EXPECT_TRUE(waitUntil([&] { return !join->isVisible(); }, kDeadlineMs));
}

}  // namespace
