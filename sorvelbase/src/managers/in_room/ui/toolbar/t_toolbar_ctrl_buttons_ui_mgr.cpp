/*
 * Provides the do-nothing form of the control buttons interface: it keeps no state, so a
 * visibility or checked state that is set cannot be read back, and buttonTriggered is never
 * emitted from here.
 */
#include "managers/in_room/ui/toolbar/t_toolbar_ctrl_buttons_ui_mgr.h"

#include <QCoreApplication>

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

void registerType() {
    qRegisterMetaType<TToolbarCtrlButtonsUIMgr*>();
}

}  // namespace

// Runs when the QCoreApplication object is constructed, so the pointer type is registered with
// Qt's meta-type system before the event loop starts.
Q_COREAPP_STARTUP_FUNCTION(registerType)

TToolbarCtrlButtonsUIMgr::TToolbarCtrlButtonsUIMgr(QObject* parent) : QObject(parent) {}

QWidget* TToolbarCtrlButtonsUIMgr::createButtonsContainer(const QString&) {
    return nullptr;
}

void TToolbarCtrlButtonsUIMgr::setButtonVisible(const QString&,
                                                ITToolbarCtrlButtonsUIMgr::ToolbarButton,
                                                bool) {}

bool TToolbarCtrlButtonsUIMgr::getButtonVisible(const QString&,
                                                ITToolbarCtrlButtonsUIMgr::ToolbarButton) const {
    return false;
}

void TToolbarCtrlButtonsUIMgr::setButtonChecked(const QString&,
                                                ITToolbarCtrlButtonsUIMgr::ToolbarButton,
                                                bool) {}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
