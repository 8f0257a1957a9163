/*
 * Parses one HTTP answer with a state machine that goes from Head to Body and ends in Done or
 * Failed. feed() appends to m_pending, and readHead() and readBody() take complete pieces off its
 * front, so the bytes may be split anywhere between calls. readHead() chooses the framing that
 * readBody() then follows. The owner of the connection must call finishAtClose() when it ends,
 * because an answer with neither a length nor chunks is complete only then.
 */
#include "network/kivo_http_response_parser.h"

namespace {

bool isToken(const QByteArray& text, const char* wanted) {
    return text.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
}

// A comma-separated field value names `wanted` (e.g. "close" in Connection).
bool listsToken(const QByteArray& value, const char* wanted) {
    // Whole items are compared, without regard to case or surrounding blanks: "Keep-Alive, Close"
    // names "close", but "closed" does not.
    for (const QByteArray& item : value.split(','))
        if (isToken(item, wanted))
            return true;
    return false;
}

}  // namespace

// The first field of that name wins. A null result means there is none, which is how readHead()
// notices a missing Content-Length.
QByteArray KivoHttpResponseParser::header(const QByteArray& name) const {
    for (const auto& field : m_headers)
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return field.second;
    return QByteArray();
}

KivoHttpResponseParser::State KivoHttpResponseParser::feed(const QByteArray& bytes) {
    if (m_state == State::Done || m_state == State::Failed) {
        // The answer is settled, so later bytes are only kept for leftover().
        m_pending += bytes;
        return m_state;
    }
    m_started = m_started || !bytes.isEmpty();
    m_pending += bytes;
    // One call may pass through interim heads, the final head and the whole body. The loop stops
    // when a step reports that it needs more bytes.
    while (m_state == State::Head || m_state == State::Body) {
        const bool progressed = m_state == State::Head ? readHead() : readBody();
        if (m_state == State::Failed)
            return m_state;
        if (!progressed)
            break;
    }
    return m_state;
}

KivoHttpResponseParser::State KivoHttpResponseParser::finishAtClose() {
    // Only an UntilClose body may end this way. With Content-Length 10 and 4 bytes received, the
    // close fails the answer.
    if (m_state == State::Body && m_framing == Framing::UntilClose) {
        m_state = State::Done;
        return m_state;
    }
    if (m_state != State::Done)
        return fail();
    return m_state;
}

KivoHttpResponseParser::State KivoHttpResponseParser::fail() {
    m_state = State::Failed;
    // After a failure the place where the next answer would begin is unknown, so the connection
    // must not be reused.
    m_keepAlive = false;
    return m_state;
}

bool KivoHttpResponseParser::readHead() {
    const int end = m_pending.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_pending.size() > kMaxHeadBytes)
            fail();
        return false;
    }
    // A single large feed can bring an overlong head together with its end, which the test above
    // does not see.
    if (end > kMaxHeadBytes) {
        fail();
        return false;
    }
    const QByteArray head = m_pending.left(end);
    m_pending.remove(0, end + 4);

    // "HTTP/1.x NNN reason"
    int lineEnd = head.indexOf('\n');
    if (lineEnd < 0)
        lineEnd = head.size();
    const QByteArray statusLine = head.left(lineEnd).trimmed();
    const int firstSpace = statusLine.indexOf(' ');
    const QByteArray version = statusLine.left(firstSpace);
    if (firstSpace < 0 || (version != "HTTP/1.1" && version != "HTTP/1.0")) {
        fail();
        return false;
    }
    const int secondSpace = statusLine.indexOf(' ', firstSpace + 1);
    // In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so 3 characters from 9 give "404".
    // Without a second space, -1 takes the rest of the line.
    const QByteArray code = statusLine.mid(firstSpace + 1, secondSpace < 0 ? -1 : secondSpace - firstSpace - 1);
    bool numeric = false;
    const int status = code.toInt(&numeric);
    if (!numeric || code.size() != 3 || status < 100) {
        fail();
        return false;
    }
    QList<QPair<QByteArray, QByteArray>> headers;
    for (int start = lineEnd + 1; start < head.size();) {
        int next = head.indexOf('\n', start);
        if (next < 0)
            next = head.size();
        const int colon = head.indexOf(':', start);
        // A colon at or past next belongs to a later line, so a line without its own colon fails
        // the answer. Only the first colon splits: "Host: a:80" keeps "a:80" as its value.
        if (colon < 0 || colon >= next || head.mid(start, colon - start).trimmed().isEmpty()) {
            fail();
            return false;
        }
        headers.append({head.mid(start, colon - start).trimmed(),
                        head.mid(colon + 1, next - colon - 1).trimmed()});
        start = next + 1;
    }
    m_status = status;
    m_reason = secondSpace < 0 ? QByteArray() : statusLine.mid(secondSpace + 1);
    m_headers = headers;
    if (status < 200) {
        // An interim answer; the real one follows on the same connection.
        m_headers.clear();
        // The state is still Head, so returning true makes feed() look for the next head at once.
        return true;
    }

    const QByteArray connection = header("Connection");
    m_keepAlive = version == "HTTP/1.1" ? !listsToken(connection, "close")
                                        : listsToken(connection, "keep-alive");
    const QByteArray length = header("Content-Length");
    // The order matters. The answer to a HEAD may state a length for a body that never comes, and
    // chunked coding takes precedence over Content-Length.
    if (m_bodiless || status == 204 || status == 304) {
        m_framing = Framing::None;
    } else if (listsToken(header("Transfer-Encoding"), "chunked")) {
        m_framing = Framing::Chunked;
    } else if (!length.isNull()) {
        bool valid = false;
        m_remaining = length.trimmed().toLongLong(&valid);
        // The upper bound also keeps the later casts of m_remaining to int in range.
        if (!valid || m_remaining < 0 || m_remaining > kMaxBodyBytes) {
            fail();
            return false;
        }
        m_framing = Framing::Length;
    } else {
        m_framing = Framing::UntilClose;
        m_keepAlive = false;
    }
    m_state = State::Body;
    return true;
}

