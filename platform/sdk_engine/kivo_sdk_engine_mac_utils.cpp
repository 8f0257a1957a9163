#include "platform/sdk_engine/kivo_sdk_engine_mac_utils.h"

#include <atomic>

namespace {

// Per device (indexed by its value): the status a test set, or -1 for the
// system's answer. Slot 2 is no device.
std::atomic<int> g_testStatus[4] = {{-1}, {-1}, {-1}, {-1}};

bool known(KivoSDKEngineMacUtils::AuthorizedDevice device) {
    return device == KivoSDKEngineMacUtils::kAuthorizedDeviceMicrophone ||
           device == KivoSDKEngineMacUtils::kAuthorizedDeviceCamera ||
           device == KivoSDKEngineMacUtils::kAuthorizedDeviceScreenCapture;
}

}  // namespace

int KivoSDKEngineMacUtils::checkDeviceAuthorizedStatus(AuthorizedDevice device) {
    if (known(device)) {
        const int status = g_testStatus[device].load();
        if (status >= 0)
            return status;
    }
    return kAuthorizedStatusAuthorized;
}

void KivoSDKEngineMacUtils::setAuthorizedStatusForTesting(AuthorizedDevice device, int status) {
    if (known(device))
        g_testStatus[device].store(status < 0 ? -1 : status);
}
