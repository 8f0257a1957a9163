// TShareService: the room's one keeper of shares. It brings up the room's
// whiteboard engine with the attend result's token (whiteboardSDKInitFinished
// follows each time the engine's list is known), reads the open shares
// (601) and the current share (607) at each successful enter-room event,
// follows the share-list, switch and status notifications (1401 to 1403),
// and, in large rooms, tells the gateway when the local main stream starts
// or stops publishing (608, 609). The services module creates one per room
// after a successful attend result and deletes it when the room is left.
// Main thread; signals in it_share_service.h.
#pragma once

#include <QObject>

#include "interfaces/services/share/it_share_service.h"

namespace sorvel {
namespace services {

class TShareServicePrivate;

class TShareService : public QObject, public ITShareService {
    Q_OBJECT
    Q_INTERFACES(ITShareService)

  public:
    Q_INVOKABLE explicit TShareService(QObject* parent = nullptr);
    ~TShareService() override;

    TShareModelSharedPointer currentShareModel() const override;
    QVector<TShareModelSharedPointer> shareModelList() const override;
    TShareModelSharedPointer queryShareModel(const QString& id) const override;
    TShareModelSharedPointer queryShareModelByCreatorID(const QString& creatorID) const override;
    TShareModelSharedPointer queryShareModelByCreatorID(const QString& creatorID,
                                                        ShareContentType type) const override;
    QVector<TShareModelSharedPointer> shareModelListOfContent(ShareContentType type) const override;
    bool isWhiteboardSDKInitFinished() const override;
    bool areRoomSharesRead() const override;
    bool shareFile(const TFileInfo& fileInfo, ShareSuccessCallBack success,
                   ShareFailCallBack fail) override;
    bool shareWhiteboard(ShareSuccessCallBack success, ShareFailCallBack fail) override;
    bool shareVideo(const TVideoMetaData& metaData, ShareSuccessCallBack success,
                    ShareFailCallBack fail) override;
    bool closeShare(TShareModelSharedPointer model, ShareSuccessCallBack success,
                    ShareFailCallBack fail) override;
    bool updateCurrentShareModel(const QString& id, ShareSuccessCallBack success,
                                 ShareFailCallBack fail) override;
    void updateCoursewareOpenCount(TShareModelSharedPointer model) override;
    bool syncMediaPlayState(TShareModelSharedPointer model,
                            TShareModel::VideoPlayState state) override;

  signals:
    void initFinished(bool success);
    void shareModelListUpdated();
    void currentShareModelUpdated(TShareModelSharedPointer shareModel);
    void whiteboardSDKInitFinished(bool success);
    void listItemUpdated(TShareModelSharedPointer shareModel, bool isAdded, quint64 operatorID);

  private:
    friend class TShareServicePrivate;
    TShareServicePrivate* d;
};

}  // namespace services
}  // namespace sorvel
