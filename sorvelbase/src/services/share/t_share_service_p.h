// TShareServicePrivate: the share service's list keeping. It receives the
// gateway's notifications, the stream service's publishing state and the
// start-up replies, and keeps the share list, its indexes and the current
// share (every container holds the same model objects). Owned by the
// service; main thread.
#pragma once

#include <functional>

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include "common/models/share_file_info.h"
#include "common/models/share_model.h"
#include "engine/kivo_strata_define.h"
#include "interfaces/services/share/it_share_service.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"
#include "platform/sdk_engine/kivo_gateway_response.h"
#include "services/share/share_play_state_writes.h"

class TInRoomEvent;
struct RoomConfig;

namespace KIVOWHITEBOARDVIEW {
class KivoWhiteboardModel;
}
namespace KivoGateway {
namespace Share {
class CreateShareRequest;
struct ShareFileInfo;
}
}  // namespace KivoGateway

namespace sorvel {
namespace services {

class TShareService;
class TWhiteboardHandler;

// The error code of a failed gateway request's response (0 for none).
inline int errorOf(const QSharedPointer<KivoGateway::IKivoGatewayResponse>& response) {
    return response ? response->errorCode() : 0;
}
class TWhiteboardIDQueryHandler;

class TShareServicePrivate : public QObject {
    Q_OBJECT

  public:
    explicit TShareServicePrivate(TShareService* owner);
    ~TShareServicePrivate() override;

    void onAttendedEvent(TInRoomEvent* event);
    void onEnterRoomEvent(TInRoomEvent* event);
    void onRoomDisconnectEvent(TInRoomEvent* event);
    // Leave, kick-out and a final disconnect.
    void onRoomGone();

    TShareModelSharedPointer currentShare;
    QPointer<TWhiteboardHandler> whiteboardHandler;
    // A new one at each enter-room; earlier ones stay as children.
    QPointer<TWhiteboardIDQueryHandler> idQueryHandler;
    QVector<TShareModelSharedPointer> shareList;
    QString pendingSwitchId;
    QMap<QString, TShareModelSharedPointer> shareIndex;
    QMap<QString, TShareModelSharedPointer> fileShareIndex;
    QVector<TShareModelSharedPointer> whiteboardList;
    SharePlayStateWrites playStateWrites;
    // From the room's loss to the end of its next start-up read.
    bool roomGone = false;
    // From the end of a successful start-up read to the room's loss.
    bool sharesRead = false;
    // The room of the last start-up read, and whether it is a large class:
    // the room's record is cleared while the room is gone.
    QString readRoomId;
    bool readRoomLarge = false;
    // The current share closed meanwhile and its room (see showShareThatStays).
    QString stayOwed;
    QString stayOwedRoom;
    void oweStay(const QString& closedId);
    // Once the room is read again: the stay owed is shown when the services
    // hold no current share, dropped when they hold another. While they
    // still hold the closed one (a read that came before the close's
    // notices) it waits for their next switch.
    void settleOwedStay();

    // ---- Share commands (t_share_service_commands.cpp) ----

    // The attended room's limits; a default record outside a room.
    static const RoomConfig& roomConfig();
    // Makes `model` current (null: nothing is) and announces it.
    void updateCurrentShare(const TShareModelSharedPointer& model);
    // After the library created `whiteboardId` for a share: `share` starts
    // the share of its model. A missing model or a share that does not
    // start fails the command and destroys the whiteboard.
    void onShareWhiteboardCreated(
        quint64 whiteboardId,
        const char* notStarted,
        const std::function<bool(KIVOWHITEBOARDVIEW::KivoWhiteboardModel*)>& share,
        const ShareFailCallBack& fail);
    bool shareFileWithWBModel(KIVOWHITEBOARDVIEW::KivoWhiteboardModel* model,
                              quint64 whiteboardId,
                              const TFileInfo& fileInfo,
                              const ShareSuccessCallBack& success,
                              const ShareFailCallBack& fail);
    bool shareWhiteboardWithWBModel(KIVOWHITEBOARDVIEW::KivoWhiteboardModel* model,
                                    quint64 whiteboardId,
                                    const ShareSuccessCallBack& success,
                                    const ShareFailCallBack& fail);
    // An empty answer of the sync-ID query fails the share and destroys
    // the whiteboard: a share without a sync ID shows nothing.
    bool hasSyncIds(const QVector<quint64>& syncIds,
                    quint64 whiteboardId,
                    const ShareFailCallBack& fail);
    // Sends the 602 of a created whiteboard's share; every way it does not
    // succeed destroys the whiteboard, which no share would ever close.
    void createWhiteboardShare(const KivoGateway::Share::CreateShareRequest& request,
                               quint64 whiteboardId,
                               const QString& name,
                               const char* opened,
                               const char* failed,
                               const ShareSuccessCallBack& success,
                               const ShareFailCallBack& fail);
    void destroyWhiteboard(quint64 whiteboardId);
    // One play-state write of share `id` to the services.
    bool sendPlayState(const QString& id,
                       TShareModel::VideoPlayState state,
                       const std::function<void(bool ok)>& answered);
    // A large class never leaves share mode: when its current share
    // `closedId` is closed, the newest share that stays open becomes current
    // on the services, or every member would be left on an empty sharing area.
    // While the room is gone the list is empty: the close is remembered and
    // the share that stays is made current once the room is read again and
    // the services hold no current share (settleOwedStay).
    void showShareThatStays(const QString& closedId);

  public slots:
    void onGatewayNotify(KivoGateway::NotifyCommandKey key, const QString& json);
    void onPublishStateUpdated(QString streamID,
                               KIVO::STRATA::KivoPublishChannel channel,
                               KIVO::STRATA::KivoPublisherState state);
    void onWhiteboardHandlerInitFinished();

  private:
    void uninitWhiteboardSDK();
    template <class Reply>
    void startUpRead(KivoGateway::RequestCommandKey key,
                     const char* failure,
                     const char* refused,
                     std::function<void(const Reply&)> onReply);
    void queryShareList();
    void queryCurrentShare();
    void onShareList(const QString& json);
    void onShareSwitch(const QString& json);
    void onShareStatus(const QString& json);
    void onShareModelAdded(const TShareModelSharedPointer& model, quint64 operatorID);
    void onShareModelRemoved(const TShareModelSharedPointer& model, quint64 operatorID);
    void dropSharesMissingFrom(const QVector<KivoGateway::Share::ShareFileInfo>& records);
    void clear();

    TShareService* m_owner;
};

}  // namespace services
}  // namespace sorvel
