// The share service (services context, interface ID "Sorvel.ITShareService"):
// the room's one keeper of the open shares and of the current share. Main
// thread.
//
// Signals of the implementation, reached by signature through the context:
//   initFinished(bool success)  the start-up list and current share were read
//                               (false: a read was refused, failed or invalid)
//   shareModelListUpdated()
//   currentShareModelUpdated(TShareModelSharedPointer shareModel)
//   whiteboardSDKInitFinished(bool success)
//   listItemUpdated(TShareModelSharedPointer shareModel, bool isAdded,
//                   quint64 operatorID)
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include "common/models/share_content_type.h"
#include "common/models/share_model.h"

class ITShareService {
  public:
    // Null when nothing is shared.
    virtual QSharedPointer<TShareModel> currentShareModel() const = 0;
    // A copy of the open shares, in the order they became known.
    virtual QVector<QSharedPointer<TShareModel>> shareModelList() const = 0;
    // The first open share with that ID, else null.
    virtual TShareModelSharedPointer queryShareModel(const QString& id) const = 0;
    // The first open share of that creator (user ID as decimal text), else
    // null; the second form also needs the kind.
    virtual TShareModelSharedPointer queryShareModelByCreatorID(const QString& creatorID) const = 0;
    virtual TShareModelSharedPointer queryShareModelByCreatorID(const QString& creatorID,
                                                                ShareContentType type) const = 0;
    // The open shares of that kind, in list order.
    virtual QVector<TShareModelSharedPointer> shareModelListOfContent(
        ShareContentType type) const = 0;
    // True once the room's whiteboard engine reported it is ready.
    virtual bool isWhiteboardSDKInitFinished() const = 0;

  protected:
    ~ITShareService() = default;
};

Q_DECLARE_INTERFACE(ITShareService, "Sorvel.ITShareService")
