// Following the shared window: its moves and size changes, minimizing,
// covering, hiding and closing as the capture service reports them, the
// window a presentation program puts in its place (and the return to the
// one it replaced), and the capture's errors.
#include "common/context/context_helper.h"
#include "common/wordings/kivo_wordings.h"
#include "managers/in_room/logic/share/media/media_step_timer.h"
#include "old_controllers/room_scene/sharing/kivo_desktop_view_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager_p.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/sharing_screen_log.h"

namespace {

// Capture errors: one the capture lives through, and the screen's
// resolution changed under it.
constexpr int kErrorRecoverable = 3;
constexpr int kErrorResolutionChanged = 5;

}  // namespace

// The service reports from its library's threads: queued to this thread.
// Made with the room, it may come after this object: asked at each start,
// connected once per service. Its reports count while the share is on: the
// library goes on following the window after the share's stop.
void KivoSharingScreenManagerPrivate::connectCapture() {
    auto* service = dynamic_cast<QObject*>(capture());
    // Returning early for a known service makes the call cheap at each start. A different service
    // object passes the test and gets its own connections.
    if (service == nullptr || service == connectedCapture.data())
        return;
    connectedCapture = service;
    const QString id = QStringLiteral("Sorvel.ITScreenCaptureService");
    const auto type = TContextEngine::kContextTypeServices;
    // These connections are made by signature text, so the argument types must be spelled the same
    // in the signal, the slot and the macros here; a mismatch shows up only at run time.
    context_helper::tconnect(type, id, SIGNAL(screenCaptureWindowError(int)), this,
                             SLOT(onScreenCaptureWindowError(int)), Qt::UniqueConnection);
    context_helper::tconnect(
        type, id, SIGNAL(screenCaptureWindowStateChanged(KivoScreenCaptureWindowStatus, WId, QRect)),
        this, SLOT(onScreenCaptureWindowStateChanged(KivoScreenCaptureWindowStatus, WId, QRect)),
        Qt::UniqueConnection);
    context_helper::tconnect(
        type, id, SIGNAL(screenProcessWindowChanged(KivoScreenCaptureWindowStatus, QVariantMap)),
        this, SLOT(onScreenProcessWindowChanged(KivoScreenCaptureWindowStatus, QVariantMap)),
        Qt::UniqueConnection);
}

void KivoSharingScreenManagerPrivate::onScreenCaptureWindowStateChanged(
    KivoScreenCaptureWindowStatus status_code, WId handle, QRect rect) {
    // Reports for another window are dropped. This matters after a switch to a program's new
    // window, when late reports about the replaced one could otherwise move the border or end the
    // share.
    if (handle == 0 || handle != windowHandle || !isShareOn())
        return;
    const int status = int(status_code);
    // The range test relies on the unchanged status being the lowest value of the enum and the
    // uncovered one the highest.
    if (status < KIVO_CAPTURE_WINDOW_UNCHANGED || status > KIVO_CAPTURE_WINDOW_UNCOVERED)
        return;
    // An unchanged report does not overwrite lastWindowStatus, so a move before it still counts
    // when the border timer ticks.
    if (status != KIVO_CAPTURE_WINDOW_UNCHANGED) {
        lastWindowStatus = status;
        if (status == KIVO_CAPTURE_WINDOW_MOVED) {
            views->setWindowSharingBorderViewVisible(false);
            // Each move restarts the 300 ms: moves at 0, 200 and 400 ms keep the border hidden
            // until about 700 ms, so it does not trail behind a dragged window.
            borderTimer->start(300);
        }
    }
    // Keeps the stored rectangle, the border and the play parameters in step with the window; a
    // status that changes the window's size must reach all three.
    const auto follow = [this, &rect] {
        sharedWindowRect = rect;
        views->refreshWindowSharingBorderView(rect);
        adjustPlayParms(calcSharingWindowSize(rect));
    };
    switch (status) {
    case KIVO_CAPTURE_WINDOW_DESTROYED:
        SHARING_SCREEN_LINE("window destroyed...");
        stopShareOnWindowClose();
        break;
    case KIVO_CAPTURE_WINDOW_RESIZED:
        follow();
        break;
    // The reported rectangle is not stored, so the notice appears on the screen where the window
    // last stood, and sharedWindowRect keeps that place.
    case KIVO_CAPTURE_WINDOW_MINIMIZED:
        views->setWindowSharingBorderViewVisible(false);
        views->showDialog(KivoWordings::m_share_window_is_minimized,
                          screenFromRect(sharedWindowRect, true));
        break;
    case KIVO_CAPTURE_WINDOW_RESTORED:
        sharedWindowRect = rect;
        views->closeDialog();
        views->refreshWindowSharingBorderView(rect);
        views->raiseWindowBorder();
        // A tick left from an earlier move has no more work once the border was refreshed and
        // raised.
        borderTimer->stop();
        adjustPlayParms(calcSharingWindowSize(rect));
        break;
    case KIVO_CAPTURE_WINDOW_ACTIVATED:
        sharedWindowRect = rect;
        break;
    case KIVO_CAPTURE_WINDOW_SHOWN:
        views->setWindowSharingBorderViewVisible(true);
        borderTimer->stop();
        follow();
        break;
    // Hiding is handled like closing: the share goes back to a replaced window if there is one,
    // and ends otherwise.
    case KIVO_CAPTURE_WINDOW_HIDDEN:
        SHARING_SCREEN_LINE("window hide...");
        stopShareOnWindowClose();
        break;
    case KIVO_CAPTURE_WINDOW_MOVED:
        SHARING_SCREEN_LINE("window move:(%d, %d, %d, %d)", rect.x(), rect.y(), rect.width(),
                            rect.height());
        follow();
        break;
    case KIVO_CAPTURE_WINDOW_COVERED:
        SHARING_SCREEN_LINE("window cover...");
        if (!kickedOut)
            views->poputToast(KivoWordings::m_window_cover_tip);
        break;
    case KIVO_CAPTURE_WINDOW_UNCOVERED:
        views->closeDialog();
        break;
    default:
        break;
    }
}

