/*
 * Passes the recording calls to a local or a server worker, chosen anew on each call from the
 * room's record mode and the user's role. Entering a room connects the member list's signal; when
 * the list is ready, the worker is created, then a lost server recording is restarted, then an
 * automatic start is tried. Before the first such signal there is no worker, so starts and stops
 * do nothing and the state reads idle. Restarts and automatic starts go through startRecord with
 * the primary window and meet the same checks as a user's start.
 */
#include "managers/in_room/logic/record/t_record_mgr.h"

#include <QCoreApplication>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_main_window_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "managers/in_room/logic/record/local/t_local_record_mgr.h"
#include "managers/in_room/logic/record/server/t_cdn_record_mgr.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// recordStartType values.
constexpr int kStartClosedForHost = 1;
constexpr int kStartAutomatic = 2;
// recordMode value of the server recording.
constexpr int kModeServer = 2;

ITRoomEntranceService* entrance() {
    return context_helper::servicesInstance<ITRoomEntranceService>();
}

// False while the current member is unknown, which makes isLocalRecord choose the local mode.
bool isHost() {
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer current = members ? members->currentMember() : nullptr;
    return current && current->isHost();
}

// A missing status service counts as a class that has not begun, so it holds back an automatic
// start.
bool classBegun() {
    auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>();
    return status && status->roomStatus() == ITRoomStatusService::kRoomStatusInProgress;
}

}  // namespace

TRecordMgr::TRecordMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    qRegisterMetaType<ITRecordMgr::RecordState>("ITRecordMgr::RecordState");
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
    m_capture->leaveRoomHandler = [this](TInRoomEvent* event) { onLeaveRoomEvent(event); };
    m_capture->roomKickOutHandler = [this](TInRoomEvent* event) { onKickOutEvent(event); };
}

TRecordMgr::~TRecordMgr() = default;

// Mode 2 and host: server. Mode 2 and any other member: local. Any other mode: local, whoever the
// user is.
bool TRecordMgr::isLocalRecord() const {
    ITRoomEntranceService* service = entrance();
    if (!service || service->roomConfig().recordMode != kModeServer)
        return true;
    return !isHost();
}

// ---- ITRecordMgr ----

void TRecordMgr::startRecord(QWidget* window) {
    ITRoomEntranceService* service = entrance();
    // Only the host is refused; another member's start goes on to the local worker.
    if (service && service->roomConfig().recordStartType == kStartClosedForHost && isHost()) {
        HALLA_WARNING << "current startType is:closed";
        return;
    }
    if (isLocalRecord()) {
        if (m_localRecordMgr)
            m_localRecordMgr->startRecord(window);
    } else if (m_cdnRecordMgr) {
        m_cdnRecordMgr->startRecord(window);
    }
}

void TRecordMgr::stopRecord() {
    if (isLocalRecord()) {
        if (m_localRecordMgr)
            m_localRecordMgr->stopRecord(false);
    } else if (m_cdnRecordMgr) {
        m_cdnRecordMgr->stopRecord();
    }
}

void TRecordMgr::updateRecordWindow(QWidget* window) {
    if (isLocalRecord()) {
        if (m_localRecordMgr)
            m_localRecordMgr->updateRecordWindow(window);
    } else if (m_cdnRecordMgr) {
        m_cdnRecordMgr->updateRecordWindow(window);
    }
}

ITRecordMgr::RecordState TRecordMgr::state() const {
    if (isLocalRecord())
        return m_localRecordMgr ? m_localRecordMgr->state() : kRecordStateIdle;
    return m_cdnRecordMgr ? m_cdnRecordMgr->state() : kRecordStateIdle;
}

// Empty for a server recording, which has no local file here.
QString TRecordMgr::currentSavePath() const {
    if (isLocalRecord() && m_localRecordMgr)
        return m_localRecordMgr->currentSavePath();
    return QString();
}

// ---- room events ----

void TRecordMgr::onEnterRoomEvent(TInRoomEvent* event) {
    // A failed entry connects nothing, so no worker is created because of it.
    if (event->errorCode() == 0)
        initGlobalConnection();
}

void TRecordMgr::onLeaveRoomEvent(TInRoomEvent*) {
    if (isLocalRecord()) {
        // Passes true where an ordinary stop passes false, so the local worker can tell leaving
        // the room from the user's stop.
        if (m_localRecordMgr)
            m_localRecordMgr->stopRecord(true);
    } else if (m_cdnRecordMgr) {
        m_cdnRecordMgr->stopRecord();
    }
}

