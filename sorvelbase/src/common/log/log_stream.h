// One Qt-style log statement of the in-room library.
//
// A temporary `LogStream` built with the call site collects streamed items and,
// when destroyed at the end of the statement, formats the line with Qt's
// message pattern and hands it to the channel of its type (log_channels.h):
// warning → warn, critical and fatal → error, debug and info → notice. A fatal
// statement is only written; it never ends the process. Use the HALLA_* macros.
// A stream belongs to the thread that made it.
#pragma once

#include <string>

#include <QDebug>
#include <QString>

#include "common/log/kivo_logging_category.h"

namespace Log {

class LogStream {
  public:
    LogStream(const char* file, int line, const char* function);
    ~LogStream();

    LogStream(const LogStream&) = delete;
    LogStream& operator=(const LogStream&) = delete;

    QDebug debug(const KivoLoggingCategory& category);
    QDebug info(const KivoLoggingCategory& category);
    QDebug warning(const KivoLoggingCategory& category);
    QDebug critical(const KivoLoggingCategory& category);
    QDebug fatal(const KivoLoggingCategory& category);

  private:
    QDebug choose(const KivoLoggingCategory& category, QtMsgType type, bool enabled);

    QString m_buffer;
    QDebug m_debug;
    KivoLoggingCategory m_category;
    int m_line;
    std::string m_file;
    std::string m_function;
    bool m_enabled = true;
    QtMsgType m_type = QtDebugMsg;
};

}  // namespace Log

#define HALLA_LOG_STREAM_ Log::LogStream(__FILE__, __LINE__, Q_FUNC_INFO)
#define HALLA_DEBUG HALLA_LOG_STREAM_.debug(Log::Halla())
#define HALLA_INFO HALLA_LOG_STREAM_.info(Log::Halla())
#define HALLA_WARNING HALLA_LOG_STREAM_.warning(Log::Halla())
#define HALLA_CRITICAL HALLA_LOG_STREAM_.critical(Log::Halla())
#define HALLA_FATAL HALLA_LOG_STREAM_.fatal(Log::Halla())