bool KivoHttpResponseParser::readBody() {
    switch (m_framing) {
    case Framing::None:
        m_state = State::Done;
        return true;
    case Framing::Length: {
        // With 10 bytes remaining and 14 pending, 10 are taken and 4 stay for leftover(). A length
        // of 0 is done at once, without waiting for more bytes.
        const qint64 taken = qMin<qint64>(m_remaining, m_pending.size());
        m_body += m_pending.left(static_cast<int>(taken));
        m_pending.remove(0, static_cast<int>(taken));
        m_remaining -= taken;
        if (m_remaining == 0)
            m_state = State::Done;
        return m_state == State::Done;
    }
    case Framing::Chunked:
        return readChunks();
    case Framing::UntilClose:
        if (m_body.size() + m_pending.size() > kMaxBodyBytes) {
            fail();
            return false;
        }
        m_body += m_pending;
        m_pending.clear();
        // False even though bytes were taken: only finishAtClose() can end this body.
        return false;
    }
    return false;
}

bool KivoHttpResponseParser::readChunks() {
    bool progressed = false;
    for (;;) {
        // m_inChunkData and m_remaining carry the place between feeds. A chunk joins the body only
        // once all of it and its CRLF are here.
        if (m_inChunkData) {
            // The chunk's data, then its CRLF.
            if (m_pending.size() < m_remaining + 2)
                return progressed;
            if (m_pending.mid(static_cast<int>(m_remaining), 2) != "\r\n") {
                fail();
                return false;
            }
            m_body += m_pending.left(static_cast<int>(m_remaining));
            m_pending.remove(0, static_cast<int>(m_remaining) + 2);
            m_inChunkData = false;
            progressed = true;
            continue;
        }
        const int lineEnd = m_pending.indexOf("\r\n");
        if (lineEnd < 0) {
            if (m_pending.size() > kMaxHeadBytes)
                fail();
            return progressed;
        }
        // Anything after ';' is dropped and the rest read as hexadecimal: "1a;x=y" gives 26.
        const QByteArray sizeText = m_pending.left(lineEnd).split(';').first().trimmed();
        bool valid = false;
        const qint64 size = sizeText.toLongLong(&valid, 16);
        if (!valid || size < 0 || m_body.size() + size > kMaxBodyBytes) {
            fail();
            return false;
        }
        // Only a non-zero size line is removed here. The zero line stays pending until its trailer
        // is complete, so the next feed reads it again.
        if (size > 0) {
            m_pending.remove(0, lineEnd + 2);
            m_remaining = size;
            m_inChunkData = true;
            progressed = true;
            continue;
        }
        // The last chunk: trailer fields up to an empty line.
        const int trailerEnd = m_pending.indexOf("\r\n\r\n", lineEnd);
        if (trailerEnd < 0)
            return progressed;
        // The search began at the size line's own CRLF, so "0\r\n\r\n" matches without trailer
        // fields. Any that came are discarded.
        m_pending.remove(0, trailerEnd + 4);
        m_state = State::Done;
        return true;
    }
}
