// KivoStrataSDK: the entry to the engine wrapper. It creates the process's
// one engine object, looks it up and destroys it again.
//
// - createEngine: the engine, or null when the library refused to start
//   (then nothing stays registered but the engine-uninit notification, and a
//   later call tries again). While an engine exists it is returned as it is
//   and the new arguments are dropped ("createEngine" is reported with 0).
// - getEngine: the engine, or null. Callers other than the one that
//   destroys it look it up at each use and never keep the pointer.
// - destroyEngine: only for the pointer getEngine() would return; then the
//   engine is deleted at once, the caller's pointer and getEngine() are null
//   on return, and the completion runs once, on an engine thread, when the
//   library reports the end of its shutdown. A null or stale pointer: no
//   effect, no completion.
//
// The library is shared with the gateway, which initialises it first: a
// second start keeps the first credentials, each keeps its own callback
// registrations, and the shutdown ends the engine for both.
//
// Threads: the three run under the container's recursive mutex, so a
// getEngine waits for a creation or destruction in progress.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/kivo_singleton.h"
#include "engine/kivo_strata_engine_bridge.h"
#include "engine/kivo_strata_engine_imp.h"

namespace KIVO {
namespace STRATA {

struct KivoStrataEngineContainer {
    std::recursive_mutex mutex;
    std::shared_ptr<KivoStrataEngineImp> engine;  // the only owner
};

class KivoStrataSDKInternal {
  public:
    static IKivoStrataEngine* createEngine(unsigned int appID, std::string appSign, bool isTestEnv,
                                           KivoScenario scenario,
                                           std::shared_ptr<IKivoEventHandler> handler) {
        KivoStrataEngineContainer* container = KivoSingleton<KivoStrataEngineContainer>::CreateInstance();
        std::lock_guard<std::recursive_mutex> lock(container->mutex);
        if (container->engine) {
            KivoStrataEngineBridge::GetInstance()->printDebugInfoAndPopupWhenAlreadyInit();
        } else {
            auto engine = std::make_shared<KivoStrataEngineImp>();
            if (engine->init(appID, appSign, isTestEnv, scenario, handler))
                container->engine = std::move(engine);
        }
        return container->engine.get();
    }

    static void destroyEngine(IKivoStrataEngine*& engine, std::function<void()> completion) {
        KivoStrataEngineContainer* container = KivoSingleton<KivoStrataEngineContainer>::CreateInstance();
        std::lock_guard<std::recursive_mutex> lock(container->mutex);
        if (!engine || engine != container->engine.get())
            return;
        container->engine->uinitAsync(std::move(completion));
        container->engine.reset();
        engine = nullptr;
    }

    static IKivoStrataEngine* getEngine() {
        KivoStrataEngineContainer* container = KivoSingleton<KivoStrataEngineContainer>::CreateInstance();
        std::lock_guard<std::recursive_mutex> lock(container->mutex);
        return container->engine.get();
    }
};

class KivoStrataSDK {
  public:
    KivoStrataSDK() = delete;

    static IKivoStrataEngine* createEngine(unsigned int appID, const std::string& appSign,
                                           bool isTestEnv, KivoScenario scenario,
                                           std::shared_ptr<IKivoEventHandler> handler) {
        return KivoStrataSDKInternal::createEngine(appID, appSign, isTestEnv, scenario, handler);
    }
    static void destroyEngine(IKivoStrataEngine*& engine, std::function<void()> completion) {
        KivoStrataSDKInternal::destroyEngine(engine, std::move(completion));
    }
    static IKivoStrataEngine* getEngine() { return KivoStrataSDKInternal::getEngine(); }
};

}  // namespace STRATA
}  // namespace KIVO
