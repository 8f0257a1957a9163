// The share service, as far as the application services and the in-room UI
// read it. Signal of the implementation, reached by signature:
//   currentShareModelUpdated(TShareModelSharedPointer shareModel).
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QVector>

#include "common/models/share_model.h"

class ITShareService {
  public:
    // A copy of the open shares.
    virtual QVector<QSharedPointer<TShareModel>> shareModelList() const = 0;
    // Null when nothing is shared.
    virtual QSharedPointer<TShareModel> currentShareModel() const = 0;

  protected:
    ~ITShareService() = default;
};

Q_DECLARE_INTERFACE(ITShareService, "Sorvel.ITShareService")
