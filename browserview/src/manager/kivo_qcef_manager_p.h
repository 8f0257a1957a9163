// Internal state of KivoQCefManager; used by the handler and the runtime layer.
// Main thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QScopedPointer>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "app/kivo_qcef_app.h"
#include "kivo_qcef_export.h"
#include "kivo_qcef_ref.h"
#include "manager/kivo_qcef_manager.h"

class KivoQCefBrowser;
class QWebEngineProfile;

extern const char kCefCache[];

class KIVO_QCEF_API KivoQCefManagerPrivate {
  public:
    explicit KivoQCefManagerPrivate(KivoQCefManager* q);
    ~KivoQCefManagerPrivate();

    static KivoQCefManagerPrivate* get() { return KivoQCefManager::instance()->d_func(); }

    void addBrowser();
    void removeBrowser();

    // The helper executable path the runtime is pointed at (step "subprocess").
    static QString helperPath(const QString& subprocessDir);

    bool initialized() const { return initialized_; }
    bool shutDown() const { return shutDown_; }
    int browserCount() const { return browserCount_; }
    // Browser objects the runtime still keeps, closing ones included.
    int openBrowsers() const;
    QString cacheFolder() const { return cacheDir_ ? cacheDir_->path() : QString(); }
    QStringList appliedSwitches() const { return appliedSwitches_; }
    const QStringList& pluginHosts() const { return pluginHosts_; }
    const QList<QSslCertificate>& trustedAuthorities() const { return trustedAuthorities_; }
    // The runtime's profile, made on the first call after init: with it the
    // runtime's context and helper processes start. Null before init and
    // after shutdown. Defined in the runtime library
    // (kivo_qcef_manager_profile.cpp): only its code calls it.
    QWebEngineProfile* profile();
    // Whether profile() made it, that is whether the runtime is running.
    bool runtimeStarted() const { return profile_ != nullptr; }
    KivoQCefApp* app() const { return app_.get(); }

    // The runtime layer keeps every open browser here so shutdown can end them.
    void trackBrowser(KivoQCefBrowser* browser);
    void untrackBrowser(KivoQCefBrowser* browser);

    void prepareEnvironment(const KivoQCefManager::InitSettings& settings);
    bool init(const KivoQCefManager::InitSettings& settings);
    void shutdown();

  private:
    // Writes the runtime's switches, helper path and Mesa option into the
    // process environment; returns the switches.
    QStringList writeEnvironment(const KivoQCefManager::InitSettings& settings);
    void removeCacheFolder();

    KivoQCefManager* q_ptr;
    KivoQCefRefPtr<KivoQCefApp> app_;
    bool initialized_ = false;
    bool shutDown_ = false;
    int timerId_ = 0;
    int browserCount_ = 0;
    bool lastSafeShutdownState_ = true;
    QScopedPointer<QTemporaryDir> cacheDir_;
    // The QWebEngineProfile, ended through QObject here: this library does not
    // link Qt WebEngine.
    QObject* profile_ = nullptr;
    QList<QPointer<KivoQCefBrowser>> browsers_;
    QStringList appliedSwitches_;
    QStringList pluginHosts_;
    QList<QSslCertificate> trustedAuthorities_;
    Q_DECLARE_PUBLIC(KivoQCefManager)
    friend class KivoQCefManager;
};
