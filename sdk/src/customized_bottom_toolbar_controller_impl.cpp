/*
 * Translates between the public bottom tool bar interface and the export layer's controller. Each
 * setter fetches the controller through exportController(), which also sees to the signal link,
 * and drops the request when there is none. In the other direction, the export layer's signals
 * arrive at the two slots, and enable changes go on to the listeners.
 */
#include "customized_bottom_toolbar_controller_impl.h"

#include "common/context/sorvel_connect.h"
#include "listener_list.h"

namespace kivo_halla {

namespace {

using ExportButton = ITExportCustomizedBottomToolbarController::BottomToolbarButton;

}  // namespace

ITExportCustomizedBottomToolbarController*
CustomizedBottomToolbarControllerImpl::exportController() {
    ITExportCustomizedBottomToolbarController* controller = exportBottomToolbarController();
    // The link gets the controller as a QObject, since the export interface is reached by its own
    // type; the cast gives null when there is no controller.
    m_link.ensure(dynamic_cast<QObject*>(controller), [this] {
        const QString id = QStringLiteral("Sorvel.ITExportCustomizedBottomToolbarController");
        // SIGNAL and SLOT turn the signatures into text, so the enum type is spelled out as in the
        // slot's declaration; the alias ExportButton would not match.
        sorvel_base::connect(
            id,
            SIGNAL(buttonActivateChanged(
                const ITExportCustomizedBottomToolbarController::BottomToolbarButton&, bool)),
            this,
            SLOT(onButtonActivateChanged(
                const ITExportCustomizedBottomToolbarController::BottomToolbarButton&, bool)),
            Qt::UniqueConnection);
        sorvel_base::connect(
            id,
            SIGNAL(buttonEnableChanged(
                const ITExportCustomizedBottomToolbarController::BottomToolbarButton&, bool)),
            this,
            SLOT(onButtonEnableChanged(
                const ITExportCustomizedBottomToolbarController::BottomToolbarButton&, bool)),
            Qt::UniqueConnection);
    });
    return controller;
}

// Touches the list alone; the signals are joined by exportController(), which the setters call.
void CustomizedBottomToolbarControllerImpl::installCallbackCollector(
    ISVCustomizedBottomToolbarCtrlEvent* listener) {
    installListener(m_listeners, listener);
}

void CustomizedBottomToolbarControllerImpl::removeCallbackCollector(
    ISVCustomizedBottomToolbarCtrlEvent* listener) {
    removeListener(m_listeners, listener);
}

// Without a controller the mode is not kept for later, so the caller has to set it again.
void CustomizedBottomToolbarControllerImpl::setHiddenMode(const KivoToolBarHiddenMode& mode) {
    if (auto* controller = exportController())
        controller->setHiddenMode(static_cast<sorvel_base::SVMeetingBarHiddenMode>(mode));
}

// The cast carries the number over unchanged, so the public and export button enums must agree
// value by value.
void CustomizedBottomToolbarControllerImpl::setButtonEnable(const BottomToolbarButton& button,
                                                            bool enable) {
    if (auto* controller = exportController())
        controller->setButtonEnable(static_cast<ExportButton>(button), enable);
}

void CustomizedBottomToolbarControllerImpl::setButtonVisible(const BottomToolbarButton& button,
                                                             bool visible) {
    if (auto* controller = exportController())
        controller->setButtonVisible(static_cast<ExportButton>(button), visible);
}

void CustomizedBottomToolbarControllerImpl::setMessageBoxVisible(bool visible) {
    if (auto* controller = exportController())
        controller->setMessageBoxVisible(visible);
}

// Activation changes stop here; listeners hear of enable changes alone.
void CustomizedBottomToolbarControllerImpl::onButtonActivateChanged(const ExportButton&, bool) {}

void CustomizedBottomToolbarControllerImpl::onButtonEnableChanged(const ExportButton& button,
                                                                  bool enable) {
    const auto publicButton = static_cast<BottomToolbarButton>(button);
    notifyListeners(m_listeners, [&](ISVCustomizedBottomToolbarCtrlEvent* listener) {
        listener->onButtonEnableChanged(publicButton, enable);
    });
}

}  // namespace kivo_halla
