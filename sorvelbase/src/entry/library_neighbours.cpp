/*
 * Connects the entry to the rest of the library by forwarding each call to a service, controller,
 * model or singleton that it looks up at that moment. Nothing is cached here, so a service that
 * appears or goes away is noticed on the next call. Where the application service, the settings
 * model or the protocol parser is absent, actions are skipped without notice and queries return a
 * neutral value such as false, 0 or an empty string. The core service and the cache and browser
 * managers are used without such a test and have to exist. Objects returned as pointers remain the
 * property of their services.
 */
#include "entry/library_neighbours.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QResource>

#include "common/context/context_helper.h"
#include "common/models/document_model.h"
#include "common/utils/kivo_cache_manager.h"
#include "common/utils/kivo_protocol_parser.h"
#include "common/widgets/message_button.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "core_service/kivo_preference.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "manager/kivo_qcef_manager.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_lookup.h"
#include "platform/widget_toolkit/kivo_window.h"

namespace {

KivoCoreService* core() {
    return KivoCoreService::instance();
}

// Can be null, so callers that dereference the result test it first. It is fetched anew each time
// instead of being kept.
KivoAppMiscService* app() {
    return core()->appMiscService();
}

// Can be null as well; the queries below then answer with their defaults.
KivoSettingsModel* settingsModel() {
    return applicationSettingsModel();
}

// Used for both preparing and initialising the browser, so the two steps fill the same fields.
// Only the argv pointer is copied here, so the array must outlive the returned settings.
KivoQCefManager::InitSettings browserSettings(int argc, char** argv, const QString& subprocessDir) {
    KivoQCefManager::InitSettings settings;
    settings.argc = argc;
    settings.argv = argv;
    settings.subprocessDir = subprocessDir;
    return settings;
}

}  // namespace

QObject* KivoLibraryNeighbours::coreServiceObject() {
    return core();
}

void KivoLibraryNeighbours::initAppMiscService() {
    core()->initAppMiscService();
}

void KivoLibraryNeighbours::uninitAppMiscService() {
    core()->uninitAppMiscService();
}

void KivoLibraryNeighbours::subscribeSdkInitState(
    const std::function<void(const sorvel_base::SdkInitStatus&)>& callback) {
    core()->subscribeSdkInitState(callback);
}

// A result of 0 is also what the caller gets while there is no application service.
int KivoLibraryNeighbours::sdkInitStatus() {
    return app() ? app()->getSdkInitStatus() : 0;
}

void KivoLibraryNeighbours::initClientReport() {
    core()->initClientReport();
}

void KivoLibraryNeighbours::uninitClientReport() {
    core()->uninitClientReport();
}

void KivoLibraryNeighbours::uninitRoomService() {
    core()->uninitRoomService();
}

QObject* KivoLibraryNeighbours::appMiscServiceObject() {
    return app();
}

void KivoLibraryNeighbours::initializeAppMiscService() {
    if (app())
        app()->initialize();
}

// Without an application service nothing is started and the caller is not told. The c_str()
// pointers come from the caller's strings and are guaranteed only for the duration of this call.
void KivoLibraryNeighbours::initGateway(unsigned appId,
                                        const std::string& dataPath,
                                        const std::string& logPath,
                                        const std::string& serverDomain,
                                        const std::string& mediaCaFile) {
    if (app())
        app()->initGateway(appId, dataPath.c_str(), logPath.c_str(), serverDomain.c_str(),
                           mediaCaFile.c_str());
}

// Returns nothing itself; the signature is read separately through appSign(), which is empty while
// the service is absent.
void KivoLibraryNeighbours::getAppSign() {
    if (app())
        app()->getAppSign();
}

QString KivoLibraryNeighbours::appSign() {
    return app() ? app()->appSign() : QString();
}

QString KivoLibraryNeighbours::appReadableVersion() {
    return app() ? app()->appReadableVersionString() : QString();
}

int KivoLibraryNeighbours::distributionNumber() {
    return app() ? app()->distributionNumber() : 0;
}

QString KivoLibraryNeighbours::deviceId() {
    return app() ? QString::fromUtf8(app()->deviceId()) : QString();
}

QString KivoLibraryNeighbours::uplogNameList() {
    return app() ? app()->getUplogNameList() : QString();
}

unsigned KivoLibraryNeighbours::upLogThreshold() {
    return app() ? app()->getUpLogThreshold() : 0;
}

QString KivoLibraryNeighbours::uploadZipPath() {
    return app() ? app()->getUploadZipPath() : QString();
}

void KivoLibraryNeighbours::setAppTranslator(QTranslator* translator) {
    if (app())
        app()->setAppTranslator(translator);
}

