// The system's privacy settings for the devices the room uses. On this
// system there are no such pages and screen capture needs no permission:
// open() logs and answers false. Thread-safe.
#pragma once

class PlatformPrivacy {
  public:
    enum class Kind { kCamera, kMicrophone, kScreenCapture, kAccessibility };

    // True when a settings page was opened.
    static bool open(Kind kind);
    // Whether the system asks the user before a screen can be captured.
    static bool screenCaptureNeedsPermission();
    // Tests: what screenCaptureNeedsPermission answers from now on (false is
    // this system's own answer).
    static void setScreenCaptureNeedsPermissionForTesting(bool needs);
};
