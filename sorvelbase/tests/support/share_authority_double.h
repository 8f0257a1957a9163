// Share and draw rights for tests: everyone or no one by the two flags, and
// single members allowed to draw by `drawers`. Draw changes are recorded as
// "<user>:<0|1>".
#pragma once

#include <QObject>
#include <QStringList>

#include "interfaces/managers/it_share_authority_mgr.h"

namespace sorvel_test {

class FakeShareAuthorityMgr : public QObject, public ITShareAuthorityMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareAuthorityMgr)

  public:
    bool canShare(const QString&) const override { return share; }
    bool canDraw(const QString& userId) const override {
        return draw || share || drawers.contains(userId);
    }
    bool canShare() const override { return share; }
    bool canDraw() const override { return draw || share; }
    void setEnabledShare(const QString&, bool) override {}
    void setEnabledDraw(const QString& userId, bool enable) override {
        drawCalls << QStringLiteral("%1:%2").arg(userId).arg(enable);
    }
    bool share = false;
    bool draw = false;
    QStringList drawers;
    QStringList drawCalls;
};

// The same, with the manager's notice of a changed right for the test to emit.
class NotifyingShareAuthorityMgr : public FakeShareAuthorityMgr {
    Q_OBJECT
  signals:
    void shareEnabledChanged(const QString& userId, bool enable, bool isSelf);
};

}  // namespace sorvel_test
