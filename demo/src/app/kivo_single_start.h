// One running client per profile (the user's data folder). The first start
// holds a lock file in the profile and listens on a local socket named after
// it; a later start of the same profile asks the first to come to the front
// and ends, so that it never opens the profile's store or takes the first
// one's place in a room. A lock left by a dead process is taken over.
// Main thread.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

class KivoSingleStart : public QObject {
    Q_OBJECT

  public:
    // `profile`: the folder that identifies the profile (created if missing).
    explicit KivoSingleStart(const QString& profile);
    ~KivoSingleStart() override;

    // The data folder of the user's home: XDG_DATA_HOME or ~/.local/share.
    static QString defaultProfile();

    // True when no other live process holds the profile: this one holds it
    // from now on. Needs no application object. A profile whose lock cannot
    // be written at all is taken as free: the client still starts.
    bool claim();
    // Once the application object exists: `toFront` runs on the main thread
    // whenever a later start of the profile asks.
    void listen(std::function<void()> toFront);
    // For a later start: asks the running client to come to the front;
    // false when it did not answer within `timeoutMs`. Needs an application
    // object.
    bool askRunningToFront(int timeoutMs);
    // Lets a later start claim the profile (the client stops).
    void release();
    // The socket's path while listening, else empty.
    QString socketPath() const;

  private:
    void answer();

    QString m_socketName;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
    std::function<void()> m_toFront;
};
