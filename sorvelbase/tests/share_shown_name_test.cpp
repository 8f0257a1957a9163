// What the room calls each open share: blank whiteboards by the order they
// were opened in (the board, then board 2, 3, ...), counted among the blank
// boards alone; a closed board keeps its place; other shares by their title
// or kind.
#include <gtest/gtest.h>

#include <QDateTime>

#include "common/wordings/kivo_wordings.h"
#include "managers/in_room/logic/share/share_shown_name.h"
#include "support/in_room_fixture.h"
#include "support/service_doubles.h"

namespace {

// The opening time is passed in as plain milliseconds, so a test decides the order itself and can
// give two shares the very same time.
TShareModelSharedPointer shareOf(const QString& id, ShareContentType type, const QString& title,
                                 qint64 openedMs) {
    auto share = TShareModelSharedPointer::create();
    share->setID(id);
    share->setContentType(type);
    share->setTitle(title);
    share->setCreateTime(QDateTime::fromMSecsSinceEpoch(openedMs));
    return share;
}

TEST(ShareShownNameTest, BlankBoardsAreNumberedByTheOrderTheyWereOpenedAmongBlankBoards) {
    sorvel_test::InRoomFixture room;
    sorvel_test::FakeShareService shares;
    room.addService(QStringLiteral("Sorvel.ITShareService"), &shares);
    const auto media = shareOf("r-s1", kShareContentMediaFile, "talk.mp4", 100);
    const auto first = shareOf("r-s2", kShareContentWhiteboard, "", 200);
    // Opened between the first and second blank boards, but titled, so it takes no number: the
    // next blank board is 2, not 3.
    const auto deck = shareOf("r-s3", kShareContentWhiteboard, "Deck", 300);
    const auto second = shareOf("r-s4", kShareContentWhiteboard, "", 400);
    // The same time as the board before it, so the ID decides: "r-s4" sorts before "r-s5", which
    // makes this one number 3.
    const auto third = shareOf("r-s5", kShareContentWhiteboard, "", 400);
    const auto screen = shareOf("r-s6", kShareContentScreen, "", 500);
    // Left out of the service's list below, as a closed share would be. Its time of 600 still
    // places it after the three blank boards opened at 200, 400 and 400, hence number 4.
    const auto closed = shareOf("r-s7", kShareContentWhiteboard, "", 600);
    // Listed out of their order.
    shares.shares = {third, screen, deck, first, media, second};
    const struct {
        const char* what;
        TShareModelSharedPointer share;
        QString shown;
    } cases[] = {
        {"the first blank board", first, KivoWordings::m_whiteboard},
        {"the next, opened later", second, KivoWordings::m_whiteboard_numbered_p.arg(2)},
        {"one opened in the same millisecond, by its ID", third,
         KivoWordings::m_whiteboard_numbered_p.arg(3)},
        {"a named board", deck, "Deck"},
        {"a media file", media, "talk.mp4"},
        {"a screen", screen, KivoWordings::m_screen},
        {"a board just closed", closed, KivoWordings::m_whiteboard_numbered_p.arg(4)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sorvel::inroom::mgr::shareShownName(c.share), c.shown) << c.what;
    // A null share gives an empty name and is not dereferenced.
    EXPECT_EQ(sorvel::inroom::mgr::shareShownName(nullptr), QString());
}

}  // namespace
