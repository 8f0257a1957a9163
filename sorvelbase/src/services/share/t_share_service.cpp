/*
 * Turns room events into calls on TShareServicePrivate and answers share lookups from the state
 * held there. The constructor fills the handlers of a TInRoomEventCapture: attended and enter-room
 * events start things up, while leaving, a kick-out or a lasting disconnect drops the state. The
 * lookups walk the share list in order, send nothing to the gateway, and give a null pointer or an
 * empty list when nothing matches; areRoomSharesRead tells an empty room from one whose shares are
 * not read yet.
 */
#include "services/share/t_share_service.h"

#include <functional>

#include <QCoreApplication>

#include "entry/in_room_event_capture.h"
#include "services/share/t_share_service_p.h"
#include "services/share/whiteboard/t_whiteboard_handler.h"

namespace sorvel {
namespace services {
namespace {

void registerType() {
    qRegisterMetaType<TShareService*>();
}

// The earliest share in list order wins when several match. Pointers are dereferenced untested,
// which holds because onShareModelAdded turns null models away.
TShareModelSharedPointer firstOf(const QVector<TShareModelSharedPointer>& list,
                                 const std::function<bool(const TShareModel&)>& matches) {
    for (const TShareModelSharedPointer& share : list)
        if (matches(*share))
            return share;
    return {};
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TShareService::TShareService(QObject*) : QObject(nullptr), d(new TShareServicePrivate(this)) {
    // Registered under this exact text so that queued signals and variants can carry the type by
    // name.
    qRegisterMetaType<TShareModel::VideoPlayState>("TShareModel::VideoPlayState");
    auto* capture = new TInRoomEventCapture(this);
    capture->attendedHandler = [this](TInRoomEvent* event) { d->onAttendedEvent(event); };
    capture->waitingChangedHandler = [](TInRoomEvent*) {};
    capture->enterRoomHandler = [this](TInRoomEvent* event) { d->onEnterRoomEvent(event); };
    capture->leaveRoomHandler = [this](TInRoomEvent*) { d->onRoomGone(); };
    capture->roomDisconnectHandler = [this](TInRoomEvent* event) {
        d->onRoomDisconnectEvent(event);
    };
    // A temporary loss keeps the state, and the next successful enter-room event reads the shares
    // again, so a reconnect needs no work here.
    capture->roomReconnectHandler = [](TInRoomEvent*) {};
    capture->roomKickOutHandler = [this](TInRoomEvent*) { d->onRoomGone(); };
}

TShareService::~TShareService() {
    delete d;
}

TShareModelSharedPointer TShareService::currentShareModel() const {
    return d->currentShare;
}

QVector<TShareModelSharedPointer> TShareService::shareModelList() const {
    return d->shareList;
}

TShareModelSharedPointer TShareService::queryShareModel(const QString& id) const {
    return firstOf(d->shareList, [&](const TShareModel& share) { return share.getID() == id; });
}

TShareModelSharedPointer TShareService::queryShareModelByCreatorID(const QString& creatorID) const {
    return firstOf(d->shareList,
                   [&](const TShareModel& share) { return share.getCreatorID() == creatorID; });
}

TShareModelSharedPointer TShareService::queryShareModelByCreatorID(const QString& creatorID,
                                                                   ShareContentType type) const {
    return firstOf(d->shareList, [&](const TShareModel& share) {
        return share.getCreatorID() == creatorID && share.getContentType() == type;
    });
}

QVector<TShareModelSharedPointer> TShareService::shareModelListOfContent(
    ShareContentType type) const {
    QVector<TShareModelSharedPointer> list;
    for (const TShareModelSharedPointer& share : d->shareList)
        if (share->getContentType() == type)
            list << share;
    return list;
}

bool TShareService::isWhiteboardSDKInitFinished() const {
    return d->whiteboardHandler && d->whiteboardHandler->isInited();
}

bool TShareService::areRoomSharesRead() const {
    return d->sharesRead;
}

}  // namespace services
}  // namespace sorvel
