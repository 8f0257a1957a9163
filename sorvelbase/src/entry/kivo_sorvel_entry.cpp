/*
 * Runs the application from start-up to shutdown over a replaceable set of neighbour components.
 * initialize prepares paths, logging, modules and the gateway and subscribes to signals; the
 * gateway's finished signal then starts a second phase in onGatewayInitFinished, which brings up
 * translator, settings, menu and entry view. m_pendingItems carries work from the first phase to
 * the second. uninitialize takes the parts down in a fixed order and can arrange a restart for a
 * new language. Once installed on the application, the event filter handles closing, launch URLs
 * and activation.
 */
#include "entry/kivo_sorvel_entry.h"

#include <limits>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileOpenEvent>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "common/utils/platform_utils.h"
#include "common/utils/start_after_exit.h"
#include "entry/default_module_factories.h"
#include "entry/in_room_event.h"
#include "entry/installed_neighbours.h"
#include "runtime/kivo_qcef_share_context.h"

namespace {

constexpr char kTag[] = "AppEntry";

// Stands in when the constructor gets null, so m_neighbours can be used without a check.
KivoEntryNeighbours* absentNeighbours() {
    static KivoEntryNeighbours absent;
    return &absent;
}

const char* yesNo(bool value) {
    return value ? "true" : "false";
}

// In the order of a room's life, which is the order they were posted in.
void deliverPostedRoomEvents() {
    // A null receiver stands for every object of this thread. Each pass sends the posted events of
    // one type, first 4000, then 4001, up to 4006; posted events of other types stay queued.
    for (int type = TInRoomEvent::kFirstEventType; type <= TInRoomEvent::kLastEventType; ++type)
        QCoreApplication::sendPostedEvents(nullptr, type);
}

}  // namespace

KivoSorvelEntry::KivoSorvelEntry(KivoEntryNeighbours* neighbours)
    : m_neighbours(neighbours ? neighbours : absentNeighbours()),
      m_moduleFactories(default_module_factories::completed({})),
      m_protocolSocket(this) {
    installed_neighbours::install(m_neighbours);
    // Queued, so emitting initBreakpad returns at once and the slot runs from the event loop.
    connect(this, &KivoSorvelEntry::initBreakpad, this, &KivoSorvelEntry::onInitBreakpad,
            Qt::QueuedConnection);
}

KivoSorvelEntry::~KivoSorvelEntry() {
    HALLA_LINE(kTag, "app destruct");
    installed_neighbours::uninstall(m_neighbours);
    delete m_menuBar;
}

void KivoSorvelEntry::setModuleFactories(const TModulesEntry::ModuleFactories& factories) {
    // Replaces the earlier set as a whole: a global, services or in-room factory left empty here
    // gets the library's module, not the one from a previous call.
    m_moduleFactories = default_module_factories::completed(factories);
}

void KivoSorvelEntry::prepareEnvBeforeAppInstance() {
    // Qt's network-interface polling stalls the network every few seconds:
    // its timer gets the longest interval there is, so no run sees a poll.
    // (A negative one is refused with a warning on every start.)
    qputenv("QT_BEARER_POLL_TIMEOUT", QByteArray::number(std::numeric_limits<int>::max()));
    // High-DPI scaling has to be chosen before the application object exists; set later it has no
    // effect.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // The login window shows no page: the pages' OpenGL context waits for the first one.
    KivoQCefShareContext::defer();
}

void KivoSorvelEntry::installEventFilterToApp() {
    if (qApp != nullptr)
        qApp->installEventFilter(this);
}

