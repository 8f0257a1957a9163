#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

#include "common/models/member_list.h"
#include "common/models/member_list_p.h"
#include "managers/in_room/ui/member_list/large/t_large_member_list_handler.h"
#include "support/english_wordings.h"
#include "support/large_member_list_world.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_model.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using sorvel::inroom::mgr::TLargeMemberListHandler;
using sorvel_test::LargeMemberListWorld;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

const QString kTip = QStringLiteral("id_tip_member");

QStringList rowIds(const KivoLargeMemberListModel& model) {
    QStringList ids;
    for (int row = 0; row < model.rowCount(QModelIndex()); ++row)
        ids << model.memberAt(model.index(row, 0))->id();
    return ids;
}

QStringList numbered(const QString& prefix, int count) {
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << prefix + QString::number(i);
    return ids;
}

class LargeMemberListHandlerTest : public ::testing::Test {
  protected:
    sorvel_test::EnglishWordings wordings;
    LargeMemberListWorld world;
    TLargeMemberListHandler handler;
};

struct LimitCase {
    const char* name;
    int exemptBefore;  // self, host, two on stage, in that order, first
    int ordinary;
    int exemptAfter;   // the same kinds again, after the ordinary members
    int expectedMembers;
    bool expectTip;
};

// The walk in the server's order (a search answer) shows where each kind of
// member raises the limit.
TEST_F(LargeMemberListHandlerTest, OrdinaryRowsStopAtAHundredWhateverTheExemptMembers) {
    const LimitCase cases[] = {
        {"150 ordinary", 0, 150, 0, 100, true},
        {"exempt first, then 200", 4, 200, 0, 104, true},
        {"exactly 100", 0, 100, 0, 100, false},
        {"101 ordinary", 0, 101, 0, 100, true},
        {"exempt members after the hundredth still get a place", 0, 100, 4, 104, false},
    };
    world.members->addOrdinary(200, QStringLiteral("o"));
    const auto exempt = [this](const QString& prefix) {
        QStringList ids;
        auto self = world.members->addMember(prefix + "self", false, false, prefix == "a");
        if (prefix != "a")
            self->setIsCurrentMember(true);
        auto host = world.members->addMember(prefix + "host", false, false);
        host->setRole(kMemberRoleHost);
        world.members->addMember(prefix + "stage1", false, false, false, true);
        world.members->addMember(prefix + "stage2", false, false, false, true);
        return QStringList{prefix + "self", prefix + "host", prefix + "stage1", prefix + "stage2"};
    };
    const QStringList before = exempt(QStringLiteral("a"));
    const QStringList after = exempt(QStringLiteral("b"));
    handler.init();
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList order = before.mid(0, c.exemptBefore) + numbered(QStringLiteral("o"), c.ordinary) +
                            after.mid(0, c.exemptAfter);
        handler.searchMember(QStringLiteral("x"));
        world.members->answerSearch(order);
        const QStringList rows = rowIds(*handler.model());
        const QStringList expected = order.mid(0, c.expectedMembers);
        EXPECT_EQ(rows.mid(0, c.expectedMembers), expected);
        EXPECT_EQ(rows.size(), c.expectedMembers + (c.expectTip ? 1 : 0));
        EXPECT_EQ(rows.last() == kTip, c.expectTip);
    }
}

TEST_F(LargeMemberListHandlerTest, InitShowsTheServiceListAndFollowsItsCountAndListChanges) {
    world.members->addOrdinary(150);
    QSignalSpy published(&handler, &TLargeMemberListHandler::dataChanged);
    handler.init();
    ASSERT_EQ(published.count(), 1);
    const TMemberList* list = world.members->memberlist();
    QStringList firstHundred;
    for (int i = 0; i < 100; ++i)
        firstHundred << list->members().at(i)->id();
    EXPECT_EQ(rowIds(*handler.model()), firstHundred + QStringList{kTip});

    // Fewer members: the tip goes.
    for (int i = 0; i < 60; ++i)
        world.members->removeMember(world.members->getMemberWithUserID("m" + QString::number(i)));
    EXPECT_EQ(handler.model()->rowCount(QModelIndex()), 90);
    world.members->addOrdinary(20, QStringLiteral("n"));
    EXPECT_EQ(handler.model()->rowCount(QModelIndex()), 101);

    // Each signal refreshes once.
    published.clear();
    world.members->announceCount();
    EXPECT_EQ(published.count(), 1);
    emit world.members->listUpdated();
    EXPECT_EQ(published.count(), 2);

    // A second init adds no second connection.
    handler.init();
    published.clear();
    emit world.members->listUpdated();
    EXPECT_EQ(published.count(), 1);
}

