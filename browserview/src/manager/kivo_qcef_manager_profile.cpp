// The runtime library's part of the manager: the profile is Qt WebEngine's,
// so it is made (and with it the runtime started) only by the runtime
// library's code, which the browser view library loads with the first page.
#include <QElapsedTimer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QtDebug>

#include "manager/kivo_qcef_manager_p.h"
#include "runtime/kivo_qcef_share_context.h"
#include "scheme/kivo_qcef_scheme.h"

QWebEngineProfile* KivoQCefManagerPrivate::profile() {
    if (profile_ || !initialized_) {
        return static_cast<QWebEngineProfile*>(profile_);
    }
    // The profile starts the runtime's context and its helper processes, so it
    // waits for the first page: a window without pages runs no browser.
    QElapsedTimer started;
    started.start();
    KivoQCefShareContext::make();
    QWebEngineProfile* profile = nullptr;
    if (cacheDir_) {
        profile = new QWebEngineProfile(QStringLiteral("KivoQCef"));
        profile->setPersistentStoragePath(cacheDir_->path() + "/storage");
        profile->setCachePath(cacheDir_->path() + "/cache");
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    } else {
        profile = new QWebEngineProfile();  // off the record: memory only
    }
    profile_ = profile;
    profile->setHttpAcceptLanguage(QStringLiteral("zh-CN,en"));
    profile->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    // Qt WebEngine keeps "qrc" for its own handler, which serves it by the same rules.
    KivoQCefScheme::registerSchemeHandlers();
    qInfo() << "browser runtime started in" << started.elapsed() << "ms";
    return profile;
}
