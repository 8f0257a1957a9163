// The member-list models of both room kinds: display texts over the role
// suffixes, the member row maps, the large list's tip row, whole-list
// resets, member lookups and the empty rows of a room being torn down.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <QFont>
#include <QFontMetrics>
#include <QSignalSpy>

#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "platform/widget_toolkit/kivo_name_fit.h"
#include "ui/in_room/member_list/kivo_member_row_map.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_model.h"
#include "support/english_wordings.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_model.h"

namespace {

using member_row::kMemberRowMapRole;
using Members = QVector<QSharedPointer<TMemberModel>>;

// Sets the four fields passed in and leaves everything else at the defaults of TMemberModel, so a
// test that needs a camera, a microphone or a room attribute has to set it itself.
QSharedPointer<TMemberModel> makeMember(const QString& id,
                                        const QString& name,
                                        TMemberRole role = kMemberRoleAttendee,
                                        bool self = false) {
    auto member = QSharedPointer<TMemberModel>::create();
    member->setId(id);
    member->setName(name);
    member->setRole(role);
    member->setIsCurrentMember(self);
    return member;
}

// Measures the expected texts. A default QFont takes the application font as it is at the time of
// the call, so after QGuiApplication::setFont the function has to be called again; metrics kept
// from before still measure the old font.
QFontMetrics rowFont() {
    QFont font;
    font.setPixelSize(14);
    return QFontMetrics(font);
}

// Gives each test one model of each room kind and a running room service, which the rows need for
// their texts and maps. The models are constructed before SetUp starts the service and destroyed
// after TearDown has stopped it, so neither their constructors nor their destructors can count on
// it.
class MemberListModelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here skips the test body, so no text is compared while the English
        // wordings are not loaded.
        ASSERT_TRUE(wordings.loaded());
        KivoCoreService::instance()->initRoomService();
    }
    void TearDown() override { KivoCoreService::instance()->uninitRoomService(); }

    // Declared ahead of the models, so the wordings are in place before the models are built and
    // outlive them.
    sorvel_test::EnglishWordings wordings;
    KivoLargeMemberListModel large;
    KivoMemberListModel meeting;
};

// Row 0 holds a name too long for its row and row 1 a short one, so each role is seen both cut and
// whole, and both models have to show the same text. Name, space and suffix share 200 pixels at a
// font size of 14.
TEST_F(MemberListModelsTest, TheDisplayTextIsTheNameCutToWhatItsSuffixLeavesThenASpaceAndTheSuffix) {
    struct Case {
        bool self;
        TMemberRole role;
        QString suffix;
    };
    // A self row has a suffix whatever the role, even with none. For other people, attendees,
    // guests and members without a role get an empty one.
    const Case cases[] = {
        {true, kMemberRoleHost, KivoWordings::m_name_suffix_self_host},
        {true, kMemberRoleAssistantHost, KivoWordings::m_member_list_name_suffix_self_assist_host},
        {true, kMemberRoleAdmin, KivoWordings::m_name_suffix_self_admin},
        {true, kMemberRoleAttendee, KivoWordings::m_name_suffix_self},
        {true, kMemberRoleNone, KivoWordings::m_name_suffix_self},
        {false, kMemberRoleHost, KivoWordings::m_name_suffix_host},
        {false, kMemberRoleAssistantHost, KivoWordings::m_member_list_name_suffix_assist_host},
        {false, kMemberRoleAdmin, KivoWordings::m_name_suffix_admin},
        {false, kMemberRoleAttendee, QString()},
        {false, kMemberRoleGuest, QString()},
        {false, kMemberRoleNone, QString()},
    };
    const QFontMetrics metrics = rowFont();
    // 34 characters three times over, 102 in all, far more than 200 pixels hold at this size.
    const QString longName = QString("Maximiliane Wolkenstein-Oberhausen").repeated(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("self %1 role %2").arg(c.self).arg(c.role).toStdString());
        // Guards the table itself: an empty wording on a self row would let the checks below pass
        // by comparing two empty suffixes.
        ASSERT_FALSE(c.self && c.suffix.isEmpty());
        Members members{makeMember("1", longName, c.role, c.self), makeMember("2", "Ann", c.role, c.self)};
        meeting.updateMemberList(members);
        large.updateMemberList(members, false);
        // getRoleTitle gives the bare suffix; the space in front of it comes in with the display
        // text.
        EXPECT_EQ(meeting.getRoleTitle(c.self, c.role), c.suffix);
        EXPECT_EQ(large.getRoleTitle(c.self, c.role), c.suffix);

        // In English one space before the parenthesis; a lone space after a
        // name without a suffix.
        const QString after = " " + c.suffix;
        // The name gets what the space and the suffix leave of the 200 pixels: if those two took
        // 60, it would have 140.
        const int budget = 200 - metrics.horizontalAdvance(after);
        const QString cut = meeting.index(0, 0).data().toString();
        EXPECT_EQ(cut, kivo_name_fit::fitted(metrics, longName, QString(), budget) + after);
        EXPECT_EQ(large.index(0, 0).data().toString(), cut);
        const QString shownName = cut.chopped(after.size());
        // 0x2026 is the ellipsis. What stands before it has to be a prefix of the full name, which
        // rules out a cut at the start or in the middle.
        EXPECT_TRUE(shownName.endsWith(QChar(0x2026)));
        EXPECT_TRUE(longName.startsWith(shownName.chopped(1))) << "cut at its end";
        // The ellipsis counts toward the budget too.
        EXPECT_LE(metrics.horizontalAdvance(shownName), budget);
        // The cut row reads whole in its tool tip.
        const QString whole = c.suffix.isEmpty() ? longName : longName + after;
        // Without a suffix the tool tip is the bare name and lacks the trailing space of the
        // display text.
        EXPECT_EQ(meeting.index(0, 0).data(Qt::ToolTipRole).toString(), whole);
        EXPECT_EQ(large.index(0, 0).data(Qt::ToolTipRole).toString(), whole);
        // A short name is whole, with no tool tip; the space comes also
        // before an empty suffix.
        EXPECT_EQ(meeting.index(1, 0).data().toString(), "Ann" + after);
        EXPECT_EQ(large.index(1, 0).data(Qt::DisplayRole).toString(), "Ann" + after);
        // An invalid value, not an empty string, says that there is no tool tip.
        EXPECT_FALSE(meeting.index(1, 0).data(Qt::ToolTipRole).isValid());
        EXPECT_FALSE(large.index(1, 0).data(Qt::ToolTipRole).isValid());
    }
}

