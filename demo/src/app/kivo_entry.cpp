#include "app/kivo_entry.h"
#include "app/kivo_memory_policy.h"

#include <QApplication>
#include <QErrorMessage>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMessageBox>

#include <cstdio>

#include "app/kivo_front_windows.h"
#include "app/kivo_single_start.h"
#include "datacenter/kernel/exports/halladc_exports_builtins.h"
#include "engine/kivo_whiteboard_view_engine.h"
#include "premeeting/kivo_pre_meeting_mgr.h"
#include "resources/demo_resources.h"
#include "settings/kivo_settings_file.h"
#include "wordings/kivo_wordings.h"

namespace {

constexpr int kHandOverTimeoutMs = 5000;

// The interface language of a client that has not started its libraries:
// the system's, among the tables' languages.
QString systemLanguage() {
    const QLocale locale = QLocale::system();
    if (locale.language() == QLocale::Chinese)
        return locale.script() == QLocale::TraditionalChineseScript ? "zh_TW" : "zh_CN";
    if (locale.language() == QLocale::Japanese)
        return "ja";
    if (locale.language() == QLocale::Korean)
        return "ko";
    return "en";
}

// A later start of a profile: the running client comes to the front, or,
// when it does not answer, the user is told it runs.
void handOverToRunningClient(int argc, char** argv, KivoSingleStart* profile) {
    std::unique_ptr<QApplication> ownApplication;
    if (QCoreApplication::instance() == nullptr)
        ownApplication = std::make_unique<QApplication>(argc, argv);
    if (profile->askRunningToFront(kHandOverTimeoutMs)) {
        std::fprintf(stderr, "the client already runs on this profile: it was brought to the front\n");
        return;
    }
    std::fprintf(stderr, "the client already runs on this profile\n");
    kivo_halla_demo::installDemoTranslation(systemLanguage());
    QMessageBox::information(nullptr, QString(),
                             kivo_halla_demo::KivoWordings::m_client_already_running);
}

}  // namespace

KivoEntry::KivoEntry() : m_preMeetingMgr(new KivoPreMeetingMgr) {}

KivoEntry::~KivoEntry() {
    delete m_preMeetingMgr;
    delete m_error;
}

void KivoEntry::setSingleStart(std::unique_ptr<KivoSingleStart> singleStart) {
    m_singleStart = std::move(singleStart);
}

void KivoEntry::onInit(kivo_halla::KivoHallaError error) {
    if (error != kivo_halla::kKivoHallaSuccess) {
        // A plain dialog: Qt's message handler one would take every later
        // message out of the log.
        if (m_error == nullptr)
            m_error = new QErrorMessage;
        m_error->showMessage(tr("init sdk error!"));
        return;
    }
    // The library loaded its translators before it reported: the demo's
    // windows, all built from here on, speak the same language.
    const QString language = QString::fromUtf8(kivo_halla::KivoHalla::instance()->language().constData());
    if (!language.isEmpty())
        kivo_halla_demo::installDemoTranslation(language);
    m_preMeetingMgr->init();
}

void KivoEntry::onUploadLog(kivo_halla::KivoHallaError error) {
    m_preMeetingMgr->onUploadLog(error);
}

int kivoHallaDemoStart(int argc, char** argv, KivoEntry* entry) {
    kivo_halla_demo::setAllocatorPolicy();
    kivo_halla::KivoSettingsFile settings;
    const QByteArray path = qgetenv("KIVO_HALLA_SETTINGS");
    if (!path.isEmpty()) {
        QString error;
        if (!kivo_halla::readSettingsFile(QString::fromLocal8Bit(path), &settings, &error)) {
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
            return 1;
        }
    }
    // Before the facade opens the profile's store and signs in: a second
    // client on it would throw the first out of its room.
    auto profile = std::make_unique<KivoSingleStart>(KivoSingleStart::defaultProfile());
    if (!profile->claim()) {
        handOverToRunningClient(argc, argv, profile.get());
        return kKivoDemoAlreadyRuns;
    }
    entry->setSingleStart(std::move(profile));
    kivo_halla::setDeploymentSettings(settings.deployment);
    // Before the facade starts the libraries: the data centre reads its hosts once.
    if (!settings.dataCentreBuiltins.isEmpty() &&
        kivo_halladc_settings_set_builtins(settings.dataCentreBuiltins.constData()) != 0) {
        std::fprintf(stderr, "settings file: \"data_centre\" was refused\n");
        return 1;
    }

    kivo_halla::KivoInitConfig config;
    config.argv = argv;
    config.argc = argc;
    config.appID = static_cast<int>(settings.deployment.appId);
    kivo_halla::KivoHalla* halla = kivo_halla::KivoHalla::instance();
    halla->installNotify(entry);
    // The engine's media URLs trust the same extra authorities as HTTPS.
    QJsonObject advanced;
    if (!settings.serverBase.isEmpty())
        advanced.insert(QStringLiteral("domain"), settings.serverBase);
    if (!settings.deployment.extraCaFile.isEmpty())
        advanced.insert(QStringLiteral("media_ca_file"),
                        QFileInfo(settings.deployment.extraCaFile).absoluteFilePath());
    if (!advanced.isEmpty())
        halla->setAdvancedConfig(QJsonDocument(advanced).toJson(QJsonDocument::Compact).constData());
    halla->init(config);
    entry->singleStart()->listen([] { kivo_halla_demo::bringWindowsToFront(); });
    if (!settings.deployment.extraCaFile.isEmpty())
        kivo_halla::trustExtraAuthorities(settings.deployment.extraCaFile);
    // The room starts the whiteboard library, and with it the document
    // library, at each attend: it takes this deployment's service then.
    auto* whiteboards = KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::instance();
    whiteboards->setDocsCustomConfig("preference_url", settings.docsPreferenceUrl);
    whiteboards->setDocsCustomConfig("root_certificate", settings.docsRootCertificate);
    kivo_halla_demo::initDemoResources();
    return 0;
}

void kivoHallaDemoStop(KivoEntry* entry) {
    kivo_halla::KivoHalla* halla = kivo_halla::KivoHalla::instance();
    halla->uninit();
    halla->removeNotify(entry);
    entry->setSingleStart(nullptr);
}

int kivoHallaDemoMain(int argc, char** argv) {
    KivoEntry entry;
    const int started = kivoHallaDemoStart(argc, argv, &entry);
    if (started == kKivoDemoAlreadyRuns)
        return 0;
    if (started != 0)
        return 1;
    const int result = kivo_halla::KivoHalla::instance()->exec();
    kivoHallaDemoStop(&entry);
    return result;
}
