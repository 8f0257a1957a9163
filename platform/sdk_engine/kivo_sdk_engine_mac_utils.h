// KivoSDKEngineMacUtils: the operating system's consent to use a camera, a
// microphone or the screen capture. Linux has no such consent, so every
// device answers 3 (allowed) unless a test has set another answer for the
// camera, the microphone or the screen capture. Thread-safe.
#pragma once

class KivoSDKEngineMacUtils {
  public:
    enum AuthorizedDevice {
        kAuthorizedDeviceMicrophone = 0,
        kAuthorizedDeviceCamera = 1,
        kAuthorizedDeviceScreenCapture = 3,
    };
    // The answers the system gives: undecided, restricted, refused, allowed.
    enum AuthorizedStatus {
        kAuthorizedStatusNotDetermined = 0,
        kAuthorizedStatusRestricted = 1,
        kAuthorizedStatusDenied = 2,
        kAuthorizedStatusAuthorized = 3,
    };

    KivoSDKEngineMacUtils() = delete;

    static int checkDeviceAuthorizedStatus(AuthorizedDevice device);

    // Tests: the answer for the device from now on; a negative status gives
    // back the system's answer. Devices other than the three are ignored.
    static void setAuthorizedStatusForTesting(AuthorizedDevice device, int status);
};
