/*
 * Collects the items of one statement in a string and sends the finished line from the destructor.
 * Each item takes one of two ways: straight into the buffer while no QDebug exists, or through a
 * QDebug writing to the same buffer once one has been made. The spacing and quoting flags are kept
 * beside the QDebug, so both ways follow the same settings. The severity call comes first in the
 * macros and can switch the statement off, after which the << operators append nothing.
 */
#include "common/log/log_stream.h"

#include <QByteArray>
#include <QMessageLogContext>

#include "common/log/log_channels.h"

namespace Log {

namespace {

// A text QDebug prints between quotes as it is: printable ASCII without
// quote or backslash (anything else QDebug escapes).
bool quotesAsItIs(const QString& text) {
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u > 0x7e || u == '"' || u == '\\')
            return false;
    }
    return true;
}

// Room for a usual line, so that appending items seldom reallocates.
constexpr int kLineReserve = 256;

}  // namespace

LogStream::LogStream(const char* file, int line, const char* function)
    : m_line(line), m_file(file ? file : ""), m_function(function ? function : "") {}

LogStream::~LogStream() {
    if (!m_enabled) {
        return;
    }
    // Qt drops the space QDebug leaves after the last item; a string-backed
    // QDebug keeps it, so drop it here.
    m_debug.reset();
    if (m_buffer.endsWith(QLatin1Char(' '))) {
        m_buffer.chop(1);
    }
    const QMessageLogContext context(m_file, m_line, m_function,
                                     m_category.categoryNameUtf8().constData());
    // The array is a named local so that the pointer passed to the channel stays valid during the
    // call.
    const QByteArray line = qFormatLogMessage(m_type, context, m_buffer).toUtf8();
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

void LogStream::reserve() {
    if (m_buffer.capacity() < kLineReserve)
        m_buffer.reserve(kLineReserve);
}

// Made on first need and given the flags set so far: nospace() before the first such item only
// clears m_space, and the new QDebug picks that up here.
QDebug& LogStream::qdebug() {
    if (!m_debug) {
        m_debug = std::make_unique<QDebug>(&m_buffer);
        if (!m_space)
            m_debug->nospace();
        if (!m_quote)
            m_debug->noquote();
    }
    return *m_debug;
}

LogStream& LogStream::space() {
    // As QDebug::space(), which also writes a space.
    m_space = true;
    if (m_debug)
        m_debug->space();
    else if (m_enabled)
        m_buffer += QLatin1Char(' ');
    return *this;
}

LogStream& LogStream::nospace() {
    m_space = false;
    if (m_debug)
        m_debug->nospace();
    return *this;
}

LogStream& LogStream::quote() {
    m_quote = true;
    if (m_debug)
        m_debug->quote();
    return *this;
}

LogStream& LogStream::noquote() {
    m_quote = false;
    if (m_debug)
        m_debug->noquote();
    return *this;
}

// On the direct way, one pass finds both the length and whether all is ASCII. A null text counts
// as an empty item, still followed by the space.
LogStream& LogStream::operator<<(const char* text) {
    if (direct()) {
        reserve();
        // ASCII needs no decoding.
        const char* end = text;
        bool ascii = true;
        for (; end && *end; ++end)
            ascii = ascii && static_cast<unsigned char>(*end) < 0x80;
        if (ascii)
            m_buffer += QLatin1String(text, static_cast<int>(end - text));
        else
            m_buffer += QString::fromUtf8(text, static_cast<int>(end - text));
        endItem();
    } else if (m_enabled) {
        *m_debug << text;
    }
    return *this;
}

// With quoting on, ab is appended as "ab", while a text containing a quote, or é, makes the
// QDebug, and all later items go through it too.
LogStream& LogStream::operator<<(const QString& text) {
    if (direct() && (!m_quote || quotesAsItIs(text))) {
        reserve();
        if (m_quote) {
            m_buffer += QLatin1Char('"');
            m_buffer += text;
            m_buffer += QLatin1Char('"');
        } else {
            m_buffer += text;
        }
        endItem();
    } else if (m_enabled) {
        qdebug() << text;
    }
    return *this;
}

// Goes out as a C string, so quote() does not put quotes round it.
LogStream& LogStream::operator<<(bool value) {
    return *this << (value ? "true" : "false");
}

// Can only switch the statement off, never back on. The stream keeps its own copy of the category,
// whose name the destructor reads. Operands of a disabled statement are still evaluated; only the
// appending is skipped.
LogStream& LogStream::choose(const KivoLoggingCategory& category, QtMsgType type, bool enabled) {
    if (!enabled) {
        m_enabled = false;
    }
    m_category = category;
    m_type = type;
    return *this;
}

LogStream& LogStream::debug(const KivoLoggingCategory& category) {
    return choose(category, QtDebugMsg, category.isDebugEnabled());
}

LogStream& LogStream::info(const KivoLoggingCategory& category) {
    return choose(category, QtInfoMsg, category.isInfoEnabled());
}

LogStream& LogStream::warning(const KivoLoggingCategory& category) {
    return choose(category, QtWarningMsg, category.isWarningEnabled());
}

LogStream& LogStream::critical(const KivoLoggingCategory& category) {
    return choose(category, QtCriticalMsg, category.isCriticalEnabled());
}

LogStream& LogStream::fatal(const KivoLoggingCategory& category) {
    return choose(category, QtFatalMsg, category.isFatalEnabled());
}

}  // namespace Log
