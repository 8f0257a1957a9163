// The host's layout requests. In this system they take no action: setters
// answer 2 (not a failure for the facade), getLayoutMode() answers 5. The
// change handlers keep a cache and signal only on a change.
#pragma once

#include <string>

#include <QObject>
#include <QString>

#include "interfaces/export/it_export_customized_layout_controller.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

class TExportCustomizedLayoutController : public QObject,
                                          public ITExportCustomizedLayoutController {
    Q_OBJECT
    Q_INTERFACES(ITExportCustomizedLayoutController)

  public:
    Q_INVOKABLE explicit TExportCustomizedLayoutController(QObject* parent = nullptr);
    ~TExportCustomizedLayoutController() override;

    int setSyncLayoutEnable(bool enable) override;
    int setLayoutMode(const ITExportCustomizedLayoutController::LayoutMode& mode) override;
    int setSpeaker(const std::string& userId) override;
    ITExportCustomizedLayoutController::LayoutMode getLayoutMode() override;
    std::string getSpeakerId() override;
    std::string getLayoutModifyUserId() override;
    bool getSyncLayoutEnable() override;
    void setLayoutSelectButtonVisible(bool visible) override;

    void handleLayoutSyncEnableChanged(bool enable);
    void handleSpeakerIdChanged(const QString& userId);
    void handleLayoutModeChanged(int mode);

  signals:
    void setSyncLayoutEnableFailed() override;
    void setLayoutModeFailed() override;
    void setSpeakerFailed() override;
    void syncLayoutEnableChanged(bool enable) override;
    void speakerIdChanged(const std::string& userId) override;
    void modifyUserIdChanged(const std::string& userId) override;
    void layoutModeChanged(const ITExportCustomizedLayoutController::LayoutMode& mode) override;

  private:
    void checkModifyUserIdChanged();

    int m_layoutMode = 0;
    bool m_syncLayout = false;
    QString m_speakerId;
    QString m_modifyUserId;
};

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
