#include "platform/sdk_engine/kivo_gateway_callback_relay.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include <QByteArray>
#include <QMetaObject>
#include <QObject>

#include "gateway/kivo_gateway_api.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"

namespace {

std::string copied(const char* text) {
    return std::string(text ? text : "");
}

QByteArray bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

// Work for the manager's thread. "gateway_mt" only copies the texts into
// plain strings and queues them under the mutex; the call that takes one out
// on the manager's thread is queued by name, so Qt builds its event itself.
// The mutex is what orders the two sides, visibly to ThreadSanitizer too,
// which cannot see inside the uninstrumented Qt event queue. One item per
// queued call keeps each callback its own turn of the event loop.
class HandOffs : public QObject {
    Q_OBJECT

  public:
    using Work = std::function<void(KivoGatewayManager*)>;

    explicit HandOffs(KivoGatewayManager* manager) : QObject(manager), m_manager(manager) {}

    void push(Work work) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(std::move(work));
        }
        QMetaObject::invokeMethod(this, "runOne", Qt::QueuedConnection);
    }

    Q_INVOKABLE void runOne() {
        Work work;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_queue.empty())
                return;
            work = std::move(m_queue.front());
            m_queue.pop_front();
        }
        work(m_manager);
    }

  private:
    KivoGatewayManager* const m_manager;
    std::mutex m_mutex;
    std::deque<Work> m_queue;
};

void toManager(void* context, HandOffs::Work work) {
    static_cast<HandOffs*>(context)->push(std::move(work));
}

}  // namespace

void KivoGatewayCallbackRelay::registerWith(KivoGatewayManager* manager) {
    // A child of the manager: it lives on the manager's thread, as long as it.
    auto* handOffs = new HandOffs(manager);
    kivo_gateway_reg_callback(&KivoGatewayCallbackRelay::onExecute, handOffs);
    kivo_gateway_reg_notify(&KivoGatewayCallbackRelay::onNotify, handOffs);
    kivo_gateway_reg_init_callback(&KivoGatewayCallbackRelay::onInit, handOffs);
    kivo_gateway_reg_uninit_callback(&KivoGatewayCallbackRelay::onUninit, handOffs);
}

void KivoGatewayCallbackRelay::onExecute(unsigned int seq,
                                         const char* api,
                                         const char* result,
                                         void* context) {
    toManager(context, [seq, api = copied(api), result = copied(result)](KivoGatewayManager* m) {
        m->onExecuteResult(seq, bytes(api), bytes(result));
    });
}

void KivoGatewayCallbackRelay::onNotify(const char* name, const char* json, void* context) {
    toManager(context, [name = copied(name), json = copied(json)](KivoGatewayManager* m) {
        m->onNotify(bytes(name), bytes(json));
    });
}

void KivoGatewayCallbackRelay::onInit(unsigned int seq, int code, const char* data, void* context) {
    toManager(context, [seq, code, data = copied(data)](KivoGatewayManager* m) {
        m->onInitResult(seq, code, bytes(data));
    });
}

void KivoGatewayCallbackRelay::onUninit(unsigned int seq, void* context) {
    toManager(context, [seq](KivoGatewayManager* m) { m->onUninitResult(seq); });
}

#include "kivo_gateway_callback_relay.moc"