// The border comes back once no move was reported for a tick.
void KivoSharingScreenManagerPrivate::onBorderTimerTick() {
    // A tick shows the border only if a move is still the latest status. A window minimized within
    // the 300 ms keeps its border hidden.
    if (lastWindowStatus != KIVO_CAPTURE_WINDOW_MOVED || views->windowBorderViewVisible())
        return;
    views->setWindowSharingBorderViewVisible(true);
    borderTimer->stop();
}

void KivoSharingScreenManagerPrivate::onScreenCaptureWindowError(int error) {
    // Errors 1, 2, 4 and 5 end the share; 3 and values outside 1 to 5 are ignored, as is an error
    // that comes when no share is on.
    if (error < 1 || error > 5 || error == kErrorRecoverable || !isShareOn())
        return;
    if (error == kErrorResolutionChanged)
        pendingTip = KivoWordings::m_screen_resolution_changed;
    SHARING_SCREEN_ERROR_LINE("stop screen share beacuse screenCaptureWindow error: %d", error);
    emit pendingStopShareStateRequest();
}

void KivoSharingScreenManagerPrivate::stopShareOnWindowClose() {
    // A remembered window takes over as the target, and the share then goes on without a tip or a
    // stop request.
    if (restoreShareWindow())
        return;
    pendingTip = KivoWordings::m_your_share_window_is_close;
    views->closeWindowSharingBorderView();
    emit pendingStopShareStateRequest();
}

bool KivoSharingScreenManagerPrivate::restoreShareWindow() {
    if (previousWindows.isEmpty()) {
        SHARING_SCREEN_LINE("m_ppt params stack is empty...");
        return false;
    }
    // Last in, first out: if A was replaced by B and B by C, closing C returns to B and closing B
    // returns to A. The keys must match those written in onScreenProcessWindowChanged.
    const QVariantMap entry = previousWindows.pop();
    sharedWindowRect = entry.value("rect").toRect();
    windowHandle = static_cast<WId>(entry.value("sharingWindowHandle").toULongLong());
    windowTitle = entry.value("sharingWindowTitle").toString();
    return true;
}

// The capture library follows the program's new window itself.
void KivoSharingScreenManagerPrivate::onScreenProcessWindowChanged(KivoScreenCaptureWindowStatus,
                                                                   QVariantMap ProcessParams) {
    SHARING_SCREEN_LINE("entry");
    if (!isShareOn())
        return;
    if (ProcessParams.isEmpty()) {
        SHARING_SCREEN_ERROR_LINE("process params is empty!!!");
        return;
    }
    const WId handle = static_cast<WId>(ProcessParams.value("handle").toULongLong());
    // Without a new, different handle the present target and the stack stay as they are.
    if (handle == 0 || handle == windowHandle) {
        SHARING_SCREEN_ERROR_LINE("register window error!!!");
    } else {
        // The entry is built from the fields before they are overwritten below, so it describes
        // the window being replaced.
        const QVariantMap entry{{"rect", sharedWindowRect},
                                {"sharingWindowHandle", static_cast<quint64>(windowHandle)},
                                {"sharingWindowTitle", windowTitle}};
        // Entries are equal only if rectangle, handle and title all match; the same window at
        // another position is a new entry. A repeat is dropped before the target changes.
        if (previousWindows.contains(entry)) {
            SHARING_SCREEN_WARN_LINE("repeat ignore..");
            return;
        }
        previousWindows.push(entry);
        QRect frame;
        ITScreenCaptureService* service = capture();
        if (service == nullptr || !service->windowRect(handle, frame) || !frame.isValid()) {
            SHARING_SCREEN_WARN_LINE("get window rect failed...");
            // A full HD rectangle at the origin stands in when the real one cannot be read, so
            // sharedWindowRect stays valid until the next report of the window's position or size.
            frame = QRect(0, 0, 1920, 1080);
        }
        sharedWindowRect = frame;
        // From this assignment on, onScreenCaptureWindowStateChanged accepts reports for the new
        // window and drops those for the old one.
        windowHandle = handle;
        windowTitle = ProcessParams.value("window_title").toString();
    }
    SHARING_SCREEN_LINE("exit");
}
