#include "meeting_service_impl.h"

#include <QPointer>

#include "common/log/log_stream.h"
#include "core_service/kivo_core_service.h"
#include "core_service/kivo_room_service.h"
#include "customized_ui_mgr_impl.h"
#include "entry/t_export_entry.h"
#include "inner_error_code.h"
#include "interfaces/export/it_export_meeting_service_mgr.h"
#include "k_string_qt.h"
#include "listener_list.h"
#include "service_holder.h"

namespace kivo_halla {

namespace {

constexpr int kKickOutRoomEnded = 201;

ITExportMeetingServiceMgr* meetingServiceMgr() {
    return sorvel_base::TExportEntry::Instance()->meetingServiceMgr();
}

bool isPlainKickOut(int reason) {
    return reason == 101 || reason == 104 || reason == 105;
}

// A decimal number, or false: a wrong identity must not join as user 0.
bool parseDecimal(const KString& text, qint64* value) {
    bool ok = false;
    *value = toQString(text).toLongLong(&ok, 10);
    return ok;
}

}  // namespace

MeetingServiceImpl* MeetingServiceImpl::protectedPtr(bool create, bool reset) {
    return holdService<MeetingServiceImpl>(create, reset);
}

MeetingServiceImpl::MeetingServiceImpl() {
    connect(sorvel_base::TExportEntry::Instance().get(), &sorvel_base::TExportEntry::exportMgrsReady,
            this, [this] {
                bindRoomEvents();
                bindUserEvents();
            });
}

MeetingServiceImpl::~MeetingServiceImpl() {
    delete m_uiMgr;
}

void MeetingServiceImpl::installNotify(KivoInRoomServiceNotify* notify) {
    installListener(m_notifies, notify);
}

void MeetingServiceImpl::removeNotify(KivoInRoomServiceNotify* notify) {
    removeListener(m_notifies, notify);
}

void MeetingServiceImpl::setUIConfig(const KivoJoinRoomUIConfig& config) {
    m_uiConfig = config;
}

void MeetingServiceImpl::setRoomParameter(const KivoRoomParameter& parameter) {
    m_parameter = parameter;
}

CustomizedUiMgrImpl* MeetingServiceImpl::getCustomizedUiMgr() {
    if (m_uiMgr == nullptr)
        m_uiMgr = new CustomizedUiMgrImpl;
    return m_uiMgr;
}

KivoRoomService* MeetingServiceImpl::RoomService() {
    return KivoCoreService::instance()->roomService();
}

KivoAppMiscService* MeetingServiceImpl::AppMiscService() {
    return KivoCoreService::instance()->appMiscService();
}

void MeetingServiceImpl::bindRoomEvents() {
    ITExportMeetingServiceMgr* mgr = meetingServiceMgr();
    if (mgr == nullptr)
        return;
    // The export layer may outlive this service: each callback checks it.
    const QPointer<MeetingServiceImpl> self(this);
    ITExportMeetingServiceMgr::RoomEvent events;
    events.onAttendRoom = [self](int code) {
        if (self)
            self->onAttended(code);
    };
    events.onReconnected = [self](int code) {
        if (self)
            self->onReconnected(code);
    };
    events.onRoomLeaving = [self](int code) {
        if (self)
            self->onLeft(code);
    };
    events.onDisconnected = [self](int code, bool temporarilyBroken) {
        if (self)
            self->onDisconnected(code, temporarilyBroken);
    };
    events.onKickOutFromRoom = [self](ITExportMeetingServiceMgr::KickOutReason reason) {
        if (self)
            self->onKickedOut(static_cast<int>(reason));
    };
    events.onRoomEnded = [self](int code) {
        if (self)
            self->onRoomEnded(code);
    };
    events.onEnterRoom = [self](int code) {
        if (self)
            self->onEnteredRoom(code);
    };
    mgr->setRoomEvent(events);
}

void MeetingServiceImpl::bindUserEvents() {
    ITExportMeetingServiceMgr* mgr = meetingServiceMgr();
    if (mgr == nullptr)
        return;
    const QPointer<MeetingServiceImpl> self(this);
    ITExportMeetingServiceMgr::UserEvent events;
    events.onUserOnline = [self](long long userId) {
        if (!self)
            return;
        const KString roomId = toKString(self->m_roomId);
        notifyListeners(self->m_notifies, [&](KivoInRoomServiceNotify* notify) {
            notify->onMemberJoinRoom(roomId, userId);
        });
    };
    events.onUserOffline = [self](long long userId) {
        if (!self)
            return;
        const KString roomId = toKString(self->m_roomId);
        notifyListeners(self->m_notifies, [&](KivoInRoomServiceNotify* notify) {
            notify->onMemberLeaveRoom(roomId, userId);
        });
    };
    mgr->setUserEvent(events);
}

void MeetingServiceImpl::joinRoom(const KivoJoinRoomConfig& config) {
    if (m_state != kIdle)
        return;
    ITExportMeetingServiceMgr* mgr = meetingServiceMgr();
    if (mgr == nullptr) {
        notifyJoin(kKivoHallaErrorGeneral);
        return;
    }
    ITExportMeetingServiceMgr::AttendParam param;
    if (!parseDecimal(config.userID, &param.userId) ||
        !parseDecimal(config.productID, &param.productId) ||
        !parseDecimal(config.appID, &param.appId)) {
        HALLA_WARNING << "join refused: user, product and application IDs must be decimal numbers";
        notifyJoin(kKivoHallaErrorGeneral);
        return;
    }
    m_state = kJoining;
    param.roomId = toQString(config.roomID);
    param.userName = toQString(config.userName);
    param.role = static_cast<int>(config.role);
    param.token = toQString(config.token);
    param.attendType = 1;
    param.joinExtra = config.option;
    param.parameterText1 = toQString(m_parameter.subject);
    param.parameterText2 = toQString(m_parameter.hostName);
    param.parameterNumber1 = m_parameter.beginTimestamp;
    param.parameterNumber2 = m_parameter.roomValue;
    param.parameterText3 = toQString(m_parameter.streamKey);
    mgr->attend(param);
}

void MeetingServiceImpl::leaveRoom(const KivoLeaveRoomCommand& command) {
    KivoRoomService* roomService = RoomService();
    ITExportMeetingServiceMgr* mgr = meetingServiceMgr();
    // Without either nothing would ever answer, and the host would wait.
    if (roomService == nullptr || mgr == nullptr) {
        notifyLeave(kKivoHallaErrorGeneral);
        return;
    }
    roomService->CloseRoomWindows(false);
    if (command.isEndRoom != 0)
        mgr->end();
    else
        mgr->leave();
}

void MeetingServiceImpl::onAttended(int code) {
    if (code == 0)
        return;
    m_state = kIdle;
    notifyJoin(InnerErrorCode2MeetingErrorCode(code));
}

void MeetingServiceImpl::onReconnected(int) {
    m_state = kReconnected;
    raiseEvent(kRoomEventReconnected);
}

void MeetingServiceImpl::onLeft(int) {
    if (m_state != kIdle) {
        m_state = kIdle;
        raiseEvent(kRoomEventLeft);
        notifyLeave(kKivoHallaSuccess);
    }
    m_roomId.clear();
}

void MeetingServiceImpl::onDisconnected(int, bool temporarilyBroken) {
    m_state = kDisconnected;
    raiseEvent(temporarilyBroken ? kRoomEventDisconnectedTemporarily : kRoomEventDisconnected);
}

void MeetingServiceImpl::onKickedOut(int reason) {
    if (reason == kKickOutRoomEnded) {
        onRoomEnded(0);
    } else {
        m_state = kIdle;
        raiseEvent(isPlainKickOut(reason) ? kRoomEventKickedOut : kRoomEventKickedOutOther);
    }
    m_roomId.clear();
}

void MeetingServiceImpl::onRoomEnded(int code) {
    if (code != 0) {
        // Ending failed: the user is still in the room.
        m_state = kInRoom;
        notifyLeave(kKivoHallaErrorGeneral);
        return;
    }
    // An end the user asked for is told twice, by its answer and by the
    // services' notice of the end: the room ends once.
    if (m_state == kIdle)
        return;
    m_state = kIdle;
    raiseEvent(kRoomEventEnded);
    notifyLeave(kKivoHallaSuccess);
    m_roomId.clear();
}

void MeetingServiceImpl::onEnteredRoom(int code) {
    if (code != 0) {
        m_state = kIdle;
        notifyJoin(InnerErrorCode2MeetingErrorCode(code));
        return;
    }
    m_state = kInRoom;
    notifyJoin(kKivoHallaSuccess);
    applyUIConfig();
    if (KivoRoomService* roomService = RoomService())
        m_roomId = roomService->CurrentRoomId();
}

void MeetingServiceImpl::applyUIConfig() {
    CustomizedUiMgrImpl* ui = getCustomizedUiMgr();
    const KivoJoinRoomUIConfig config = m_uiConfig;
    ISVCustomizedBottomToolbarController* bottom = ui->bottomToolbarController();
    bottom->setMessageBoxVisible(!config.isChatBoxHidden);
    bottom->setButtonVisible(kBottomToolbarMore, !config.isMoreButtonHidden);
    bottom->setButtonVisible(kBottomToolbarRecord, !config.isRecordButtonHidden);
    bottom->setButtonVisible(kBottomToolbarInvite, config.isInviteButtonVisible);
    bottom->setButtonVisible(kBottomToolbarMembers, !config.isAttendeesButtonHidden);
    bottom->setButtonVisible(kBottomToolbarShare, !config.isShareButtonHidden);
    bottom->setButtonVisible(kBottomToolbarCamera, !config.isCameraButtonHidden);
    bottom->setButtonVisible(kBottomToolbarCameraMenu, !config.isCameraButtonHidden);
    bottom->setButtonVisible(kBottomToolbarMicrophone, !config.isMicrophoneButtonHidden);
    bottom->setButtonVisible(kBottomToolbarMicrophoneMenu, !config.isMicrophoneButtonHidden);
    bottom->setButtonVisible(kBottomToolbarSpeaker, !config.isSpeakerButtonHidden);
    bottom->setButtonVisible(kBottomToolbarSpeakerMenu, !config.isSpeakerButtonHidden);
    bottom->setHiddenMode(config.bottomBarHiddenMode);
    ui->topToolBarController()->setHiddenMode(config.topBarHiddenMode);
    ui->diskController()->setButtonVisible(kDiskButtonUploadFile, !config.isUploadFileButtonHidden);
    ui->diskController()->enableCompanyFiles(!config.isCompanyFilesDisabled);
    ui->watermarkController()->setWatermark(config.watermark);
}

void MeetingServiceImpl::raiseEvent(KivoRoomEvent event) {
    const KString roomId = toKString(m_roomId);
    notifyListeners(m_notifies, [&](KivoInRoomServiceNotify* notify) {
        notify->onInRoomEventNotify(event, roomId);
    });
}

void MeetingServiceImpl::notifyJoin(KivoHallaError error) {
    notifyListeners(m_notifies,
                    [error](KivoInRoomServiceNotify* notify) { notify->onJoinRoom(error); });
}

void MeetingServiceImpl::notifyLeave(KivoHallaError error) {
    notifyListeners(m_notifies,
                    [error](KivoInRoomServiceNotify* notify) { notify->onLeaveRoom(error); });
}

}  // namespace kivo_halla