// A server recording is left to the room's teardown.
void TRecordMgr::onKickOutEvent(TInRoomEvent* event) {
    if (!m_localRecordMgr)
        return;
    // The worker gets a copy, so its accepting or ignoring the event does not change the original.
    // sendEvent returns only after delivery, so a copy on the stack lives long enough.
    TInRoomEvent copy(*event);
    QCoreApplication::sendEvent(m_localRecordMgr, &copy);
}

void TRecordMgr::initGlobalConnection() {
    // Unique because a room can be entered again with this manager; a second connection would run
    // the start-up steps twice.
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITMemberListService"),
                             "2initFinished(bool, bool)", this,
                             "1onMemberListInitFinished(bool, bool)", Qt::UniqueConnection);
    ITRoomEntranceService* service = entrance();
    if (!service || !service->roomConfig().isLargeRoom())
        return;
    // The signal tells only of changes, so a class already in progress on entry is handled here.
    // On a first entry no worker exists yet and this start has no effect; onMemberListInitFinished
    // tries again.
    if (auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>())
        onLargeRoomStatusChanged(status->roomStatus(), false);
    context_helper::tconnect(
        TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.IITLargeRoomStatusService"),
        "2statusChanged(ITRoomStatusService::RoomStatus, bool)", this,
        "1onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus, bool)", Qt::UniqueConnection);
}

// ---- member list and class status ----

void TRecordMgr::onMemberListInitFinished(bool, bool) {
    // The order matters: both later steps need the worker, and the restart goes first so that the
    // automatic start finds it already under way.
    createRecordInstance();
    checkIsRestartRecord();
    adjustAutoRecordConfig();
}

void TRecordMgr::onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool) {
    // Only the beginning of the class acts here; other states neither start nor stop a recording.
    if (status == ITRoomStatusService::kRoomStatusInProgress)
        adjustAutoRecordConfig();
}

// Creates at most one worker of each mode and keeps it, so later member list reloads reuse it
// together with its state and restart mark.
void TRecordMgr::createRecordInstance() {
    if (isLocalRecord()) {
        if (m_localRecordMgr)
            return;
        m_localRecordMgr = new TLocalRecordMgr(this);
        connect(m_localRecordMgr, &TLocalRecordMgr::recordFinish, this, &TRecordMgr::recordFinish,
                Qt::UniqueConnection);
        connect(m_localRecordMgr, &TLocalRecordMgr::recordStateChanged, this,
                &TRecordMgr::recordStateChanged, Qt::UniqueConnection);
        return;
    }
    if (m_cdnRecordMgr)
        return;
    m_cdnRecordMgr = new TCdnRecordMgr(this);
    connect(m_cdnRecordMgr, &TCdnRecordMgr::recordStateChanged, this,
            &TRecordMgr::recordStateChanged, Qt::UniqueConnection);
}

void TRecordMgr::checkIsRestartRecord() {
    // Only a server recording is restarted, and only after its stream was lost; one ended by
    // stopRecord leaves no mark.
    if (isLocalRecord() || !m_cdnRecordMgr || !m_cdnRecordMgr->isNeedRestartRecord())
        return;
    if (state() == kRecordStateRecording) {
        HALLA_INFO << "record has working";
        return;
    }
    startWithPrimaryWindow();
}

void TRecordMgr::adjustAutoRecordConfig() {
    ITRoomEntranceService* service = entrance();
    if (!service)
        return;
    const RoomConfig& config = service->roomConfig();
    if (config.recordStartType != kStartAutomatic) {
        HALLA_INFO << "not auto record";
        return;
    }
    // A server start still waiting for its reply passes this test, but the server worker refuses a
    // start unless it is idle.
    if (state() == kRecordStateRecording) {
        HALLA_INFO << "record has working";
        return;
    }
    // Rooms that are not large skip this test and start as soon as the member list is ready.
    if (config.isLargeRoom() && !classBegun()) {
        HALLA_INFO << "class not begin";
        return;
    }
    startWithPrimaryWindow();
}

void TRecordMgr::startWithPrimaryWindow() {
    auto* windows = context_helper::globalInstance<ITMainWindowUIMgr>();
    if (windows)
        startRecord(windows->getMainWindow(ITMainWindowUIMgr::kMainWindowPrimary));
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
