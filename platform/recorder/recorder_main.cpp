// KivoRecord, the local recorder the application starts (its stand-in for
// this desktop): records the screen or the window its arguments name into
// the H.264 file of its save path while the application's link asks it to
// (recorder_session.h). The arguments are the application's twelve, in
// order (platform/recorder/link/recorder_link.h); exit 64 for others.
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/recorder/link/recorder_link.h"
#include "platform/recorder/recorder_session.h"

namespace {

int g_signalSocket[2] = {-1, -1};

void onTerminate(int) {
    const char byte = 1;
    // Only async-signal-safe calls here; the main loop does the rest.
    (void)!write(g_signalSocket[0], &byte, 1);
}

// SIGTERM (the application's end of a recorder that does not stop, the
// leftover check) completes the file as a stop does.
void stopOnTerminate(recorder::RecorderSession* session) {
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalSocket) != 0)
        return;
    auto* notifier =
        new QSocketNotifier(g_signalSocket[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [session] { session->stop(); });
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    recorder_link::Arguments arguments;
    QString error;
    if (!recorder_link::parseArguments(app.arguments().mid(1), &arguments, &error)) {
        recorder::log(error);
        return recorder_link::kExitBadArguments;
    }
    av_log_set_level(AV_LOG_ERROR);
    recorder::RecorderSession session(arguments);
    stopOnTerminate(&session);
    session.start();
    return app.exec();
}
