/*
 * Opening a privacy page here comes down to one log line naming the device kind and a false
 * answer. The permission answer is read from a process-wide flag that starts false and that the
 * testing setter alone writes; it is atomic so threads can read it during a write.
 */
#include "platform/desktop/platform_privacy.h"

#include <atomic>

#include <QLoggingCategory>

namespace {

std::atomic<bool> g_screenCaptureNeedsPermission{false};

Q_LOGGING_CATEGORY(lcPrivacy, "kivo.platform.privacy")

const char* kindName(PlatformPrivacy::Kind kind) {
    switch (kind) {
        case PlatformPrivacy::Kind::kCamera:
            return "camera";
        case PlatformPrivacy::Kind::kMicrophone:
            return "microphone";
        case PlatformPrivacy::Kind::kScreenCapture:
            return "screen capture";
        case PlatformPrivacy::Kind::kAccessibility:
            return "accessibility";
    }
    // Reached only by a value outside the enumerators, since each of those returns above.
    return "unknown";
}

}  // namespace

bool PlatformPrivacy::open(Kind kind) {
    qCInfo(lcPrivacy) << "no privacy settings page for" << kindName(kind) << "on this system";
    return false;
}

bool PlatformPrivacy::screenCaptureNeedsPermission() {
    return g_screenCaptureNeedsPermission.load();
}

void PlatformPrivacy::setScreenCaptureNeedsPermissionForTesting(bool needs) {
    g_screenCaptureNeedsPermission.store(needs);
}
