/*
 * Forms the public face of screen sharing and keeps no state of its own: room events and calls
 * from the interfaces are passed to the private object, and getters read its fields. The share,
 * the video source and the scene all live there, so both interfaces see the same values. The view
 * setters only store what they are given for later use by that object.
 */
#include "managers/in_room/logic/share/screen/t_share_screen_mgr.h"

#include <QCoreApplication>
#include <QGraphicsScene>

#include "common/log/log_stream.h"
#include "entry/in_room_event_capture.h"
#include "managers/in_room/logic/share/screen/t_share_screen_mgr_p.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// The in-room catalogue creates the manager by class name.
void registerShareScreenMgr() {
    qRegisterMetaType<TShareScreenMgr*>();
}

}  // namespace

// Runs the registration when the application object is constructed, so the class name is known
// before a room is entered.
Q_COREAPP_STARTUP_FUNCTION(registerShareScreenMgr)

TShareScreenMgr::TShareScreenMgr(QObject* parent)
    : QObject(parent),
      d(std::make_unique<TShareScreenMgrPrivate>(this)),
      m_capture(new TInRoomEventCapture(this)) {
    // The handlers hold the bare pointer, so d must keep the same object for as long as the
    // capture delivers events.
    TShareScreenMgrPrivate* p = d.get();
    m_capture->enterRoomHandler = [p](TInRoomEvent* event) { p->onEnterRoomEvent(event); };
    m_capture->leaveRoomHandler = [p](TInRoomEvent* event) { p->onLeaveRoomEvent(event); };
    m_capture->waitingChangedHandler = [p](TInRoomEvent* event) {
        p->onWaitingStateChangedEvent(event);
    };
    m_capture->roomDisconnectHandler = [p](TInRoomEvent* event) { p->onRoomDisconnect(event); };
    m_capture->roomReconnectHandler = [p](TInRoomEvent* event) { p->onRoomReconnect(event); };
    m_capture->roomKickOutHandler = [p](TInRoomEvent* event) { p->onRoomKickoutEvent(event); };
}

TShareScreenMgr::~TShareScreenMgr() = default;

bool TShareScreenMgr::isSharingScreen() const {
    // The content type is tested as well, so a current share of another kind does not count.
    return d->currentShare && d->currentShare->getContentType() == kShareContentScreen;
}

bool TShareScreenMgr::isCurrentMemberSharingScreen() const {
    return isSharingScreen() && d->isOwn(d->currentShare);
}

TShareModelSharedPointer TShareScreenMgr::getShareModel() const {
    return d->currentShare;
}

QSharedPointer<KivoVideoSourceModel> TShareScreenMgr::videoSource() {
    return d->source;
}

void TShareScreenMgr::show(int) {}

void TShareScreenMgr::updateScene(QGraphicsScene* scene) {
    d->scene = scene;
}

void TShareScreenMgr::updateViewGeometry(QRectF geometry) {
    d->viewGeometry = geometry;
}

void TShareScreenMgr::hide() {}

void TShareScreenMgr::setWatermark(const QString& text) {
    d->watermark = text;
}

void TShareScreenMgr::setScaleFactor(qreal) {
    if (!d->currentShare)
        HALLA_INFO << "share model is null";
}

qreal TShareScreenMgr::scaleFactor() const {
    if (!d->currentShare)
        HALLA_INFO << "share model is null";
    return 1.0;
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
