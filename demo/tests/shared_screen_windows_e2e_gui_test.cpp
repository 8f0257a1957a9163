// The sharer's own windows out of the screen it shares, end to end on an X
// screen of the test's own, in a meeting room and in a large class (each
// has a member list of its own): two demo clients share the real screen (a
// walk over a desktop), the host shares it and opens the member list from
// the floating bar, as a person does while sharing; the student's sharing
// area must show the desktop where that list lies, never the list. A window
// of the test's own, shown after the list, marks a frame taken after it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/class_kinds.h"
#include "fixtures/two_clients.h"
#include "sorvelbase/tests/support/kept_shots.h"
#include "testing/qt_wait.h"
#include "testing/screen_colours.h"
#include "testing/x_desktop.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
constexpr int kLight = 150;
const QColor kMarker(200, 40, 90);

// Where a rectangle of the screen lies in a frame that shows the screen
// fitted and centred.
QRect inFrame(const QRect& area, const QSize& screen, const QSize& frame) {
    const double scale = std::min(double(frame.width()) / screen.width(),
                                  double(frame.height()) / screen.height());
    const double left = (frame.width() - screen.width() * scale) / 2;
    const double top = (frame.height() - screen.height() * scale) / 2;
    return QRect(int(left + area.x() * scale), int(top + area.y() * scale),
                 int(area.width() * scale), int(area.height() * scale));
}

// The light pixels of a picture: the list's white text on its dark ground.
int lightPixels(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int light = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            light += qGray(image.pixel(x, y)) > kLight ? 1 : 0;
    }
    return light;
}

bool near(QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) < 40 && std::abs(qGreen(pixel) - colour.green()) < 40 &&
           std::abs(qBlue(pixel) - colour.blue()) < 40;
}

// The rectangle of a "where" line's "<name> <x> <y> <w> <h> <window>".
QRect whereRect(const QString& value) {
    const QStringList parts = value.split(' ');
    return parts.size() < 6 ? QRect()
                            : QRect(parts[1].toInt(), parts[2].toInt(), parts[3].toInt(), parts[4].toInt());
}

using demo_test::ClassKind;

class SharedScreenWindowsEndToEnd : public ::testing::TestWithParam<ClassKind> {};

TEST_P(SharedScreenWindowsEndToEnd, TheMemberListTheSharerOpensIsNotInTheSharedScreen) {
    demo_test::TwoClients clients({"DEMO_E2E_LANGUAGE=zh_CN", "DEMO_E2E_DESKTOP_WALK=1"}, {},
                                  GetParam().hostArgs);
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const auto both = [&] { return clients.both(); };
    if (GetParam().begins) {
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return host.has("started") && student.has("class begun"); }, kDeadlineMs))
            << both();
    }
    // The student's frame of the host's screen, saved on asking; "" if none shows.
    int asked = 0;
    const auto frame = [&]() -> QImage {
        student.process->WriteLine("screen_frame");
        ++asked;
        if (!kivo_testing::waitUntil([&] { return student.values("screen_frame").size() == asked; },
                                     kDeadlineMs))
            return QImage();
        const QString line = student.lastValue("screen_frame");
        return line == QLatin1String("none") ? QImage() : QImage(line.section(' ', 0, 0));
    };

    host.process->WriteLine("share_screen");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("screen_sharing") == "1"; },
                                        kDeadlineMs))
        << both();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !frame().isNull(); }, kDeadlineMs)) << both();

    // The floating bar's 成员, then where its list shows.
    host.process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("member_panel") == "1"; },
                                        kDeadlineMs))
        << both();
    // Dragged, as a person may, where the screen under it is dark: the
    // light the student's frame shows there can then only be the list's.
    const QPoint dark = QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(40, 140);
    kivo_testing::XDesktop desktop;
    QString where;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            const int asked = host.values("where").size();
            host.process->WriteLine("where member_list_tableview");
            kivo_testing::waitUntil([&] { return host.values("where").size() > asked; },
                                    kDeadlineMs);
            where = host.values("where").value(asked);
            const unsigned long window = where.section(' ', 5, 5).toULong();
            if (window == 0)
                return false;
            const QRect place = desktop.placeOf(window);
            if (place.topLeft() == dark)
                return place.contains(whereRect(where));
            desktop.moveWindow(window, dark);
            return false;
        },
        kDeadlineMs))
        << where.toStdString() << "; " << both();
    const QRect list = whereRect(where);
    const QImage listShown = kivo_testing::grabScreen(list);

    // A marker of the test's own at the screen's far corner, clear of the list.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QWidget marker;
    marker.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    marker.setAutoFillBackground(true);
    QPalette palette = marker.palette();
    palette.setColor(QPalette::Window, kMarker);
    marker.setPalette(palette);
    const QRect markerPlace(screen.width() - 120, screen.height() - 120, 100, 100);
    marker.setGeometry(markerPlace);
    marker.show();

    QImage seen;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            seen = frame();
            const QRect at = inFrame(markerPlace, screen, seen.size());
            return !seen.isNull() && near(seen.pixel(at.center()), kMarker);
        },
        kDeadlineMs))
        << "the marker never reached the student's frame: " << both();
    // The list as the screen shows it, at the frame's scale, against the
    // frame where it lies: the room window under it is dark there.
    const QRect area = inFrame(list, screen, seen.size());
    const int listLight = lightPixels(
        listShown.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    ASSERT_GT(listLight, 20) << "the list shows no text to look for";
    EXPECT_LT(lightPixels(seen.copy(area)), listLight / 2)
        << "the student's frame shows the host's member list; " << both();
    sorvel_test::keepShot(seen, QStringLiteral("shared_screen_with_member_list_%1.png")
                                    .arg(QString::fromLatin1(GetParam().name)));
}

