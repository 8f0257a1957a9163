/*
 * Forwards a creation request to the function the runtime library provides, but asks for that
 * library only after the client and the manager's state have been checked.
 */
#include "runtime/kivo_qcef_browser.h"

#include "manager/kivo_qcef_manager_p.h"
#include "runtime/kivo_qcef_runtime_library.h"

bool KivoQCefBrowser::CreateBrowser(const KivoQCefWindowInfo& info,
                                    KivoQCefRefPtr<KivoQCefClient> client,
                                    const QString& url,
                                    const KivoQCefBrowserSettings& settings) {
    // Not started, or shut down: nothing to load the runtime for.
    if (!client || !KivoQCefManagerPrivate::get()->initialized())
        return false;
    const KivoQCefRuntimeLibrary::CreateBrowserFunction create =
        KivoQCefRuntimeLibrary::createBrowser();
    // The client reference is moved on only when the function was found.
    return create && create(info, std::move(client), url, settings);
}
