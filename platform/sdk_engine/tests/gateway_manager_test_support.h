// Tests of KivoGatewayManager against the real gateway and data-centre
// libraries and the fake room service (testing/fakes/room_fake.py) on
// loopback, plus a capture of the manager's log.
//
// Typical use, once per test program (the libraries are process-wide):
//   static sdk_engine_test::GatewayEnvironment* env;
//   SetUpTestSuite:    env = new GatewayEnvironment; ASSERT_TRUE(env->start("name"));
//   a test:            env->fake().Script("/large_room/update_stream", {...});
//   TearDownTestSuite: env->stop(); delete env;
// Main thread only; needs the application of kivo_qt_test_main. A program
// using it links, in this order: kivo_sdk_engine_core kivogateway_core
// halladc_core kivo_testing kivoconnection kivo_fake_name_service
// OpenSSL::Crypto (see platform/sdk_engine/CMakeLists.txt).
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <string>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/tests/room_fake_support.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/tests/gateway_test_support.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/tests/loopback_init_config.h"
#include "testing/qt_wait.h"

namespace sdk_engine_test {

// The room fake, the data-centre library's hosts on it, and the manager
// initialised against both.
class GatewayEnvironment {
  public:
    // The init record start() uses; a test may read what it sent.
    KivoGateway::GatewayInitConfig config;

    bool start(const std::string& name) {
        fake_ = std::make_unique<room_test::RoomFake>();
        if (!fake_->running())
            return false;
        config = ConfigFor(fake_->port(), name);
        return Init(config);
    }

    // An init record whose hosts lead to the fake on `port`.
    static KivoGateway::GatewayInitConfig ConfigFor(int port, const std::string& name) {
        return InitConfigOf(
            gateway_test::PrepareDataCentre(port, name),
            QString::fromStdString(kivo::testing::MakeTempDirectory(name + "_log")) + "/");
    }

    // Runs init and waits for its result; true when it succeeded.
    static bool Init(const KivoGateway::GatewayInitConfig& config, QVariant* info = nullptr) {
        KivoGatewayManager* manager = KivoGatewayManager::instance();
        bool finished = false;
        bool ok = false;
        QMetaObject::Connection connection = QObject::connect(
            manager, &KivoGatewayManager::initFinished, [&](bool result, QVariant data) {
                finished = true;
                ok = result;
                if (info)
                    *info = data;
            });
        const bool sent = manager->init(config);
        kivo_testing::waitUntil([&] { return finished; });
        QObject::disconnect(connection);
        return sent && finished && ok;
    }

    // Uninitialises and waits until the data-centre library is down.
    void stop() {
        KivoGatewayManager::instance()->uninit();
        kivo_testing::waitUntil([] { return !KIVO::KivoHallaDCImpl::Instance().IsInited(); });
        fake_.reset();
    }

    room_test::RoomFake& fake() { return *fake_; }

  private:
    std::unique_ptr<room_test::RoomFake> fake_;
};

// Shows that nothing more comes of what went to the gateway before: this
// thread's queued work runs, then a marker goes the way of a request (the
// gateway's main task, then the data centre's) and comes back the way of an
// answer or notification (the gateway's thread, the manager's hand-off), one
// queue at each step, and what its signal queued is delivered. By then every
// request sent before has reached the data centre's router and every answer
// or notification queued there before has run its callbacks. Answers still
// on the network (the room fake's) are not covered. The libraries up; main
// thread.
// The marker's notify key: tests that record every notification leave it out.
constexpr auto kRoundTripKey = static_cast<KivoGateway::NotifyCommandKey>(990001);

inline bool RoundTrip(int timeout_ms = kivo_testing::kStepDeadlineMs) {
    static constexpr char kName[] = "/test/round_trip";
    const auto kKey = kRoundTripKey;
    static int last = 0;
    const QString id = QString::number(++last);
    KivoGatewayManager* manager = KivoGatewayManager::instance();
    manager->commandTable().addNotify(QString::fromLatin1(kName), kKey);
    if (!kivo_testing::drainQueued(timeout_ms))
        return false;
    auto back = std::make_shared<bool>(false);
    const QMetaObject::Connection watching = QObject::connect(
        manager, &KivoGatewayManager::notify, manager,
        [back, id, kKey](KivoGateway::NotifyCommandKey key, const QString& json) {
            if (key == kKey && json == id)
                *back = true;
        });
    const std::string text = id.toStdString();
    KIVO::SVGatewayImpl::Get()->AsyncRunInMainTask([text] {
        KIVO::KivoHallaDCImpl::Instance().PostToMainTask([text] {
            if (auto router = KIVO::KivoHallaDCImpl::Instance().GetRouter())
                router->RouteNotify(kName, text.c_str());
        });
    });
    const bool done = kivo_testing::waitUntil([back] { return *back; }, timeout_ms);
    QObject::disconnect(watching);
    return done && kivo_testing::drainQueued(timeout_ms);
}

// Lines of the manager's log category while it exists; other messages go to
// the handler that was installed before.
class GatewayLogCapture {
  public:
    GatewayLogCapture() {
        current() = this;
        previous_ = qInstallMessageHandler(&GatewayLogCapture::handle);
    }
    ~GatewayLogCapture() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }

    QStringList lines() const {
        QMutexLocker lock(&mutex_);
        return lines_;
    }
    bool contains(const QString& text) const {
        for (const QString& line : lines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }
    bool waitFor(const QString& text, int timeout_ms = kivo_testing::kStepDeadlineMs) const {
        return kivo_testing::waitUntil([&] { return contains(text); }, timeout_ms);
    }
    void clear() {
        QMutexLocker lock(&mutex_);
        lines_.clear();
    }

  private:
    static GatewayLogCapture*& current() {
        static GatewayLogCapture* capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        GatewayLogCapture* capture = current();
        if (capture && context.category &&
            qstrcmp(context.category, "kivo.sdkengine.gateway") == 0) {
            QMutexLocker lock(&capture->mutex_);
            capture->lines_ << text;
            return;
        }
        if (capture && capture->previous_)
            capture->previous_(type, context, text);
    }

    QtMessageHandler previous_ = nullptr;
    mutable QMutex mutex_;
    QStringList lines_;
};

}  // namespace sdk_engine_test