// How far apart two rectangles stand (0 where they touch or overlap).
int gapBetween(const QRect& a, const QRect& b) {
    const int across = std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1});
    const int down = std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1});
    return std::max(across, down);
}

// The windows a sharer opens from the floating bar are the bar's: the
// member list opens beside it, inside the screen, named in the window list
// by its caption; the list and the chat it opened go with the share.
TEST_P(SharedScreenWindowsEndToEnd, TheBarsWindowsStandBesideItNamedAndGoWithTheShare) {
    demo_test::TwoClients clients({"DEMO_E2E_LANGUAGE=zh_CN"}, {}, GetParam().hostArgs);
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    const auto both = [&] { return clients.both(); };
    if (GetParam().begins) {
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("started"); }, kDeadlineMs))
            << both();
    }
    kivo_testing::XDesktop desktop;
    // "<name> <x> <y> <w> <h> <window>" of the first shown widget of that name.
    const auto whereIs = [&](const QString& name) -> QString {
        const int asked = host.values("where").size();
        host.process->WriteLine(("where " + name).toStdString());
        kivo_testing::waitUntil([&] { return host.values("where").size() > asked; }, kDeadlineMs);
        return host.values("where").value(asked);
    };
    const auto windowOf = [&](const QString& name) {
        return whereIs(name).section(' ', 5, 5).toULong();
    };
    const auto shownWindows = [&] {
        const int asked = host.values("windows").size();
        host.process->WriteLine("windows");
        kivo_testing::waitUntil([&] { return host.values("windows").size() > asked; },
                                kDeadlineMs);
        return host.lastValue("windows");
    };

    host.process->WriteLine("share_screen");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("screen_sharing") == "1"; },
                                        kDeadlineMs))
        << both();
    host.process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("member_panel") == "1"; },
                                        kDeadlineMs))
        << both();
    const unsigned long bar = windowOf("member");
    const unsigned long list = windowOf("member_list_tableview");
    ASSERT_NE(bar, 0u) << both();
    ASSERT_NE(list, 0u) << both();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QRect listPlace;
    QRect barPlace;
    EXPECT_TRUE(kivo_testing::waitUntil([&] {
        listPlace = desktop.placeOf(list);
        barPlace = desktop.placeOf(bar);
        return screen.contains(listPlace) && gapBetween(listPlace, barPlace) <= 20;
    }, kDeadlineMs))
        << "the list at (" << listPlace.x() << ", " << listPlace.y() << ") "
        << listPlace.width() << "x" << listPlace.height() << ", the bar at (" << barPlace.x()
        << ", " << barPlace.y() << ") " << barPlace.width() << "x" << barPlace.height();
    QString name;
    EXPECT_TRUE(kivo_testing::waitUntil([&] {
        name = desktop.windowManagerName(list);
        return name.startsWith(QString::fromUtf8("管理参会者"));
    }, kDeadlineMs))
        << "the window list names the member list \"" << name.toStdString() << "\"";
    sorvel_test::keepShot(kivo_testing::grabScreen(screen),
                          QStringLiteral("bar_windows_%1_zh_CN.png").arg(GetParam().name));

    // The bar's 聊天, pressed as a person does: the pointer on the bar
    // first, which brings back its tool row folded away meanwhile.
    desktop.moveTo(desktop.placeOf(bar).center());
    QString talk;
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        talk = whereIs("talk");
        return !whereRect(talk).isEmpty();
    }, kDeadlineMs))
        << talk.toStdString();
    const QRect talkButton = whereRect(talk);
    desktop.click(talkButton.center());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return shownWindows().contains("chat_popup_window"); }, kDeadlineMs))
        << both();

    host.process->WriteLine("stop_screen");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("screen_sharing") == "0"; },
                                        kDeadlineMs))
        << both();
    QString after;
    EXPECT_TRUE(kivo_testing::waitUntil([&] {
        after = shownWindows();
        return !after.contains("chat_popup_window") && !after.contains("member_list");
    }, kDeadlineMs))
        << "shown after the share: " << after.toStdString();
    clients.stop();
}

INSTANTIATE_TEST_SUITE_P(Classes, SharedScreenWindowsEndToEnd,
                         demo_test::memberListClassKinds(), demo_test::classKindName);

}  // namespace
