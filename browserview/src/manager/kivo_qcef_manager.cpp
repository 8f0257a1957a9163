/*
 * Starts and ends the browser runtime for the process. The public class forwards to
 * KivoQCefManagerPrivate, whose init writes switches and paths into the environment, makes the
 * cache folder and sets initialized_; no page or profile exists yet at that point. shutdown runs
 * the other way: browsers, then the profile, then the cache folder. initialized_ and shutDown_
 * together allow one start and one stop. browserCount_ follows addBrowser and removeBrowser and
 * drives the safe-shutdown signal, while browsers_ is a separate list that shutdown uses to end
 * what is still open.
 */
#include "manager/kivo_qcef_manager.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutex>
#include <QScopedPointer>
#include <QThread>
#include <QTimerEvent>
#include <QtDebug>

#include "manager/kivo_qcef_manager_p.h"
#include "runtime/kivo_qcef_browser.h"

// QTemporaryDir replaces the six X characters with random ones, so two processes sharing one
// cachePath get different folders.
const char kCefCache[] = "cef_cache_XXXXXX";

namespace {

const char kShutdownWarning[] =
    "There are CEF browsers that have not been closed. Shutdown may now be an issue!";
const char kHelperName[] = "KivoQCefHelper";
const char kRuntimeMesaOption[] = "force_s3tc_enable";

// Built on first use and destroyed at process exit, which runs the manager's destructor if nobody
// deleted it earlier.
QScopedPointer<KivoQCefManager>& instanceHolder() {
    static QScopedPointer<KivoQCefManager> holder;
    return holder;
}

// Chromium reads its switches from this variable when the runtime's context is
// first created (the first page); the switches add to what is already there.
void applySwitches(const QStringList& switches) {
    const QByteArray current = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    QByteArray flags = current;
    for (const QString& s : switches) {
        const QByteArray item = "--" + s.toUtf8();
        // Whole items are compared, so a repeated call adds nothing: with "--a" present, the
        // switches "a" and "b" give "--a --b". The same switch with another value counts as a
        // different item and is appended.
        if (!flags.split(' ').contains(item)) {
            if (!flags.isEmpty())
                flags += ' ';
            flags += item;
        }
    }
    // An unchanged value is not written again, so initCef leaves the variable alone when
    // prepareEnvironment already ran with the same settings.
    if (flags != current)
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

}  // namespace

KivoQCefManager::InitSettings::InitSettings()
    : argc(0), argv(nullptr), disableGpu(true), disableSoftwareRasterizer(false) {}

KivoQCefManager::KivoQCefManager() : QObject(nullptr), d_ptr(new KivoQCefManagerPrivate(this)) {
    qRegisterMetaType<WId>("WId");
    // addBrowser emits this signal directly, so false is stored at once; removeBrowser queues it,
    // so true is stored only when the event loop delivers it.
    connect(this, &KivoQCefManager::cefCanSafeShutdownStateChanged, this,
            [this](bool state) { d_func()->lastSafeShutdownState_ = state; });
}

KivoQCefManager::~KivoQCefManager() {
    // At process exit the application may already be gone; the runtime's
    // objects cannot be ended then and the process reclaims them.
    if (QCoreApplication::instance()) {
        // Does nothing if the runtime was never started or is already shut down. d_ptr is still
        // valid here, because members are destroyed after this body.
        shutdownCef();
    }
}

KivoQCefManager* KivoQCefManager::instance() {
    static QBasicMutex mutex;
    // Two threads making the first call together must not each build a manager.
    QMutexLocker lock(&mutex);
    if (!instanceHolder()) {
        instanceHolder().reset(new KivoQCefManager());
    }
    return instanceHolder().data();
}

void KivoQCefManager::initCef(const InitSettings& settings) {
    Q_D(KivoQCefManager);
    d->init(settings);
}

void KivoQCefManager::prepareEnvironment(const InitSettings& settings) {
    Q_D(KivoQCefManager);
    d->prepareEnvironment(settings);
}

void KivoQCefManager::shutdownCef() {
    Q_D(KivoQCefManager);
    d->shutdown();
}

bool KivoQCefManager::canSafeShutdown() const {
    return d_func()->browserCount_ == 0;
}

QStringList KivoQCefManager::pluginHosts() const {
    return d_func()->pluginHosts();
}

void KivoQCefManager::setTrustedAuthorities(const QList<QSslCertificate>& authorities) {
    d_func()->trustedAuthorities_ = authorities;
}

QList<QSslCertificate> KivoQCefManager::trustedAuthorities() const {
    return d_func()->trustedAuthorities();
}

void KivoQCefManager::timerEvent(QTimerEvent* event) {
    // Nothing to pump: the runtime's work runs on the Qt event loop.
    QObject::timerEvent(event);
}

KivoQCefManagerPrivate::KivoQCefManagerPrivate(KivoQCefManager* q)
    : q_ptr(q), app_(new KivoQCefApp()) {}

KivoQCefManagerPrivate::~KivoQCefManagerPrivate() = default;

QString KivoQCefManagerPrivate::helperPath(const QString& subprocessDir) {
    if (!subprocessDir.isEmpty()) {
        return subprocessDir + QDir::separator() + kHelperName;
    }
    // No bundle on Linux: the helper sits beside the program.
    return QCoreApplication::applicationDirPath() + QDir::separator() + kHelperName;
}

QStringList KivoQCefManagerPrivate::writeEnvironment(
    const KivoQCefManager::InitSettings& settings) {
    // Both flags are stored on the app before it is asked for its switches in
    // OnBeforeCommandLineProcessing.
    app_->setDisableSoftwareRasterizer(settings.disableSoftwareRasterizer);
    app_->setDisableGpu(settings.disableGpu);

    QStringList switches;
    app_->OnBeforeCommandLineProcessing(&switches);
    // Starts at 1 to skip the program name. The dashes are cut off because applySwitches adds them
    // back: "--lang=de" is kept as "lang=de", while a bare "--" or an argument without the two
    // dashes is ignored.
    for (int i = 1; i < settings.argc && settings.argv; ++i) {
        const QString arg = QString::fromLocal8Bit(settings.argv[i]);
        if (arg.startsWith("--") && arg.size() > 2) {
            switches.append(arg.mid(2));
        }
    }
    // The sandbox stays on; Chromium refuses to start it as root.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        switches.append(QStringLiteral("no-sandbox"));
    }
    applySwitches(switches);