// The member list and the video tiles show one caption after a name: in
// English and Korean after a space, in Chinese and Japanese straight after
// the name, inside the language's own parentheses.
TEST(MemberNameSuffix, EachLanguageSpacesTheCaptionAsItsTextDoes) {
    // The captions are spelled out here and not taken from KivoWordings, so a changed text or
    // space in one language shows as a failure.
    struct Case {
        const char* language;
        QString selfHost;
        QString host;
    };
    // QString reads narrow literals as UTF-8, so the file has to stay in that encoding.
    const Case cases[] = {
        {"en", " (Host, Me)", " (Host)"},
        {"zh_CN", "（主持人，我）", "（主持人）"},
        {"zh_TW", "（主持人，我）", "（主持人）"},
        {"ja", "（ホスト、自分）", "（ホスト）"},
        {"ko", " (호스트, 나)", " (호스트)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Lives for one round, so the wordings of one language are gone before the next one is
        // loaded.
        sorvel_test::LanguageWordings wordings(c.language);
        ASSERT_TRUE(wordings.loaded());
        EXPECT_EQ(member_row::nameSuffix(true, kMemberRoleHost), c.selfHost);
        EXPECT_EQ(member_row::nameSuffix(false, kMemberRoleHost), c.host);
        // Without a caption there is no space either, unlike in the list rows, which then end in
        // one.
        EXPECT_EQ(member_row::nameSuffix(false, kMemberRoleAttendee), QString());
        EXPECT_EQ(member_row::displayText(*makeMember("1", "Ann", kMemberRoleHost, true)),
                  "Ann" + c.selfHost);
    }
}

// Texts are kept between reads: a rename, a new role and another
// application font are still shown at the next read.
TEST_F(MemberListModelsTest, TheDisplayTextFollowsTheMemberAndTheFont) {
    const QString longName = QString("Maximiliane Wolkenstein-Oberhausen").repeated(3);
    auto member = makeMember("1", "Ann");
    meeting.updateMemberList({member});
    EXPECT_EQ(meeting.index(0, 0).data().toString(), "Ann ");
    // The member is changed directly, with no second updateMemberList, so a text the model has
    // kept must not be shown again once the name or role behind it differs.
    member->setName("Bea");
    EXPECT_EQ(meeting.index(0, 0).data().toString(), "Bea ");
    member->setRole(kMemberRoleHost);
    EXPECT_EQ(meeting.index(0, 0).data().toString(), "Bea " + KivoWordings::m_name_suffix_host);
    member->setRole(kMemberRoleAttendee);
    member->setName(longName);
    const QString cut = meeting.index(0, 0).data().toString();
    EXPECT_EQ(cut, kivo_name_fit::fitted(rowFont(), longName, QString(), 200) + " ");
    // The application font belongs to the whole process, so it is put back below. The check in
    // between is an EXPECT, which does not leave the test early and skip that.
    const QFont before = QGuiApplication::font();
    QFont narrow = before;
    narrow.setStretch(QFont::UltraCondensed);
    narrow.setFamily("Monospace");
    QGuiApplication::setFont(narrow);
    const QString narrowCut = meeting.index(0, 0).data().toString();
    // rowFont is called anew, since the expected cut has to be measured with the narrow font.
    EXPECT_EQ(narrowCut, kivo_name_fit::fitted(rowFont(), longName, QString(), 200) + " ");
    QGuiApplication::setFont(before);
    // With the first font back, the first cut has to return; a text measured with the narrow font
    // may not stay in use.
    EXPECT_EQ(meeting.index(0, 0).data().toString(), cut);
}

// One member carries the attributes of both room kinds. The maps are compared whole, so a key of
// the other kind, such as isWaiting in the large list, fails the test just as a missing key does.
TEST_F(MemberListModelsTest, RowMapsCarryTheirRoomKindsKeysFromTheMember) {
    auto member = makeMember("42", "Ann", kMemberRoleAssistantHost, true);
    member->setCameraEnabled(true);
    member->setShareEnabled(true);
    member->setChatEnabled(true);
    member->setIsSpeakerMute(true);
    member->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOn);
    member->meetingAttributesForWrite().setIsWait(true);
    large.updateMemberList({member}, false);
    meeting.updateMemberList({member});

    // The microphone is false because nothing has switched it on yet, and 4 is the number behind
    // kMemberRoleAssistantHost.
    const QVariantMap expectedCommon{{"id", "42"},          {"name", "Ann"},     {"camera", true},
                                     {"microphone", false}, {"permission", true}, {"isSelf", true},
                                     {"role", 4}};
    QVariantMap expectedLarge = expectedCommon;
    expectedLarge.insert({{"chatEnable", true}, {"is_tip_member", false}, {"is_on_stage", true}});
    QVariantMap expectedMeeting = expectedCommon;
    expectedMeeting.insert({{"speakerMute", true}, {"isWaiting", true}});
    EXPECT_EQ(large.index(0, 0).data(kMemberRowMapRole).toMap(), expectedLarge);
    EXPECT_EQ(meeting.index(0, 0).data(kMemberRowMapRole).toMap(), expectedMeeting);

    // Read afresh from the member at each request; the role is a plain int.
    member->setMicrophoneEnabled(true);
    member->setRole(kMemberRoleHost);
    member->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOff);
    member->meetingAttributesForWrite().setIsWait(false);
    const QVariantMap largeNow = large.index(0, 0).data(kMemberRowMapRole).toMap();
    const QVariantMap meetingNow = meeting.index(0, 0).data(kMemberRowMapRole).toMap();
    EXPECT_TRUE(largeNow.value("microphone").toBool());
    // Comparing QVariants can convert between types, so the equal maps above do not prove that the
    // role is stored as an int.
    EXPECT_EQ(largeNow.value("role").type(), QVariant::Int);
    EXPECT_EQ(largeNow.value("role").toInt(), 1);
    EXPECT_FALSE(largeNow.value("is_on_stage").toBool());
    EXPECT_FALSE(meetingNow.value("isWaiting").toBool());
    EXPECT_TRUE(meetingNow.value("microphone").toBool());
}

