// The host's customisation of the top toolbar (full screen, hiding).
#pragma once

#include <QObject>

#include "interfaces/export/it_export_customized_top_toolbar_controller.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

class TExportCustomizedTopToolbarController : public QObject,
                                              public ITExportCustomizedTopToolbarController {
    Q_OBJECT
    Q_INTERFACES(ITExportCustomizedTopToolbarController)

  public:
    Q_INVOKABLE explicit TExportCustomizedTopToolbarController(QObject* parent = nullptr);
    ~TExportCustomizedTopToolbarController() override;

    void showFullScreen(bool fullScreen) override;
    bool fullScreenState() override;
    void setHiddenMode(sorvel_base::SVMeetingBarHiddenMode mode) override;
    sorvel_base::SVMeetingBarHiddenMode hiddenMode() override;
    void setIsFullscreenFromInner(bool fullScreen) override;

  signals:
    void fullScreenStateChanged(bool fullScreen) override;

    void showFullscreenRequest(bool fullScreen);
    void setHiddenModeRequest(sorvel_base::SVMeetingBarHiddenMode mode);

  private:
    bool m_fullScreen = false;
    sorvel_base::SVMeetingBarHiddenMode m_hiddenMode = sorvel_base::kSVMeetingBarAutoHide;
};

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
