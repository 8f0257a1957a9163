/*
 * Drives a TMemberModel through its setters and its two attribute objects, and compares the
 * signals and final state with fixed expectations. MemberSignals does the recording: it connects
 * to a member when constructed, turns each signal it hears into a short text entry and checks that
 * the signal carried that same member. A test therefore builds the member first, then the
 * recorder, then acts, so that setup changes stay out of the list. The remaining tests read
 * getters directly for clearing, equality, role helpers and the text form.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "common/models/member_model.h"

// gtest finds this printer by argument-dependent lookup, and QString lives in the global
// namespace, so it has to stay outside the anonymous namespace below. With it a failed comparison
// shows readable quoted text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// An empty name falls back to the id, so makeMember("u1") is named "u1" as well and this helper
// cannot produce a nameless member.
TMemberModelSharedPointer makeMember(const QString& id, const QString& name = QString()) {
    TMemberModelSharedPointer member(new TMemberModel);
    member->setId(id);
    member->setName(name.isEmpty() ? id : name);
    return member;
}

// Records every change signal of one member as "signal:value", checking that
// each carries the member itself.
class MemberSignals {
  public:
    // The lambdas capture this and the connections have no receiver object, so they last as long
    // as the member does. The recorder must stay alive, at the same address, for as long as the
    // member may still signal.
    explicit MemberSignals(const TMemberModelSharedPointer& member) : m_member(member) {
        TMemberModel* m = member.data();
        auto add = [this](const QSharedPointer<TMemberModel>& who, const QString& entry) {
            // The flag is sticky: one signal with a foreign member turns it false, and later
            // correct ones cannot turn it back.
            m_carriedSelf = m_carriedSelf && who == m_member;
            m_entries << entry;
        };
        QObject::connect(m, &TMemberModel::roleChanged, [add](auto who, TMemberRole role) {
            add(who, QString("role:%1").arg(static_cast<int>(role)));
        });
        // QString::arg prints a bool as 1 or 0, which is why the expected entries read "sound:1"
        // and not "sound:true".
        QObject::connect(m, &TMemberModel::soundLevelChanged,
                         [add](auto who, bool on) { add(who, QString("sound:%1").arg(on)); });
        // The map's value under "k" becomes part of the entry, which proves that the map travels
        // with the signal. Without that key the entry would end in an empty part, as in
        // "camera:1:".
        QObject::connect(
            m, &TMemberModel::cameraEnabledChanged, [add](auto who, bool on, QVariantMap extra) {
                add(who, QString("camera:%1:%2").arg(on).arg(extra.value("k").toString()));
            });
        QObject::connect(
            m, &TMemberModel::microphoneEnabledChanged,
            [add](auto who, bool on, QVariantMap) { add(who, QString("mic:%1").arg(on)); });
        QObject::connect(m, &TMemberModel::shareEnabledChanged,
                         [add](auto who, bool on) { add(who, QString("share:%1").arg(on)); });
        QObject::connect(m, &TMemberModel::isSpeakerMuteChanged,
                         [add](auto who, bool on) { add(who, QString("mute:%1").arg(on)); });
        QObject::connect(m, &TMemberModel::isBadNetworkChanged,
                         [add](auto who, bool on) { add(who, QString("badnet:%1").arg(on)); });
        QObject::connect(m, &TMemberModel::drawEnabledChanged,
                         [add](auto who, bool on) { add(who, QString("draw:%1").arg(on)); });
        QObject::connect(m, &TMemberModel::chatEnabledChanged,
                         [add](auto who, bool on) { add(who, QString("chat:%1").arg(on)); });
        QObject::connect(m, &TMemberModel::isWaitChanged,
                         [add](auto who, bool on) { add(who, QString("wait:%1").arg(on)); });
        QObject::connect(m, &TMemberModel::onStageStatusChanged,
                         [add](auto who, TOnStageStatus status) {
                             add(who, QString("stage:%1").arg(static_cast<int>(status)));
                         });
        // Only validity is recorded, because the tests set the current time, which no fixed
        // expectation could match.
        QObject::connect(m, &TMemberModel::onStageTimestampChanged,
                         [add](auto who, QDateTime time) {
                             add(who, QString("stagetime:%1").arg(time.isValid()));
                         });
    }

    // Hands over the entries and empties the list, so a second call returns just what was
    // signalled in between.
    QStringList take() {
        QStringList entries = m_entries;
        m_entries.clear();
        return entries;
    }
    bool carriedSelf() const { return m_carriedSelf; }

  private:
    // Holding a shared pointer keeps the member alive and gives the pointer that every carried one
    // is compared with.
    TMemberModelSharedPointer m_member;
    QStringList m_entries;
    // Starts true, so it also reads true when nothing was signalled; the entry list has to show
    // that signals came at all.
    bool m_carriedSelf = true;
};

struct SetterCase {
    const char* name;
    std::function<void(TMemberModel&)> action;
    QStringList expected;
};

// Each case runs one action on a fresh member and lists the exact entries in order, so a missing,
// extra or reordered signal fails.
TEST(MemberModelTest, SettersSignalOnlyOnChangeAndCarryTheMember) {
    const QVariantMap extra{{"k", "v"}};
    const std::vector<SetterCase> cases = {
        {"role unchanged", [](TMemberModel& m) { m.setRole(kMemberRoleNone); }, {}},
        {"role new", [](TMemberModel& m) { m.setRole(kMemberRoleHost); }, {"role:1"}},
        {"sound 1 to 7", [](TMemberModel& m) { m.setSoundLevel(7); }, {"sound:1"}},
        {"sound 7 to 0",
         [](TMemberModel& m) {
             // The signal carries a bool and not the level: 7 arrives as 1, and 0 arrives as 0.
             m.setSoundLevel(7);
             m.setSoundLevel(0);
         },
         {"sound:1", "sound:0"}},
        {"sound 0 to 0",
         [](TMemberModel& m) {
             // A fresh member has level 1, so the first call is a change and signals, while the
             // second finds 0 already there and stays silent.
             m.setSoundLevel(0);
             m.setSoundLevel(0);
         },
         {"sound:0"}},
        {"camera with map twice",
         [extra](TMemberModel& m) {
             // Repeating the call with the same flag and map must add nothing, hence the single
             // entry "camera:1:v".
             m.setCameraEnabled(true, extra);
             m.setCameraEnabled(true, extra);
         },
         {"camera:1:v"}},
        {"microphone", [](TMemberModel& m) { m.setMicrophoneEnabled(true); }, {"mic:1"}},
        {"flags unchanged",
         [](TMemberModel& m) {
             // These flags are already false on a fresh member, so setting them to false is no
             // change.
             m.setShareEnabled(false);
             m.setIsSpeakerMute(false);
             m.setIsBadNetwork(false);
             m.setDrawEnabled(false);
             m.setChatEnabled(false);
         },
         {}},
        {"flags on",
         [](TMemberModel& m) {
             // The order of these calls is the order of the expected entries; keep the two in
             // step.
             m.setShareEnabled(true);
             m.setIsSpeakerMute(true);
             m.setIsBadNetwork(true);
             m.setDrawEnabled(true);
             m.setChatEnabled(true);
         },
         {"share:1", "mute:1", "badnet:1", "draw:1", "chat:1"}},
        {"silent fields",
         [](TMemberModel& m) {
             // The recorder listens to no signal for these fields, so the case shows that setting
             // them does not set off one of the signals it does hear.
             m.setId("other");
             m.setName("other");
             m.setIsVirtual(true);
             m.setIsCurrentMember(true);
         },
         {}},
        {"wait through attributes",
         [](TMemberModel& m) { m.meetingAttributesForWrite().setIsWait(true); },
         {"wait:1"}},
        {"join time is silent",
         [](TMemberModel& m) {
             m.meetingAttributesForWrite().setJoinRoomTime(QDateTime::currentDateTime());
         },
         {}},
        {"stage through attributes",
         [](TMemberModel& m) {
             // The second identical status is swallowed, leaving one "stage:2", where 2 is the
             // number of kOnStageStatusOn.
             m.largeAttributesForWrite().setOnStageStatus(kOnStageStatusOn);
             m.largeAttributesForWrite().setOnStageStatus(kOnStageStatusOn);
             m.largeAttributesForWrite().setOnStageTimestamp(QDateTime::currentDateTime());
         },
         {"stage:2", "stagetime:1"}},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new member for each case keeps state from leaking between them, and its id and name
        // are set before the recorder connects.
        TMemberModelSharedPointer member = makeMember("u1");
        MemberSignals recorded(member);
        c.action(*member);
        EXPECT_EQ(recorded.take(), c.expected);
        EXPECT_TRUE(recorded.carriedSelf());
    }
}

TEST(MemberModelTest, AttributeSignalReachesBothAttributeAndMember) {
    TMemberModelSharedPointer member = makeMember("u1");
    QList<bool> attributeValues;
    // Connects to the attribute object itself. The later write goes through the accessor again, so
    // this passes only if both calls return the same object.
    QObject::connect(&member->meetingAttributesForWrite(), &MeetingAttributes::isWaitChanged,
                     [&attributeValues](bool value) { attributeValues << value; });
    MemberSignals recorded(member);
    member->meetingAttributesForWrite().setIsWait(true);
    EXPECT_EQ(attributeValues, QList<bool>{true});
    EXPECT_EQ(recorded.take(), QStringList{"wait:1"});
}

// Every field is first moved off its default, so a field that clear() forgets shows up in the
// getters below.
TEST(MemberModelTest, ClearRestoresDefaultsSignallingOnlyAttributes) {
    TMemberModelSharedPointer member = makeMember("u1", "Ann");
    member->setRole(kMemberRoleHost);
    member->setIsVirtual(true);
    member->setIsCurrentMember(true);
    member->setShareEnabled(true);
    member->setCameraEnabled(true);
    member->setMicrophoneEnabled(true);
    member->setDrawEnabled(true);
    member->setChatEnabled(true);
    member->setIsSpeakerMute(true);
    member->setSoundLevel(9);
    member->setIsBadNetwork(true);
    member->meetingAttributesForWrite().setIsWait(true);
    member->meetingAttributesForWrite().setJoinRoomTime(QDateTime::currentDateTime());
    member->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOn);
    member->largeAttributesForWrite().setOnStageTimestamp(QDateTime::currentDateTime());

    // Created after the setup, so the list holds the signals of clear() alone.
    MemberSignals recorded(member);
    member->clear();

    // Status 1 is off, and 0 after "stagetime" means an invalid time. Role, flags and sound level
    // change too but must not signal here.
    EXPECT_EQ(recorded.take(), (QStringList{"wait:0", "stage:1", "stagetime:0"}));
    EXPECT_TRUE(member->id().isEmpty());
    EXPECT_TRUE(member->name().isEmpty());
    EXPECT_EQ(member->role(), kMemberRoleNone);
    EXPECT_FALSE(member->isHost());
    EXPECT_FALSE(member->isVirtual());
    EXPECT_FALSE(member->isCurrentMember());
    EXPECT_FALSE(member->shareEnabled());
    EXPECT_FALSE(member->cameraEnabled());
    EXPECT_FALSE(member->microphoneEnabled());
    EXPECT_FALSE(member->drawEnabled());
    EXPECT_FALSE(member->chatEnabled());
    EXPECT_FALSE(member->isSpeakerMute());
    // The default level is 1, not 0, which is what makes setting 0 on a fresh member count as a
    // change.
    EXPECT_EQ(member->soundLevel(), 1);
    EXPECT_FALSE(member->isBadNetwork());
    EXPECT_FALSE(member->meetingAttributes().isWait());
    EXPECT_FALSE(member->meetingAttributes().joinRoomTime().isValid());
    EXPECT_EQ(member->largeAttributes().onStageStatus(), kOnStageStatusOff);
    EXPECT_FALSE(member->largeAttributes().onStageTimestamp().isValid());
}

TEST(MemberModelTest, EqualityIsIdAndName) {
    EXPECT_TRUE(*makeMember("u1", "Ann") == *makeMember("u1", "Ann"));
    EXPECT_FALSE(*makeMember("u1", "Ann") == *makeMember("u1", "Bob"));
    EXPECT_FALSE(*makeMember("u1", "Ann") == *makeMember("u2", "Ann"));
    // A differing role must not break equality, since only id and name are compared.
    TMemberModelSharedPointer host = makeMember("u1", "Ann");
    host->setRole(kMemberRoleHost);
    EXPECT_TRUE(*host == *makeMember("u1", "Ann"));
}

TEST(MemberModelTest, RoleHelpers) {
    TMemberModelSharedPointer member = makeMember("u1");
    member->setRole(kMemberRoleAssistantHost);
    EXPECT_TRUE(member->isAssistantHost());
    EXPECT_FALSE(member->isHost());
    member->setRole(static_cast<TMemberRole>(77));  // unknown roles are kept
    EXPECT_EQ(static_cast<int>(member->role()), 77);
}

// The name contains "%2", which QString::arg would treat as a placeholder if the name were
// inserted before later values. It must come out unchanged.
TEST(MemberModelTest, ToStringKeepsPlaceholdersOfNamesLiteral) {
    TMemberModelSharedPointer member = makeMember("u1", "a%2b");
    member->setRole(kMemberRoleHost);
    member->setShareEnabled(true);
    // An invalid join or stage time prints as nothing, so its label is followed directly by the
    // comma.
    EXPECT_EQ(member->toString(),
              "id:u1, name:a%2b, role:1, share enabled:1, camera enabled:0, microphone anbled:0, "
              "meeting attribute:join room time:, large attribute:on stage status:1, on stage "
              "time:, isCurrentMember: 0");
}

}  // namespace
