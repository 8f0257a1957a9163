// A tile's name badge in the room its tile gives it, always one line: the
// whole caption where it fits (to the pixel), else the role beside the
// name in the size that leaves the name its longest (narrow brackets where
// they leave more of it), else the name alone, shortened at its end.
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

TEST(NameBadgeTextTest, OneLineTheNameShortenedBesideItsRoleElseAlone) {
    const QString name = QStringLiteral("Teacher");
    const QString role = QStringLiteral("(Me, Host)");
    const QString wideRole = QStringLiteral("（主持人，我）");
    const QString narrowRole = QStringLiteral("(主持人, 我)");
    const QString cut = QStringLiteral("Tea") + QChar(0x2026);
    const QString first = QStringLiteral("T") + QChar(0x2026);
    const int least = name_badge_text::kSmallestRolePixels;
    struct Case {
        const char* what;
        QString role;
        int line;
        QString nameLine;
        QString roleLine;  // beside the name, in its own size
        int rolePixels;
    } cases[] = {
        {"the whole to the pixel", role, width(name + role), name + role, "", 12},
        {"no role", "", width(cut), cut, "", 12},
        {"a smaller role leaves the name whole", role, width(name) + width(role, 10), name, role,
         10},
        {"the least role, the name cut", role, width(cut) + width(role, least), cut, role, least},
        {"narrow brackets as the last resort", wideRole, width(first) + width(narrowRole, least),
         first, narrowRole, least},
        {"the full-width brackets where they leave the name whole", wideRole,
         width(name) + width(wideRole, least), name, wideRole, least},
        {"narrow brackets before the name is cut", wideRole,
         width(name) + width(narrowRole, least), name, narrowRole, least},
        {"and narrow commas", QStringLiteral("（ホスト、自分）"),
         width(first) + width(QStringLiteral("(ホスト, 自分)"), least), first,
         QStringLiteral("(ホスト, 自分)"), least},
        {"no room for the role: the name alone", role, width(cut), cut, "", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        name_badge_text::Room room;
        room.line = c.line;
        const BadgeText text = name_badge_text::fit(pixels(12), name, c.role, room);
        EXPECT_EQ(text.nameLine.toStdString(), c.nameLine.toStdString());
        EXPECT_EQ(text.roleLine.toStdString(), c.roleLine.toStdString());
        EXPECT_EQ(text.roleBeside, !c.roleLine.isEmpty());
        EXPECT_EQ(text.rolePixels, c.rolePixels);
        EXPECT_LE(width(text.nameLine) + (text.roleBeside ? width(text.roleLine, text.rolePixels) : 0),
                  c.line);
    }
}

}  // namespace
