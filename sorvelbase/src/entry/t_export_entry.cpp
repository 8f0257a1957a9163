/*
 * Gives the host one shared object that creates, runs and destroys the library's entry.
 * CreateEntry sets up an application if there is none and initialises the entry, while
 * CreateEntryWithoutAppInstance leaves both to the host. Calls about status and the core service
 * go through the entry's neighbours; the export managers come from the export context.
 * DestroyEntry takes down the entry first and then an application made here.
 */
#include "entry/t_export_entry.h"

#include <QApplication>

#include "common/context/context_engine.h"
#include "common/context/context_helper.h"
#include "entry/kivo_sorvel_entry.h"
#include "interfaces/export/it_export_customized_ui_mgr.h"
#include "interfaces/export/it_export_meeting_service_mgr.h"
#include "interfaces/export/it_export_meeting_setting_mgr.h"
#include "platform/desktop/managed_window_places.h"
#include "platform/desktop/momentary_key_texts.h"

namespace sorvel_base {

std::shared_ptr<TExportEntry> TExportEntry::Instance() {
    static std::shared_ptr<TExportEntry> instance = std::make_shared<TExportEntry>();
    return instance;
}

// The export context appears later than this object, so its signal is connected when the context
// is announced. UniqueConnection keeps a repeated announcement from emitting exportMgrsReady
// twice.
TExportEntry::TExportEntry() {
    connect(TContextEngine::instance(), &TContextEngine::contextAdded, this,
            [this](TContextEngine::ContextType type) {
                if (type != TContextEngine::kContextTypeExportImpl)
                    return;
                if (TApplicationContext* context = TContextEngine::context(type)) {
                    connect(context, &TApplicationContext::moduleAddInterfacesFinished, this,
                            &TExportEntry::exportMgrsReady, Qt::UniqueConnection);
                }
            });
}

TExportEntry::~TExportEntry() = default;

void TExportEntry::keepArguments(const std::vector<char*>& arguments) {
    // Qt keeps references to the count and the vector: both live as long as
    // the application object.
    m_argumentTexts.clear();
    // Texts are copied completely before any pointer is taken, because a growing container may
    // move its strings. For {"app", null} the texts are "app" and "", the count is 2 and the
    // pointer list has three entries, the last one null as in argv.
    for (char* argument : arguments)
        m_argumentTexts.emplace_back(argument ? argument : "");
    m_arguments.clear();
    for (std::string& text : m_argumentTexts)
        m_arguments.push_back(&text[0]);
    m_argumentCount = static_cast<int>(m_arguments.size());
    m_arguments.push_back(nullptr);
}

// Does nothing while an entry exists. The environment has to be prepared before QApplication is
// constructed, and the event filter needs the application to be there.
void TExportEntry::CreateEntry(const CreateEntryConfig& config) {
    if (m_entry != nullptr)
        return;
    keepArguments(config.arguments);
    m_entry = new KivoSorvelEntry(m_neighbours);
    KivoSorvelEntry::prepareEnvBeforeAppInstance();
    DisableWindowsInk();
    // An application made by the host is used as it is; m_application then stays null, which Exec
    // and DestroyEntry take as not theirs.
    if (QCoreApplication::instance() == nullptr) {
        m_application = new QApplication(m_argumentCount, m_arguments.data());
    }
    QCoreApplication::setApplicationName(QString::fromStdString(config.appName));
    InstallEntryAsEventFilterToApp();
    // Characters typed while the main thread is busy are not lost.
    MomentaryKeyTexts::installForApplication();
    // Pop-ups and dialogs open where their window stands, also on its first map.
    ManagedWindowPlaces::installForApplication();
    if (!config.dataPath.empty()) {
        qApp->setProperty("UserAppDataPathPropertyName", QString::fromStdString(config.dataPath));
    }
    // Subscribed ahead of initialize, so that states reported during it reach the callback.
    if (m_initStateCallback)
        m_entry->neighbours()->subscribeSdkInitState(m_initStateCallback);

    KivoSorvelEntry::InitConfig init;
    init.appName = config.appName;
    init.dataPath = config.dataPath;
    init.logPath = config.logPath;
    init.id = config.id;
    init.serverDomain = config.serverDomain;
    init.mediaCaFile = config.mediaCaFile;
    // QApplication removes arguments it recognises and lowers the count through its reference. The
    // count therefore decides what is passed on, not the vector's size, and the closing null is
    // left out.
    init.arguments.assign(m_arguments.begin(), m_arguments.begin() + m_argumentCount);
    m_entry->initialize(true, init);
}

// Neither initialises the entry nor installs its event filter; InstallEntryAsEventFilterToApp is
// there for the latter once an application exists.
void TExportEntry::CreateEntryWithoutAppInstance(const CreateEntryConfig& config) {
    if (m_entry != nullptr)
        return;
    keepArguments(config.arguments);
    m_entry = new KivoSorvelEntry(m_neighbours);
    KivoSorvelEntry::prepareEnvBeforeAppInstance();
    // The host's application object, if it exists already, carries the path.
    if (!config.dataPath.empty() && qApp != nullptr)
        qApp->setProperty("UserAppDataPathPropertyName", QString::fromStdString(config.dataPath));
    if (m_initStateCallback)
        m_entry->neighbours()->subscribeSdkInitState(m_initStateCallback);
}

int TExportEntry::Exec() {
    // With the host's own application this returns at once, as the host runs the event loop.
    if (m_application == nullptr)
        return 0;
    return QApplication::exec();
}

// The entry shuts down while the application still exists. Both pointers are reset, so a second
// call does nothing and CreateEntry can start afresh.
void TExportEntry::DestroyEntry() {
    if (m_entry != nullptr) {
        m_entry->uninitialize();
        delete m_entry;
        m_entry = nullptr;
    }
    if (m_application != nullptr) {
        // What the shutdown scheduled for deletion (the services, the engine
        // the room entrance owns) goes while the application exists: dropped
        // with the other posted events, it would live on into the statics'
        // destruction.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Runs after the deferred deletions, since it drops the pending events of every receiver,
        // deletions included.
        QCoreApplication::removePostedEvents(nullptr);
        delete m_application;
        m_application = nullptr;
    }
}

void TExportEntry::SubscribeSdkInitState(
    const std::function<void(const SdkInitStatus&)>& callback) {
    // Kept so that a callback given before the entry exists is handed over on creation; a later
    // one replaces it.
    m_initStateCallback = callback;
    if (m_entry != nullptr)
        m_entry->neighbours()->subscribeSdkInitState(callback);
}

int TExportEntry::GetSdkInitStatus() {
    // Without an entry the answer is 0, the same number as kSdkInitFailed.
    return m_entry ? m_entry->neighbours()->sdkInitStatus() : 0;
}

QObject* TExportEntry::CoreService() {
    return m_entry ? m_entry->neighbours()->coreServiceObject() : nullptr;
}

// The three manager getters ask the export context anew on each call, so no pointer is cached here
// across a shutdown.
ITExportCustomizedUiMgr* TExportEntry::CustomizedUiMgrInner() {
    return context_helper::exportImplInstance<ITExportCustomizedUiMgr>();
}

ITExportMeetingServiceMgr* TExportEntry::meetingServiceMgr() {
    return context_helper::exportImplInstance<ITExportMeetingServiceMgr>();
}

ITExportMeetingSettingMgr* TExportEntry::meetingSettingMgr() {
    return context_helper::exportImplInstance<ITExportMeetingSettingMgr>();
}

void TExportEntry::InstallEntryAsEventFilterToApp() {
    if (m_entry != nullptr)
        m_entry->installEventFilterToApp();
}

}  // namespace sorvel_base
