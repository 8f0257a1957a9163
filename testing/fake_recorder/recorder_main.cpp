// KivoRecord, the fake local recorder of the tests. It takes exactly the
// application's twelve arguments, in order:
//   --savepath= --mode= --wndhandle= --ipc= --screenid= --port= --appversion=
//   --deviceid= --uploadfilename= --zippath= --tokenid= --thredshold=
// and writes them, one "arg <text>" line each, to its side file
// (recorder_report.h). Its behaviour comes from KIVO_FAKE_RECORDER_MODE
// (recorder_session.h), since the command line is fixed:
//   (unset)   sends {2, 1, 0}, counts checked frames, stops on {0, 0, 0}
//   error:N   sends {3, N, 0}        exit:N   exits with N once connected
//   crash     abort() once connected  state0   sends {2, 0, 0}
//   short     a 5-byte message first  twice    a second connection
//   noconnect never connects          hang     ignores the stop
//   ends:N    sends {2, 1, 0}, then exits with 0 by itself after N ms
// Exit codes: as the mode says; 64 for arguments it does not take, 65 when
// the link cannot be reached.
#include <QCoreApplication>
#include <QStringList>

#include "platform/recorder/link/recorder_link.h"
#include "recorder_report.h"
#include "recorder_session.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    for (const QString& argument : arguments)
        fake_recorder::report(QStringLiteral("arg ") + argument);
    recorder_link::Arguments parsed;
    QString error;
    if (!recorder_link::parseArguments(arguments, &parsed, &error)) {
        fake_recorder::report(error);
        return recorder_link::kExitBadArguments;
    }
    const fake_recorder::Mode mode =
        fake_recorder::Mode::parse(qEnvironmentVariable("KIVO_FAKE_RECORDER_MODE"));
    fake_recorder::report(
        QStringLiteral("pid %1 mode %2").arg(app.applicationPid()).arg(mode.name));
    fake_recorder::Session session(mode, parsed.port, parsed.savePath);
    session.start();
    return app.exec();
}
