// The runtime library's entry point, which the browser view library looks up
// when it loads it (kivo_qcef_runtime_library.h).
#include <type_traits>

#include "runtime/kivo_qcef_engine_browser.h"
#include "runtime/kivo_qcef_runtime_library.h"

extern "C" KIVO_QCEF_API bool kivoQCefRuntimeCreateBrowser(
    const KivoQCefWindowInfo& info,
    KivoQCefRefPtr<KivoQCefClient> client,
    const QString& url,
    const KivoQCefBrowserSettings& settings) {
    return KivoQCefEngineBrowser::create(info, std::move(client), url, settings);
}

// The factory keeps the type the loader expects.
static_assert(std::is_same<decltype(&kivoQCefRuntimeCreateBrowser),
                           KivoQCefRuntimeLibrary::CreateBrowserFunction>::value,
              "the runtime library's browser factory");
