// A tile's name badge in the width its tile gives it: always one line, the
// whole caption where it fits (to the pixel), else the role kept whole
// beside the name in the largest pixel size that leaves the name its
// longest (no smaller than the least), the name shortened at its end; on
// its plate only where the plate covers at most a third of the tile.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "old_controllers/video_player/surface/name_badge_text.h"
#include "platform/widget_toolkit/kivo_name_fit.h"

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

name_badge_text::Room roomOf(int line, QSize tile = {1000, 1000}) {
    name_badge_text::Room room;
    room.line = line;
    room.chrome = 20;
    room.lineHeight = 22;
    room.lowHeight = 16;
    room.tile = tile;
    return room;
}

TEST(NameBadgeTextTest, OneLineAlwaysTheRoleKeptBesideTheNameShortenedAtItsEnd) {
    const QString name = QStringLiteral("Teacher");
    const QString role = QStringLiteral("(Me, Host)");
    const QString tea = QStringLiteral("Tea") + QChar(0x2026);
    const QString t = QStringLiteral("T") + QChar(0x2026);
    const int least = name_badge_text::kSmallestRolePixels;
    struct Case {
        const char* what;
        QString role;
        int line;
        QString nameLine;
        QString besideRole;
        int rolePixels;
    } cases[] = {
        {"the whole to the pixel", role, width(name + role), name + role, "", 12},
        {"no role: the name cut", "", width(tea), tea, "", 12},
        {"a pixel less: the whole name, the role a size smaller", role, width(name + role) - 1,
         name, role, 11},
        {"the whole name beside the role at 10", role, width(name) + width(role, 10), name, role,
         10},
        {"the name cut beside the least role", role, width(tea) + width(role, least), tea, role,
         least},
        {"the least role beside the shortest name", role, width(t) + width(role, least), t, role,
         least},
        {"too narrow for the least role: the name alone", role, width(t) + width(role, least) - 1,
         kivo_name_fit::fitted(QFontMetrics(pixels(12)), name, QString(),
                               width(t) + width(role, least) - 1),
         "", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BadgeText text = name_badge_text::fit(pixels(12), name, c.role, roomOf(c.line));
        EXPECT_EQ(text.nameLine.toStdString(), c.nameLine.toStdString());
        EXPECT_EQ(text.role.toStdString(), c.besideRole.toStdString());
        EXPECT_EQ(text.rolePixels, c.rolePixels);
        EXPECT_EQ(text.height, 22) << "one line";
        EXPECT_TRUE(text.plate);
        if (!c.besideRole.isEmpty() || c.nameLine.endsWith(c.role))
            EXPECT_LE(width(text.nameLine) + width(text.role, text.rolePixels), c.line);
    }
}

// In a small tile the badge leaves most of the picture clear: on its plate
// only where the plate covers at most a third of it, else its text alone,
// as low as it is, still on one line.
TEST(NameBadgeTextTest, ASmallTilesBadgeCoversAtMostAThirdOfItsPictureWithItsPlate) {
    const QString name = QStringLiteral("Teacher");
    const QString role = QStringLiteral("(Host)");
    const int line = width(name + role);
    const int plate = (line + 20) * 22 * 3;
    struct Case {
        const char* what;
        QSize tile;
        bool plate;
        int height;
    } cases[] = {
        {"a third to the pixel", {(plate + 59) / 60, 60}, true, 22},
        {"a pixel less: no plate, as low as its text", {(plate + 59) / 60 - 1, 60}, false, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BadgeText text = name_badge_text::fit(pixels(12), name, role, roomOf(line, c.tile));
        EXPECT_EQ(text.nameLine.toStdString(), (name + role).toStdString());
        EXPECT_EQ(text.plate, c.plate);
        EXPECT_EQ(text.height, c.height);
    }
}

}  // namespace
