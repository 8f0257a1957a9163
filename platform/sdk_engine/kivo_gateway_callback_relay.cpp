#include "platform/sdk_engine/kivo_gateway_callback_relay.h"

#include <QByteArray>
#include <QMetaObject>

#include "gateway/kivo_gateway_api.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"

namespace {

QByteArray copied(const char* text) {
    return QByteArray(text ? text : "");
}

template <class Work>
void toManager(void* context, Work work) {
    auto* manager = static_cast<KivoGatewayManager*>(context);
    QMetaObject::invokeMethod(
        manager, [manager, work] { work(manager); }, Qt::QueuedConnection);
}

}  // namespace

void KivoGatewayCallbackRelay::registerWith(KivoGatewayManager* manager) {
    kivo_gateway_reg_callback(&KivoGatewayCallbackRelay::onExecute, manager);
    kivo_gateway_reg_notify(&KivoGatewayCallbackRelay::onNotify, manager);
    kivo_gateway_reg_init_callback(&KivoGatewayCallbackRelay::onInit, manager);
    kivo_gateway_reg_uninit_callback(&KivoGatewayCallbackRelay::onUninit, manager);
}

void KivoGatewayCallbackRelay::onExecute(unsigned int seq,
                                         const char* api,
                                         const char* result,
                                         void* context) {
    toManager(context, [seq, api = copied(api), result = copied(result)](KivoGatewayManager* m) {
        m->onExecuteResult(seq, api, result);
    });
}

void KivoGatewayCallbackRelay::onNotify(const char* name, const char* json, void* context) {
    toManager(context, [name = copied(name), json = copied(json)](KivoGatewayManager* m) {
        m->onNotify(name, json);
    });
}

void KivoGatewayCallbackRelay::onInit(unsigned int seq, int code, const char* data, void* context) {
    toManager(context, [seq, code, data = copied(data)](KivoGatewayManager* m) {
        m->onInitResult(seq, code, data);
    });
}

void KivoGatewayCallbackRelay::onUninit(unsigned int seq, void* context) {
    toManager(context, [seq](KivoGatewayManager* m) { m->onUninitResult(seq); });
}
