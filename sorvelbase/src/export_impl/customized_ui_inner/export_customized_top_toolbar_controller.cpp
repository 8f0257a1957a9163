#include "export_impl/customized_ui_inner/export_customized_top_toolbar_controller.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

TExportCustomizedTopToolbarController::TExportCustomizedTopToolbarController(QObject* parent)
    : QObject(parent) {}

TExportCustomizedTopToolbarController::~TExportCustomizedTopToolbarController() = default;

void TExportCustomizedTopToolbarController::showFullScreen(bool fullScreen) {
    m_fullScreen = fullScreen;
    emit showFullscreenRequest(fullScreen);
}

bool TExportCustomizedTopToolbarController::fullScreenState() {
    return m_fullScreen;
}

void TExportCustomizedTopToolbarController::setHiddenMode(
    sorvel_base::SVMeetingBarHiddenMode mode) {
    m_hiddenMode = mode;
    emit setHiddenModeRequest(mode);
}

sorvel_base::SVMeetingBarHiddenMode TExportCustomizedTopToolbarController::hiddenMode() {
    return m_hiddenMode;
}

void TExportCustomizedTopToolbarController::setIsFullscreenFromInner(bool fullScreen) {
    m_fullScreen = fullScreen;
    emit fullScreenStateChanged(fullScreen);
}

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
