// The host's customisation of the bottom toolbar: requests go out as class
// signals (for the bottom toolbar and main-window managers) and, for the
// invite button and the message box, straight to the in-meeting screen-share
// toolbar manager when a room is open.
#pragma once

#include <QObject>

#include "interfaces/export/it_export_customized_bottom_toolbar_controller.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

class TExportCustomizedBottomToolbarController : public QObject,
                                                 public ITExportCustomizedBottomToolbarController {
    Q_OBJECT
    Q_INTERFACES(ITExportCustomizedBottomToolbarController)

  public:
    Q_INVOKABLE explicit TExportCustomizedBottomToolbarController(QObject* parent = nullptr);
    ~TExportCustomizedBottomToolbarController() override;

    void setButtonEnable(
        const ITExportCustomizedBottomToolbarController::BottomToolbarButton& button,
        bool enable) override;
    void setButtonVisible(
        const ITExportCustomizedBottomToolbarController::BottomToolbarButton& button,
        bool visible) override;
    void setMessageBoxVisible(bool visible) override;
    void setHiddenMode(sorvel_base::SVMeetingBarHiddenMode mode) override;
    bool getMessageBoxVisible() override;

  signals:
    void buttonActivateChanged(
        const ITExportCustomizedBottomToolbarController::BottomToolbarButton& button,
        bool activate) override;
    void buttonEnableChanged(
        const ITExportCustomizedBottomToolbarController::BottomToolbarButton& button,
        bool enable) override;
    void buttonVisibleChanged(
        const ITExportCustomizedBottomToolbarController::BottomToolbarButton& button,
        bool visible) override;
    void chatEditorVisibleChanged(bool visible) override;

    void setButtonVisibleRequest(int button, bool visible);
    void setHiddenModeRequest(sorvel_base::SVMeetingBarHiddenMode mode);

  private:
    bool m_messageBoxVisible = true;
};

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
