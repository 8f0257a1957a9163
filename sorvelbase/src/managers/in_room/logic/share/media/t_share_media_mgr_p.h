// The working part of TShareMediaMgr: the current media share, its video
// source, the sharer's player handler and the room state that decides
// whether media streams are published or pulled. Main thread.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

#include "common/models/member_model.h"
#include "common/models/share_model.h"
#include "engine/kivo_strata_define.h"
#include "interfaces/managers/it_share_media_mgr.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "interfaces/services/stream/t_custom_frames.h"
#include "interfaces/services/stream/t_stream_info.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"

class ITStreamService;
class KivoVideoSourceModel;

namespace sorvel {
namespace services {
class TWhiteboardIDQueryHandler;
}
namespace inroom {
namespace mgr {

class TShareMediaMgr;
class TShareMediaPlayerHandler;

class TShareMediaMgrPrivate : public QObject {
    Q_OBJECT
  public:
    // The media to open once the member's previous media share is closed.
    struct OpenningAnotherMediaInfo {
        QString localFilePath;
        QString cloudFileId;
        QString cloudTitle;
        bool isEmpty() const { return localFilePath.isEmpty() && cloudFileId.isEmpty(); }
        void clear() {
            localFilePath.clear();
            cloudFileId.clear();
            cloudTitle.clear();
        }
    };

    explicit TShareMediaMgrPrivate(TShareMediaMgr* owner);
    ~TShareMediaMgrPrivate() override;

    void onEnterRoom();
    void onLeaveRoom();
    void onWaitingChanged(bool waiting);
    void onKickedOut();
    void onDisconnected(bool temporary);

    bool checkShareMediaIsAllow();
    QString selectLocalMedia();
    // False when the address query was refused at once.
    bool openCloudFile(const QString& fileId, const QString& title);
    void openAnotherMedia(bool isLocal, const QString& fileId, const QString& title);
    bool update(TShareModelSharedPointer share);
    void showCloseDialog(TShareModelSharedPointer share);
    TShareModelSharedPointer firstOwnMediaShare() const;

    void startPlay();
    void resumePlay();
    void pausePlay();
    void stopPlay();

    bool isCurrentMemberShare(const TShareModelSharedPointer& share) const;
    void destroyHandler();
    void pauseAndMarkPaused();

    TShareModelSharedPointer currentShare;
    QSharedPointer<KivoVideoSourceModel> videoSource;
    QPointer<TShareMediaPlayerHandler> playerHandler;
    QPointer<services::TWhiteboardIDQueryHandler> idQueryHandler;
    bool canPublish = false;
    // True while the sharer's player state is copied into its share.
    bool mirroringPlayer = false;
    OpenningAnotherMediaInfo pendingOpen;
    QString watermark;

  public slots:
    void onPlayMediaIfStreamExistedEnter();
    void onShareModelListItemUpdated(TShareModelSharedPointer share, bool isAdded, quint64 value);
    void onRoomModeChanged(ITRoomStatusService::RoomMode mode, bool flag);
    void onCurrentMemberWaitStateChanged(QSharedPointer<TMemberModel> member, bool waiting);
    void onStreamExtraInfoUpdated(QString streamID, QVariantMap params);
    void onStreamAdded(const TStreamInfo& info);
    void onPublishStateUpdated(QString streamID,
                               KIVO::STRATA::KivoPublishChannel channel,
                               KIVO::STRATA::KivoPublisherState state);
    void onGatewayNotify(KivoGateway::NotifyCommandKey key, const QString& json);
    void onSharingModelPlayStateChanged(TShareModelSharedPointer share,
                                        TShareModel::VideoPlayState state);

  private slots:
    void onLocalVideoFrameReady(std::shared_ptr<TCustomVideoFrame> frame);
    void onLocalAudioFrameReady(std::shared_ptr<TCustomAudioFrame> frame);
    void onSyncStateAndRatioRequest(TShareModel::VideoPlayState state, quint64 millisecond);
    void onLocalPlayerPlayStateChanged(TShareModel::VideoPlayState state);

  private:
    void onConfirmOpenAnotherMedia(bool isLocal, const QString& fileId, const QString& title,
                                   TShareModelSharedPointer share);
    void onReadyOpenAnotherMedia();
    void onConfirmCloseSharingModel(TShareModelSharedPointer share, const QString& title);
    // Tells the user, asks the share service to close the share and tells
    // the outcome; `closed` follows the success while this part exists.
    void closeOwnShare(TShareModelSharedPointer share,
                       const QString& title,
                       const char* failureLog,
                       std::function<void()> closed);
    void querySource(const TShareModelSharedPointer& share);
    void checkIfStreamCanPublish();
    void updateStreamPublishStatus();
    void checkIfNeedPause();
    void refreshPublishing();
    void syncMediaInfoToRemote(TShareModel::VideoPlayState state, quint64 millisecond);
    void onPlayerSEIUpdated(const QString& streamID, const QString& text);
    void syncMediaInfoFromRemote(const QString& streamID, const QVariantMap& map);
    bool logStep(const char* step) const;
    // The sharer drives its player; everyone else, where `stream` is given,
    // pulls or drops the sharer's stream (what it shows follows the share).
    void runPlayStep(const char* step,
                     const std::function<void(TShareMediaPlayerHandler*)>& sharer,
                     void (ITStreamService::*stream)(const QString&));

    TShareMediaMgr* m_owner;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
