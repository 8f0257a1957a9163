// A tile's name badge in the room its tile gives it: one line where the
// whole caption fits (to the pixel), else the name over its role, the role
// in the largest pixel size its line holds (no smaller than the least); a
// tile too low for two lines keeps the role beside the name where both fit.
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

TEST(NameBadgeTextTest, OneLineWhereItFitsElseTheRoleUnderTheName) {
    const QString name = QStringLiteral("Teacher");
    const QString role = QStringLiteral("(Me, Host)");
    const QString cut = QStringLiteral("Tea") + QChar(0x2026);
    struct Case {
        const char* what;
        QString role;
        int lineRoom;
        int roleRoom;
        bool secondLine;
        QString nameLine;
        QString roleLine;
        int rolePixels;
    } cases[] = {
        {"the whole to the pixel", role, width(name + role), 0, true, name + role, "", 12},
        {"no role", "", width(cut), 0, true, cut, "", 12},
        {"a pixel less: two lines", role, width(name + role) - 1, 1000, true, name, role, 12},
        {"the name cut on its line", role, width(cut), 1000, true, cut, role, 12},
        {"the role's line to the pixel", role, width(name), width(role), true, name, role, 12},
        {"a smaller role", role, width(name), width(role, 10), true, name, role, 10},
        {"the least role", role, width(name), 1, true, name, role,
         name_badge_text::kSmallestRolePixels},
        {"low: beside to the pixel", role, width(cut + role), 0, false, cut + role, "", 12},
        {"low and narrow: the name alone", role, width(cut), 0, false, cut, "", 12},
    };
    for (const Case& c : cases) {
        const BadgeText text =
            name_badge_text::fit(pixels(12), name, c.role, c.lineRoom, c.roleRoom, c.secondLine);
        EXPECT_EQ(text.nameLine.toStdString(), c.nameLine.toStdString()) << c.what;
        EXPECT_EQ(text.roleLine.toStdString(), c.roleLine.toStdString()) << c.what;
        EXPECT_EQ(text.rolePixels, c.rolePixels) << c.what;
    }
}

}  // namespace
