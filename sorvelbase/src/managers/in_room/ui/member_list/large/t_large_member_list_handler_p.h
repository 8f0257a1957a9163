// Private part of TLargeMemberListHandler: the model's owner and the slots
// the services reach. Main thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QVector>

#include "common/models/member_model.h"

class KivoLargeMemberListModel;

namespace sorvel {
namespace inroom {
namespace mgr {

class TLargeMemberListHandler;

class TLargeMemberListHandlerPrivate : public QObject {
    Q_OBJECT

  public:
    explicit TLargeMemberListHandlerPrivate(TLargeMemberListHandler* handler);

    QPointer<KivoLargeMemberListModel> model;
    bool searchActive = false;
    TLargeMemberListHandler* q_ptr;

  public slots:
    void updateMemberList();
    void updateMemberList(const QVector<TMemberModelSharedPointer>& targetMembers);
    void onServiceInitFinished(bool succeeded, bool isFromReconnect);
    void onMemberCountChanged(unsigned int count);
    void onServiceListUpdated();

  private:
    void refreshUnlessSearching();
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
