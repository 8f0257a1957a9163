#include "common/log/log_stream.h"

#include <QByteArray>
#include <QMessageLogContext>

#include "common/log/log_channels.h"

namespace Log {

LogStream::LogStream(const char* file, int line, const char* function)
    : m_debug(&m_buffer),
      m_line(line),
      m_file(file ? file : ""),
      m_function(function ? function : "") {}

LogStream::~LogStream() {
    if (!m_enabled) {
        return;
    }
    // Qt drops the space QDebug leaves after the last item; a string-backed
    // QDebug keeps it, so drop it here.
    QString message = m_buffer;
    if (message.endsWith(QLatin1Char(' '))) {
        message.chop(1);
    }
    const QByteArray category = m_category.categoryName().toUtf8();
    QMessageLogContext context(m_file.c_str(), m_line, m_function.c_str(), category.constData());
    const QByteArray line = qFormatLogMessage(m_type, context, message).toUtf8();
    switch (m_type) {
        case QtWarningMsg:
            writeWarn(line.constData());
            break;
        case QtCriticalMsg:
        case QtFatalMsg:
            writeError(line.constData());
            break;
        case QtDebugMsg:
        case QtInfoMsg:
        default:
            writeNotice(line.constData());
            break;
    }
}

QDebug LogStream::choose(const KivoLoggingCategory& category, QtMsgType type, bool enabled) {
    if (!enabled) {
        m_enabled = false;
    }
    m_category = category;
    m_type = type;
    return m_debug;
}

QDebug LogStream::debug(const KivoLoggingCategory& category) {
    return choose(category, QtDebugMsg, category.isDebugEnabled());
}

QDebug LogStream::info(const KivoLoggingCategory& category) {
    return choose(category, QtInfoMsg, category.isInfoEnabled());
}

QDebug LogStream::warning(const KivoLoggingCategory& category) {
    return choose(category, QtWarningMsg, category.isWarningEnabled());
}

QDebug LogStream::critical(const KivoLoggingCategory& category) {
    return choose(category, QtCriticalMsg, category.isCriticalEnabled());
}

QDebug LogStream::fatal(const KivoLoggingCategory& category) {
    return choose(category, QtFatalMsg, category.isFatalEnabled());
}

}  // namespace Log
