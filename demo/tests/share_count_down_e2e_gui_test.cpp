// The share's count-down as a person sees it on an X screen of this
// program's own with nothing else on it (a bare root, black, and no window
// manager), without and with a compositing manager: the lone host picks its
// screen in the picker and, while the count-down is up, its circle's edge
// stands out from the desktop round it, so the screen is not black with
// digits floating in the middle.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>

#include <cstdlib>
#include <string>

#include "fixtures/desktops.h"
#include "fixtures/lone_host.h"
#include "testing/compositing_manager.h"
#include "testing/qt_wait.h"
#include "testing/screen_colours.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
constexpr int kCircleSide = 270;

using demo_test::Desktop;

// The count-down's place on the screen once it is the largest window shown
// (the picker closed, the room window gone out of the way); empty before.
QRect shownCountDownAlone() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    QRect found;
    bool larger = false;
    if (xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[i]), nullptr);
            xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, children[i]), nullptr);
            if (attributes != nullptr && geometry != nullptr &&
                attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
                if (geometry->width == kCircleSide && geometry->height == kCircleSide)
                    found = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
                else if (geometry->width > kCircleSide || geometry->height > kCircleSide)
                    larger = true;
            }
            std::free(attributes);
            std::free(geometry);
        }
        std::free(tree);
    }
    xcb_disconnect(connection);
    return larger ? QRect() : found;
}

int greyAt(const QPoint& at) {
    return qGray(kivo_testing::grabScreen(QRect(at, QSize(1, 1))).pixel(0, 0));
}

// The circle's edge a few pixels in, against the desktop just past it, on
// its four sides.
bool edgeShows(const QRect& circle) {
    const int radius = circle.width() / 2;
    const QPoint centre = circle.topLeft() + QPoint(radius, radius);
    for (const QPoint& way : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        if (std::abs(greyAt(centre + way * (radius - 3)) - greyAt(centre + way * (radius + 12))) < 25)
            return false;
    }
    return true;
}

class ShareCountDownEndToEnd : public ::testing::TestWithParam<Desktop> {
  protected:
    void SetUp() override {
        const std::string missing = kivo_testing::CompositingManager::missing();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(GetParam().compositing ? m_compositor.start() : m_compositor.stop());
    }
    void TearDown() override { m_lone.stop(); }

    kivo_testing::CompositingManager m_compositor;
    demo_test::LoneHost m_lone;
};

TEST_P(ShareCountDownEndToEnd, TheCircleShowsOnABareDesktop) {
    ASSERT_NO_FATAL_FAILURE(m_lone.start({}, "zh_CN"));
    demo_test::ScriptedUser& host = *m_lone.host;
    ASSERT_TRUE(m_lone.waitInRoom()) << m_lone.report();
    host.process->WriteLine("share_screen");
    bool seenAlone = false;
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            host.output();
            const QRect circle = shownCountDownAlone();
            seenAlone = seenAlone || !circle.isEmpty();
            return !circle.isEmpty() && edgeShows(circle);
        },
        kDeadlineMs))
        << "the circle's edge against the desktop (the count-down "
        << (seenAlone ? "was" : "was never") << " seen alone): " << m_lone.report();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("screen_sharing") == "1"; },
                                        kDeadlineMs))
        << m_lone.report();
}

INSTANTIATE_TEST_SUITE_P(Desktops, ShareCountDownEndToEnd, demo_test::desktops(),
                         demo_test::desktopName);

}  // namespace
