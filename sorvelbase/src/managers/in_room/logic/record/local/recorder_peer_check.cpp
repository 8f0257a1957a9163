/*
 * Tells whether the process at the other end of a TCP connection is the expected one, using the
 * kernel's tables. The two endpoints are turned into the tables' text form, the matching line
 * gives the socket's inode, and the process's open descriptors are then searched for that inode.
 * An inode of 0 stands for not found all the way through, so a failed step ends in false.
 */
#include "managers/in_room/logic/record/local/recorder_peer_check.h"

#include <unistd.h>

#include <cstring>

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QVector>

namespace recorder_peer_check {

namespace {

constexpr char kEstablished[] = "01";
// Columns of a table line: sl, local, remote, st, queues, timer, retransmits, uid, timeout, inode.
constexpr int kLocalColumn = 1;
constexpr int kRemoteColumn = 2;
constexpr int kStateColumn = 3;
constexpr int kUidColumn = 7;
constexpr int kInodeColumn = 9;

// The kernel prints each 32-bit word of the network-order address as a
// native integer in hexadecimal, then the port in hexadecimal.
QString wordsOf(const unsigned char* bytes, int count) {
    QString text;
    for (int i = 0; i < count; i += 4) {
        quint32 word = 0;
        std::memcpy(&word, bytes + i, 4);
        text += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

QString tableText(const Endpoint& endpoint, bool sixColumns) {
    bool isV4 = false;
    const quint32 v4 = endpoint.address.toIPv4Address(&isV4);
    // An address with no IPv4 form gives an empty text, for which searchTable finds nothing.
    if (!isV4)
        return QString();
    unsigned char bytes[16] = {};
    const unsigned char network[4] = {
        static_cast<unsigned char>(v4 >> 24), static_cast<unsigned char>(v4 >> 16),
        static_cast<unsigned char>(v4 >> 8), static_cast<unsigned char>(v4)};
    QString address;
    if (sixColumns) {
        bytes[10] = bytes[11] = 0xff;  // ::ffff:a.b.c.d
        std::memcpy(bytes + 12, network, 4);
        address = wordsOf(bytes, 16);
    } else {
        address = wordsOf(network, 4);
    }
    // Four digits with leading zeros: port 80 is 0050, port 8080 is 1F90.
    return address + QLatin1Char(':') +
           QStringLiteral("%1").arg(endpoint.port, 4, 16, QLatin1Char('0')).toUpper();
}

quint64 searchTable(const QString& path, const QString& local, const QString& remote, uint uid) {
    QFile file(path);
    if (local.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream stream(&file);
    stream.readLine();  // the column titles
    QString line;
    while (stream.readLineInto(&line)) {
        // The table is padded with runs of spaces; keeping the empty parts would shift the column
        // numbers.
        const QVector<QStringRef> columns = line.splitRef(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (columns.size() <= kInodeColumn)
            continue;
        if (columns[kLocalColumn].compare(local, Qt::CaseInsensitive) != 0 ||
            columns[kRemoteColumn].compare(remote, Qt::CaseInsensitive) != 0 ||
            columns[kStateColumn] != QLatin1String(kEstablished))
            continue;
        bool uidOk = false;
        bool inodeOk = false;
        const uint owner = columns[kUidColumn].toUInt(&uidOk);
        const quint64 inode = columns[kInodeColumn].toULongLong(&inodeOk);
        // A number that does not parse, another user's socket or inode 0 does not end the search;
        // later lines are still tried.
        if (uidOk && inodeOk && owner == uid && inode != 0)
            return inode;
    }
    return 0;
}

// The link's own text (Qt would make it an absolute path).
QString linkText(const QString& path) {
    char target[256];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof(target));
    // readlink adds no terminating zero, so the length is passed on below. A completely filled
    // buffer may hold a cut-off text and is refused.
    if (length <= 0 || length >= ssize_t(sizeof(target)))
        return QString();
    return QString::fromLocal8Bit(target, int(length));
}

}  // namespace

quint64 findSocketInode(const QString& procRoot,
                        const Endpoint& local,
                        const Endpoint& remote,
                        uint uid) {
    if (const quint64 inode = searchTable(procRoot + QStringLiteral("/net/tcp"),
                                          tableText(local, false), tableText(remote, false), uid))
        return inode;
    // An IPv4 connection made through an IPv6 socket is listed in this table instead, with its
    // addresses in mapped form.
    return searchTable(procRoot + QStringLiteral("/net/tcp6"), tableText(local, true),
                       tableText(remote, true), uid);
}

bool processHoldsSocket(const QString& procRoot, qint64 pid, quint64 inode) {
    if (pid <= 0 || inode == 0)
        return false;
    const QString wanted = QStringLiteral("socket:[%1]").arg(inode);
    const QDir fds(QStringLiteral("%1/%2/fd").arg(procRoot).arg(pid));
    // The System filter lets through entries that are neither files nor directories, as sockets
    // are. A folder that cannot be read gives an empty list, and so false.
    const QStringList entries =
        fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (linkText(fds.filePath(entry)) == wanted)
            return true;
    }
    return false;
}

bool peerBelongsTo(const QString& procRoot,
                   const Endpoint& server,
                   const Endpoint& peer,
                   qint64 pid,
                   uint uid) {
    // The peer comes first because its own socket is wanted, and that one has the peer's address
    // as local. With the server on port 5000 and the peer on 40000, the line sought has 40000 as
    // local and 5000 as remote; the server's own socket has them the other way round.
    return processHoldsSocket(procRoot, pid, findSocketInode(procRoot, peer, server, uid));
}

}  // namespace recorder_peer_check
