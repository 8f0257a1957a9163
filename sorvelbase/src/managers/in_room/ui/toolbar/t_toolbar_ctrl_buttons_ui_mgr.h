// TToolbarCtrlButtonsUIMgr: the control buttons a host application could
// place on the room bars. Registered with the room's managers so the
// interface can be found; no component uses it, and every operation
// answers nothing. Main thread.
#pragma once

#include <QObject>

#include "interfaces/managers/it_toolbar_ctrl_buttons_ui_mgr.h"

namespace sorvel {
namespace inroom {
namespace mgr {

class TToolbarCtrlButtonsUIMgr : public QObject, public ITToolbarCtrlButtonsUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITToolbarCtrlButtonsUIMgr)

  public:
    Q_INVOKABLE explicit TToolbarCtrlButtonsUIMgr(QObject* parent = nullptr);

    // Null.
    QWidget* createButtonsContainer(const QString& containerID) override;
    void setButtonVisible(const QString& containerID,
                          ITToolbarCtrlButtonsUIMgr::ToolbarButton button,
                          bool visible) override;
    // False.
    bool getButtonVisible(const QString& containerID,
                          ITToolbarCtrlButtonsUIMgr::ToolbarButton button) const override;
    void setButtonChecked(const QString& containerID,
                          ITToolbarCtrlButtonsUIMgr::ToolbarButton button,
                          bool checked) override;

  signals:
    void buttonTriggered(QString containerID,
                         ITToolbarCtrlButtonsUIMgr::ToolbarButton button,
                         bool checked);
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
