// The initialisation state the application service reports to the host.
#pragma once

namespace sorvel_base {

enum SdkInitStatus {
    kSdkInitFailed = 0,        // the gateway reported failure
    kSdkInitInitializing = 1,  // the application service is starting
    kSdkInitSucceeded = 2,     // the gateway reported success
};

}  // namespace sorvel_base
