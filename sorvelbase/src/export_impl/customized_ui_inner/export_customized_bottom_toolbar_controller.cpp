#include "export_impl/customized_ui_inner/export_customized_bottom_toolbar_controller.h"

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "interfaces/managers/it_screen_share_toolbar_mgr.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

TExportCustomizedBottomToolbarController::TExportCustomizedBottomToolbarController(QObject* parent)
    : QObject(parent) {}

TExportCustomizedBottomToolbarController::~TExportCustomizedBottomToolbarController() = default;

void TExportCustomizedBottomToolbarController::setButtonEnable(
    const ITExportCustomizedBottomToolbarController::BottomToolbarButton& button,
    bool enable) {
    emit buttonEnableChanged(button, enable);
}

void TExportCustomizedBottomToolbarController::setButtonVisible(
    const ITExportCustomizedBottomToolbarController::BottomToolbarButton& button,
    bool visible) {
    emit setButtonVisibleRequest(static_cast<int>(button), visible);
    emit buttonVisibleChanged(button, visible);
    if (button == kButtonInvite) {
        if (auto* toolbar = context_helper::inMeetingInstance<ITScreenShareToolbarMgr>()) {
            toolbar->setToolVisible(QStringLiteral("invite"), visible);
        }
    }
}

void TExportCustomizedBottomToolbarController::setMessageBoxVisible(bool visible) {
    if (auto* toolbar = context_helper::inMeetingInstance<ITScreenShareToolbarMgr>()) {
        toolbar->setToolVisible(QStringLiteral("talk"), visible);
    } else {
        HALLA_WARNING << "Can not get ITScreenShareToolbarMgr* to set input widget visible!!!";
    }
    m_messageBoxVisible = visible;
    emit chatEditorVisibleChanged(visible);
}

void TExportCustomizedBottomToolbarController::setHiddenMode(
    sorvel_base::SVMeetingBarHiddenMode mode) {
    emit setHiddenModeRequest(mode);
}

bool TExportCustomizedBottomToolbarController::getMessageBoxVisible() {
    return m_messageBoxVisible;
}

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