// Null can mean that the service is absent, so callers have to test the result before using the
// window.
QWidget* KivoLibraryNeighbours::homeWindow() {
    return app() ? app()->homeWindow() : nullptr;
}

QWidget* KivoLibraryNeighbours::primaryRoomWindow() {
    return app() ? app()->primaryRoomWindow() : nullptr;
}

void KivoLibraryNeighbours::raisePrimaryRoomWindow() {
    if (app())
        app()->raisePrimaryRoomWindow();
}

QObject* KivoLibraryNeighbours::preferenceObject() {
    return app() ? app()->preference() : nullptr;
}

void KivoLibraryNeighbours::initializePreference() {
    // The condition covers both gaps at once: a missing service and a service without a preference
    // object each skip the call. The settings and parser functions below use the same pattern.
    if (KivoPreference* preference = app() ? app()->preference() : nullptr)
        preference->initialize();
}

void KivoLibraryNeighbours::updatePreference() {
    if (KivoPreference* preference = app() ? app()->preference() : nullptr)
        preference->update();
}

void KivoLibraryNeighbours::initializeSettings() {
    if (KivoSettingsController* controller = app() ? app()->settings() : nullptr)
        controller->initialize();
}

void KivoLibraryNeighbours::uninitializeSettings() {
    if (KivoSettingsController* controller = app() ? app()->settings() : nullptr)
        controller->uninitialize();
}

void KivoLibraryNeighbours::showSettingsView(bool centredOnTop) {
    if (KivoSettingsController* controller = app() ? app()->settings() : nullptr)
        controller->showMainView(centredOnTop);
}

void KivoLibraryNeighbours::closeSettingsView() {
    if (KivoSettingsController* controller = app() ? app()->settings() : nullptr)
        controller->closeMainView();
}

// The entry builds the window once, hidden, so that its pages exist from the start.
void KivoLibraryNeighbours::hideSettingsView() {
    // mainView() is dereferenced directly, so a controller that exists must also deliver a window.
    if (KivoSettingsController* controller = app() ? app()->settings() : nullptr)
        controller->mainView()->hide();
}

// The page container is tested before mainView() is called, because mainView() is also the call
// that builds the window. Asking for visibility thus does not create a window while there is no
// container.
bool KivoLibraryNeighbours::isSettingsViewVisible() {
    KivoSettingsController* controller = app() ? app()->settings() : nullptr;
    return controller != nullptr && controller->pageContainer() != nullptr &&
           controller->mainView()->isVisible();
}

void KivoLibraryNeighbours::selectSettingsPage(const QString& key) {
    KivoSettingsController* controller = app() ? app()->settings() : nullptr;
    if (controller == nullptr)
        return;
    // Called only for its effect: the window has to be built before its page container can be
    // asked for. Without this line, a page chosen before the first showing could find no container
    // and be lost.
    controller->mainView();
    if (KivoSettingsContainer* container = controller->pageContainer())
        container->setCurrentPage(key);
}

bool KivoLibraryNeighbours::languagePendingChanged() {
    KivoSettingsModel* model = settingsModel();
    return model != nullptr && model->languagePendingChanged();
}

// Without a model this is false, and the error report then gets --language=1.
bool KivoLibraryNeighbours::languageIsChinese() {
    KivoSettingsModel* model = settingsModel();
    return model != nullptr && model->isLanguageIsChinese();
}

// The number goes into KivoSorvelEntry::effectiveLanguage(), so the model's values must keep the
// order used there: 0 simplified Chinese, 1 traditional Chinese, 2 English, 3 Japanese, 4 Korean.
// Without a model English is assumed.
int KivoLibraryNeighbours::currentLanguage() {
    KivoSettingsModel* model = settingsModel();
    return model ? static_cast<int>(model->currentLanguage())
                 : static_cast<int>(KivoSettingsModel::kLanguageEnglish);
}

qint64 KivoLibraryNeighbours::appLaunchTime() {
    KivoSettingsModel* model = settingsModel();
    return model ? model->appLanuchTime() : 0;
}

QObject* KivoLibraryNeighbours::settingsModelObject() {
    return settingsModel();
}

bool KivoLibraryNeighbours::isDisableCameraEnterRoomEnabled() {
    KivoSettingsModel* model = settingsModel();
    return model != nullptr && model->isDisableCameraEnterRoomEnabled();
}

bool KivoLibraryNeighbours::isMicrophoneAutoMutedEnterRoomEnabled() {
    KivoSettingsModel* model = settingsModel();
    return model != nullptr && model->isMicrophoneAutoMutedEnterRoomEnabled();
}

