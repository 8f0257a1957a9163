#include "sv_meeting_setting_impl.h"

#include "entry/t_export_entry.h"
#include "interfaces/export/it_export_meeting_setting_mgr.h"
#include "service_holder.h"

namespace kivo_halla {

namespace {

ITExportMeetingSettingMgr* manager() {
    return sorvel_base::TExportEntry::Instance()->meetingSettingMgr();
}

}  // namespace

SVMeetingSettingImpl* SVMeetingSettingImpl::protectedPtr(bool create, bool reset) {
    return holdService<SVMeetingSettingImpl>(create, reset);
}

void SVMeetingSettingImpl::setIsCameraOnWhenJoiningRoom(bool on) {
    if (auto* mgr = manager())
        mgr->setSelfCameraEnable(on);
}

bool SVMeetingSettingImpl::isCameraOnWhenJoiningRoom() const {
    auto* mgr = manager();
    return mgr != nullptr && mgr->selfCameraEnable();
}

void SVMeetingSettingImpl::setIsMicrophoneOnWhenJoiningRoom(bool on) {
    if (auto* mgr = manager())
        mgr->setSelfMicroPhoneEnable(on);
}

bool SVMeetingSettingImpl::isMicrophoneOnWhenJoiningRoom() const {
    auto* mgr = manager();
    return mgr != nullptr && mgr->selfMicroPhoneEnable();
}

void SVMeetingSettingImpl::setPreviewVideoMirrorMode(KivoPreviewVideoMirrorMode mode) {
    if (auto* mgr = manager())
        mgr->setSelfCameraMirrorMode(static_cast<ITExportMeetingSettingMgr::CameraMirrorMode>(mode));
}

KivoPreviewVideoMirrorMode SVMeetingSettingImpl::previewVideoMirrorMode() const {
    auto* mgr = manager();
    return mgr ? static_cast<KivoPreviewVideoMirrorMode>(mgr->selfCameraMirrorMode())
               : kPreviewMirrorOff;
}

void SVMeetingSettingImpl::setVideoFitMode(KivoVideoFitMode mode) {
    if (auto* mgr = manager())
        mgr->setVideoFillMode(static_cast<ITExportMeetingSettingMgr::VideoFillMode>(mode));
}

KivoVideoFitMode SVMeetingSettingImpl::videoFitMode() const {
    auto* mgr = manager();
    return mgr ? static_cast<KivoVideoFitMode>(mgr->videoFillMode()) : kVideoFill;
}

}  // namespace kivo_halla