TEST_F(LargeMemberListHandlerTest, ASearchHoldsOffListChangesUntilItIsClearedOrTheListReloads) {
    world.members->addOrdinary(30);
    handler.init();
    QSignalSpy finished(&handler, &TLargeMemberListHandler::searchFinished);
    handler.searchMember(QStringLiteral("m2"));
    ASSERT_EQ(world.members->searches, QStringList{"m2"});
    world.members->answerSearch({"m2", "m20", "unknown"});
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(rowIds(*handler.model()), (QStringList{"m2", "m20"}));

    {
        LogCapture log;
        world.members->announceCount();
        emit world.members->listUpdated();
        EXPECT_EQ(log.count(LogChannel::kNotice, "list updated blocked"), 2);
    }
    EXPECT_EQ(rowIds(*handler.model()), (QStringList{"m2", "m20"}));

    // Nobody the list knows: an empty page.
    handler.searchMember(QStringLiteral("zz"));
    world.members->answerSearch({"unknown"});
    ASSERT_EQ(finished.count(), 2);
    EXPECT_FALSE(finished.at(1).at(0).toBool());
    EXPECT_EQ(handler.model()->rowCount(QModelIndex()), 0);

    // A reload after a reconnect shows the room again, even while searching.
    emit world.members->initFinished(true, true);
    EXPECT_EQ(handler.model()->rowCount(QModelIndex()), 30);
    EXPECT_TRUE(handler.isSearching());

    // Clearing shows the whole list without announcing a search.
    handler.searchMember(QStringLiteral("m1"));
    world.members->answerSearch({"m1"});
    handler.searchMember(QString());
    EXPECT_EQ(finished.count(), 3);
    EXPECT_EQ(handler.model()->rowCount(QModelIndex()), 30);
    world.members->addOrdinary(1, QStringLiteral("late"));
    world.members->announceCount();
    EXPECT_EQ(handler.model()->rowCount(QModelIndex()), 31);

    // An answer that comes after the clear still replaces the rows.
    handler.searchMember(QStringLiteral("m3"));
    handler.searchMember(QString());
    world.members->answerSearch({"m3"});
    EXPECT_EQ(rowIds(*handler.model()), QStringList{"m3"});
    EXPECT_EQ(finished.count(), 4);
}

TEST_F(LargeMemberListHandlerTest, ASearchNotSentKeepsSearchModeAndAnnouncesNothing) {
    world.members->addOrdinary(5);
    handler.init();
    world.members->searchSent = false;
    QSignalSpy finished(&handler, &TLargeMemberListHandler::searchFinished);
    LogCapture log;
    handler.searchMember(QStringLiteral("m"));
    EXPECT_EQ(log.count(LogChannel::kNotice, "result false"), 1);
    EXPECT_TRUE(handler.isSearching());
    world.members->announceCount();
    EXPECT_EQ(log.count(LogChannel::kNotice, "list updated blocked"), 1);
    EXPECT_EQ(finished.count(), 0);
}

// A service that answers without looking at its caller must not reach a
// handler that is gone (the sanitizer builds see a use after free).
TEST_F(LargeMemberListHandlerTest, AnAnswerAfterTheHandlerWentReachesNothing) {
    world.members->addOrdinary(5);
    auto* shortLived = new TLargeMemberListHandler;
    shortLived->init();
    shortLived->searchMember(QStringLiteral("m"));
    QSignalSpy finished(shortLived, &TLargeMemberListHandler::searchFinished);
    delete shortLived;
    ASSERT_TRUE(world.members->searchAnswer);
    world.members->searchAnswer({world.members->getMemberWithUserID("m1")});
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(LargeMemberListHandlerTest, SortingHeldWhileSuspendedAppliesOnResume) {
    world.members->addOrdinary(3);
    handler.init();
    TMemberList* list = world.members->memberlistForWrite();
    const QString first = list->members().first()->id();
    const QString last = list->members().last()->id();
    handler.enableListSort(false);
    TMemberModelSharedPointer moved = list->query(last);
    moved->setRole(kMemberRoleHost);
    list->sortByStateChanged(last, false);
    EXPECT_EQ(list->members().first()->id(), first);
    QSignalSpy published(&handler, &TLargeMemberListHandler::dataChanged);
    handler.enableListSort(true);
    EXPECT_EQ(list->members().first()->id(), last);
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(rowIds(*handler.model()).first(), last);
}

}  // namespace
