// The join window against the local services, typed into as a person does
// on a virtual X display of its own: a class ID the services do not hold is
// refused (as the services answer it, 20001) with the join-failed tip over
// the window, which stays and makes no room; a scheduled class then joins
// from the same window. A class type or role the class does not take is
// refused with its sentence before the room service is asked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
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
constexpr xcb_keysym_t kUp = 0xff52;
constexpr xcb_keysym_t kDown = 0xff54;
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

// The local services and a demo started on them, its join window shown.
class ClassIdJoinEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(services.running()) << services.error();
        ASSERT_TRUE(demo.start());
        ASSERT_TRUE(demo.waitForLoginDialog(kDeadlineMs));
        join = demo.manager()->loginDialog();
        ASSERT_TRUE(waitUntil([&] { return join->windowHandle()->isExposed(); }, kDeadlineMs));
    }

    demo_test::LocalServicesFixture services;
    demo_test::DemoSession demo;
    const QStringList& heard = demo.listener.calls;
    KivoLoginDialog* join = nullptr;
    XPerson person;
};

TEST_F(ClassIdJoinEndToEnd, AnUnknownClassIsRefusedWithTheJoinFailedTipAndAScheduledOneJoins) {
    ASSERT_TRUE(services.scheduleClass(QStringLiteral("730012345")));
    // 20 digits no class has, a name, Return.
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

// Each try picks the class type with the keyboard (Down on the closed list
// from its first entry) and the role's first entry, then joins with Return.
TEST_F(ClassIdJoinEndToEnd, AClassTypeOrRoleTheClassDoesNotTakeIsRefusedWithItsSentence) {
    ASSERT_TRUE(services.scheduleClass(QStringLiteral("730055501"), 5));
    ASSERT_TRUE(services.scheduleClass(QStringLiteral("730055502"), 1));
    struct Try {
        const char* id;
        int typeRow;  // 0 small class, 1 large class
        QString role;
        QString sentence;  // empty: it joins
    };
    const QList<Try> tries = {
        // A small class's assistant at a large class's ID.
        {"730055501", 0, KivoWordings::m_login_role_assistant,
         KivoWordings::m_quick_join_class_is_large},
        {"730055502", 1, KivoWordings::m_login_role_student,
         KivoWordings::m_quick_join_class_is_small},
        {"730055501", 1, KivoWordings::m_login_role_student, QString()},
    };
    EXPECT_EQ(KivoWordings::m_quick_join_class_is_large,
              QStringLiteral("这是大班课，请选择“大班课”后加入"));
    for (const Try& attempt : tries) {
        SCOPED_TRACE(attempt.id);
        const int logins = services.roomRequests(kLoginPath).size();
        person.click(*join->roomIdEdit());
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == join->roomIdEdit(); },
                              kDeadlineMs));
        person.press(kEnd);
        for (int i = 0; i < 9; ++i)
            person.press(kBackSpace);
        type(person, attempt.id);
        person.press(XPerson::kTab);
        if (join->nicknameEdit()->text().isEmpty())
            type(person, "ann");
        person.press(XPerson::kTab);
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == join->roomTypeList(); },
                              kDeadlineMs));
        for (int row = join->roomTypeList()->currentIndex(); row > attempt.typeRow; --row)
            person.press(kUp);
        for (int row = join->roomTypeList()->currentIndex(); row < attempt.typeRow; ++row)
            person.press(kDown);
        ASSERT_TRUE(waitUntil(
            [&] { return join->roomTypeList()->currentIndex() == attempt.typeRow; }, kDeadlineMs));
        EXPECT_EQ(join->roleList()->currentText(), attempt.role);
        person.press(kReturn);
        if (attempt.sentence.isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return heard.contains("join(0)"); }, kDeadlineMs))
                << heard.join(' ').toStdString();
            EXPECT_EQ(services.roomRequests(kLoginPath).size(), logins + 1);
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return showsTip(join, attempt.sentence); }, kDeadlineMs))
            << heard.join(' ').toStdString();
        // Refused before the room heard of it: no member was made.
        EXPECT_EQ(services.roomRequests(kLoginPath).size(), logins);
        EXPECT_FALSE(heard.contains("join(0)"));
        EXPECT_TRUE(join->isVisible());
        EXPECT_TRUE(join->quickJoinButton()->isEnabled());
    }
}

}  // namespace
