// The bottom tool bar of the room window: forwards to the export layer's
// controller and passes its enable changes back to the listeners.
#pragma once

#include <QList>
#include <QObject>

#include "export_controllers.h"
#include "interfaces/export/it_export_customized_bottom_toolbar_controller.h"
#include "kivo_halla/kivo_customized_ui.h"

namespace kivo_halla {

class CustomizedBottomToolbarControllerImpl : public QObject,
                                              public ISVCustomizedBottomToolbarController {
    Q_OBJECT

  public:
    void installCallbackCollector(ISVCustomizedBottomToolbarCtrlEvent* listener) override;
    void removeCallbackCollector(ISVCustomizedBottomToolbarCtrlEvent* listener) override;
    void setHiddenMode(const KivoToolBarHiddenMode& mode) override;
    void setButtonEnable(const BottomToolbarButton& button, bool enable) override;
    void setButtonVisible(const BottomToolbarButton& button, bool visible) override;
    void setMessageBoxVisible(bool visible) override;

  public slots:
    void onButtonActivateChanged(
        const ITExportCustomizedBottomToolbarController::BottomToolbarButton& button,
        bool activate);
    void onButtonEnableChanged(
        const ITExportCustomizedBottomToolbarController::BottomToolbarButton& button,
        bool enable);

  private:
    // The export controller, joined to this object's slots.
    ITExportCustomizedBottomToolbarController* exportController();

    QList<ISVCustomizedBottomToolbarCtrlEvent*> m_listeners;
    ExportSignalLink m_link;
};

}  // namespace kivo_halla
