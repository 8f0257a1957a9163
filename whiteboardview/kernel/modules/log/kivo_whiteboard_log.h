// The whiteboard library's logging: one statement object and its categories.
//
// A temporary `Log::LogEngineQt` made at the call site collects items as a
// QDebug does; when the statement ends it formats the line with Qt's message
// pattern (set by `initialize()`) and hands it to the engine's log writer:
// critical and fatal at level 1, warning at 2, debug and info at 3. A fatal
// statement is only written; the process goes on. A statement belongs to the
// thread that made it; statements may be made on any thread. Use the
// KIVO_WB_* macros, which fill in the call site.
#pragma once

#include <QDebug>
#include <QString>

#include "kivo_whiteboard_global.h"

namespace KIVOWHITEBOARDVIEW {
namespace Log {

// A statement is dropped when `level` is above its Qt message-type number
// (debug 0, warning 1, critical 2, fatal 3, info 4).
struct KIVOWHITEBOARDVIEW_EXPORT KivoLoggingCategory {
    QString name;
    int level = 0;
};

// The library's categories, each made on first use (thread-safe) and only
// read afterwards; every one has level 0.
KIVOWHITEBOARDVIEW_EXPORT const KivoLoggingCategory& Logger();
KIVOWHITEBOARDVIEW_EXPORT const KivoLoggingCategory& Canvas();
KIVOWHITEBOARDVIEW_EXPORT const KivoLoggingCategory& Course();
KIVOWHITEBOARDVIEW_EXPORT const KivoLoggingCategory& DynamicPPTView();
KIVOWHITEBOARDVIEW_EXPORT const KivoLoggingCategory& Engine();
KIVOWHITEBOARDVIEW_EXPORT const KivoLoggingCategory& DocService();
KIVOWHITEBOARDVIEW_EXPORT const KivoLoggingCategory& WhiteboardService();
KIVOWHITEBOARDVIEW_EXPORT const KivoLoggingCategory& WhiteboardManager();
KIVOWHITEBOARDVIEW_EXPORT const KivoLoggingCategory& FileManager();
KIVOWHITEBOARDVIEW_EXPORT const KivoLoggingCategory& WhiteboardModel();
KIVOWHITEBOARDVIEW_EXPORT const KivoLoggingCategory& FileModel();
KIVOWHITEBOARDVIEW_EXPORT const KivoLoggingCategory& WhiteboardView();
KIVOWHITEBOARDVIEW_EXPORT const KivoLoggingCategory& DocsView();

class KIVOWHITEBOARDVIEW_EXPORT LogEngineQt {
  public:
    LogEngineQt(const char* file, int line, const char* function);
    ~LogEngineQt();

    LogEngineQt(const LogEngineQt&) = delete;
    LogEngineQt& operator=(const LogEngineQt&) = delete;

    QDebug debug(const KivoLoggingCategory& category);
    QDebug info(const KivoLoggingCategory& category);
    QDebug warning(const KivoLoggingCategory& category);
    QDebug critical(const KivoLoggingCategory& category);
    QDebug fatal(const KivoLoggingCategory& category);

    // Sets the process-wide line pattern
    // "[%{time hh:mm:ss}][%{category}][%{threadid}][%{function}][%{line}]:%{message}".
    // Before it runs, lines take Qt's default pattern.
    static void initialize();
    static void unInitialize();
    // Creates the folder (with its parents) when missing, then makes it the
    // engine's log folder (3 files of 512 KiB).
    static void setLogPath(const char* path);

    // Kept for callers that name it; never set or read by the library.
    static QString m_logPath;

  private:
    QDebug choose(const KivoLoggingCategory& category, QtMsgType type);

    QString m_message;
    QDebug m_stream;
    QString m_categoryName;
    int m_categoryLevel = 0;
    int m_line;
    QByteArray m_file;
    QByteArray m_function;
    bool m_enabled = true;
    int m_type = QtDebugMsg;
};

}  // namespace Log
}  // namespace KIVOWHITEBOARDVIEW

#define KIVO_WB_LOG_STATEMENT_ \
    ::KIVOWHITEBOARDVIEW::Log::LogEngineQt(__FILE__, __LINE__, Q_FUNC_INFO)
#define KIVO_WB_DEBUG(category) KIVO_WB_LOG_STATEMENT_.debug(category)
#define KIVO_WB_INFO(category) KIVO_WB_LOG_STATEMENT_.info(category)
#define KIVO_WB_WARNING(category) KIVO_WB_LOG_STATEMENT_.warning(category)
#define KIVO_WB_CRITICAL(category) KIVO_WB_LOG_STATEMENT_.critical(category)
#define KIVO_WB_FATAL(category) KIVO_WB_LOG_STATEMENT_.fatal(category)
