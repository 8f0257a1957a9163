// The host's recording requests and the in-room recording reports. Export
// interface.
#pragma once

#include <QObject>
#include <QString>

class ITExportCustomizedRecordingController {
  public:
    enum RecordStatus : int { kRecordStatusIdle = 0, kRecordStatusRecording = 1 };
    // Has no named values; with int as its fixed type it can carry any error number.
    enum RecordError : int {};

    virtual void setStorageLocation(const QString& path) = 0;
    virtual QString getStorageLocation() = 0;
    virtual void startRecord() = 0;
    virtual void stopRecord() = 0;
    virtual ITExportCustomizedRecordingController::RecordStatus getRecordStatus() = 0;
    virtual void setStorageLocationFromSetting(const QString& path) = 0;
    // Takes the error as the enum, while the recordError signal hands it on as a plain int.
    virtual void setRecordErrorFromInner(
        const ITExportCustomizedRecordingController::RecordError& error) = 0;
    virtual void setRecordStatusFromInner(
        const ITExportCustomizedRecordingController::RecordStatus& status) = 0;

    // signals
    virtual void recordError(int error) = 0;
    // The status crosses as an int, so kRecordStatusRecording arrives as 1 and receivers compare
    // it with the RecordStatus numbers.
    virtual void recordStatusChanged(int status) = 0;

  protected:
    ~ITExportCustomizedRecordingController() = default;
};

Q_DECLARE_INTERFACE(ITExportCustomizedRecordingController,
                    "Sorvel.ITExportCustomizedRecordingController")
