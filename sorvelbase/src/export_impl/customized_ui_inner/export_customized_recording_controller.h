// The host's recording requests (class signals for the in-room side) and the
// in-room recording reports (interface signals for the host).
#pragma once

#include <QObject>
#include <QString>

#include "interfaces/export/it_export_customized_recording_controller.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

class TExportCustomizedRecordingController : public QObject,
                                             public ITExportCustomizedRecordingController {
    Q_OBJECT
    Q_INTERFACES(ITExportCustomizedRecordingController)

  public:
    Q_INVOKABLE explicit TExportCustomizedRecordingController(QObject* parent = nullptr);
    ~TExportCustomizedRecordingController() override;

    void setStorageLocation(const QString& path) override;
    QString getStorageLocation() override;
    void startRecord() override;
    void stopRecord() override;
    ITExportCustomizedRecordingController::RecordStatus getRecordStatus() override;
    // Stores without a request: the path came from the settings.
    void setStorageLocationFromSetting(const QString& path) override;
    void setRecordErrorFromInner(
        const ITExportCustomizedRecordingController::RecordError& error) override;
    void setRecordStatusFromInner(
        const ITExportCustomizedRecordingController::RecordStatus& status) override;

  signals:
    void recordError(int error) override;
    void recordStatusChanged(int status) override;

    void setStorageLocationRequest(const QString& path);
    void startRecordRequest();
    void stopRecordRequest();

  private:
    QString m_storageLocation;
    ITExportCustomizedRecordingController::RecordStatus m_status =
        ITExportCustomizedRecordingController::kRecordStatusIdle;
};

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
