// Reads one HTTP/1.1 answer from the bytes of a connection as they arrive:
// its status line, its header fields and its body, framed by
// Content-Length, chunked transfer coding or the end of the connection.
// Interim 1xx answers are skipped. Sizes are bounded: a head past 64 KiB or
// a body past 64 MiB fails the answer. Plain class; one answer per object.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

class KivoHttpResponseParser {
  public:
    enum class State { Head, Body, Done, Failed };
    static constexpr int kMaxHeadBytes = 64 * 1024;
    static constexpr qint64 kMaxBodyBytes = 64 * 1024 * 1024;

    // `bodiless`: the request was a HEAD, whose answer carries no body.
    explicit KivoHttpResponseParser(bool bodiless = false) : m_bodiless(bodiless) {}

    // Takes the next bytes of the connection. Bytes past a finished answer
    // are left in leftover().
    State feed(const QByteArray& bytes);
    // The connection ended: finishes an answer that runs to the end.
    State finishAtClose();

    State state() const { return m_state; }
    // True once any byte of an answer has arrived.
    bool started() const { return m_started; }
    int status() const { return m_status; }
    QByteArray reason() const { return m_reason; }
    const QList<QPair<QByteArray, QByteArray>>& headers() const { return m_headers; }
    QByteArray header(const QByteArray& name) const;
    const QByteArray& body() const { return m_body; }
    const QByteArray& leftover() const { return m_pending; }
    // The connection may carry the next request once this answer is done.
    bool keepAlive() const { return m_keepAlive; }

  private:
    enum class Framing { None, Length, Chunked, UntilClose };
    bool readHead();
    bool readBody();
    bool readChunks();
    State fail();

    bool m_bodiless;
    State m_state = State::Head;
    bool m_started = false;
    QByteArray m_pending;
    int m_status = 0;
    QByteArray m_reason;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QByteArray m_body;
    Framing m_framing = Framing::None;
    qint64 m_remaining = 0;
    bool m_inChunkData = false;
    bool m_keepAlive = false;
};
