// One Qt-style log statement of the in-room library.
//
// A temporary `LogStream` built with the call site collects streamed items and,
// when destroyed at the end of the statement, formats the line with Qt's
// message pattern and hands it to the channel of its type (log_channels.h):
// warning → warn, critical and fatal → error, debug and info → notice. A fatal
// statement is only written; it never ends the process. Use the HALLA_* macros.
// A stream belongs to the thread that made it; the file and function texts
// must outlive it (the macros pass literals).
//
// Items follow Qt's debug-stream rules (one space after each item unless
// nospace(), texts quoted unless noquote()). C strings, plain texts, integers
// and booleans are appended directly; any other item, and every item after
// it, goes through a QDebug on the same text, so manipulators and the
// operator<< of other types keep their meaning.
#pragma once

#include <memory>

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

    LogStream& debug(const KivoLoggingCategory& category);
    LogStream& info(const KivoLoggingCategory& category);
    LogStream& warning(const KivoLoggingCategory& category);
    LogStream& critical(const KivoLoggingCategory& category);
    LogStream& fatal(const KivoLoggingCategory& category);

    LogStream& space();
    LogStream& nospace();
    LogStream& quote();
    LogStream& noquote();

    LogStream& operator<<(const char* text);
    LogStream& operator<<(const QString& text);
    LogStream& operator<<(bool value);
    LogStream& operator<<(int value) { return appendNumber(value); }
    LogStream& operator<<(unsigned int value) { return appendNumber(value); }
    LogStream& operator<<(long value) { return appendNumber(value); }
    LogStream& operator<<(unsigned long value) { return appendNumber(value); }
    LogStream& operator<<(long long value) { return appendNumber(value); }
    LogStream& operator<<(unsigned long long value) { return appendNumber(value); }
    template <typename T>
    LogStream& operator<<(const T& item) {
        if (m_enabled)
            qdebug() << item;
        return *this;
    }

    // The statement as a Qt debug stream; every later item goes through it.
    QDebug& qdebug();

  private:
    LogStream& choose(const KivoLoggingCategory& category, QtMsgType type, bool enabled);
    void reserve();
    // Whether an item may be appended without the QDebug.
    bool direct() const { return m_enabled && !m_debug; }
    void endItem() {
        if (m_space)
            m_buffer += QLatin1Char(' ');
    }
    template <typename Number>
    LogStream& appendNumber(Number value) {
        if (direct()) {
            reserve();
            m_buffer += QString::number(value);
            endItem();
        } else if (m_enabled) {
            *m_debug << value;
        }
        return *this;
    }

    QString m_buffer;
    std::unique_ptr<QDebug> m_debug;
    KivoLoggingCategory m_category;
    int m_line;
    const char* m_file;
    const char* m_function;
    bool m_enabled = true;
    bool m_space = true;
    bool m_quote = true;
    QtMsgType m_type = QtDebugMsg;
};

}  // namespace Log

#define HALLA_LOG_STREAM_ Log::LogStream(__FILE__, __LINE__, Q_FUNC_INFO)
#define HALLA_DEBUG HALLA_LOG_STREAM_.debug(Log::Halla())
#define HALLA_INFO HALLA_LOG_STREAM_.info(Log::Halla())
#define HALLA_WARNING HALLA_LOG_STREAM_.warning(Log::Halla())
#define HALLA_CRITICAL HALLA_LOG_STREAM_.critical(Log::Halla())
#define HALLA_FATAL HALLA_LOG_STREAM_.fatal(Log::Halla())
