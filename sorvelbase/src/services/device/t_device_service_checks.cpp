// The device service's consent checks and its error table.
#include "common/log/log_stream.h"
#include "platform/sdk_engine/kivo_sdk_engine_mac_utils.h"
#include "services/device/t_device_service.h"

namespace sorvel {
namespace services {

namespace {

// Undecided, allowed, and the status after them: the device may be used.
bool statusAllows(int status) {
    return status == 0 || status == 3 || status == 4;
}

}  // namespace

int TDeviceService::queryDeviceErrorState(QString deviceName) {
    return m_deviceErrors.value(deviceName, 0);
}

// A code without a device name is kept nowhere: nothing could query it.
void TDeviceService::recordDeviceError(const QString& deviceName, int errorCode) {
    if (deviceName.isEmpty()) {
        HALLA_WARNING << "device error without a device name:" << errorCode;
        return;
    }
    m_deviceErrors.insert(deviceName, errorCode);
}

bool TDeviceService::checkDeviceAuthorized(const QString& deviceName, bool emitError) {
    if (deviceName == QLatin1String(DeviceName::kCameraDeviceName))
        return checkCameraAuthorized(emitError);
    if (deviceName == QLatin1String(DeviceName::kMicrophoneDeviceName))
        return checkMicrophoneAuthorized(emitError);
    return true;
}

bool TDeviceService::checkCameraAuthorized(bool emitError) {
    return checkAuthorized(QLatin1String(DeviceName::kCameraDeviceName), cameraList(),
                           KivoSDKEngineMacUtils::kAuthorizedDeviceCamera, emitError);
}

bool TDeviceService::checkMicrophoneAuthorized(bool emitError) {
    return checkAuthorized(QLatin1String(DeviceName::kMicrophoneDeviceName), microphoneList(),
                           KivoSDKEngineMacUtils::kAuthorizedDeviceMicrophone, emitError);
}

// No system version is exempt here: the SDK-engine layer is always asked.
bool TDeviceService::checkAuthorized(const QString& deviceName,
                                     const QMap<QString, QString>& devices,
                                     int authorizedDevice,
                                     bool emitError) {
    if (devices.isEmpty()) {
        if (emitError) {
            HALLA_INFO << qPrintable(deviceName + QStringLiteral(" list is empty"));
            emit deviceError(deviceName, kDeviceListEmpty);
        }
        return true;
    }
    const int status = KivoSDKEngineMacUtils::checkDeviceAuthorizedStatus(
        static_cast<KivoSDKEngineMacUtils::AuthorizedDevice>(authorizedDevice));
    HALLA_INFO << "device authorized status:" << status;
    if (statusAllows(status))
        return true;
    if (emitError)
        emit deviceError(deviceName, kDeviceAccessRefused);
    return false;
}

}  // namespace services
}  // namespace sorvel
