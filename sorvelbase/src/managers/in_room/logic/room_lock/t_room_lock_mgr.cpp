/*
 * Sends one lock request at a time and reports how it went. lockRoom() sets m_requestPending and
 * signals the wanted state at once; onLockAccepted() or onLockRefused() clears the flag, and a
 * refusal signals the opposite state to undo the first signal. Changes the service reports come in
 * separately through onRoomLockStatusChanged().
 */
#include "managers/in_room/logic/room_lock/t_room_lock_mgr.h"

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "interfaces/services/status/it_zizizuv_azer_status_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// The room refuses with this code when there is nothing to tell the user.
constexpr int kSilentRefusal = 20011;

void showOnPrimaryWindow(const QString& text) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showNormalTooltip(text, ITTooltipUIMgr::kWindowPrimaryMain);
}

}  // namespace

TRoomLockMgr::TRoomLockMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoom(event); };
}

TRoomLockMgr::~TRoomLockMgr() = default;

// Asks the service, not the last request, so while a request is pending this can differ from the
// state just signalled.
bool TRoomLockMgr::isLocked() const {
    auto* status = context_helper::servicesInstance<ITZizizuvAzerStatusService>();
    return status != nullptr && status->isLocked();
}

void TRoomLockMgr::onEnterRoom(TInRoomEvent*) {
    // UniqueConnection keeps a second enter event from doubling each relayed signal.
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITRoomStatusService"),
                             "2roomLockStatusChanged(bool, bool)", this,
                             "1onRoomLockStatusChanged(bool, bool)", Qt::UniqueConnection);
}

void TRoomLockMgr::onRoomLockStatusChanged(bool locked, bool isChangedByRemote) {
    if (isChangedByRemote)
        emit statusChanged(locked);
    else
        emit statusReseted(locked);
}

// True means only that the request was sent; the outcome comes later. False means another request
// is pending or the service is missing, and nothing was signalled.
bool TRoomLockMgr::lockRoom(bool lock) {
    if (m_requestPending)
        return false;
    auto* status = context_helper::servicesInstance<ITRoomStatusService>();
    if (status == nullptr) {
        HALLA_WARNING << "no room status service, lock not sent:" << lock;
        return false;
    }
    // Set before the call, so an answer that comes at once can still clear it.
    m_requestPending = true;
    emit statusChanged(lock);
    status->updateRoomStatus(
        ITRoomStatusService::kStatusRoomLock,
        lock ? ITRoomStatusService::kRoomLocked : ITRoomStatusService::kRoomUnlocked, this,
        [this, lock] { onLockAccepted(lock); },
        [this, lock](int code) { onLockRefused(lock, code); });
    return true;
}

void TRoomLockMgr::onLockAccepted(bool lock) {
    HALLA_INFO << "update room lock status success, lock:" << lock;
    m_requestPending = false;
    showOnPrimaryWindow(lock ? KivoWordings::m_lock_conference_toast
                             : KivoWordings::m_unlock_conference_toast);
}

void TRoomLockMgr::onLockRefused(bool lock, int code) {
    m_requestPending = false;
    HALLA_WARNING << "fail to update room lock status , lock:" << lock << ", error code:" << code;
    // For lockRoom(true) listeners get statusChanged(true) and then statusReseted(false). This
    // comes before the check below, so a refusal without a notice also puts the state back.
    emit statusReseted(!lock);
    if (code == kSilentRefusal)
        return;
    showOnPrimaryWindow(lock ? KivoWordings::m_lock_conference_failed
                             : KivoWordings::m_unlock_conference_failed);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
