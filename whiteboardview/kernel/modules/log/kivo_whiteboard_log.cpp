/*
 * Turns one logging statement into one line for the engine's log writer. The constructor keeps the
 * call site, choose() records category and severity and returns the stream that gathers the items,
 * and the destructor formats and writes the result. Output therefore happens when the temporary
 * dies at the end of the statement.
 */
#include "log/kivo_whiteboard_log.h"

#include <QDir>
#include <QMessageLogContext>

#include "platform/strata_engine/kivo_whiteboard.h"

namespace KIVOWHITEBOARDVIEW {
namespace Log {

namespace {

constexpr char kLinePattern[] =
    "[%{time hh:mm:ss}][%{category}][%{threadid}][%{function}][%{line}]:%{message}";
constexpr int kLogFileCount = 3;
constexpr int kLogFileSize = 512 * 1024;

// The engine writer's levels: 1 error, 2 warning, 3 information.
int engineLevel(int type) {
    // Sorted by case, not by size: QtInfoMsg is 4, above QtFatalMsg at 3, yet belongs with debug
    // at level 3.
    switch (type) {
        case QtCriticalMsg:
        case QtFatalMsg:
            return 1;
        case QtWarningMsg:
            return 2;
        default:
            return 3;
    }
}

}  // namespace

// Defines an accessor whose local static is built on first call, so it also works during static
// initialisation. The function's name becomes the category text: Engine() logs as "Engine".
#define KIVO_WB_CATEGORY_(function)                                     \
    const KivoLoggingCategory& function() {                             \
        static const KivoLoggingCategory category{QStringLiteral(#function), 0}; \
        return category;                                                \
    }

KIVO_WB_CATEGORY_(Logger)
KIVO_WB_CATEGORY_(Canvas)
KIVO_WB_CATEGORY_(Course)
KIVO_WB_CATEGORY_(DynamicPPTView)
KIVO_WB_CATEGORY_(Engine)
KIVO_WB_CATEGORY_(DocService)
KIVO_WB_CATEGORY_(WhiteboardService)
KIVO_WB_CATEGORY_(WhiteboardManager)
KIVO_WB_CATEGORY_(FileManager)
KIVO_WB_CATEGORY_(WhiteboardModel)
KIVO_WB_CATEGORY_(FileModel)
KIVO_WB_CATEGORY_(WhiteboardView)
KIVO_WB_CATEGORY_(DocsView)

#undef KIVO_WB_CATEGORY_

QString LogEngineQt::m_logPath;

// The stream writes straight into m_message, so m_message must stay declared before m_stream.
LogEngineQt::LogEngineQt(const char* file, int line, const char* function)
    : m_stream(&m_message), m_line(line), m_file(file), m_function(function) {}

LogEngineQt::~LogEngineQt() {
    if (!m_enabled) {
        return;
    }
    // A string-backed QDebug keeps the space it puts after the last item.
    QString message = m_message;
    // Removes a single space: "code: 5 " becomes "code: 5".
    if (message.endsWith(QLatin1Char(' '))) {
        message.chop(1);
    }
    // Held in a local because the context stores bare pointers, which must stay valid until the
    // line is formatted.
    const QByteArray category = m_categoryName.toUtf8();
    QMessageLogContext context(m_file.constData(), m_line, m_function.constData(),
                               category.constData());
    const QByteArray line =
        qFormatLogMessage(static_cast<QtMsgType>(m_type), context, message).toUtf8();
    kivo_api_logger_write(engineLevel(m_type), line.constData());
}

QDebug LogEngineQt::choose(const KivoLoggingCategory& category, QtMsgType type) {
    m_categoryName = category.name;
    m_categoryLevel = category.level;
    m_type = type;
    // A category level of 1 drops debug (0) but passes warning (1) and info (4). A dropped
    // statement still collects its items; only the destructor skips the writing.
    if (m_categoryLevel > m_type) {
        m_enabled = false;
    }
    return m_stream;
}

QDebug LogEngineQt::debug(const KivoLoggingCategory& category) {
    return choose(category, QtDebugMsg);
}

QDebug LogEngineQt::info(const KivoLoggingCategory& category) {
    return choose(category, QtInfoMsg);
}

QDebug LogEngineQt::warning(const KivoLoggingCategory& category) {
    return choose(category, QtWarningMsg);
}

QDebug LogEngineQt::critical(const KivoLoggingCategory& category) {
    return choose(category, QtCriticalMsg);
}

QDebug LogEngineQt::fatal(const KivoLoggingCategory& category) {
    return choose(category, QtFatalMsg);
}

void LogEngineQt::initialize() {
    qSetMessagePattern(QString::fromLatin1(kLinePattern));
}

void LogEngineQt::unInitialize() {}

// An empty or null path creates no folder and is passed on unchanged.
void LogEngineQt::setLogPath(const char* path) {
    const QString folder = QString::fromUtf8(path ? path : "");
    if (!folder.isEmpty() && !QDir(folder).exists()) {
        QDir().mkpath(folder);
    }
    kivo_api_logger_set_folder(path, kLogFileCount, kLogFileSize);
}

}  // namespace Log
}  // namespace KIVOWHITEBOARDVIEW
