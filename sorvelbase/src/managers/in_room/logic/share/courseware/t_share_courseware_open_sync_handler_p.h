#pragma once

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include "common/widgets/kivo_courseware_sync_tip.h"
#include "managers/in_room/logic/share/courseware/t_share_courseware_open_sync_handler.h"

namespace sorvel {
namespace inroom {
namespace mgr {

// One per share ID. Both flags are final.
struct KivoCoursewareOpenSyncState {
    bool allOpened = false;
    // The sharer closed the tip: counting goes on unseen.
    bool tipStopped = false;
    QVector<QString> expected;
    QVector<QString> opened;
};

class TShareCoursewareOpenSyncHandlerPrivate : public QObject {
    Q_OBJECT

  public:
    explicit TShareCoursewareOpenSyncHandlerPrivate(TShareCoursewareOpenSyncHandler* owner)
        : q(owner) {}

    bool isTracked() const;
    QStringList getMemberIds() const;
    void updateSyncList(const QStringList& members);
    void updateTipsGeometry();
    // Sets the tip's numbers; all opened also closes it with the tooltip.
    void showCounts(const KivoCoursewareOpenSyncState& state, bool finished);

    QPointer<KivoCoursewareSyncTip> tip;
    TShareModelSharedPointer current;
    QMap<QString, KivoCoursewareOpenSyncState> states;
    TShareCoursewareOpenSyncHandler* q;

  public slots:
    void onStopSyncOpenState();
    void onMemberCountChanged(unsigned int count);
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
