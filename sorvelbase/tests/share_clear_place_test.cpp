// Where a window opened during a share goes: a table of shares on a
// 1280 x 1000 screen with the floating bar at its top centre, and the
// place each gives a 340 x 418 window.
#include <gtest/gtest.h>

#include "old_controllers/room_scene/sharing/desktop_windows/share_clear_place.h"

namespace {

using share_clear_place::clearOfShare;

TEST(ShareClearPlace, AWindowGoesNearTheBarWhereItCoversNeitherTheShareNorTheBar) {
    const QRect screen(0, 0, 1280, 1000);
    const QRect bar(440, 0, 400, 80);
    const QSize chat(340, 418);
    const struct {
        const char* name;
        QRect shared;
        QRect bar;
        QPoint expected;
    } cases[] = {
        {"nothing under the bar: below it", QRect(0, 600, 300, 300), bar, QPoint(470, 90)},
        {"the region under the bar: right of the bar", QRect(20, 120, 700, 360), bar, QPoint(850, 0)},
        {"round the bar: left of the region", QRect(380, 60, 880, 400), bar, QPoint(30, 60)},
        {"right of the region, kept on the screen", QRect(80, 60, 860, 500), bar, QPoint(940, 60)},
        {"no room beside: below the region", QRect(0, 60, 1000, 500), bar, QPoint(0, 570)},
        {"no bar: below the screen's top centre", QRect(0, 600, 300, 300), QRect(), QPoint(470, 10)},
        // Every place covers some of the share: the one that covers least,
        // below the bar on a tie.
        {"the top left: the screen's bottom-right corner", QRect(0, 0, 1000, 600), bar, QPoint(930, 572)},
        {"the top right: the screen's bottom-left corner", QRect(280, 0, 1000, 600), bar, QPoint(10, 572)},
        {"the whole screen", screen, bar, QPoint(470, 90)},
    };
    for (const auto& c : cases) {
        const QPoint place = clearOfShare(chat, c.shared, c.bar, screen);
        EXPECT_EQ(place, c.expected) << c.name << ": " << place.x() << "," << place.y();
        EXPECT_TRUE(screen.contains(QRect(place, chat))) << c.name;
    }
    // On a wider screen the place right of the region is kept as it is.
    EXPECT_EQ(clearOfShare(chat, QRect(400, 60, 900, 500), QRect(760, 0, 400, 80), QRect(0, 0, 1920, 1080)),
              QPoint(1310, 60));
}

// The first region a share offers leaves no clear place on this screen:
// the window takes a corner beside it, off the bar, over little of it.
TEST(ShareClearPlace, WithNoClearPlaceTheWindowCoversLittleOfTheShare) {
    const QRect screen(0, 0, 1280, 1000);
    const QRect shared(256, 296, 768, 432);
    const QRect bar(440, 0, 400, 80);
    const QRect place(clearOfShare(QSize(340, 418), shared, bar, screen), QSize(340, 418));
    const QRect common = place.intersected(shared);
    EXPECT_LT(common.width() * common.height(), 340 * 418 / 8) << place.x() << "," << place.y();
    EXPECT_FALSE(place.intersects(bar));
    EXPECT_TRUE(screen.contains(place));
}

// A busy notice over the shared screen and the questions shown then: the
// notice stays centred where it hides none, else goes straight above the
// ones it met, or below them where the screen has no room above.
TEST(ShareClearPlace, ABusyNoticeHidesNoQuestion) {
    using share_clear_place::clearOfQuestions;
    const QRect screen(0, 0, 1280, 1000);
    const QRect notice(540, 480, 200, 40);
    const struct {
        const char* name;
        QVector<QRect> questions;
        QRect expected;
    } cases[] = {
        {"no question", {}, notice},
        {"a question elsewhere", {QRect(0, 0, 300, 200)}, notice},
        {"the question under it: above it", {QRect(440, 400, 400, 200)}, QRect(540, 351, 200, 40)},
        {"two it meets: above both",
         {QRect(440, 420, 400, 100), QRect(500, 490, 300, 150)},
         QRect(540, 371, 200, 40)},
        {"room just above: at the screen's top", {QRect(440, 49, 400, 500)}, QRect(540, 0, 200, 40)},
        {"no room above: below it", {QRect(440, 10, 400, 560)}, QRect(540, 580, 200, 40)},
    };
    for (const auto& c : cases) {
        const QRect place = clearOfQuestions(notice, c.questions, screen);
        EXPECT_EQ(place, c.expected) << c.name;
        for (const QRect& question : c.questions)
            EXPECT_FALSE(place.intersects(question)) << c.name;
    }
}

}  // namespace
