/*
 * Checks how TMemberList places, looks up and announces the members of a room, mostly by calling
 * its private half, TMemberListPrivate, directly. Tests describe members with MemberSpec, change
 * the list, and compare the IDs in order with the signals that ListSignals recorded meanwhile.
 * Visible members are kept in the sorter's order, while virtual members, the placeholders, are
 * held apart and left out of the count. Most tests share the list of the fixture; those that
 * compare cases build a fresh list for each. The room kind source is static and outlives a test,
 * so the fixture clears it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include <QStringList>

#include "common/models/member_list.h"
#include "common/models/member_list_p.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// A fixed starting point, so that join and stage times do not depend on the clock; tests give them
// as seconds after it.
const QDateTime kEpoch = QDateTime::fromMSecsSinceEpoch(1700000000000);

// The defaults describe a plain attendee without a join time and off the stage, so an ID alone is
// enough. The tables fill the fields by position, so a new field belongs at the end.
struct MemberSpec {
    QString id;
    TMemberRole role = kMemberRoleAttendee;
    bool current = false;
    bool share = false;
    int joinSecond = -1;   // -1: no join time
    int stageSecond = -2;  // -2: not on stage; -1: on stage without time
};

// A negative second gives an invalid QDateTime, which stands for a missing time; timeAt(2) is two
// seconds after kEpoch.
QDateTime timeAt(int second) {
    return second < 0 ? QDateTime() : kEpoch.addSecs(second);
}

// The name starts out equal to the ID, so namesOf shows which entries were renamed.
TMemberModelSharedPointer makeMember(const MemberSpec& spec) {
    TMemberModelSharedPointer member(new TMemberModel);
    member->setId(spec.id);
    member->setName(spec.id);
    member->setRole(spec.role);
    member->setIsCurrentMember(spec.current);
    member->setShareEnabled(spec.share);
    member->meetingAttributesForWrite().setJoinRoomTime(timeAt(spec.joinSecond));
    // With -1 the member goes on stage and timeAt leaves the timestamp invalid; with -2 the
    // large-class attributes are not touched at all.
    if (spec.stageSecond > -2) {
        member->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOn);
        member->largeAttributesForWrite().setOnStageTimestamp(timeAt(spec.stageSecond));
    }
    return member;
}

// An empty name leaves the ID as the name.
TMemberModelSharedPointer makeMember(const QString& id, const QString& name = QString()) {
    TMemberModelSharedPointer member = makeMember(MemberSpec{id});
    if (!name.isEmpty()) {
        member->setName(name);
    }
    return member;
}

QStringList idsOf(const QVector<TMemberModelSharedPointer>& members) {
    QStringList ids;
    for (const TMemberModelSharedPointer& member : members) {
        ids << member->id();
    }
    return ids;
}

// The list's signals in order: "added:id", "removed:id", "updated", "count:N".
class ListSignals {
  public:
    // The connections have no receiver object, so they end with the list and not with the
    // recorder: the list must not signal once the recorder is gone.
    explicit ListSignals(TMemberList& list) {
        QObject::connect(&list, &TMemberList::memberAdded,
                         [this](TMemberModelSharedPointer m) { m_entries << "added:" + m->id(); });
        QObject::connect(&list, &TMemberList::memberRemoved, [this](TMemberModelSharedPointer m) {
            m_entries << "removed:" + m->id();
        });
        QObject::connect(&list, &TMemberList::listUpdated, [this] { m_entries << "updated"; });
        QObject::connect(&list, &TMemberList::countChanged,
                         [this](uint count) { m_entries << QString("count:%1").arg(count); });
    }
    // Empties the record as well, so the next check sees just the signals sent since this call.
    QStringList take() {
        QStringList entries = m_entries;
        m_entries.clear();
        return entries;
    }

  private:
    QStringList m_entries;
};

class MemberListTest : public ::testing::Test {
  protected:
    // The object name appears at the start of the list's log lines, which some tests search for.
    MemberListTest() { list.setObjectName("meeting_list"); }
    // A test may install a source that refers to its own local variables. Clearing it here, even
    // after a failed assertion, keeps later tests from calling it.
    ~MemberListTest() override { TMemberListPrivate::setRoomKindSource(nullptr); }

    // Adding, updating and removing members are operations of the private class.
    TMemberListPrivate& d() { return *list.d_func(); }

    sorvel_test::LogCapture logs;  // keeps the info lines out of the test output
    TMemberList list;
};

struct OrderCase {
    const char* name;
    TMemberListSorter::ListType type;
    std::vector<MemberSpec> members;  // in the expected order
};

// Each case lists its members in the expected order, then adds them in 20 shuffled orders to new
// lists. The result may depend on the members' state alone and not on who came first.
TEST_F(MemberListTest, InsertionKeepsTheStatedOrderWhateverTheArrivalOrder) {
    // In a meeting the other roles stand before plain attendees, and sharing attendees before the
    // rest. Join time counts among those who share, with a missing time last, but not among the
    // others: n-a joined at 5 and still precedes n-b, who joined at 1. In a large class stage time
    // outranks sharing and join time, so stage-1 precedes stage-2, who shares and joined earlier.
    // After the stage come those who share, then the rest by join time.
    const std::vector<OrderCase> cases = {
        {"meeting",
         TMemberListSorter::kListTypeMeeting,
         {
             {"host", kMemberRoleHost},
             {"me", kMemberRoleAttendee, true},
             {"admin", kMemberRoleAdmin},
             {"guest", kMemberRoleGuest},
             {"assistant", kMemberRoleAssistantHost},
             {"s-early", kMemberRoleAttendee, false, true, 1},
             {"s-late", kMemberRoleAttendee, false, true, 2},
             {"s-nojoin", kMemberRoleAttendee, false, true},
             {"n-a", kMemberRoleAttendee, false, false, 5},
             {"n-b", kMemberRoleAttendee, false, false, 1},
         }},
        {"large class",
         TMemberListSorter::kListTypeLarge,
         {
             {"host", kMemberRoleHost},
             {"me", kMemberRoleAttendee, true},
             {"admin", kMemberRoleAdmin, false, false, 9},
             {"stage-1", kMemberRoleAttendee, false, false, 9, 1},
             {"stage-2", kMemberRoleAttendee, false, true, 1, 2},
             {"share", kMemberRoleAttendee, false, true, 7},
             {"join-1", kMemberRoleAttendee, false, false, 1},
             {"join-2", kMemberRoleAttendee, false, false, 2},
         }},
    };
    // The fixed seed repeats the same shuffles on every run with the same standard library, so a
    // failing round can be reproduced.
    std::mt19937 random(7);
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList expected;
        for (const MemberSpec& spec : c.members) {
            expected << spec.id;
        }
        std::vector<MemberSpec> arrival = c.members;
        for (int round = 0; round < 20; ++round) {
            std::shuffle(arrival.begin(), arrival.end(), random);
            TMemberList shuffled;
            // The sorter is set before the first member arrives, because each one is placed as it
            // is added.
            shuffled.setSorter(TMemberListSorter(c.type, true));
            for (const MemberSpec& spec : arrival) {
                ASSERT_TRUE(shuffled.d_func()->addMember(makeMember(spec)));
            }
            EXPECT_EQ(idsOf(shuffled.members()), expected);
        }
    }
}

// One item of a batch of arrivals.
struct BatchItem {
    MemberSpec spec;
    // kNull gives a null pointer whatever the spec says, kSameAsLast repeats the pointer before
    // it, and kVirtual makes a placeholder.
    enum Kind { kMember, kNull, kSameAsLast, kVirtual } kind = kMember;
    const char* name = nullptr;  // else the ID
};

// Describes the state of a list before a batch arrives, and the batch itself.
struct BatchCase {
    const char* name;
    TMemberListSorter::ListType type;
    std::vector<MemberSpec> listed;  // added one by one first
    QStringList placeholders;
    bool stale;  // the last listed member then changes while sorting is suspended
    std::vector<BatchItem> batch;
};

// Fresh objects for every list, so that two lists can take the same batch.
QVector<TMemberModelSharedPointer> makeBatch(const std::vector<BatchItem>& items) {
    QVector<TMemberModelSharedPointer> batch;
    for (const BatchItem& item : items) {
        TMemberModelSharedPointer member;
        if (item.kind == BatchItem::kSameAsLast) {
            // Takes the same object again, so this kind cannot open a batch. Writing the same ID
            // twice as kMember gives two separate objects instead.
            member = batch.last();
        } else if (item.kind != BatchItem::kNull) {
            member = makeMember(item.spec);
            member->setIsVirtual(item.kind == BatchItem::kVirtual);
            if (item.name)
                member->setName(item.name);
        }
        batch << member;
    }
    return batch;
}

// Brings a list into the state that a case starts from. It runs on both lists of a comparison, so
// it has to leave them alike.
void prepare(TMemberList& list, const BatchCase& c) {
    list.setSorter(TMemberListSorter(c.type, true));
    for (const MemberSpec& spec : c.listed)
        list.d_func()->addMember(makeMember(spec));
    // Placeholders come after the listed members and land among the invisible ones.
    for (const QString& id : c.placeholders) {
        const TMemberModelSharedPointer placeholder = makeMember(id);
        placeholder->setIsVirtual(true);
        list.d_func()->addMember(placeholder);
    }
    // Leaves the list out of order on purpose: in the case with a, b and c, c becomes host but
    // stays last, because sorting is suspended. The list is still suspended when the batch
    // arrives.
    if (c.stale) {
        list.suspendSort();
        list.query(c.listed.back().id)->setRole(kMemberRoleHost);
        list.sortByStateChanged(c.listed.back().id, false);
    }
}

QStringList namesOf(const QVector<TMemberModelSharedPointer>& members) {
    QStringList names;
    for (const TMemberModelSharedPointer& member : members)
        names << member->name();
    return names;
}

// Picks one kind of signal, because the number of updates and counts may differ between a batch
// and single additions.
QStringList only(const QStringList& entries, const QString& prefix) {
    QStringList kept;
    for (const QString& entry : entries) {
        if (entry.startsWith(prefix))
            kept << entry;
    }
    return kept;
}

// Uses addMember as the measure for addMembers: two lists are prepared alike, one takes the
// members singly and the other all at once, and both have to agree on order, names, placeholders,
// announcements and lookups.
TEST_F(MemberListTest, AddingABatchEndsAsAddingItsMembersOneByOne) {
    using Item = BatchItem;
    const TMemberRole attendee = kMemberRoleAttendee;
    // The cases aim at what a merge could get wrong. With ties of another list type the places
    // depend on the order of arrival, so the batch may not be reordered freely. The repeats mix a
    // null, a listed ID under a new name, the real member of placeholder p, a virtual member, an
    // ID that becomes a placeholder by its prefix, two objects with one ID and one object given
    // twice. In the stale list the entries no longer follow the sorter.
    const std::vector<BatchCase> cases = {
        {"into an empty large list",
         TMemberListSorter::kListTypeLarge,
         {},
         {},
         false,
         {{{"join-2", attendee, false, false, 2}},
          {{"stage-2", attendee, false, true, 1, 2}},
          {{"host", kMemberRoleHost}},
          {{"share", attendee, false, true, 7}},
          {{"nojoin"}},
          {{"me", attendee, true}},
          {{"stage-1", attendee, false, false, 9, 1}},
          {{"admin", kMemberRoleAdmin, false, false, 9}},
          {{"stage-notime", attendee, false, false, 3, -1}},
          {{"join-1", attendee, false, false, 1}},
          {{"join-1b", attendee, false, false, 1}}}},
        {"merged into a listed large list",
         TMemberListSorter::kListTypeLarge,
         {{"host", kMemberRoleHost},
          {"join-3", attendee, false, false, 3},
          {"stage-5", attendee, false, false, 1, 5}},
         {},
         false,
         {{{"join-1", attendee, false, false, 1}},
          {{"join-9", attendee, false, false, 9}},
          {{"stage-1", attendee, false, false, 1, 1}},
          {{"guest", kMemberRoleGuest}}}},
        {"meeting order",
         TMemberListSorter::kListTypeMeeting,
         {{"s-late", attendee, false, true, 2}},
         {},
         false,
         {{{"n-b", attendee, false, false, 1}},
          {{"assistant", kMemberRoleAssistantHost}},
          {{"s-early", attendee, false, true, 1}},
          {{"n-a", attendee, false, false, 5}},
          {{"me", attendee, true}}}},
        {"ties of another list type",
         static_cast<TMemberListSorter::ListType>(1),
         {{"host", kMemberRoleHost}, {"me", attendee, true}, {"a", kMemberRoleAdmin}},
         {},
         false,
         {{{"b"}}, {{"c", kMemberRoleGuest}}, {{"host-2", kMemberRoleHost}}, {{"d"}}}},
        {"repeats, nulls, placeholders and listed IDs",
         TMemberListSorter::kListTypeLarge,
         {{"x", attendee, false, false, 1}, {"y", attendee, false, false, 2}},
         {"p", "q"},
         false,
         {{{"n1", attendee, false, false, 4}},
          {{}, Item::kNull},
          {{"x", attendee, false, true, 1}, Item::kMember, "X2"},
          {{"p", attendee, false, false, 3}},
          {{"v", attendee, false, false, 5}, Item::kVirtual},
          {{"i-rp-s"}},
          {{"n1", attendee, false, false, 4}},
          {{"n2", kMemberRoleHost}},
          {{}, Item::kSameAsLast},
          {{"n3", attendee, false, false, 0}}}},
        {"a placeholder's member among new ones",
         TMemberListSorter::kListTypeLarge,
         {{"x", attendee, false, false, 1}},
         {"p"},
         false,
         {{{"a", attendee, false, false, 0}}, {{"p", attendee, false, false, 3}}, {{"b"}}}},
        {"a stale list",
         TMemberListSorter::kListTypeLarge,
         {{"a", attendee, false, false, 1},
          {"b", attendee, false, false, 2},
          {"c", attendee, false, false, 3}},
         {},
         true,
         {{{"d", attendee, false, false, 0}},
          {{"e", attendee, false, false, 9}},
          {{"f", kMemberRoleHost}}}},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMemberList oneByOne;
        TMemberList together;
        prepare(oneByOne, c);
        prepare(together, c);
        // Recording starts after prepare, so the signals of the preparation do not count.
        ListSignals single(oneByOne);
        ListSignals batch(together);
        bool anyAdded = false;
        // addMember stands on the left of the || so that it runs for every member; on the right it
        // would be skipped as soon as one had been added.
        for (const TMemberModelSharedPointer& member : makeBatch(c.batch))
            anyAdded = oneByOne.d_func()->addMember(member) || anyAdded;
        // The batch gets objects of its own, since adding can change a member, for example make it
        // virtual. The answer has to be true if any single addition gave true.
        EXPECT_EQ(together.d_func()->addMembers(makeBatch(c.batch)), anyAdded);

        EXPECT_EQ(idsOf(together.members()), idsOf(oneByOne.members()));
        EXPECT_EQ(namesOf(together.members()), namesOf(oneByOne.members()));
        EXPECT_EQ(idsOf(together.invisibleMembers()), idsOf(oneByOne.invisibleMembers()));
        const QStringList singleSignals = single.take();
        const QStringList batchSignals = batch.take();
        // The announcements have to match in order too, not just in number.
        EXPECT_EQ(only(batchSignals, "added:"), only(singleSignals, "added:"));
        EXPECT_EQ(only(batchSignals, "removed:"), only(singleSignals, "removed:"));
        // A batch may leave out the updates in between, but it has to finish with the same entry
        // as the last single addition.
        EXPECT_EQ(batchSignals.last(), singleSignals.last());
        // The lookup by ID has to lead to the very object in the list, also after a merge has
        // moved entries.
        for (const TMemberModelSharedPointer& member : together.members())
            EXPECT_EQ(together.queryVisible(member->id()), member);
    }
}

// Members of a batch are inserted first and announced afterwards, in the order of the batch and
// not of the list, with a single update and count at the end.
TEST_F(MemberListTest, ABatchOfNewMembersIsAnnouncedOnceItIsInPlace) {
    list.setSorter(TMemberListSorter(TMemberListSorter::kListTypeLarge, true));
    d().addMember(makeMember(MemberSpec{"b", kMemberRoleAttendee, false, false, 2}));
    ListSignals recorded(list);
    QStringList seenInPlace;
    QObject::connect(&list, &TMemberList::memberAdded, [&](TMemberModelSharedPointer) {
        // Records how many members a receiver finds during each announcement. One was listed and
        // two arrive, so both calls have to see 3; a 2 would mean that c was announced before a
        // was in.
        seenInPlace << QString::number(list.members().size());
    });
    EXPECT_TRUE(
        d().addMembers({makeMember(MemberSpec{"c", kMemberRoleAttendee, false, false, 3}),
                        makeMember(MemberSpec{"a", kMemberRoleAttendee, false, false, 1})}));
    EXPECT_EQ(idsOf(list.members()), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(recorded.take(), (QStringList{"added:c", "added:a", "updated", "count:3"}));
    EXPECT_EQ(seenInPlace, (QStringList{"3", "3"}));
    // An empty batch changes nothing, returns false and stays silent.
    EXPECT_FALSE(d().addMembers({}));
    EXPECT_TRUE(recorded.take().isEmpty());
}

// This type does not look at role, sharing or join time behind the first two places; each newcomer
// goes in front of earlier ones. From host, me, a, adding b gives host, me, b, a, and adding new
// gives host, me, new, b, a.
TEST_F(MemberListTest, OtherListTypesPlaceNewMembersRightAfterHostAndLocalUser) {
    list.setSorter(TMemberListSorter(static_cast<TMemberListSorter::ListType>(1), true));
    d().addMember(makeMember(MemberSpec{"host", kMemberRoleHost}));
    d().addMember(makeMember(MemberSpec{"me", kMemberRoleAttendee, true}));
    d().addMember(makeMember(MemberSpec{"a", kMemberRoleAdmin}));
    d().addMember(makeMember(MemberSpec{"b"}));
    d().addMember(makeMember(MemberSpec{"new", kMemberRoleAttendee, false, true, 1}));
    EXPECT_EQ(idsOf(list.members()), (QStringList{"host", "me", "new", "b", "a"}));
}

// std::lower_bound needs a strict weak ordering; the member ID is the last key.
TEST_F(MemberListTest, ComparisonIsAStrictWeakOrdering) {
    // A fixed seed, so the same members are compared on every run.
    std::mt19937 random(11);
    const TMemberRole roles[] = {kMemberRoleNone,          kMemberRoleHost,  kMemberRoleAttendee,
                                 kMemberRoleAssistantHost, kMemberRoleGuest, kMemberRoleAdmin};
    std::vector<TMemberModelSharedPointer> members;
    // Checking all triples of 28 members means 21952 combinations for each list type, enough to
    // mix the attributes and still quick. The padded numbers m00 to m27 keep the IDs distinct.
    for (int i = 0; i < 28; ++i) {
        MemberSpec spec;
        spec.id = QString("m%1").arg(i, 2, 10, QChar('0'));
        spec.role = roles[random() % 6];
        // Several members may be the current one here, since the rules of an ordering have to hold
        // for such input too.
        spec.current = random() % 9 == 0;
        spec.share = random() % 2 == 0;
        // The cast comes before the subtraction because random() is unsigned, and 0 - 1 would wrap
        // around. The result runs from -1 to 2, the stage value from -2 to 1; such small ranges
        // produce many ties and missing times.
        spec.joinSecond = static_cast<int>(random() % 4) - 1;
        spec.stageSecond = static_cast<int>(random() % 4) - 2;
        members.push_back(makeMember(spec));
    }
    for (auto type : {TMemberListSorter::kListTypeMeeting, TMemberListSorter::kListTypeLarge}) {
        const TMemberListSorter less(type, true);
        // Two members count as equivalent when neither comes before the other.
        auto equivalent = [&less](const auto& a, const auto& b) {
            return !less(a, b) && !less(b, a);
        };
        for (const auto& a : members) {
            ASSERT_FALSE(less(a, a)) << a->id().toStdString();
            for (const auto& b : members) {
                ASSERT_FALSE(less(a, b) && less(b, a))
                    << a->id().toStdString() << " " << b->id().toStdString();
                for (const auto& c : members) {
                    if (less(a, b) && less(b, c)) {
                        ASSERT_TRUE(less(a, c));
                    }
                    // This is the rule that a missing value breaks most easily: if no time counted
                    // as equal to every time, 1 and none would be equivalent, and none and 2 as
                    // well, although 1 comes before 2.
                    if (equivalent(a, b) && equivalent(b, c)) {
                        ASSERT_TRUE(equivalent(a, c));
                    }
                }
            }
        }
    }
}

// The flags are bits of one number, so states add up without disturbing each other.
TEST_F(MemberListTest, SortFlagsAndNullComparisons) {
    TMemberModelSharedPointer member = makeMember("a");
    member->setShareEnabled(true);
    member->setMicrophoneEnabled(true);
    // Sharing and microphone together give 10; switching the camera on adds the 4 and makes 14.
    EXPECT_EQ(TMemberListSorter::sortFlags(member), 8 | 2);
    member->setCameraEnabled(true);
    EXPECT_EQ(TMemberListSorter::sortFlags(member), 8 | 4 | 2);
    EXPECT_EQ(TMemberListSorter::sortFlags(TMemberModelSharedPointer()), 0);
    const TMemberListSorter less;
    // A null is neither before nor after any member, so it would count as equivalent to all of
    // them. That fits no sorted list, which is why nulls may not get in.
    EXPECT_FALSE(less(member, TMemberModelSharedPointer()));
    EXPECT_FALSE(less(TMemberModelSharedPointer(), member));
}

// The ID prefix alone makes addMember turn an ordinary member into a virtual one; the test never
// sets the flag itself.
TEST_F(MemberListTest, PlaceholderIdGoesToTheInvisibleMembers) {
    ListSignals recorded(list);
    TMemberModelSharedPointer screen = makeMember("i-rp-x");
    EXPECT_TRUE(d().addMember(screen));
    EXPECT_TRUE(screen->isVirtual());
    EXPECT_TRUE(list.members().isEmpty());
    EXPECT_EQ(idsOf(list.invisibleMembers()), QStringList{"i-rp-x"});
    // The addition is announced like any other, but the count stays at 0 because it covers visible
    // members only.
    EXPECT_EQ(recorded.take(), (QStringList{"added:i-rp-x", "updated", "count:0"}));
    EXPECT_EQ(list.query("i-rp-x"), screen);
    EXPECT_EQ(logs.countAnywhere("ios screen share member, set virtual"), 1);
    // A prefix in another case is an ordinary member.
    EXPECT_TRUE(d().addMember(makeMember("I-RP-y")));
    EXPECT_EQ(idsOf(list.members()), QStringList{"I-RP-y"});
}

// The placeholder leaves with a full set of signals before the real member arrives with its own,
// so a receiver never holds two entries for u1. The count is 0 in between and 1 at the end.
TEST_F(MemberListTest, RealMemberReplacesItsPlaceholderInSignalOrder) {
    TMemberModelSharedPointer placeholder = makeMember("u1");
    placeholder->setIsVirtual(true);
    ASSERT_TRUE(d().addMember(placeholder));
    EXPECT_EQ(idsOf(list.invisibleMembers()), QStringList{"u1"});

    ListSignals recorded(list);
    TMemberModelSharedPointer real = makeMember("u1");
    EXPECT_TRUE(d().addMember(real));
    EXPECT_EQ(recorded.take(),
              (QStringList{"removed:u1", "updated", "count:0", "added:u1", "updated", "count:1"}));
    // The flag is cleared on the old object too, which matters to anyone who still holds it.
    EXPECT_FALSE(placeholder->isVirtual());
    EXPECT_TRUE(list.invisibleMembers().isEmpty());
    ASSERT_EQ(list.members().size(), 1);
    EXPECT_EQ(list.members().first(), real);
}

// addMember answers true for a member that is already listed, so true does not mean that the list
// grew; the absence of an added entry shows that.
TEST_F(MemberListTest, SamePointerTwiceChangesNothingButSignals) {
    TMemberModelSharedPointer member = makeMember("u1");
    ASSERT_TRUE(d().addMember(member));
    ListSignals recorded(list);
    EXPECT_TRUE(d().addMember(member));
    EXPECT_EQ(recorded.take(), (QStringList{"updated", "count:1"}));
    EXPECT_EQ(list.members().size(), 1);
    // The update path itself reports that the list did not change.
    EXPECT_FALSE(d().updateMember(member));
    EXPECT_TRUE(recorded.take().isEmpty());
}

// A listed ID is updated in place whether or not the name changed.
TEST_F(MemberListTest, ArrivingMemberWithListedIdUpdatesTheListedEntry) {
    // One round keeps the name and one changes it, and both have to take the same path.
    for (const QString& newName : {QString("Ann"), QString("Annie")}) {
        SCOPED_TRACE(newName.toStdString());
        TMemberList names;
        TMemberModelSharedPointer listed = makeMember("u1", "Ann");
        ASSERT_TRUE(names.d_func()->addMember(listed));
        ASSERT_TRUE(names.d_func()->addMember(makeMember("u2", "Bob")));

        TMemberModelSharedPointer arriving = makeMember("u1", newName);
        arriving->setRole(kMemberRoleAssistantHost);
        // Each flag is set to the opposite of the listed one, so a value that is not copied cannot
        // match by chance.
        arriving->setShareEnabled(!listed->shareEnabled());
        arriving->setChatEnabled(!listed->chatEnabled());
        arriving->setCameraEnabled(!listed->cameraEnabled());
        arriving->setMicrophoneEnabled(!listed->microphoneEnabled());
        arriving->setDrawEnabled(!listed->drawEnabled());
        // Not copied:
        arriving->setIsSpeakerMute(true);
        arriving->setSoundLevel(7);
        arriving->setIsBadNetwork(true);
        arriving->setIsCurrentMember(true);
        arriving->meetingAttributesForWrite().setJoinRoomTime(timeAt(5));
        // Saved before the update, because the listed object itself is about to change.
        const bool muteBefore = listed->isSpeakerMute();
        const int levelBefore = listed->soundLevel();
        const bool badBefore = listed->isBadNetwork();
        const bool currentBefore = listed->isCurrentMember();
        const QDateTime joinBefore = listed->meetingAttributes().joinRoomTime();
        // The listed entry sends its own signals while it takes over the values; the role has to
        // be reported before the camera.
        QStringList entrySignals;
        QObject::connect(listed.data(), &TMemberModel::roleChanged,
                         [&entrySignals](auto, TMemberRole) { entrySignals << "role"; });
        QObject::connect(listed.data(), &TMemberModel::cameraEnabledChanged,
                         [&entrySignals](auto, bool, QVariantMap) { entrySignals << "camera"; });
        ListSignals recorded(names);

        EXPECT_TRUE(names.d_func()->addMember(arriving));

        // An update and a count but no added entry, since the list still has its two members.
        EXPECT_EQ(recorded.take(), (QStringList{"updated", "count:2"}));
        EXPECT_EQ(entrySignals, (QStringList{"role", "camera"}));
        EXPECT_EQ(idsOf(names.members()), (QStringList{"u1", "u2"}));
        // The listed object stays and the arriving one is not taken in, so pointers handed out
        // earlier remain the ones in the list.
        EXPECT_EQ(names.query("u1"), listed);
        EXPECT_EQ(listed->name(), newName);
        EXPECT_EQ(listed->role(), kMemberRoleAssistantHost);
        EXPECT_EQ(listed->shareEnabled(), arriving->shareEnabled());
        EXPECT_EQ(listed->chatEnabled(), arriving->chatEnabled());
        EXPECT_EQ(listed->cameraEnabled(), arriving->cameraEnabled());
        EXPECT_EQ(listed->microphoneEnabled(), arriving->microphoneEnabled());
        EXPECT_EQ(listed->drawEnabled(), arriving->drawEnabled());
        EXPECT_EQ(listed->isSpeakerMute(), muteBefore);
        EXPECT_EQ(listed->soundLevel(), levelBefore);
        EXPECT_EQ(listed->isBadNetwork(), badBefore);
        EXPECT_EQ(listed->isCurrentMember(), currentBefore);
        EXPECT_EQ(listed->meetingAttributes().joinRoomTime(), joinBefore);
    }
}

// The arriving member carries both meeting and large-class state, and just the part that belongs
// to the current room kind may reach the listed entry. With an unknown kind neither is copied.
TEST_F(MemberListTest, UpdateCopiesTheRoomSpecificStateOfTheRoomKind) {
    using Kind = TMemberListPrivate::RoomKind;
    struct Case {
        const char* name;
        Kind kind;
        bool expectWait;
        TOnStageStatus expectStage;
    };
    const Case cases[] = {
        {"no room-entrance service", Kind::kUnknown, false, kOnStageStatusOff},
        {"meeting room", Kind::kMeeting, true, kOnStageStatusOff},
        {"large class", Kind::kLarge, false, kOnStageStatusOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda refers to the loop variable, so it is valid for this round only; the next
        // round replaces it and the fixture clears the last one.
        TMemberListPrivate::setRoomKindSource([&c] { return c.kind; });
        TMemberList room;
        TMemberModelSharedPointer listed = makeMember("u1");
        room.d_func()->addMember(listed);
        TMemberModelSharedPointer arriving = makeMember("u1");
        arriving->meetingAttributesForWrite().setIsWait(true);
        arriving->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOn);
        arriving->largeAttributesForWrite().setOnStageTimestamp(timeAt(9));
        room.d_func()->addMember(arriving);
        EXPECT_EQ(listed->meetingAttributes().isWait(), c.expectWait);
        EXPECT_EQ(listed->largeAttributes().onStageStatus(), c.expectStage);
        // The stage time travels with the stage status: it is 9 seconds in a large class and stays
        // invalid elsewhere.
        EXPECT_EQ(listed->largeAttributes().onStageTimestamp(),
                  c.expectStage == kOnStageStatusOn ? timeAt(9) : QDateTime());
    }
}

// While sorting is suspended, a state change is merely noted: the members stay where they are and
// nothing is signalled until resumeSort puts them all in place with one update.
TEST_F(MemberListTest, SuspendedStateChangesEndInOneReplacementAndOneUpdate) {
    d().addMember(makeMember(MemberSpec{"a", kMemberRoleAttendee, false, true, 1}));
    TMemberModelSharedPointer b = makeMember(MemberSpec{"b", kMemberRoleAttendee, false, false, 2});
    d().addMember(b);
    TMemberModelSharedPointer c = makeMember(MemberSpec{"c", kMemberRoleAttendee, false, false, 3});
    d().addMember(c);
    ASSERT_EQ(idsOf(list.members()), (QStringList{"a", "b", "c"}));

    ListSignals recorded(list);
    list.suspendSort();
    c->setRole(kMemberRoleHost);
    list.sortByStateChanged("c", false);
    b->setRole(kMemberRoleAdmin);
    list.sortByStateChanged("b", false);
    list.sortByStateChanged("b", false);
    EXPECT_EQ(idsOf(list.members()), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(recorded.take().isEmpty());

    // Counts the requests and not the members: c once and b twice make 3. There is no count
    // signal, as the number of members has not changed.
    EXPECT_EQ(list.resumeSort(), 3u);
    EXPECT_EQ(recorded.take(), QStringList{"updated"});
    // c is host now and b admin, so both pass a, whose sharing had put it first.
    EXPECT_EQ(idsOf(list.members()), (QStringList{"c", "b", "a"}));

    // The pending requests are used up, so a second resume returns 0 and signals nothing.
    EXPECT_EQ(list.resumeSort(), 0u);
    EXPECT_TRUE(recorded.take().isEmpty());
}

TEST_F(MemberListTest, StateChangeReplacesAtOnceWhenNotSuspended) {
    d().addMember(makeMember("a"));
    TMemberModelSharedPointer b = makeMember("b");
    d().addMember(b);
    ListSignals recorded(list);
    // The state is changed before the list is told, since the new place is worked out from what
    // the member holds at that moment.
    b->setShareEnabled(true);
    // The second argument asks for the update signal; b shares now and moves ahead of a.
    list.sortByStateChanged("b", true);
    EXPECT_EQ(idsOf(list.members()), (QStringList{"b", "a"}));
    EXPECT_EQ(recorded.take(), QStringList{"updated"});
    // While suspended the update signal still follows when asked for.
    list.suspendSort();
    list.sortByStateChanged("a", true);
    EXPECT_EQ(recorded.take(), QStringList{"updated"});
}

TEST_F(MemberListTest, UpdateMemberListResumesOrSignalsTheWholeList) {
    d().addMember(makeMember("a"));
    ListSignals recorded(list);
    // Without a suspension both signals go out, the count before the update, the reverse of their
    // order after an addition.
    d().updateMemberList();
    EXPECT_EQ(recorded.take(), (QStringList{"count:1", "updated"}));

    list.suspendSort();
    list.sortByStateChanged("a", false);
    // Here the pending change is worked off instead, and the one update comes from that; no count
    // is sent.
    d().updateMemberList();
    EXPECT_EQ(recorded.take(), QStringList{"updated"});
    // Still suspended afterwards.
    list.sortByStateChanged("a", false);
    // Returns 1 and not 2, because the request made before updateMemberList was already used up.
    EXPECT_EQ(list.resumeSort(), 1u);
}

// False from removeMember does not prove that nothing went: an unknown ID and a removed
// placeholder give the same answer.
TEST_F(MemberListTest, RemovingSignalsOnlyForListedMembers) {
    TMemberModelSharedPointer placeholder = makeMember("p");
    placeholder->setIsVirtual(true);
    d().addMember(placeholder);
    d().addMember(makeMember("a"));
    ListSignals recorded(list);

    EXPECT_FALSE(d().removeMember("unknown"));
    EXPECT_FALSE(d().removeMember("p"));  // the placeholder goes silently
    EXPECT_TRUE(recorded.take().isEmpty());
    EXPECT_TRUE(list.invisibleMembers().isEmpty());

    EXPECT_TRUE(d().removeMember("a"));
    EXPECT_EQ(recorded.take(), (QStringList{"removed:a", "updated", "count:0"}));
    // Updating by an ID that is no longer listed fails and leaves one log line.
    EXPECT_FALSE(d().updateMember(QString("a")));
    EXPECT_EQ(logs.countAnywhere("meeting_list iter is invalid"), 1);
}

// Neither kind of clearing sends a removal, update or count, so a receiver that relies on signals
// alone does not learn of it.
TEST_F(MemberListTest, ClearingNeverSignals) {
    for (const char* id : {"a", "b", "c"}) {
        d().addMember(makeMember(id));
    }
    TMemberModelSharedPointer placeholder = makeMember("p");
    placeholder->setIsVirtual(true);
    d().addMember(placeholder);
    ListSignals recorded(list);

    // The IDs to keep may come in any order; the list keeps its own. They also decide about
    // placeholders, so p stays because it is named.
    list.clearIfNotInMemberIDs({"c", "a", "p"});
    EXPECT_EQ(idsOf(list.members()), (QStringList{"a", "c"}));
    EXPECT_EQ(idsOf(list.invisibleMembers()), QStringList{"p"});
    list.clear();
    EXPECT_TRUE(list.members().isEmpty());
    EXPECT_TRUE(list.invisibleMembers().isEmpty());
    EXPECT_TRUE(recorded.take().isEmpty());
}

// The given members are the whole target: from a, b, c the list goes to b, d by dropping a and c
// and adding d.
TEST_F(MemberListTest, UpdateMembersMakesTheVisibleListEqual) {
    // An empty target for an empty list is no change.
    EXPECT_FALSE(d().updateMembers({}));
    for (const char* id : {"a", "b", "c"}) {
        d().addMember(makeMember(id));
    }
    ListSignals recorded(list);
    EXPECT_TRUE(d().updateMembers({makeMember("b"), makeMember("d")}));
    EXPECT_EQ(idsOf(list.members()), (QStringList{"b", "d"}));
    const QStringList entries = recorded.take();
    // Removals follow the order of the list.
    EXPECT_LT(entries.indexOf("removed:a"), entries.indexOf("removed:c"));
    EXPECT_TRUE(entries.contains("added:d"));
    // b was listed already, so it is not announced again.
    EXPECT_FALSE(entries.contains("added:b"));
}

TEST_F(MemberListTest, NullMembersAreRefusedWithALogLine) {
    ListSignals recorded(list);
    EXPECT_FALSE(d().addMember(TMemberModelSharedPointer()));
    EXPECT_FALSE(d().updateMember(TMemberModelSharedPointer()));
    EXPECT_TRUE(recorded.take().isEmpty());
    // The two refusals log lines that differ only in the case of the last word; one of each shows
    // that each call was refused once.
    EXPECT_EQ(logs.countAnywhere("meeting_list member is null"), 1);
    EXPECT_EQ(logs.countAnywhere("meeting_list member is NULL"), 1);
}

// Role queries return the matching visible members in list order, and an empty list when there are
// none.
TEST_F(MemberListTest, QueriesByIdAndRole) {
    d().addMember(makeMember(MemberSpec{"h", kMemberRoleHost}));
    d().addMember(makeMember(MemberSpec{"x", kMemberRoleAdmin}));
    d().addMember(makeMember(MemberSpec{"y", kMemberRoleAdmin}));
    TMemberModelSharedPointer hidden = makeMember(MemberSpec{"x", kMemberRoleAdmin});
    hidden->setIsVirtual(true);
    // Though marked virtual, the member carries the ID of a visible one, so it does not become a
    // second entry for x.
    EXPECT_FALSE(list.d_func()->updateMember(hidden));  // a listed ID: updates, adds nothing
    EXPECT_EQ(idsOf(list.queryMembersByRole(kMemberRoleAdmin)), (QStringList{"x", "y"}));
    EXPECT_TRUE(list.queryMembersByRole(kMemberRoleGuest).isEmpty());
    EXPECT_EQ(list.query("h")->role(), kMemberRoleHost);
    EXPECT_TRUE(list.query("none").isNull());
}

// Lookups by ID follow every way a member enters or leaves the visible list.
TEST_F(MemberListTest, LookupsByIdFollowEveryChangeOfTheList) {
    const TMemberModelSharedPointer a = makeMember("a");
    const TMemberModelSharedPointer b = makeMember("b");
    const TMemberModelSharedPointer c = makeMember("c");
    for (const auto& member : {a, b, c})
        d().addMember(member);
    EXPECT_EQ(list.queryVisible("b"), b);

    d().removeMember("b");
    EXPECT_TRUE(list.query("b").isNull());
    // The same object may return after its removal, and has to be found again.
    EXPECT_EQ(d().addMember(b), true);
    EXPECT_EQ(list.query("b"), b);

    // A sort moves the entry, which may neither lose it from the lookup nor leave it in the list
    // twice.
    a->setShareEnabled(true);
    list.sortByStateChanged("a", false);
    EXPECT_EQ(list.query("a"), a);
    EXPECT_EQ(list.members().size(), 3);

    list.clearIfNotInMemberIDs({"c"});
    EXPECT_TRUE(list.query("a").isNull());
    EXPECT_TRUE(list.query("b").isNull());
    EXPECT_EQ(list.query("c"), c);
    // A member that left may come back as a new entry.
    EXPECT_TRUE(d().addMember(a));
    EXPECT_EQ(idsOf(list.members()), (QStringList{"a", "c"}));

    TMemberModelSharedPointer placeholder = makeMember("p");
    placeholder->setIsVirtual(true);
    d().addMember(placeholder);
    EXPECT_EQ(list.query("p"), placeholder);
    // query also searches the placeholders, queryVisible does not.
    EXPECT_TRUE(list.queryVisible("p").isNull());

    list.clear();
    for (const char* id : {"a", "c", "p"})
        EXPECT_TRUE(list.query(id).isNull()) << id;
    // An ID left behind in the lookup would make this addition look like an update of a listed
    // member, and c would not appear.
    EXPECT_TRUE(d().addMember(c));
    EXPECT_EQ(idsOf(list.members()), QStringList{"c"});
}

// Receivers on other threads or posted slots get the member through a queued
// connection, which needs the registered meta type names.
TEST_F(MemberListTest, SignalsTravelQueued) {
    // Qt stores the arguments of a queued call by their registered type, and without it the call
    // cannot be delivered.
    EXPECT_NE(QMetaType::type("TMemberModelSharedPointer"), 0);
    EXPECT_NE(QMetaType::type("TMemberRole"), 0);
    // A queued slot runs in the event loop of its receiver's thread, so the connection needs an
    // object.
    QObject receiver;
    TMemberModelSharedPointer received;
    QObject::connect(
        &list, &TMemberList::memberAdded, &receiver,
        [&received](TMemberModelSharedPointer member) { received = member; }, Qt::QueuedConnection);
    TMemberModelSharedPointer member = makeMember("u1");
    d().addMember(member);
    // Still null right after the addition, which proves that the slot was queued and not called at
    // once; it runs when waitUntil lets events through.
    EXPECT_TRUE(received.isNull());
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return received == member; }));
}

}  // namespace
