#include "export_impl/customized_ui_inner/export_customized_layout_controller.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

namespace {

constexpr int kNotHandled = 2;
constexpr int kReportedLayoutMode = 5;

}  // namespace

TExportCustomizedLayoutController::TExportCustomizedLayoutController(QObject* parent)
    : QObject(parent) {}

TExportCustomizedLayoutController::~TExportCustomizedLayoutController() = default;

int TExportCustomizedLayoutController::setSyncLayoutEnable(bool) {
    return kNotHandled;
}

int TExportCustomizedLayoutController::setLayoutMode(
    const ITExportCustomizedLayoutController::LayoutMode&) {
    return kNotHandled;
}

int TExportCustomizedLayoutController::setSpeaker(const std::string&) {
    return kNotHandled;
}

ITExportCustomizedLayoutController::LayoutMode TExportCustomizedLayoutController::getLayoutMode() {
    return static_cast<ITExportCustomizedLayoutController::LayoutMode>(kReportedLayoutMode);
}

std::string TExportCustomizedLayoutController::getSpeakerId() {
    return std::string();
}

std::string TExportCustomizedLayoutController::getLayoutModifyUserId() {
    return std::string();
}

bool TExportCustomizedLayoutController::getSyncLayoutEnable() {
    return false;
}

void TExportCustomizedLayoutController::setLayoutSelectButtonVisible(bool) {}

void TExportCustomizedLayoutController::handleLayoutSyncEnableChanged(bool enable) {
    if (enable == m_syncLayout) {
        return;
    }
    m_syncLayout = enable;
    emit syncLayoutEnableChanged(enable);
    checkModifyUserIdChanged();
}

void TExportCustomizedLayoutController::handleSpeakerIdChanged(const QString& userId) {
    if (userId == m_speakerId) {
        return;
    }
    m_speakerId = userId;
    emit speakerIdChanged(userId.toStdString());
    checkModifyUserIdChanged();
}

void TExportCustomizedLayoutController::handleLayoutModeChanged(int mode) {
    if (mode == m_layoutMode) {
        return;
    }
    m_layoutMode = mode;
    emit layoutModeChanged(static_cast<ITExportCustomizedLayoutController::LayoutMode>(mode));
    checkModifyUserIdChanged();
}

// Who changed the layout is not reported by this system.
void TExportCustomizedLayoutController::checkModifyUserIdChanged() {}

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
