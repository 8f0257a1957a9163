/*
 * Drives the library's start and stop as a small state machine behind a public facade. Both init
 * calls build an InitParam, which start() completes with the log folder and document settings
 * before init() claims the state and starts the whiteboard module and the browser. The module's
 * answer is queued to the engine's own thread, where success leads on to the document service,
 * whose result ends in finish(). unInit() takes the managers and services down again, and a
 * generation number keeps late answers of an earlier run out of the next one.
 */
#include "engine/kivo_whiteboard_view_engine.h"

#include <mutex>

#include <QApplication>

#include "engine/kivo_whiteboard_view_engine_p.h"
#include "log/kivo_whiteboard_log.h"
#include "manager/kivo_qcef_manager.h"
#include "manager/kivo_whiteboard_manager.h"
#include "manager/kivo_whiteboard_manager_p.h"
#include "service/docs/kivo_file_manager.h"
#include "service/docs/kivo_file_manager_p.h"
#include "service/whiteboard/kivo_whiteboard_service.h"

namespace KIVOWHITEBOARDVIEW {

namespace {

constexpr char kVersion[] = "1.0.0.151";

#define ENGINE_LOG() KIVO_WB_INFO(Log::Engine())
#define ENGINE_WARN() KIVO_WB_WARNING(Log::Engine())

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// call_once lets concurrent first callers share a single construction. The object is never deleted
// here.
KivoWhiteboardViewEngine* KivoWhiteboardViewEngine::instance() {
    static std::once_flag once;
    static KivoWhiteboardViewEngine* engine = nullptr;
    std::call_once(once, [] { engine = new KivoWhiteboardViewEngine; });
    return engine;
}

KivoWhiteboardViewEngine::KivoWhiteboardViewEngine()
    : QObject(nullptr), d(new KivoWhiteboardViewEnginePrivate(this)) {}

KivoWhiteboardViewEngine::~KivoWhiteboardViewEngine() {
    delete d;
}

void KivoWhiteboardViewEngine::setLogFolder(const QString& logFolder) {
    d->setLogFolder(logFolder);
}

void KivoWhiteboardViewEngine::setDocsCustomConfig(const QByteArray& key, const QByteArray& value) {
    // Logs the key alone, not the value.
    ENGINE_LOG() << "docs setting:" << key;
    // Removing before appending keeps each key in the list at most once, which is why the loop may
    // stop at the first match. Setting "preference_url" twice leaves one pair, now at the end;
    // setting it to an empty value leaves none. start() copies the list, so a change made during
    // an initialisation counts from the next one.
    for (int i = 0; i < d->m_docsCustomConfig.size(); ++i) {
        if (d->m_docsCustomConfig.at(i).first == key) {
            d->m_docsCustomConfig.removeAt(i);
            break;
        }
    }
    if (!value.isEmpty())
        d->m_docsCustomConfig.append({key, value});
}

namespace {

// What both init calls hand on alike.
template <typename Config>
InitParam paramOf(const Config& config) {
    // A template because the two config structs share these field names but no base class.
    InitParam param;
    param.dataFolder = config.dataFolder;
    param.cacheFolder = config.cacheFolder;
    param.testEnv = config.testEnv;
    return param;
}

}  // namespace

void KivoWhiteboardViewEngine::init(const InitConfig& config, QApplication* application) {
    InitParam param = paramOf(config);
    param.appID = config.appID;
    param.appSign = config.appSign;
    d->start(param, application);
}

void KivoWhiteboardViewEngine::initWithToken(const InitConfigWithToken& config,
                                             QApplication* application) {
    // appID and appSign keep their defaults on this path, 0 and empty; isUseToken tells the
    // document service which credentials to take.
    InitParam param = paramOf(config);
    param.token = config.token;
    param.isUseToken = true;
    d->start(param, application);
}

void KivoWhiteboardViewEngine::unInit() {
    d->unInit();
}

// Also false while an initialisation is still under way.
bool KivoWhiteboardViewEngine::isInit() const {
    return d->m_initState == KivoWhiteboardViewEnginePrivate::kInitialised;
}

const char* KivoWhiteboardViewEngine::version() const {
    return kVersion;
}

KivoWhiteboardManager* KivoWhiteboardViewEngine::whiteboardMananger() const {
    return d->m_whiteboardManager;
}

KivoFileManager* KivoWhiteboardViewEngine::fileManager() const {
    return d->m_fileManager;
}

KivoWhiteboardViewEnginePrivate::KivoWhiteboardViewEnginePrivate(KivoWhiteboardViewEngine* owner)
    : QObject(nullptr), q(owner) {
    registerWhiteboardErrorType();
    m_whiteboardManager = new KivoWhiteboardManager(this);
    m_fileManager = new KivoFileManager(this);
}

void KivoWhiteboardViewEnginePrivate::setLogFolder(const QString& folder) {
    ENGINE_LOG() << "logFolder:" << folder;
    // The first non-empty folder wins; later ones are logged above and then ignored.
    if (!m_logFolder.isEmpty() || folder.isEmpty())
        return;
    m_logFolder = folder;
    // Pattern and folder come before the version line, so that line already has the library's
    // format and goes to the chosen folder.
    Log::LogEngineQt::initialize();
    Log::LogEngineQt::setLogPath(folder.toUtf8().constData());
    ENGINE_LOG() << "****************" << kVersion << "****************";
}

// The null check comes before any state change, so a later call with an application can still
// initialise. The parameter is taken by value because it is completed here.
void KivoWhiteboardViewEnginePrivate::start(InitParam param, QApplication* application) {
    if (application == nullptr) {
        emit q->initFinished(kWhiteboardNoApplication);
        return;
    }
    param.logFolder = m_logFolder;
    param.docsCustomConfig = m_docsCustomConfig;
    m_application = application;
    init(param);
}

void KivoWhiteboardViewEnginePrivate::init(const InitParam& param) {
    if (m_initState != kNotInitialised) {
        ENGINE_WARN() << "alreay in inited" << m_initState;
        return;
    }
    ENGINE_LOG() << "cacheFolder:" << param.cacheFolder << "dataFolder:" << param.dataFolder
                 << "testEnv:" << trueFalse(param.testEnv)
                 << "isUseToken:" << trueFalse(param.isUseToken);
    registerWhiteboardErrorType();
    m_initState = kInitialising;
    // Marks this run. If init() makes it 1, and unInit() and another init() make it 2, a late
    // answer that carries 1 is dropped although the state is kInitialising again.
    const quint32 generation = ++m_initGeneration;
    // The module answers on an engine thread; the engine acts on the main
    // thread only.
    QPointer<KivoWhiteboardViewEnginePrivate> self(this);
    // The callback may outlive this object, so it holds a QPointer and its own copies of the
    // generation and parameters.
    KivoWhiteboardService::instance()->initialize([self, generation, param](int code) {
        if (self.isNull())
            return;
        // Queued even if the answer comes on the engine's own thread, so it is never handled
        // inside init().
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, code, param] {
                if (self)
                    self->onModuleInitialised(generation, code, param);
            },
            Qt::QueuedConnection);
    });
    // Does not wait for the module's answer; a failure reported later does not undo this step.
    startBrowser(param);
}

