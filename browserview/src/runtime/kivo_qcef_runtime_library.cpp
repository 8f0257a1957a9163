#include "runtime/kivo_qcef_runtime_library.h"

#include <dlfcn.h>

#include <QFile>
#include <QFileInfo>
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

// Global, as it was when hosts linked it: Qt WebEngine's own look-ups of
// optional symbols see what they saw then.
void* open() {
    const QString folder = ownFolder();
    if (!folder.isEmpty()) {
        const QString beside = folder + QLatin1Char('/') + QLatin1String(kFileName);
        if (QFileInfo::exists(beside))
            return dlopen(QFile::encodeName(beside).constData(), RTLD_NOW | RTLD_GLOBAL);
    }
    // Elsewhere: wherever the loader finds libraries.
    return dlopen(kFileName, RTLD_NOW | RTLD_GLOBAL);
}

}  // namespace

CreateBrowserFunction createBrowser() {
    if (tried)
        return factory;
    tried = true;
    void* library = open();
    if (!library) {
        qWarning() << "the browser runtime library cannot be loaded:" << dlerror();
        return nullptr;
    }
    factory = reinterpret_cast<CreateBrowserFunction>(dlsym(library, kCreateBrowserSymbol));
    if (!factory) {
        qWarning() << "the browser runtime library has no browser factory:" << dlerror();
    }
    return factory;
}

}  // namespace KivoQCefRuntimeLibrary