bool KivoLibraryNeighbours::isMultiScreenSelected() {
    KivoSettingsModel* model = settingsModel();
    return model != nullptr && model->isMultiScreenSelected();
}

// Local recording.
QString KivoLibraryNeighbours::recordPath() {
    KivoSettingsModel* model = settingsModel();
    return model ? model->recordPath() : QString();
}

int KivoLibraryNeighbours::recordFormat() {
    KivoSettingsModel* model = settingsModel();
    return model ? model->recordFormat() : 0;
}

int KivoLibraryNeighbours::recordArea() {
    KivoSettingsModel* model = settingsModel();
    return model ? model->recordArea() : 0;
}

bool KivoLibraryNeighbours::isOpenFolderEnabled() {
    KivoSettingsModel* model = settingsModel();
    return model != nullptr && model->isOpenFolderEnabled();
}

void KivoLibraryNeighbours::parseProtocol(const QUrl& url) {
    if (KivoProtocolParser* parser = app() ? app()->protocolParser() : nullptr)
        parser->parse(url);
}

// Comes from the same parser that parseProtocol() feeds, so a launch URL can influence the
// start-up language only if it was parsed before the translators are set up. An empty result
// leaves the choice to the settings.
QString KivoLibraryNeighbours::preferredLanguage() {
    KivoProtocolParser* parser = app() ? app()->protocolParser() : nullptr;
    return parser ? parser->perferedLang() : QString();
}

void KivoLibraryNeighbours::initCache(const QString& basePath) {
    // The base path is set first, so that initialize() already works with it.
    KivoCacheManager::instance()->setBasePath(basePath);
    KivoCacheManager::instance()->initialize();
}

void KivoLibraryNeighbours::prepareBrowserRuntime(int argc,
                                                  char** argv,
                                                  const QString& subprocessDir) {
    KivoQCefManager::instance()->prepareEnvironment(browserSettings(argc, argv, subprocessDir));
}

void KivoLibraryNeighbours::initBrowserRuntime(int argc,
                                               char** argv,
                                               const QString& subprocessDir) {
    KivoQCefManager::instance()->initCef(browserSettings(argc, argv, subprocessDir));
}

void KivoLibraryNeighbours::shutdownBrowserRuntime() {
    KivoQCefManager::instance()->shutdownCef();
}

// With the binary in /A/MacOS, the values "default", "rcc" and "SorvelBaseResources" give
// /A/Resources/SorvelBaseResources/default.rcc. cleanPath() resolves the ".." in the text only;
// whether the file exists is not checked.
QString KivoLibraryNeighbours::bundleFilePath(const QString& name,
                                              const QString& suffix,
                                              const QString& bundle) {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../Resources/" + bundle +
                           "/" + name + "." + suffix);
}

// An existing file decides the result by its registration alone. If there is no file, the answer
// is true only when the settings entry is already present in the resource system, for instance
// because the resources were linked into the binary.
bool KivoLibraryNeighbours::registerResourceFullPath(const QString& path) {
    if (QFile::exists(path))
        return QResource::registerResource(path);
    return QFile::exists(QStringLiteral(":/_sorvel_base_internal/config/settings"));
}

void KivoLibraryNeighbours::translateWordings() {
    // Has to run before the two setters, which pass on texts from KivoWordings; called earlier,
    // they would hand over the texts from before the translation. After a change of language the
    // whole function is needed again, not translate() alone.
    KivoWordings::translate();
    MessageButton::setSecondsWord(KivoWordings::m_plugin_clicker_seconds);
    KivoDocumentModelQt::setDayWords(KivoWordings::m_today, KivoWordings::m_yesterday);
}

// Returns the text as it is at this moment. initMacOSMenu() reads it once when it creates the
// action, so translateWordings() should have run by then.
QString KivoLibraryNeighbours::settingWording() {
    return KivoWordings::m_setting;
}

QString KivoLibraryNeighbours::aboutWording() {
    return KivoWordings::m_toolbar_about;
}

// Overwrites the audio-only text for the whole process; the previous text is not kept.
void KivoLibraryNeighbours::copyVoiceOnlyToAudioOnly() {
    KivoWordings::m_audio_only = KivoWordings::m_voice_only;
}

// False means that there is no entrance service, and *roomId is then left untouched. True does not
// promise a non-empty ID. A null pointer is allowed for callers that only want to know whether the
// service exists.
bool KivoLibraryNeighbours::currentRoomId(QString* roomId) {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (entrance == nullptr)
        return false;
    if (roomId != nullptr)
        *roomId = entrance->roomConfig().roomId;
    return true;
}