// The application object must exist by now, because the program and helper paths are taken from
// it. The flag is ignored.
void KivoSorvelEntry::initialize(bool, const InitConfig& config) {
    m_programPath = QCoreApplication::applicationFilePath();
    // From X.app/Contents/MacOS this leads to
    // X.app/Contents/Frameworks/KivoQCefHelper.app/Contents/MacOS.
    const QString subprocessDir =
        QCoreApplication::applicationDirPath() + "/../Frameworks/KivoQCefHelper.app/Contents/MacOS";
    // Copies the pointers, not the strings: the host's argument strings must live at least until
    // initBrowserRuntime below has run.
    m_browserArguments = config.arguments;
    if (!config.arguments.empty() && config.arguments.front() != nullptr)
        m_firstArgument = QString::fromLocal8Bit(config.arguments.front());
    // Before the gateway and the libraries start their threads: the runtime's
    // environment must not grow while they may read it.
    m_neighbours->prepareBrowserRuntime(
        static_cast<int>(m_browserArguments.size()),
        m_browserArguments.empty() ? nullptr : m_browserArguments.data(), subprocessDir);
    updateScaleFacotr();
    // A second initialize without uninitialize in between keeps the existing module entry and its
    // first configuration.
    if (m_modulesEntry == nullptr) {
        TModulesEntry::InitConfig modulesConfig;
        modulesConfig.appId = config.id;
        modulesConfig.appName = QString::fromStdString(config.appName);
        modulesConfig.dataPath = QString::fromStdString(config.dataPath);
        modulesConfig.logPath = QString::fromStdString(config.logPath);
        modulesConfig.serverDomain = QString::fromStdString(config.serverDomain);
        m_modulesEntry =
            new TModulesEntry(modulesConfig, m_moduleFactories, m_neighbours->pushManagerObject());
    }
    // Affects only QSettings objects created afterwards, so it comes before the steps that may
    // open one.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       sorvel::GetAppDataPath() + QDir::separator() + ".settings");
    registerMetaTypes();
    m_neighbours->initAppMiscService();

    QString logFolder = QString::fromStdString(config.logPath);
    // The fallback folder is for the logger alone; the gateway and the module entry get the path
    // as configured.
    if (logFolder.isEmpty())
        logFolder = sorvel::GetAppDataPath() + QDir::separator() + "logs";
    initLogger(logFolder);

    m_neighbours->initializeAppMiscService();
    m_neighbours->initGateway(static_cast<unsigned>(config.id), config.dataPath, config.logPath,
                              config.serverDomain, config.mediaCaFile);
    displaySystemInfo();
    displayAppInfo();
    // Item 1 makes onGatewayInitFinished initialise and update the preference. The key selects the
    // work there; the value is only logged.
    m_pendingItems[1] = true;

    if (QObject* app = m_neighbours->appMiscServiceObject()) {
        // Connected by name because the neighbour is known only as a QObject. The unique
        // connection keeps a repeated initialize from running the slot twice per signal.
        connect(app, SIGNAL(gatewayInitFinished(int)), this, SLOT(onGatewayInitFinishedCode(int)),
                Qt::UniqueConnection);
    }
    if (QObject* core = m_neighbours->coreServiceObject()) {
        QObject::connect(core, SIGNAL(roomServiceAvailableChanged(bool)), this,
                         SLOT(onRoomServiceAvailableForEntry(bool)), Qt::UniqueConnection);
    }
    m_neighbours->initClientReport();
    m_neighbours->initializePush();
    initAppCommonStyle();
    initResources();
    m_neighbours->initBrowserRuntime(
        static_cast<int>(m_browserArguments.size()),
        m_browserArguments.empty() ? nullptr : m_browserArguments.data(), subprocessDir);
}

void KivoSorvelEntry::onRoomServiceAvailableForEntry(bool available) {
    if (!available)
        return;
    // Runs on every report that the service is available, hence the request for a unique
    // connection.
    context_helper::tconnect(
        TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITRoomEntranceService"),
        SIGNAL(enterRoomResult(int)), this, SLOT(onAttendResult(int)), Qt::UniqueConnection);
}

void KivoSorvelEntry::uninitialize() {
    HALLA_LINE(kTag, "entry");
    m_neighbours->shutdownBrowserRuntime();
    // Asked before the settings are taken down, and kept in a member so that
    // restartsForNewLanguage still answers true afterwards.
    if (m_neighbours->languagePendingChanged())
        m_restartAfterLanguageChange = true;
    enableProtocolSocket(false, true);
    m_neighbours->uninitializeSettings();
    m_neighbours->uninitRoomService();
    // Leaving posts the room's end to the room's services, and they stop the
    // engine's capture, publishing and callbacks when they take it in. No
    // event loop runs after a shutdown: they take it in now, while every
    // object the engine delivers into still exists.
    deliverPostedRoomEvents();
    m_neighbours->uninitClientReport();
    m_neighbours->uninitAppMiscService();
    m_neighbours->uninitializePush();
    // Goes only after the posted room events have been delivered. The null below lets a later
    // initialize build a new module entry.
    delete m_modulesEntry;
    m_modulesEntry = nullptr;
    // The application object was built from the host's arguments, so its
    // first argument is the program. It starts once this process is gone:
    // its stores and log are let go only as the process ends.
    if (m_restartAfterLanguageChange && !m_firstArgument.isEmpty() &&
        !start_after_exit::start(m_firstArgument))
        HALLA_ERROR_LINE(kTag, "the restart could not be arranged");
    // Comes last, so an installed crash handler stays in place during the steps above.
    removeCrashHandler();
}

bool KivoSorvelEntry::restartsForNewLanguage() const {
    return m_restartAfterLanguageChange ||
           (m_neighbours != nullptr && m_neighbours->languagePendingChanged());
}

