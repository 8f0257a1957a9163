/*
 * Carries the gateway's callbacks over to the manager's thread. Registration makes one hand-off
 * object and passes it as the context of all four callbacks. Each callback packs its arguments
 * into a closure and pushes it there; when the closure runs, it calls the matching manager method,
 * turning any texts into QByteArray first.
 */
#include "platform/sdk_engine/kivo_gateway_callback_relay.h"

#include <functional>
#include <string>
#include <utility>

#include <QByteArray>

#include "gateway/kivo_gateway_api.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/thread_hand_off/kivo_thread_hand_off.h"

namespace {

// Building a std::string from null is undefined, so null becomes empty text, and the manager
// cannot tell the two apart.
std::string copied(const char* text) {
    return std::string(text ? text : "");
}

// Called only inside the queued closures, which keeps the making of Qt objects off the gateway's
// thread.
QByteArray bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

// Work for the manager's thread. "gateway_mt" only copies the texts into
// plain strings and hands them over; one callback per turn of the manager's
// event loop.
class HandOffs : public KivoThreadHandOff {
  public:
    using Work = std::function<void(KivoGatewayManager*)>;

    explicit HandOffs(KivoGatewayManager* manager)
        : KivoThreadHandOff(manager), m_manager(manager) {}

    void push(Work work) {
        // Binds the manager so that the base class gets a callable without arguments. The base
        // name is spelled out because a plain push would call this method again.
        KivoThreadHandOff::push([manager = m_manager, work = std::move(work)] { work(manager); });
    }

  private:
    KivoGatewayManager* const m_manager;
};

void toManager(void* context, HandOffs::Work work) {
    // The cast back from void* is valid only because registerWith passes a HandOffs pointer;
    // another type as context would break it.
    static_cast<HandOffs*>(context)->push(std::move(work));
}

}  // namespace

void KivoGatewayCallbackRelay::registerWith(KivoGatewayManager* manager) {
    // A child of the manager: it lives on the manager's thread, as long as it.
    auto* handOffs = new HandOffs(manager);
    // The hand-off object exists before the first registration, so a callback that arrives at once
    // already has its context.
    kivo_gateway_reg_callback(&KivoGatewayCallbackRelay::onExecute, handOffs);
    kivo_gateway_reg_notify(&KivoGatewayCallbackRelay::onNotify, handOffs);
    kivo_gateway_reg_init_callback(&KivoGatewayCallbackRelay::onInit, handOffs);
    kivo_gateway_reg_uninit_callback(&KivoGatewayCallbackRelay::onUninit, handOffs);
}

void KivoGatewayCallbackRelay::onExecute(unsigned int seq,
                                         const char* api,
                                         const char* result,
                                         void* context) {
    // The captures copy both texts before the callback returns, so the queued work does not depend
    // on the gateway's buffers. Inside the lambda, api and result name these copies, not the
    // pointers.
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

