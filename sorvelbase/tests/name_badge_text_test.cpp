// A tile's name badge in the room its tile gives it: one line where the
// whole caption fits (to the pixel), else the name over its role, the role
// in the largest pixel size its line holds (no smaller than the least);
// where the tile is too low for them, the role beside the name in the size
// that leaves the name its longest.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "old_controllers/video_player/surface/name_badge_text.h"

namespace {

using name_badge_text::BadgeText;

QFont pixels(int size) {
    QFont font;
    font.setPixelSize(size);
    return font;
}

int width(const QString& text, int size = 12) {
    return QFontMetrics(pixels(size)).horizontalAdvance(text);
}

// A room with a tile far larger than its badge.
name_badge_text::Room roomOf(int line, int roleLine, bool secondLine, QSize tile = {1000, 1000}) {
    name_badge_text::Room room;
    room.line = line;
    room.roleLine = roleLine;
    room.chrome = 20;
    room.lineHeight = 22;
    room.lowHeight = 16;
    room.secondLine = secondLine;
    room.tile = tile;
    return room;
}

TEST(NameBadgeTextTest, OneLineWhereItFitsElseTheRoleUnderTheName) {
    const QString name = QStringLiteral("Teacher");
    const QString role = QStringLiteral("(Me, Host)");
    const QString cut = QStringLiteral("Tea") + QChar(0x2026);
    const int line = QFontMetrics(pixels(12)).height();
    struct Case {
        const char* what;
        QString role;
        int lineRoom;
        int roleRoom;
        bool secondLine;
        QString nameLine;
        QString roleLine;
        int rolePixels;
        int height;
    } cases[] = {
        {"the whole to the pixel", role, width(name + role), 0, true, name + role, "", 12, 22},
        {"no role", "", width(cut), 0, true, cut, "", 12, 22},
        {"a pixel less: two lines", role, width(name + role) - 1, 1000, true, name, role, 12,
         22 + line},
        {"the name cut on its line", role, width(cut), 1000, true, cut, role, 12, 22 + line},
        {"the role's line to the pixel", role, width(name), width(role), true, name, role, 12,
         22 + line},
        {"a smaller role", role, width(name), width(role, 10), true, name, role, 10,
         22 + QFontMetrics(pixels(10)).height()},
        {"the least role", role, width(name), 1, true, name, role,
         name_badge_text::kSmallestRolePixels,
         22 + QFontMetrics(pixels(name_badge_text::kSmallestRolePixels)).height()},
        {"low and narrow: the name alone", role, width(cut), 0, false, cut, "", 12, 22},
    };
    for (const Case& c : cases) {
        const BadgeText text = name_badge_text::fit(pixels(12), name, c.role,
                                                    roomOf(c.lineRoom, c.roleRoom, c.secondLine));
        EXPECT_EQ(text.nameLine.toStdString(), c.nameLine.toStdString()) << c.what;
        EXPECT_EQ(text.roleLine.toStdString(), c.roleLine.toStdString()) << c.what;
        EXPECT_FALSE(text.roleBeside) << c.what;
        EXPECT_EQ(text.rolePixels, c.rolePixels) << c.what;
        EXPECT_EQ(text.height, c.height) << c.what;
    }
}

// In a small tile the badge leaves most of the picture clear: on its plate
// only where the plate covers at most a third of it, else its text alone,
// as low as it is. Of two lines and the compact line, the one that keeps
// more of the name; on a tie, the compact line where it keeps its plate.
TEST(NameBadgeTextTest, ASmallTilesBadgeCoversAtMostAThirdOfItsPictureWithItsPlate) {
    const QString name = QStringLiteral("Teacher");
    const QString role = QStringLiteral("(Host)");
    const QString cut = QStringLiteral("Te") + QChar(0x2026);
    const int small = width(role, 10);
    const int roleLine = QFontMetrics(pixels(12)).height();
    // Two lines' plate: a third of a tile 60 px high, to the pixel.
    const int stacked = (width(name) + 20) * (22 + roleLine) * 3;
    const int third = (stacked + 59) / 60;
    // The whole name with its smaller role on one plate: a third of 100 px.
    const int beside = (width(name) + small + 20) * 22 * 3;
    struct Case {
        const char* what;
        int lineRoom;
        QSize tile;
        bool secondLine;
        QString nameLine;
        bool beside;
        int rolePixels;
        int height;
        bool plate;
    } cases[] = {
        {"two lines to the third", width(name), {third, 60}, true, name, false, 12, 22 + roleLine,
         true},
        {"a pixel less: two lines without the plate, the longer name", width(cut) + small,
         {third - 1, 60}, true, name, false, 12, 16 + roleLine, false},
        {"the whole name beside, on its plate", width(name) + small, {(beside + 99) / 100, 100},
         true, name, true, 10, 22, true},
        {"the whole name beside without its plate: two lines", width(name) + small,
         {(beside + 99) / 100 - 1, 100}, true, name, false, 12, 16 + roleLine, false},
        {"too low for two: the whole name, its role smaller", width(name) + small, {1000, 1000},
         false, name, true, 10, 22, true},
        {"too low for two, a small tile: the line without its plate", width(cut) + small,
         {80, 40}, false, cut, true, 10, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BadgeText text = name_badge_text::fit(pixels(12), name, role,
                                                    roomOf(c.lineRoom, 1000, c.secondLine, c.tile));
        EXPECT_EQ(text.nameLine.toStdString(), c.nameLine.toStdString());
        EXPECT_EQ(text.roleLine.toStdString(), role.toStdString());
        EXPECT_EQ(text.roleBeside, c.beside);
        EXPECT_EQ(text.rolePixels, c.rolePixels);
        EXPECT_EQ(text.height, c.height);
        EXPECT_EQ(text.plate, c.plate);
        if (text.plate) {
            const int wide = c.beside ? width(text.nameLine) + width(role, text.rolePixels)
                                      : qMax(width(text.nameLine), width(role));
            EXPECT_LE((wide + 20) * text.height * 3, c.tile.width() * c.tile.height());
        }
    }
}

}  // namespace
