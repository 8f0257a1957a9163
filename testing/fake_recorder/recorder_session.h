// One run of the fake recorder: connects to the application's link, reports
// its state, checks and counts the audio frames and obeys the stop message,
// each as the mode asks.
//
// Messages, all little-endian: the 12-byte control message {int32 type,
// int32 value, uint32 value2}; the audio frame, a 24-byte header {int32 1,
// uint32 seq, uint32 seq, uint32 format1, uint32 format2, uint32 len} and
// len bytes. Main thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QWebSocket;

namespace fake_recorder {

struct Mode {
    QString name;  // "" (default), error, exit, crash, state0, short, twice, noconnect, hang, ends
    int number = 0;

    // "error:42" → {"error", 42}.
    static Mode parse(const QString& text);
};

class Session {
  public:
    Session(const Mode& mode, quint16 port, const QString& savePath);

    void start();

  private:
    QWebSocket* connectOnce();
    void onConnected(QWebSocket* socket);
    void onMessage(QWebSocket* socket, const QByteArray& message);
    void checkFrame(const QByteArray& message);
    void finish(int code);

    Mode m_mode;
    quint16 m_port;
    QString m_savePath;
    QList<QWebSocket*> m_sockets;
    int m_connections = 0;
    int m_frames = 0;
    quint32 m_firstSequence = 0;
    quint32 m_lastSequence = 0;
    QString m_headerError;
    bool m_stopping = false;
};

}  // namespace fake_recorder
