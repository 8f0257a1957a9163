// Names on the tiles of two demo clients, in simplified Chinese, English and
// Japanese, above a shared page at the room window's smallest size and at
// 1280 and 1600 pixels wide: every name is whole where its tile has room
// for it, else shortened at its end, never to nothing, with its role as
// the member list writes it ("Teacher（主持人，我）", "Teacher (Host, Me)")
// whole beside it on one line; only the smallest window's tiles, too narrow
// for the role, show the name alone; each stays inside its tile.
#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>

#include <string>

#include "fixtures/two_clients.h"
#include "fixtures/whiteboard_share.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

QString narrowed(QString caption) {
    return caption.replace("（", "(").replace("）", ")").replace("、", ", ").replace("，", ", ");
}

// Empty when a "tile_name <free> <extra> <name>|<role>|<whole>" line shows
// its name as it should, else why not. Where `roleMayGo` a tile too narrow
// for its role may show the name alone (its tool tip holds the whole).
std::string nameFault(const QString& line, bool roleMayGo) {
    const QString head = line.section(' ', 0, 1);
    const int free = head.section(' ', 0, 0).toInt();
    const int extra = head.section(' ', 1, 1).toInt();
    const QStringList texts = line.section(' ', 2).split('|');
    if (texts.size() != 3)
        return "unreadable";
    const QString& name = texts[0];
    const QString& role = texts[1];
    const QString& whole = texts[2];
    const std::string seen = (name + (role.isEmpty() ? "" : " / " + role) + " for " + whole).toStdString();
    if (name + role == whole)
        return std::string();
    if (extra <= free)
        return seen + ": shortened though the tile leaves room for the whole";
    // The role's parenthesis: narrow after a space, or full-width.
    const QRegularExpression opening(QStringLiteral(" ?[(\uff08]"));
    const QRegularExpressionMatch at = opening.match(whole);
    const int roleAt = at.hasMatch() ? at.capturedStart() : -1;
    const QString suffix = roleAt > 0 ? whole.mid(roleAt) : QString();
    QString shownName = name;
    if (!suffix.isEmpty()) {
        // The role on the name's line, in full-width or narrow brackets.
        const QString inLine = name.endsWith(suffix) ? suffix : narrowed(suffix);
        const bool alone = role.isEmpty() && !name.endsWith(inLine);
        if (alone && !roleMayGo)
            return seen + ": the role is not whole";
        if (!role.isEmpty() && role != suffix && role != narrowed(suffix))
            return seen + ": the role beside the name is not the role";
        if (role.isEmpty() && !alone)
            shownName.chop(inLine.size());
        if (shownName == whole.left(roleAt))
            return std::string();
    }
    if (!shownName.endsWith(QChar(0x2026)))
        return seen + ": not shortened at its end";
    shownName.chop(1);
    if (shownName.isEmpty() || !whole.startsWith(shownName))
        return seen + ": the name is gone or cut elsewhere than at its end";
    return std::string();
}

// The teacher's role after the name, as the member list shows it: own tile
// or another's.
QString teacherCaption(const QString& language, bool own) {
    static const QHash<QString, QStringList> captions{
        {"zh_CN", {"（主持人，我）", "（主持人）"}},
        {"en", {" (Host, Me)", " (Host)"}},
        {"ja", {"（ホスト、自分）", "（ホスト）"}}};
    return captions.value(language).value(own ? 0 : 1);
}


class TileNamesEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(TileNamesEndToEnd, AboveASharedPageANameIsShortenedOnlyToFitWithItsRoleKept) {
    demo_test::TwoClients clients({std::string("DEMO_E2E_LANGUAGE=") + GetParam()});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    ASSERT_TRUE(clients.waitPaintingEachOther()) << clients.both();
    ASSERT_TRUE(demo_test::shareWhiteboard(clients.host())) << clients.both();
    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{880, 540}, Size{1280, 720}, Size{1600, 900}}) {
        for (demo_test::ScriptedUser* user : {&clients.host(), &clients.student()}) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
            const int names = user->values("tile_name").size();
            const int looks = user->values("tile_names_clear").size();
            user->process->WriteLine("tile_look " + std::to_string(size.width) + " " +
                                     std::to_string(size.height));
            ASSERT_TRUE(kivo_testing::waitUntil(
                [&] { return user->values("tile_names_clear").size() > looks; }, kDeadlineMs))
                << clients.both();
            const QStringList clear = user->values("tile_names_clear").last().split(' ');
            ASSERT_GE(clear.size(), 2);
            EXPECT_EQ(clear[0].toStdString(), "1") << clear.join(' ').toStdString();
            EXPECT_EQ(clear[1].toStdString(), "2") << "both tiles show in the strip";
            const QStringList lines = user->values("tile_name").mid(names);
            bool host = false;
            const QString caption = user == &clients.host() ? teacherCaption(GetParam(), true)
                                                            : teacherCaption(GetParam(), false);
            for (const QString& line : lines) {
                EXPECT_EQ(nameFault(line, size.width == 880), "") << line.toStdString();
                const QStringList texts = line.section(' ', 2).split('|');
                if (texts.size() != 3 || !texts[2].startsWith("Teacher"))
                    continue;
                host = true;
                // As the member list writes it, beside the name on its line
                // (in the smallest tiles smaller, with narrow brackets and
                // commas, or gone where even those leave the name no room).
                EXPECT_TRUE(texts[0].endsWith(caption) || texts[1] == caption ||
                            texts[1] == narrowed(caption) ||
                            (size.width == 880 && texts[0] == "Teacher" && texts[1].isEmpty()))
                    << line.toStdString();
            }
            EXPECT_TRUE(host) << "the host's tile names it with its role: "
                              << lines.join(" ; ").toStdString();
        }
    }
    clients.stop();
}

// A person sees the picture of every tile in the strip above a shared page:
// no badge paints over most of its tile, however long its captions.
TEST_P(TileNamesEndToEnd, AboveASharedPageEveryBadgeLeavesMostOfItsTilesPictureClear) {
    demo_test::TwoClients clients({std::string("DEMO_E2E_LANGUAGE=") + GetParam()});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    ASSERT_TRUE(clients.waitPaintingEachOther()) << clients.both();
    ASSERT_TRUE(demo_test::shareWhiteboard(clients.host())) << clients.both();
    for (const QSize size : {QSize(880, 540), QSize(1280, 720)}) {
        for (demo_test::ScriptedUser* user : {&clients.host(), &clients.student()}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
            const int covers = user->values("tile_cover").size();
            const int looks = user->values("tile_names_clear").size();
            user->process->WriteLine("tile_look " + std::to_string(size.width()) + " " +
                                     std::to_string(size.height()));
            ASSERT_TRUE(kivo_testing::waitUntil(
                [&] { return user->values("tile_names_clear").size() > looks; }, kDeadlineMs))
                << clients.both();
            const QStringList seen = user->values("tile_cover").mid(covers);
            EXPECT_EQ(seen.size(), 2) << "both tiles show in the strip";
            for (const QString& cover : seen) {
                const int covered = cover.section(' ', 0, 0).toInt();
                const int pixels = cover.section(' ', 1, 1).toInt();
                EXPECT_GT(pixels, 0) << cover.toStdString();
                EXPECT_LT(covered * 2, pixels) << cover.toStdString();
            }
        }
    }
    clients.stop();
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         TileNamesEndToEnd,
                         ::testing::Values("zh_CN", "en", "ja"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
