// The room as people see it on an X screen: two demo clients (the scripted
// user, tests/e2e_driver) on this program's own virtual display with no
// window manager, once without and once with a compositing manager. The
// host's login window with its role choice open, then both room windows
// (the two members in them) with the camera menu open, are saved from the
// screen as PNG; on each picture the drop-down's items are drawn and every
// tool button shows its icon in the icon's ink.
//
// The pictures go to $KIVO_E2E_PICTURES/<desktop>/ (by default
// build/demo/e2e/pictures/); with $KIVO_ROOM_PICTURE set, the host's room
// window without a compositing manager is also written there, at most
// 960 pixels wide: the README's picture.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/desktops.h"
#include "fixtures/local_services_fixture.h"
#include "fixtures/screen_pictures.h"
#include "fixtures/scripted_user.h"
#include "testing/compositing_manager.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kPhaseMs = kivo_testing::kPhaseDeadlineMs;
constexpr int kReadmeWidth = 960;

using demo_test::Desktop;

class RoomPicturesEndToEnd : public ::testing::TestWithParam<Desktop> {
  protected:
    void SetUp() override {
        const std::string missing = kivo_testing::CompositingManager::missing();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(services.running()) << services.error();
        ASSERT_TRUE(GetParam().compositing ? m_compositor.start() : m_compositor.stop());
        QString folder = qEnvironmentVariable("KIVO_E2E_PICTURES");
        if (folder.isEmpty())
            folder = QCoreApplication::applicationDirPath() + "/../e2e/pictures";
        m_pictures = folder + "/" + GetParam().name;
        QDir().mkpath(m_pictures);
    }

    void TearDown() override {
        for (auto* user : {m_student.get(), m_host.get()}) {
            if (user != nullptr)
                user->stop();
        }
    }

    std::unique_ptr<demo_test::ScriptedUser> client(const QString& role,
                                                    const std::vector<std::string>& extra) {
        auto user = std::make_unique<demo_test::ScriptedUser>(
            role, m_root, services.settingsFile(), qEnvironmentVariable("KIVO_STRATA_RELAY"),
            m_pictures, extra);
        EXPECT_TRUE(user->process->started()) << user->process->error();
        return user;
    }

    // Asks `user` for a picture of `kind`, then checks the saved file: the
    // drop-down's items drawn, every icon in its ink. Its file.
    QString expectPicture(demo_test::ScriptedUser* user, const QString& kind) {
        const int before = user->lines().size();
        user->process->WriteLine("picture " + kind.toStdString());
        QStringList lines;
        const bool saved = kivo_testing::waitUntil(
            [&] {
                user->output();
                lines = user->lines().mid(before);
                return !lines.isEmpty() && lines.last().startsWith("picture saved ");
            },
            kPhaseMs);
        EXPECT_TRUE(saved) << kind.toStdString() << ": " << user->report().toStdString();
        if (!saved)
            return QString();
        QRect menu;
        QVector<screen_pictures::Icon> icons;
        for (const QString& line : lines) {
            if (line.startsWith("picture menu "))
                menu = screen_pictures::rectFrom(line.mid(13));
            else if (line.startsWith("picture icon "))
                icons << screen_pictures::iconFrom(line.mid(13));
        }
        const QString file = lines.last().mid(14);
        const QImage picture(file);
        EXPECT_EQ(menu.isNull(), kind == "room") << file.toStdString();
        if (kind != "login") {
            // The room's tools at its bottom, and the leave at its top.
            EXPECT_GE(icons.size(), 6) << file.toStdString();
        }
        const QStringList faults = screen_pictures::faultsIn(picture, menu, icons);
        EXPECT_TRUE(faults.isEmpty()) << file.toStdString() << ":\n"
                                      << faults.join('\n').toStdString();
        return file;
    }

    void closePicture(demo_test::ScriptedUser* user) {
        user->process->WriteLine("close_picture");
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return user->has("picture closed"); }, kPhaseMs))
            << user->report().toStdString();
    }

    demo_test::LocalServicesFixture services;
    kivo_testing::CompositingManager m_compositor;
    QTemporaryDir m_root;
    QString m_pictures;
    std::unique_ptr<demo_test::ScriptedUser> m_host;
    std::unique_ptr<demo_test::ScriptedUser> m_student;
};

TEST_P(RoomPicturesEndToEnd, DropDownsShowTheirItemsAndToolButtonsTheirIcons) {
    // The host's login window first, its role choice open.
    m_host = client("host", {"1", "login_picture"});
    expectPicture(m_host.get(), "login");
    closePicture(m_host.get());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return m_host->has("join 0"); }, kPhaseMs))
        << m_host->report().toStdString();
    const QString roomId = m_host->value("room");
    ASSERT_FALSE(roomId.isEmpty());

    m_student = client("student", {roomId.toStdString(), "Bob"});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return m_student->has("join 0"); }, kPhaseMs))
        << m_student->report().toStdString();
    // Each room window paints the other member's moving picture.
    const QString hostId = m_host->value("user");
    const QString studentId = m_student->value("user");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            m_host->output();
            m_student->output();
            return m_host->has("paints " + studentId) && m_student->has("paints " + hostId);
        },
        kPhaseMs))
        << "host: " << m_host->report().toStdString()
        << "\nstudent: " << m_student->report().toStdString();

    const QString room = expectPicture(m_host.get(), "room");
    expectPicture(m_host.get(), "menu");
    closePicture(m_host.get());
    expectPicture(m_student.get(), "menu");
    closePicture(m_student.get());

    const QString readme = qEnvironmentVariable("KIVO_ROOM_PICTURE");
    if (!readme.isEmpty() && !GetParam().compositing && !room.isEmpty()) {
        QImage picture(room);
        if (picture.width() > kReadmeWidth)
            picture = picture.scaledToWidth(kReadmeWidth, Qt::SmoothTransformation);
        EXPECT_TRUE(picture.save(readme)) << readme.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, RoomPicturesEndToEnd, demo_test::desktops(),
                         demo_test::desktopName);

}  // namespace
