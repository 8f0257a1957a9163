// Launch-URL hand-over: a URL from a file-open event or from a second
// instance's datagram waits until the gateway is ready, then goes to the
// launch-URL parser.
#include <memory>

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QSettings>

#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "common/utils/url_log_text.h"
#include "entry/kivo_sorvel_entry.h"

namespace {

constexpr char kTag[] = "AppEntry";
// Meeting point of the two instances: the listener stores its port under this key and the sender
// looks it up there.
const QString kProtocolPortKey = QStringLiteral("url_protocol_port");
// A foreign scheme can be of any length, so the log gets its first 32 characters at most.
constexpr int kMaxLoggedSchemeLength = 32;

const char* yesNo(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// The caller owns the returned object and must delete it. Organisation and application are both
// the application name, so listener and sender reach the same per-user INI file only if both have
// set the same name beforehand.
QSettings* KivoSorvelEntry::openSettings() const {
    const QString name = QCoreApplication::applicationName();
    return new QSettings(QSettings::IniFormat, QSettings::UserScope, name, name);
}

// Accepts a valid URL whose scheme matches ours in any letter case. Empty text is not a valid URL
// and is refused, so callers that tolerate it have to test for it first.
bool KivoSorvelEntry::isOwnLaunchUrl(const QString& text) const {
    const QUrl url(text);
    if (url.isValid() && url.scheme().compare(m_protocolScheme, Qt::CaseInsensitive) == 0)
        return true;
    // The rest of a foreign URL may carry anything: only its scheme is shown.
    HALLA_WARNING << "launch URL dropped, scheme:" << url.scheme().left(kMaxLoggedSchemeLength);
    return false;
}

// Launch URLs carry login tokens and signatures: every query value is masked.
QByteArray KivoSorvelEntry::launchUrlForLog(const QString& text) {
    return sorvel::urlTextForLog(QUrl(text)).toUtf8();
}

// The two flags select one of four actions: a listener binds and publishes its port, or detaches
// its slot; a sender connects to the published port, or disconnects.
void KivoSorvelEntry::enableProtocolSocket(bool enable, bool isListener) {
    HALLA_LINE(kTag, "enable:%s, is listener:%s", yesNo(enable), yesNo(isListener));
    if (enable && isListener) {
        // Port 0 lets the system pick a free port on the loopback address, which is why the real
        // number is read back afterwards. If binding fails, localPort() is 0, and the sender
        // treats a stored 0 as unusable.
        const bool bound = m_protocolSocket.bind(QHostAddress(QHostAddress::LocalHost), 0);
        const quint16 port = m_protocolSocket.localPort();
        std::unique_ptr<QSettings> settings(openSettings());
        settings->setValue(kProtocolPortKey, port);
        // Writes the file at once, so that an instance started right after this finds the new
        // port.
        settings->sync();
        HALLA_LINE(kTag, "socket bind: %s, socket port is: %d", yesNo(bound), port);
        // The unique connection keeps a repeated call from running the slot twice for one signal.
        connect(&m_protocolSocket, &QUdpSocket::readyRead, this,
                &KivoSorvelEntry::onProtocalSocketReadyRead, Qt::UniqueConnection);
    } else if (enable) {
        std::unique_ptr<QSettings> settings(openSettings());
        bool valid = false;
        const uint stored = settings->value(kProtocolPortKey, m_defaultProtocolPort).toUInt(&valid);
        // Only 1 to 65535 is accepted: a stored 51234 is used, while 0, 70000 or text that is no
        // number leads to the default port.
        const quint16 port = (valid && stored > 0 && stored <= 65535) ? static_cast<quint16>(stored)
                                                                      : m_defaultProtocolPort;
        // For UDP this only fixes the peer for write(); there is no handshake, so a connected
        // state does not show that anybody is listening.
        m_protocolSocket.connectToHost(QHostAddress(QHostAddress::LocalHost), port,
                                       QIODevice::ReadWrite);
    } else if (isListener) {
        // Only the slot is detached; the socket stays bound and the stored port stays in the
        // settings.
        disconnect(&m_protocolSocket, &QUdpSocket::readyRead, this,
                   &KivoSorvelEntry::onProtocalSocketReadyRead);
    } else if (m_protocolSocket.state() == QAbstractSocket::ConnectingState ||
               m_protocolSocket.state() == QAbstractSocket::ConnectedState) {
        m_protocolSocket.disconnectFromHost();
    }
}

// Sender side: passes m_pendingProtocol to the running instance as one datagram. It blocks for up
// to 1.5 seconds while connecting and up to 30 seconds while writing. The result is true in every
// case, so it says nothing about delivery.
bool KivoSorvelEntry::sendProtocol() {
    HALLA_LINE(kTag, "entry");
    if (m_protocolSocket.state() == QAbstractSocket::ConnectingState)
        m_protocolSocket.waitForConnected(1500);
    if (m_protocolSocket.state() == QAbstractSocket::ConnectedState) {
        // UTF-8 here has to match the decoding in onProtocalSocketReadyRead().
        const QByteArray datagram = m_pendingProtocol.toUtf8();
        if (m_protocolSocket.write(datagram) >= 0)
            m_protocolSocket.waitForBytesWritten(30000);
    }
    return true;
}

// Drains all waiting datagrams and keeps the last acceptable one; of two URLs queued together,
// only the second reaches m_pendingProtocol.
void KivoSorvelEntry::onProtocalSocketReadyRead() {
    QString last;
    bool seen = false;
    while (m_protocolSocket.hasPendingDatagrams()) {
        // Reading one byte beyond the limit exposes oversized datagrams: Qt cuts the data to the
        // given size, so with exactly the limit a longer one would look like a valid one. The size
        // logged below is therefore at most the limit plus one.
        const QNetworkDatagram datagram = m_protocolSocket.receiveDatagram(kMaxProtocolBytes + 1);
        // Only another process of this machine may hand a URL over.
        if (!datagram.senderAddress().isLoopback() || datagram.data().size() > kMaxProtocolBytes) {
            HALLA_ERROR_LINE(kTag, "drop datagram of %d bytes", datagram.data().size());
            continue;
        }
        const QString text = QString::fromUtf8(datagram.data());
        // Empty text skips the scheme check and counts as seen; it is logged below but leaves the
        // pending URL untouched.
        if (!text.isEmpty() && !isOwnLaunchUrl(text))
            continue;
        last = text;
        seen = true;
    }
    if (!seen)
        return;
    HALLA_LINE(kTag, "protocal:%s", launchUrlForLog(last).constData());
    if (last.isEmpty())
        return;
    m_pendingProtocol = last;
    flushPendingProtocol();
}

// Tries to deliver the pending URL and keeps it until everything is ready. It runs for each new
// URL and again for each flag update.
void KivoSorvelEntry::flushPendingProtocol() {
    HALLA_LINE(kTag, "protocal:%s", launchUrlForLog(m_pendingProtocol).constData());
    if (m_pendingProtocol.isEmpty())
        return;
    // Parsing comes before the readiness checks, so the parser knows the URL early. The same URL
    // is parsed again on each attempt until it is cleared, so parsing must tolerate repeats.
    m_neighbours->parseProtocol(QUrl(m_pendingProtocol));
    if (!m_gatewayReady) {
        HALLA_LINE(kTag, "corvane is not finished yet, wait for finish...");
        // Records that a URL is waiting for the gateway; the URL itself stays in
        // m_pendingProtocol.
        m_pendingItems[0] = true;
        return;
    }
    const bool ready = checkIfProtocolReady();
    HALLA_LINE(kTag, "is ready:%s", yesNo(ready));
    if (!ready)
        return;
    // Cleared only after both checks have passed, so that later flag updates find nothing left to
    // deliver.
    m_pendingProtocol.clear();
    m_neighbours->closeSettingsView();
    if (QWidget* room = m_neighbours->primaryRoomWindow()) {
        // A hidden room window stays hidden; only one that is already shown is raised.
        if (!room->isHidden())
            m_neighbours->raisePrimaryRoomWindow();
    }
}

// Ready means that no reported flag is false and, if keys are expected, that as many flags as keys
// have been reported. Three keys with two flags give false; no keys and no flags give true.
bool KivoSorvelEntry::checkIfProtocolReady() {
    if (!m_protocolKeys.empty() && m_protocolKeys.size() != m_protocolFlags.size()) {
        HALLA_LINE(kTag, "count is not equal %d : %d", static_cast<int>(m_protocolKeys.size()),
                   static_cast<int>(m_protocolFlags.size()));
        return false;
    }
    for (const auto& flag : m_protocolFlags) {
        if (!flag.second) {
            HALLA_LINE(kTag, "flag key(%d) is not ready", flag.first);
            return false;
        }
    }
    return true;
}

// Adds or overwrites one flag, then retries the pending URL. With two expected keys, the first
// report leaves the counts at 2 and 1 and the URL waits; once the second is in and both are true,
// it goes through if the gateway is ready.
void KivoSorvelEntry::updateProtocalFlagValue(int key, bool value) {
    HALLA_LINE(kTag, "flag:%d, value:%s", key, yesNo(value));
    m_protocolFlags[key] = value;
    flushPendingProtocol();
}