// The two public init calls leave the browser's argc, argv and helper folder at their defaults: 0,
// null and empty.
void KivoWhiteboardViewEnginePrivate::startBrowser(const InitParam& param) {
    KivoQCefManager::InitSettings settings;
    settings.argc = param.browserArgc;
    settings.argv = param.browserArgv;
    settings.subprocessDir = param.browserHelperFolder;
    settings.cachePath = param.cacheFolder;
    settings.disableGpu = true;
    settings.disableSoftwareRasterizer = false;
    KivoQCefManager* browser = KivoQCefManager::instance();
    browser->initCef(settings);
    // The unique connection keeps a second init after unInit() from adding another shutdown call
    // for the same application.
    if (m_application)
        connect(m_application.data(), &QObject::destroyed, browser, &KivoQCefManager::shutdownCef,
                Qt::UniqueConnection);
}

void KivoWhiteboardViewEnginePrivate::onModuleInitialised(quint32 generation,
                                                          int code,
                                                          const InitParam& param) {
    // Both tests are needed: the generation rejects answers of an earlier run, the state rejects
    // one that comes after unInit() with no new init.
    if (generation != m_initGeneration || m_initState != kInitialising)
        return;
    ENGINE_LOG() << "whiteboard module code:" << code;
    if (code != 0) {
        finish(kWhiteboardInitFailed);
        return;
    }
    KivoDocsService* docs = KivoDocsService::instance();
    // The connection outlasts this run, so it must be unique, or each further init would deliver
    // the result once more. Being queued, it reports only after initialize() has returned.
    connect(docs, &KivoDocsService::initFinished, this,
            &KivoWhiteboardViewEnginePrivate::onInitFinished,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    // A refused log folder leaves nothing running: back to 0, so that a
    // later init (with a folder) is taken.
    if (!docs->initialize(param))
        finish(kWhiteboardInitFailed);
}

void KivoWhiteboardViewEnginePrivate::onInitFinished(KivoDocsErrorCode errorCode) {
    ENGINE_LOG() << "errorCode:" << errorCode;
    // Drops a result that arrives after unInit() or after the run has already finished.
    if (m_initState != kInitialising)
        return;
    // Any non-zero document code becomes kWhiteboardInitFailed; the original number appears only
    // in the log line above.
    finish(errorCode == 0 ? kWhiteboardNoError : kWhiteboardInitFailed);
}

// The state changes before the signal, so a slot sees the right isInit() and may call init again
// at once after a failure.
void KivoWhiteboardViewEnginePrivate::finish(KivoWhiteboardError error) {
    m_initState = error == kWhiteboardNoError ? kInitialised : kNotInitialised;
    emit q->initFinished(error);
}

// Also ends a run that is still initialising. The signal is emitted even if nothing was
// initialised, so a caller waiting for it gets its answer.
void KivoWhiteboardViewEnginePrivate::unInit() {
    ENGINE_LOG() << "m_initState:" << m_initState;
    if (m_initState != kNotInitialised) {
        KivoFileManagerPrivate::get(m_fileManager)->uninitialize();
        KivoWhiteboardManagerPrivate::get(m_whiteboardManager)->uninitialize();
        KivoDocsService::instance()->uninitialize();
        KivoWhiteboardService::instance()->uninitialize();
    }
    m_initState = kNotInitialised;
    emit q->unInitFinished(kWhiteboardNoError);
}

}  // namespace KIVOWHITEBOARDVIEW