    // Our own helper is used only when it is really there; otherwise the
    // runtime starts its own.
    const QFileInfo helper(helperPath(settings.subprocessDir));
    // A path already set in the environment wins over the helper found here.
    if (helper.isFile() && helper.isExecutable() &&
        !qEnvironmentVariableIsSet("QTWEBENGINE_PROCESS_PATH")) {
        qputenv("QTWEBENGINE_PROCESS_PATH", helper.absoluteFilePath().toLocal8Bit());
    }
    // Qt WebEngine sets this Mesa option to "true" when its context starts:
    // present beforehand, that write replaces a value instead of adding one.
    if (!qEnvironmentVariableIsSet(kRuntimeMesaOption)) {
        qputenv(kRuntimeMesaOption, "true");
    }
    return switches;
}

void KivoQCefManagerPrivate::prepareEnvironment(const KivoQCefManager::InitSettings& settings) {
    // Sets no state of its own, so init can still follow and goes through the same writes.
    if (initialized_ || shutDown_) {
        return;
    }
    writeEnvironment(settings);
}

bool KivoQCefManagerPrivate::init(const KivoQCefManager::InitSettings& settings) {
    if (initialized_ || shutDown_) {
        return false;
    }
    // A plain QCoreApplication or QGuiApplication is refused too. The test comes before any write,
    // so a failed call changes nothing and init can be tried again later.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qWarning() << "cef Init error";
        return false;
    }
    appliedSwitches_ = writeEnvironment(settings);

    if (!settings.cachePath.isEmpty()) {
        cacheDir_.reset(new QTemporaryDir(settings.cachePath + QDir::separator() + kCefCache));
        // A folder that cannot be made, for example because cachePath does not exist, does not
        // fail init: cacheDir_ goes back to null and the profile is then kept in memory.
        if (!cacheDir_->isValid()) {
            qWarning() << "cef cache folder error" << settings.cachePath;
            cacheDir_.reset();
        }
    }
    pluginHosts_ = settings.pluginHosts;
    initialized_ = true;
    return true;
}

