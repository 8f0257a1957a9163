#include "runtime/kivo_qcef_runtime_library.h"

#include <dlfcn.h>

#include <QFileInfo>
#include <QLibrary>
#include <QtDebug>

namespace KivoQCefRuntimeLibrary {

const char kCreateBrowserSymbol[] = "kivoQCefRuntimeCreateBrowser";

namespace {

const char kFileName[] = "libKivoQCefRuntime.so";

bool tried = false;
CreateBrowserFunction factory = nullptr;

// The folder this library was loaded from: the runtime library is built and
// shipped beside it.
QString ownFolder() {
    Dl_info info;
    if (!dladdr(reinterpret_cast<void*>(&createBrowser), &info) || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// Beside this library when it is there; elsewhere, wherever the loader finds
// libraries.
QString location() {
    const QString folder = ownFolder();
    if (!folder.isEmpty()) {
        const QString beside = folder + QLatin1Char('/') + QLatin1String(kFileName);
        if (QFileInfo::exists(beside))
            return beside;
    }
    return QLatin1String(kFileName);
}

}  // namespace

CreateBrowserFunction createBrowser() {
    if (tried)
        return factory;
    tried = true;
    // Global, as it was when hosts linked it: Qt WebEngine's own look-ups of
    // optional symbols see what they saw then. Never unloaded.
    QLibrary library(location());
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::ExportExternalSymbolsHint);
    if (!library.load()) {
        qWarning() << "the browser runtime library cannot be loaded:" << library.errorString();
        return nullptr;
    }
    factory = reinterpret_cast<CreateBrowserFunction>(library.resolve(kCreateBrowserSymbol));
    if (!factory)
        qWarning() << "the browser runtime library has no browser factory:" << library.errorString();
    return factory;
}

}  // namespace KivoQCefRuntimeLibrary