// The second argument of updateMemberList asks for a closing tip row: no members then give 1 row
// and two members give 3.
TEST_F(MemberListModelsTest, TheTipRowClosesTheLargeListAsASpaceWithItsOwnMark) {
    // A view needs both halves of a reset, so each update has to send exactly one signal of each
    // kind.
    QSignalSpy resets(&large, &QAbstractItemModel::modelReset);
    QSignalSpy resetting(&large, &QAbstractItemModel::modelAboutToBeReset);
    large.updateMemberList({}, true);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(resetting.count(), 1);
    ASSERT_EQ(large.rowCount(), 1);
    EXPECT_EQ(large.getTipMemberID(), "id_tip_member");
    // The space that precedes a suffix is all that is left when there is neither a name nor a
    // suffix.
    EXPECT_EQ(large.index(0, 0).data().toString(), " ");
    EXPECT_FALSE(large.index(0, 0).data(Qt::ToolTipRole).isValid()) << "nobody to name";
    const QVariantMap tip = large.index(0, 0).data(kMemberRowMapRole).toMap();
    EXPECT_TRUE(tip.value("is_tip_member").toBool());
    EXPECT_FALSE(tip.value("is_on_stage").toBool());
    EXPECT_FALSE(tip.value("isSelf").toBool());
    EXPECT_FALSE(tip.value("chatEnable").toBool());
    EXPECT_EQ(tip.value("id").toString(), "id_tip_member");
    EXPECT_EQ(tip.value("role").toInt(), 0);

    // The same tip member closes every list that asks for one, and only those.
    const QSharedPointer<TMemberModel> tipMember = large.memberAt(large.index(0, 0));
    Members members{makeMember("1", "Ann"), makeMember("2", "Bob")};
    large.updateMemberList(members, true);
    ASSERT_EQ(large.rowCount(), 3);
    EXPECT_EQ(large.memberAt(large.index(0, 0)), members[0]);
    // Compares pointers: the last row has to hold the very object seen in the first list, not
    // another one with the same ID.
    EXPECT_EQ(large.memberAt(large.index(2, 0)), tipMember);
    EXPECT_FALSE(large.index(1, 0).data(kMemberRowMapRole).toMap().value("is_tip_member").toBool());
    large.updateMemberList(members, false);
    EXPECT_EQ(large.rowCount(), 2);
    // Three updates, three resets: the empty list, the list with a tip row and the list without
    // one.
    EXPECT_EQ(resets.count(), 3);
    EXPECT_EQ(resetting.count(), 3);
    // Views are told before and after a meeting list's reset too.
    QSignalSpy meetingResetting(&meeting, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy meetingResets(&meeting, &QAbstractItemModel::modelReset);
    meeting.updateMemberList(members);
    EXPECT_EQ(meetingResetting.count(), 1);
    EXPECT_EQ(meetingResets.count(), 1);
}

TEST_F(MemberListModelsTest, LookupsAnswerNullOutsideTheRowsAndOtherRolesAndColumnsAreInvalid) {
    Members members{makeMember("1", "Ann"), makeMember("2", "Bob")};
    meeting.updateMemberList(members);
    large.updateMemberList(members, false);
    // Its third row yields an index that is valid in itself but lies past the two rows of the
    // models under test. The sum below is a new vector, so members keeps its two entries.
    KivoMemberListModel longer;
    longer.updateMemberList(members + Members{makeMember("3", "Cy")});
    // The casts give both entries one type, so the same checks run through the shared base class.
    for (KivoMemberRowsModel* model : {static_cast<KivoMemberRowsModel*>(&meeting),
                                       static_cast<KivoMemberRowsModel*>(&large)}) {
        EXPECT_EQ(model->columnCount(), 1);
        EXPECT_EQ(model->columnCount(model->index(0, 0)), 1);
        // The counts do not depend on the parent index: under row 1 the model still reports its 2
        // rows.
        EXPECT_EQ(model->rowCount(model->index(1, 0)), 2);
        EXPECT_TRUE(model->memberAt(QModelIndex()).isNull());
        EXPECT_EQ(model->memberAt(model->index(1, 0)), members[1]);
        EXPECT_EQ(model->memberAt(model->index(0, 0)), members[0]);
        // A valid index past this model's end (from a longer list).
        EXPECT_TRUE(model->memberAt(longer.index(2, 0)).isNull());
        EXPECT_FALSE(model->index(0, 0).data(Qt::ToolTipRole).isValid());
        EXPECT_FALSE(model->index(0, 0).data(Qt::EditRole).isValid());
        EXPECT_FALSE(model->data(QModelIndex(), Qt::DisplayRole).isValid());
        EXPECT_FALSE(model->data(QModelIndex(), kMemberRowMapRole).isValid());
        model->setHoverRow(1);
        EXPECT_EQ(model->hoverRow(), 1);
    }
}

// Texts and row maps depend on the room service, while the list of members does not: memberAt
// keeps answering after the service has gone.
TEST_F(MemberListModelsTest, WithoutTheRoomServiceEveryRowReadsAsEmpty) {
    Members members{makeMember("1", "Ann")};
    meeting.updateMemberList(members);
    large.updateMemberList(members, true);
    KivoCoreService::instance()->uninitRoomService();
    // Row 1 of the large list is the tip row, which has to read as empty as well.
    for (const QModelIndex& index : {meeting.index(0, 0), large.index(0, 0), large.index(1, 0)}) {
        EXPECT_FALSE(index.data(Qt::DisplayRole).isValid());
        EXPECT_FALSE(index.data(kMemberRowMapRole).isValid());
    }
    EXPECT_EQ(meeting.memberAt(meeting.index(0, 0)), members[0]);
    // The rows can be read again without a new updateMemberList, and TearDown finds a service to
    // stop.
    KivoCoreService::instance()->initRoomService();
    EXPECT_EQ(meeting.index(0, 0).data().toString(), "Ann ");
}

}  // namespace
