// The four gateway callbacks of KivoGatewayManager. They run on "gateway_mt",
// copy their texts into plain strings (no Qt object is made or touched there)
// and queue the work to the manager's thread; a queue owned by the manager,
// never destroyed, is their context.
#pragma once

class KivoGatewayManager;

struct KivoGatewayCallbackRelay {
    // Registers the four callbacks for the manager; once per process.
    static void registerWith(KivoGatewayManager* manager);

    static void onExecute(unsigned int seq, const char* api, const char* result, void* context);
    static void onNotify(const char* name, const char* json, void* context);
    static void onInit(unsigned int seq, int code, const char* data, void* context);
    static void onUninit(unsigned int seq, void* context);
};
