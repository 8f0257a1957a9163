// The video layout of the room window: requests go to the export layer's
// controller after a check of the value in force; their results reach the
// listeners from the event loop (LayoutCtrlResultErrorEvent), the export
// layer's change and failure signals at once.
#pragma once

#include <string>

#include <QEvent>
#include <QList>
#include <QObject>

#include "export_controllers.h"
#include "interfaces/export/it_export_customized_layout_controller.h"
#include "kivo_halla/kivo_customized_ui.h"

namespace kivo_halla {

class LayoutCtrlResultErrorEvent : public QEvent {
  public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(2000);
    explicit LayoutCtrlResultErrorEvent(LayoutResultError error) : QEvent(kType), m_error(error) {}
    LayoutResultError getError() const { return m_error; }

  private:
    LayoutResultError m_error;
};

class CustomizedLayoutControllerImpl : public QObject, public ISVCustomizedLayoutController {
    Q_OBJECT

  public:
    void installCallbackCollector(ISVCustomizedLayoutCtrlEvent* listener) override;
    void removeCallbackCollector(ISVCustomizedLayoutCtrlEvent* listener) override;
    void setSyncLayoutEnable(bool enable) override;
    void setLayoutMode(const LayoutMode& mode) override;
    void setSpeaker(const std::string& userId) override;
    LayoutMode getLayoutMode() override;
    std::string getSpeakerId() override;
    std::string getLayoutModifyUserId() override;
    bool getSyncLayoutEnable() override;
    int setLayoutSelectButtonVisible(bool visible) override;

    bool event(QEvent* event) override;

  public slots:
    void onSyncLayoutEnableChanged(bool sync);
    void onLayoutModeChanged(const ITExportCustomizedLayoutController::LayoutMode& mode);
    void onSpeakerIdChanged(const std::string& speakerId);
    void onLayoutModifyUserIdChanged(const std::string& userId);
    void onSetSyncLayoutEnableFailed();
    void onSetLayoutModeFailed();
    void onSetSpeakerFailed();

  private:
    ITExportCustomizedLayoutController* exportController();
    void postResult(LayoutResultError error);
    void notifyResult(LayoutResultError error);

    QList<ISVCustomizedLayoutCtrlEvent*> m_listeners;
    ExportSignalLink m_link;
};

}  // namespace kivo_halla
