// TDevHelperUIMgr: owns the developers' links window of one room, made
// hidden and without parent with the manager and shown only on request.
// Main thread.
#pragma once

#include <QObject>
#include <QPointer>

#include "interfaces/managers/it_dev_helper_ui_mgr.h"

namespace sorvel {
namespace inroom {
namespace ui {
class TDevHelperWindow;
}  // namespace ui

namespace mgr {

class TDevHelperUIMgr : public QObject, public ITDevHelperUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITDevHelperUIMgr)

  public:
    Q_INVOKABLE explicit TDevHelperUIMgr(QObject* parent = nullptr);
    // The window is deleted later.
    ~TDevHelperUIMgr() override;

    void showDevHelperWindow() override;

  private:
    QPointer<ui::TDevHelperWindow> m_window;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
