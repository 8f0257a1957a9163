// Who is on the other end of a loopback TCP connection, read from the
// process file system: the socket's inode from the kernel's TCP tables
// ("net/tcp", and "net/tcp6" for IPv4-mapped addresses) and the processes'
// descriptor folders ("<pid>/fd"). The root folder is a parameter ("/proc"
// on a running system) so tests can hand in fixture trees. Lines that do not
// parse are skipped. Any thread; reads files only.
#pragma once

#include <QHostAddress>
#include <QString>

namespace recorder_peer_check {

struct Endpoint {
    QHostAddress address;
    quint16 port = 0;
};

// The inode of the established socket whose local end is `local` and whose
// remote end is `remote`, owned by `uid`; 0 when there is none.
quint64 findSocketInode(const QString& procRoot,
                        const Endpoint& local,
                        const Endpoint& remote,
                        uint uid);

// Whether process `pid` holds a descriptor on socket `inode`.
bool processHoldsSocket(const QString& procRoot, qint64 pid, quint64 inode);

// Both steps: whether the peer of the server-side connection (`server` is
// our end, `peer` the other) belongs to process `pid` of user `uid`.
bool peerBelongsTo(const QString& procRoot,
                   const Endpoint& server,
                   const Endpoint& peer,
                   qint64 pid,
                   uint uid);

}  // namespace recorder_peer_check
