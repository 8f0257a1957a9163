// Crash handler installation and the launch of the error-report program.
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "common/log/preformatted_line.h"
#include "common/utils/platform_utils.h"
#include "entry/kivo_sorvel_entry.h"
#include "platform/crash_handler/crash_handler.h"

namespace {

// Tag for the log lines written here; the protocol and start-up sources use the same text, so the
// entry's messages can be filtered together.
constexpr char kTag[] = "AppEntry";
constexpr int kReportProductId = 10000;
// The error-report service's application ID (a build setting).
#ifndef KIVO_ERROR_REPORT_APP_ID
#define KIVO_ERROR_REPORT_APP_ID "1000000001"
#endif
constexpr char kReportAppId[] = KIVO_ERROR_REPORT_APP_ID;
constexpr char kReportedQtVersion[] = "5.12.10";

// Holds the single handler of the process. The function-local static is created on first use and
// is not a member of the entry, so installing, querying and removing all go through this
// reference. An empty pointer means that no handler is installed.
std::unique_ptr<kivo_crash::ExceptionHandler>& crashHandler() {
    static std::unique_ptr<kivo_crash::ExceptionHandler> handler;
    return handler;
}

}  // namespace

// Destroys the handler, after which onInitBreakpad() can install a new one; with none installed it
// does nothing. The handler keeps the entry's address as its context, so it has to be removed
// before the entry is destroyed.
void KivoSorvelEntry::removeCrashHandler() {
    crashHandler().reset();
}

bool KivoSorvelEntry::crashHandlerInstalled() {
    return crashHandler() != nullptr;
}

QString KivoSorvelEntry::dumpFolder() {
    return QDir(sorvel::GetAppDataPath()).absolutePath() + QDir::separator() + "dump";
}

// The ".." is left unresolved in the result: with the binary in /A/MacOS this gives
// /A/MacOS/../Report/KivoErrorReport.
QString KivoSorvelEntry::reportProgramPath() {
    return QStringLiteral("%1/../Report/KivoErrorReport")
        .arg(QCoreApplication::applicationDirPath());
}

// Installs the handler once; a second call returns early and leaves the first handler and its
// context in place.
void KivoSorvelEntry::onInitBreakpad() {
    HALLA_LINE(kTag, "entry");
    if (crashHandler() != nullptr)
        return;
    // Taken at start-up so that the path is already at hand when errorReportArguments() runs after
    // a crash.
    m_programPath = QCoreApplication::applicationFilePath();
    const QString folder = dumpFolder();
    // The handler is given this folder for its dumps, so it is created first. mkpath() also makes
    // missing parents and accepts a folder that already exists.
    QDir().mkpath(folder);
    crashHandler() = std::make_unique<kivo_crash::ExceptionHandler>(
        folder.toUtf8().toStdString(), &KivoSorvelEntry::willCrashCallback,
        &KivoSorvelEntry::crashCallback, this, true);
}

// Makes no decision of its own: it logs, ignores the context and answers true for every crash.
bool KivoSorvelEntry::willCrashCallback(void*) {
    HALLA_LINE(kTag, "entry");
    return true;
}

// Builds the command line of the report program from the dump path and from values the neighbours
// supply at that moment.
QStringList KivoSorvelEntry::errorReportArguments(const QString& dumpFile) {
    const QString logs = sorvel::GetAppDataPath() + QDir::separator() + "logs";
    // Both upload paths travel in one argument, split by "|", for example /d/logs|/d/dump/ab.dmp.
    // The two-value arg() fills both places in one pass, so a "%2" inside a folder name is not
    // taken for a place marker.
    const QString uploads = QStringLiteral("%1|%2").arg(QDir::toNativeSeparators(logs),
                                                        QDir::toNativeSeparators(dumpFile));
    QString roomId;
    // "0" is used only when there is no entrance service to ask; an ID obtained from the service
    // is passed on unchanged.
    if (!m_neighbours->currentRoomId(&roomId))
        roomId = QStringLiteral("0");
    // Falls back to asking Qt when onInitBreakpad() has not stored the path.
    const QString program =
        m_programPath.isEmpty() ? QCoreApplication::applicationFilePath() : m_programPath;
    return {
        QStringLiteral("--productid=%1").arg(kReportProductId),
        QStringLiteral("--apppath=%1").arg(QDir::toNativeSeparators(program)),
        QStringLiteral("--appversion=%1").arg(m_neighbours->appReadableVersion()),
        QStringLiteral("--removepath="),
        QStringLiteral("--uploadpath=%1").arg(uploads),
        QStringLiteral("--show=1"),
        QStringLiteral("--appid=%1").arg(QLatin1String(kReportAppId)),
        QStringLiteral("--deviceid=%1").arg(m_neighbours->deviceId()),
        QStringLiteral("--appsign=%1").arg(m_neighbours->appSign()),
        QStringLiteral("--language=%1").arg(m_neighbours->languageIsChinese() ? 0 : 1),
        QStringLiteral("--uploadfilename=%1").arg(m_neighbours->uplogNameList()),
        QStringLiteral("--threshold=%1").arg(m_neighbours->upLogThreshold()),
        QStringLiteral("--title=SorvelErrorReport"),
        QStringLiteral("--zippath=%1").arg(m_neighbours->uploadZipPath()),
        QStringLiteral("--contokenid=%1").arg(roomId),
        QStringLiteral("--qtversion=%1").arg(QLatin1String(kReportedQtVersion)),
    };
}

// Runs after a crash: names the dump file, builds the arguments and starts the report program. The
// context is the entry passed in by onInitBreakpad(); without it nothing can be reported and the
// answer is false. The last flag is ignored.
bool KivoSorvelEntry::crashCallback(const char* dumpDir, const char* dumpId, void* context, bool) {
    HALLA_LINE(kTag, "entry");
    auto* entry = static_cast<KivoSorvelEntry*>(context);
    if (entry == nullptr)
        return false;
    if (entry->m_crashHandled)
        return true;
    // Set before the work below, so a repeated call returns true above and does not start a second
    // report program.
    entry->m_crashHandled = true;
    HALLA_LINE(kTag, "dumpdir: %s, dumpid: %s", dumpDir ? dumpDir : "", dumpId ? dumpId : "");

    const QString dumpFile = QStringLiteral("%1/%2.dmp")
                                 .arg(QString::fromUtf8(dumpDir ? dumpDir : ""),
                                      QString::fromUtf8(dumpId ? dumpId : ""));
    // A non-empty override replaces the default location of the report program.
    const QString program = entry->m_reportProgramOverride.isEmpty()
                                ? reportProgramPath()
                                : entry->m_reportProgramOverride;
    // A missing program is only logged; the launch below is still attempted.
    if (!QFileInfo::exists(program)) {
        HALLA_ERROR_LINE(kTag, "reportPath is not exist, path: %s ", program.toUtf8().constData());
    }
    const QStringList arguments = entry->errorReportArguments(dumpFile);
    std::vector<std::string> argv;
    for (const QString& argument : arguments) {
        // The application signature is a secret: the line carries its length only.
        if (argument.startsWith(QLatin1String("--appsign="))) {
            // 10 is the length of "--appsign=", so an argument of 42 characters is logged as 32
            // chars.
            HALLA_LINE(kTag, "arg: --appsign=<%d chars>", argument.size() - 10);
        } else {
            HALLA_LINE(kTag, "arg: %s", argument.toUtf8().constData());
        }
        argv.push_back(argument.toUtf8().toStdString());
    }
    kivo_crash::LaunchDetached(program.toUtf8().toStdString(), argv);
    return true;
}
