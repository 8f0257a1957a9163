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

#include "common/models/share_model.h"
#include "engine/kivo_strata_define.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"

class TInRoomEvent;

namespace sorvel {
namespace services {

class TShareService;
class TWhiteboardHandler;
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
    void updateCurrentShare(const TShareModelSharedPointer& model);
    void clear();

    TShareService* m_owner;
};

}  // namespace services
}  // namespace sorvel
