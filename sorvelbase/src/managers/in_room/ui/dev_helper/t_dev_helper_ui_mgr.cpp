/*
 * Creates the window together with the manager, keeps it hidden until showDevHelperWindow and
 * releases it with the manager.
 */
#include "managers/in_room/ui/dev_helper/t_dev_helper_ui_mgr.h"

#include <QCoreApplication>

#include "ui/in_room/dev_helper/t_dev_helper_window.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

void registerType() {
    qRegisterMetaType<TDevHelperUIMgr*>();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TDevHelperUIMgr::TDevHelperUIMgr(QObject* parent)
    : QObject(parent), m_window(new ui::TDevHelperWindow()) {
    m_window->hide();
}

TDevHelperUIMgr::~TDevHelperUIMgr() {
    // The guarded pointer is null if the window was destroyed elsewhere. deleteLater leaves the
    // deletion to the event loop, so an event still being handled by the window can finish first.
    if (!m_window.isNull())
        m_window->deleteLater();
}

void TDevHelperUIMgr::showDevHelperWindow() {
    if (!m_window.isNull())
        m_window->show();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
