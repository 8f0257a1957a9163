// The runtime library (KivoQCefRuntime): the part of the browser view that
// runs pages on Qt WebEngine. It is loaded with the first browser, so that a
// process that never shows a page maps neither it nor Qt WebEngine and the
// libraries under it (about 25 MB). It sits beside this library; once
// loaded it stays for the life of the process. Main thread only.
#pragma once

#include <QString>

#include "kivo_qcef_export.h"
#include "kivo_qcef_ref.h"

class KivoQCefClient;
struct KivoQCefBrowserSettings;
struct KivoQCefWindowInfo;

namespace KivoQCefRuntimeLibrary {

// The runtime library's entry point (kivo_qcef_runtime_entry.cpp).
using CreateBrowserFunction = bool (*)(const KivoQCefWindowInfo& info,
                                       KivoQCefRefPtr<KivoQCefClient> client,
                                       const QString& url,
                                       const KivoQCefBrowserSettings& settings);
extern const char kCreateBrowserSymbol[];

// Its browser factory, loading it on the first call; null, with a warning
// naming the loader's error, when it cannot be loaded, and then null on every
// later call without trying again.
KIVO_QCEF_API CreateBrowserFunction createBrowser();

}  // namespace KivoQCefRuntimeLibrary
