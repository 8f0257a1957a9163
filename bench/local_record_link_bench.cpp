// Audio frames to the local recorder: 10,000 frames of 3840 sample bytes
// through the recorder link (a queued hop to the link's thread, the copy
// into the message, the send) to a loopback WebSocket client, against a bare
// QWebSocketServer / QWebSocket pair sending the same bytes on one thread.
#include <unistd.h>

#include <memory>
#include <string>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>

#include "managers/in_room/logic/record/local/recorder_messages.h"
#include "managers/in_room/logic/record/local/t_local_record_server.h"
#include "qt_benchmark_main.h"

namespace {

// Both benchmarks build one message up front, push it in batches of kFrames and run the event loop
// until the Receiver has counted the whole batch, so a pass ends with delivery and not with the
// last send. The Receiver and the Feeder stay on the benchmark's thread; the link works on its own
// thread and is reached by blocking calls during setup and by queued signals afterwards. A client
// has to be attached before timing starts, which the two benchmarks establish in different ways.
constexpr int kFrames = 10000;
constexpr int kSampleBytes = 3840;

std::string frame() {
    const std::string samples(kSampleBytes, '\x21');
    return recorder_messages::audioFrame(1, KIVO::STRATA::KivoAudioFrameParam{44100, 1},
                                         reinterpret_cast<const unsigned char*>(samples.data()),
                                         kSampleBytes);
}

// A client that counts what it receives.
struct Receiver {
    explicit Receiver(quint16 port) {
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived,
                         [this](const QByteArray& message) {
                             ++messages;
                             bytes += message.size();
                         });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
        spinUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    template <typename Condition>
    static void spinUntil(Condition done) {
        // The sockets on this thread deliver through its event loop, so waiting has to pump
        // events; a plain sleep would leave the counters unchanged.
        while (!done())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QWebSocket socket;
    int messages = 0;
    qint64 bytes = 0;
};

// Emits the frames the way the manager does: a queued signal.
class Feeder : public QObject {
    Q_OBJECT
  signals:
    void dataToSend(std::string data, quint32 len);
};

void BM_RecorderFrames_Kivo(benchmark::State& state) {
    // A queued connection copies its arguments into an event and looks their type up by name, so
    // std::string must be registered before the first emit.
    qRegisterMetaType<std::string>("std::string");
    QThread thread;
    auto* link = new sorvel::inroom::mgr::TLocalRecordServer();
    link->moveToThread(&thread);
    thread.start();
    bool listening = false;
    // init() has to run on the link's thread. Blocking keeps the captured reference to listening
    // valid and finishes init() before the port is read below.
    QMetaObject::invokeMethod(
        link, [&] { listening = link->init(); }, Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(
        link, [link] { link->setRecorderPid(::getpid()); }, Qt::BlockingQueuedConnection);
    Feeder feeder;
    QObject::connect(&feeder, &Feeder::dataToSend, link,
                     &sorvel::inroom::mgr::TLocalRecordServer::sendData);
    Receiver receiver(link->serverPort());
    // Wait until the link took the client: a probe frame comes back.
    const std::string bytes = frame();
    emit feeder.dataToSend(bytes, quint32(bytes.size()));
    Receiver::spinUntil([&] { return receiver.messages == 1; });
    for (auto _ : state) {
        // The counter runs on across passes: after the probe it is 1, so the first target is 10001
        // and the second 20001.
        const int target = receiver.messages + kFrames;
        for (int i = 0; i < kFrames; ++i)
            emit feeder.dataToSend(bytes, quint32(bytes.size()));
        Receiver::spinUntil([&] { return receiver.messages == target; });
    }
    state.SetBytesProcessed(state.iterations() * kFrames * qint64(bytes.size()));
    if (!listening)
        state.SkipWithError("link not listening");
    // The deletion is posted to the link's own thread; Qt carries out pending deferred deletes as
    // that thread finishes, and wait() holds until it has.
    link->deleteLater();
    thread.quit();
    thread.wait();
}

void BM_RecorderFrames_Ref(benchmark::State& state) {
    QWebSocketServer server(QStringLiteral("Server"), QWebSocketServer::NonSecureMode);
    // Port 0 lets the system pick a free port, which serverPort() then reports.
    server.listen(QHostAddress::LocalHost, 0);
    QWebSocket* peer = nullptr;
    QObject::connect(&server, &QWebSocketServer::newConnection,
                     [&] { peer = server.nextPendingConnection(); });
    Receiver receiver(server.serverPort());
    // The client can see its handshake finished before newConnection has been handled here, so
    // peer needs its own wait.
    Receiver::spinUntil([&] { return peer != nullptr; });
    const QByteArray bytes = QByteArray::fromStdString(frame());
    for (auto _ : state) {
        const int target = receiver.messages + kFrames;
        for (int i = 0; i < kFrames; ++i)
            peer->sendBinaryMessage(bytes);
        Receiver::spinUntil([&] { return receiver.messages == target; });
    }
    state.SetBytesProcessed(state.iterations() * kFrames * qint64(bytes.size()));
    delete peer;
}

// Wall time is used because the link's share of the work is on another thread, outside the CPU
// time of the measuring one.
BENCHMARK(BM_RecorderFrames_Kivo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecorderFrames_Ref)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}

#include "local_record_link_bench.moc"