void KivoQCefManagerPrivate::shutdown() {
    Q_Q(KivoQCefManager);
    if (timerId_ != 0) {
        q->killTimer(timerId_);
        timerId_ = 0;
    }
    // A shutdown before init leaves shutDown_ false, so the runtime can still be started
    // afterwards; a second shutdown ends here as well.
    if (!initialized_) {
        return;
    }
    if (!lastSafeShutdownState_) {
        emit q->sendMessage(QString::fromUtf8(kShutdownWarning));
    }
    // Handlers are connected directly and let go of their browsers during this emit; the loop
    // below ends those that remain.
    emit q->cefBeginShutdown();
    // Pages must end before their profile.
    const auto browsers = browsers_;
    // Walks a copy, so a browser that untracks itself while ending changes browsers_ and not this
    // list. Entries whose browser is already deleted read as null.
    for (const QPointer<KivoQCefBrowser>& browser : browsers) {
        if (browser) {
            browser->destroyNow();
        }
    }
    browsers_.clear();
    // Deleted through QObject's virtual destructor, and before the cache folder is removed, since
    // the profile stores its files there.
    delete profile_;
    profile_ = nullptr;
    initialized_ = false;
    shutDown_ = true;
    removeCacheFolder();
}

void KivoQCefManagerPrivate::removeCacheFolder() {
    if (!cacheDir_) {
        return;
    }
    // The runtime finishes writing its stores shortly after the profile ends.
    const QString path = cacheDir_->path();
    // Without this, reset would make its own single attempt at deletion; the loop below retries
    // instead.
    cacheDir_->setAutoRemove(false);
    cacheDir_.reset();
    QElapsedTimer timer;
    timer.start();
    // Tries at least once, then about every 20 ms for up to 3 seconds. Events are processed in
    // between because the runtime does its work on this event loop.
    while (!QDir(path).removeRecursively() && timer.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    if (QDir(path).exists()) {
        qWarning() << "cef cache folder left behind" << path;
    }
}

void KivoQCefManagerPrivate::addBrowser() {
    Q_Q(KivoQCefManager);
    // Only the step from 0 to 1 is announced; a second browser raises the count silently.
    if (browserCount_ == 0) {
        emit q->cefCanSafeShutdownStateChanged(false);
    }
    ++browserCount_;
}

void KivoQCefManagerPrivate::removeBrowser() {
    Q_Q(KivoQCefManager);
    // Keeps an extra call from taking the count below 0.
    if (browserCount_ == 0) {
        return;
    }
    if (--browserCount_ == 0) {
        // Queued, so the slots run from the event loop and not inside the closing browser's call.
        QMetaObject::invokeMethod(q, "cefCanSafeShutdownStateChanged", Qt::QueuedConnection,
                                  Q_ARG(bool, true));
    }
}

int KivoQCefManagerPrivate::openBrowsers() const {
    int open = 0;
    // Counts live objects only, so the result can be smaller than the size of browsers_.
    for (const QPointer<KivoQCefBrowser>& browser : browsers_) {
        if (browser)
            ++open;
    }
    return open;
}

void KivoQCefManagerPrivate::trackBrowser(KivoQCefBrowser* browser) {
    browsers_.append(browser);
}

void KivoQCefManagerPrivate::untrackBrowser(KivoQCefBrowser* browser) {
    browsers_.removeAll(browser);
    // Also drops entries whose browser was deleted without being untracked.
    browsers_.removeAll(nullptr);
}
