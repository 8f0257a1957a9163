// Member relays connected by method index: a pair whose slot is missing or
// takes other parameters than its signal is refused with a log line, the
// others connect (once each when unique) and deliver.
#include <gtest/gtest.h>

#include <QList>
#include <QObject>

#include "common/models/member_model.h"
#include "services/member_list/common/member_relays.h"
#include "support/log_capture.h"

namespace {

using sorvel::services::member_list::MemberRelays;

class Receiver : public QObject {
    Q_OBJECT
  public slots:
    void onRole(TMemberModelSharedPointer, TMemberRole role) { roles << role; }
    void onShareAsNumber(TMemberModelSharedPointer, int) { ++misfits; }
    void onDrawWithoutValue(TMemberModelSharedPointer) { ++misfits; }

  public:
    QList<int> roles;
    int misfits = 0;
};

TEST(MemberRelaysTest, OnlyPairsOfTheSameParametersConnect) {
    sorvel_test::LogCapture logs;
    const MemberRelays relays(
        Receiver::staticMetaObject,
        {{QMetaMethod::fromSignal(&TMemberModel::roleChanged), "onRole"},
         {QMetaMethod::fromSignal(&TMemberModel::shareEnabledChanged), "onShareAsNumber"},
         {QMetaMethod::fromSignal(&TMemberModel::drawEnabledChanged), "onDrawWithoutValue"},
         {QMetaMethod::fromSignal(&TMemberModel::chatEnabledChanged), "onChat"},
         {QMetaMethod(), "onRole"}});
    EXPECT_EQ(logs.countAnywhere("member relay does not fit:"), 4);

    Receiver receiver;
    const TMemberModelSharedPointer member = TMemberModelSharedPointer::create();
    relays.connect(member.data(), &receiver, Qt::UniqueConnection);
    relays.connect(member.data(), &receiver, Qt::UniqueConnection);
    member->setRole(kMemberRoleHost);
    member->setShareEnabled(true);
    member->setDrawEnabled(true);
    member->setChatEnabled(true);
    EXPECT_EQ(receiver.roles, QList<int>{kMemberRoleHost});
    EXPECT_EQ(receiver.misfits, 0);
}

}  // namespace

#include "member_relays_test.moc"
