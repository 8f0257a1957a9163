/*
 * Keeps four device presets in memory and announces each one as it is set. Values are not compared
 * with the old ones, so setting the same value twice emits twice.
 */
#include "export_impl/export_meeting_setting_mgr.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

TExportMeetingSettingMgr::TExportMeetingSettingMgr(QObject* parent) : QObject(parent) {}

TExportMeetingSettingMgr::~TExportMeetingSettingMgr() = default;

void TExportMeetingSettingMgr::setSelfCameraEnable(bool enable) {
    // A directly connected slot that calls selfCameraEnable() still reads the old value, so it
    // must use the signal's argument.
    emit setSelfCameraEnableRequest(enable);
    m_cameraEnabled = enable;
}

void TExportMeetingSettingMgr::setSelfCameraMirrorMode(
    const ITExportMeetingSettingMgr::CameraMirrorMode& mode) {
    emit setSelfCameraMirrorModeRequest(static_cast<int>(mode));
    m_mirrorMode = mode;
}

void TExportMeetingSettingMgr::setSelfMicroPhoneEnable(bool enable) {
    emit setSelfMicroPhoneEnableRequest(enable);
    m_microphoneEnabled = enable;
}

void TExportMeetingSettingMgr::setVideoFillMode(
    const ITExportMeetingSettingMgr::VideoFillMode& mode) {
    emit setVideoFillModeRequest(static_cast<int>(mode));
    m_fillMode = mode;
}

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