void KivoSorvelEntry::onGatewayInitFinished(bool success) {
    HALLA_LINE(kTag, "success:%s", yesNo(success));
    m_gatewayReady = true;
    m_neighbours->getAppSign();
    HALLA_LINE(kTag, "size:%d", static_cast<int>(m_pendingItems.size()));
    bool deliverProtocol = false;
    // The map is walked in key order. Item 0, the launch URL, is only noted here and is delivered
    // at the end, after the settings, menu and entry view steps.
    for (const auto& item : m_pendingItems) {
        HALLA_LINE(kTag, "processing item %d, is ready:%s", item.first, yesNo(item.second));
        if (item.first == 0) {
            deliverProtocol = true;
        } else if (item.first == 1) {
            m_neighbours->initializePreference();
            if (QObject* preference = m_neighbours->preferenceObject()) {
                m_awaitingPreferenceUpdate = true;
                // Queued, so the slot runs from the event loop and not inside the preference's own
                // emit.
                connect(preference, SIGNAL(updated(bool)), this, SLOT(onPreferenceUpdated(bool)),
                        Qt::QueuedConnection);
            }
            // Starts the update from the event loop, when the connection above is in place. With
            // the entry as context object, the call is dropped if the entry is destroyed within
            // the 20 ms.
            QTimer::singleShot(20, this, [this] { m_neighbours->updatePreference(); });
        }
    }
    initTranslator();
    m_neighbours->initializeSettings();
    initMacOSMenu();
    initCache();
    showEntryView();
    if (deliverProtocol)
        flushPendingProtocol();
}

// Works once per connection: the first update clears the flag and disconnects, so later updates do
// not arrive until onGatewayInitFinished connects again.
void KivoSorvelEntry::onPreferenceUpdated(bool) {
    // A second update queued before the disconnect still arrives here.
    if (!m_awaitingPreferenceUpdate)
        return;
    m_awaitingPreferenceUpdate = false;
    HALLA_LINE(kTag, "entry");
    if (QObject* preference = m_neighbours->preferenceObject()) {
        disconnect(preference, SIGNAL(updated(bool)), this, SLOT(onPreferenceUpdated(bool)));
    }
}

void KivoSorvelEntry::setActivationWindow(QWidget* window, bool) {
    // Held in a QPointer, which turns null when the window is destroyed; activateWindow then does
    // nothing.
    m_activationWindow = window;
}

void KivoSorvelEntry::activateWindow() {
    if (m_activationWindow.isNull())
        return;
    // Clears only the minimized bit, so a window that was maximized before comes back maximized.
    m_activationWindow->setWindowState(m_activationWindow->windowState() & ~Qt::WindowMinimized);
    m_activationWindow->show();
    m_activationWindow->raise();
    m_activationWindow->activateWindow();
}

bool KivoSorvelEntry::sendMessage(QString, int) {
    return false;
}

void KivoSorvelEntry::onLoginFinished(bool success) {
    HALLA_LINE(kTag, "result: %s", success ? "success" : "failed");
    if (!success)
        QCoreApplication::quit();
}

void KivoSorvelEntry::onAttendResult(int error) {
    if (error != 0)
        HALLA_WARNING << "error:" << error;
}

bool KivoSorvelEntry::isFirstLanuch() {
    const qint64 launched = m_neighbours->appLaunchTime();
    if (launched == 0)
        return true;
    // Compares local calendar dates, not elapsed hours: after a launch at 23:50, one at 00:10 is
    // the first of a new day.
    return QDateTime::fromSecsSinceEpoch(launched).date() != QDate::currentDate();
}

void KivoSorvelEntry::onLiveRoomTranslate() {
    m_neighbours->copyVoiceOnlyToAudioOnly();
}

bool KivoSorvelEntry::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application object also sees events meant for other objects; those are
    // passed on untouched.
    if (watched != qApp || event == nullptr)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Close:
            if (QWidget* room = m_neighbours->primaryRoomWindow()) {
                room->raise();
                room->close();
            }
            break;
        case QEvent::FileOpen: {
            auto* open = static_cast<QFileOpenEvent*>(event);
            // macOS reports opened documents and launch URLs alike as FileOpen, so the scheme
            // decides which ones are kept.
            if (!open->url().isEmpty() && isOwnLaunchUrl(open->url().toString())) {
                HALLA_LINE(kTag, "file :%s, url:%s", open->file().toUtf8().constData(),
                           launchUrlForLog(open->url().toString()).constData());
                // Replaces a URL that is still waiting, so only the latest one is kept.
                m_pendingProtocol = open->url().toString();
                flushPendingProtocol();
            }
            break;
        }
        case QEvent::ApplicationActivate:
            if (QWidget* home = m_neighbours->homeWindow()) {
                // Activation, such as a click on the Dock icon, brings back a hidden home window;
                // a visible one is left as it is.
                if (!home->isVisible())
                    home->show();
            }
            break;
        default:
            break;
    }
    // The base class returns false, so none of the cases above keeps the event from the
    // application.
    return QObject::eventFilter(watched, event);
}
