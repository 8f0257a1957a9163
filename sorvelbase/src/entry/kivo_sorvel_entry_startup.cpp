// The single steps of the entry's start-up: scale factor, meta types, log
// folder, information lines, font, resources, translators, menu and cache.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSysInfo>
#include <QTimeZone>
#include <QTranslator>

#include "common/log/log_channels.h"
#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "common/models/member_model.h"
#include "common/utils/platform_utils.h"
#include "common/wordings/kivo_translation_files.h"
#include "datacenter/kernel/exports/kivo_halladc_api.h"
#include "entry/kivo_sorvel_entry.h"
#include "platform/widget_toolkit/kivo_translucency.h"

namespace {

constexpr char kTag[] = "AppEntry";
// The Qt version the report and information lines name.
constexpr char kReportedQtVersion[] = "5.12.10";
const QString kSettingsItemKeyAbout = QStringLiteral("about");

QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

// The launch URL's "zh" is simplified Chinese.
QString localeOf(const QString& language) {
    return language == QLatin1String("zh") ? QStringLiteral("zh_CN") : language;
}

}  // namespace

// Rounds the screen ratio up to the next of five steps and caps it at 200: 1.1 gives 110 and so
// "125", 3.0 gives "200", and anything up to 1.0 gives "100".
QString KivoSorvelEntry::scaleFactorText(double devicePixelRatio) {
    // Going through text with six significant digits removes floating-point noise: a ratio of
    // 1.2500001 becomes 125 and stays in the "125" step instead of slipping into "150".
    const double percent = QString::number(devicePixelRatio * 100, 'g', 6).toDouble();
    if (percent <= 100)
        return QStringLiteral("100");
    if (percent <= 125)
        return QStringLiteral("125");
    if (percent <= 150)
        return QStringLiteral("150");
    if (percent <= 175)
        return QStringLiteral("175");
    return QStringLiteral("200");
}

// Publishes the step as the application property "scale_factor", which displayAppInfo() reads
// back. Without a screen the ratio counts as 1.0; without an application object nothing is stored.
void KivoSorvelEntry::updateScaleFacotr() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    if (qApp != nullptr)
        qApp->setProperty("scale_factor", scaleFactorText(ratio));
}

// Qt needs the type registered under this name before it can carry it as an argument of a queued
// signal.
void KivoSorvelEntry::registerMetaTypes() {
    qRegisterMetaType<TMemberModelSharedPointer>("TMemberModelSharedPointer");
}

// Routes notices, warnings and errors to the data-centre logger. The folder itself is handed only
// to the whiteboard and to the log line below.
void KivoSorvelEntry::initLogger(const QString& folder) {
    // The data-centre logger takes its folder from its own initialisation.
    Log::Channels channels;
    channels.notice = &kivo_halladc_logger_notice;
    channels.warn = &kivo_halladc_logger_warn;
    channels.error = &kivo_halladc_logger_error;
    Log::setChannels(channels);
    m_neighbours->setWhiteboardLogFolder(folder);
    HALLA_LINE(kTag, "path: %s", utf8(folder).constData());
}

void KivoSorvelEntry::displaySystemInfo() {
    // Each single arg() fills the lowest place marker left: the two zeros take %1 and %2, the
    // seven strings take %3 to %9 in one pass, and the product version takes %10. A new field has
    // to keep this order, or later values move to the wrong label.
    const QString system =
        QStringLiteral(
            "*** windows version:%1, mac version:%2, build abi:%3, build cpu architecture:%4, "
            "current cpu architecture:%5, build kernel type:%6, build kernel version:%7, pretty "
            "product name:%8, product type:%9, product version:%10")
            .arg(0)
            .arg(0)
            .arg(QSysInfo::buildAbi(), QSysInfo::buildCpuArchitecture(),
                 QSysInfo::currentCpuArchitecture(), QSysInfo::kernelType(),
                 QSysInfo::kernelVersion(), QSysInfo::prettyProductName(), QSysInfo::productType())
            .arg(QSysInfo::productVersion());
    HALLA_LINE(kTag, "[system info] %s", utf8(system).constData());
    HALLA_LINE(kTag, "[qt info] %s",
               utf8(QStringLiteral("--qtversion=%1").arg(kReportedQtVersion)).constData());
    const QTimeZone zone = QTimeZone::systemTimeZone();
    HALLA_LINE(kTag, "[timezone] id:%s, country:%s, comment:%s", zone.id().constData(),
               utf8(QString::number(static_cast<int>(zone.country()))).constData(),
               utf8(zone.comment()).constData());
    HALLA_LINE(kTag, "[system time] %s",
               utf8(QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss")).constData());
}

// Expects updateScaleFacotr() to have run; before that the property is unset and the scale factor
// is logged as empty text.
void KivoSorvelEntry::displayAppInfo() {
    HALLA_LINE(kTag, "app version:%s", utf8(m_neighbours->appReadableVersion()).constData());
    HALLA_LINE(kTag, "distribution number:%d", m_neighbours->distributionNumber());
    HALLA_LINE(kTag, "qt version:%s", kReportedQtVersion);
    const QString scale = qApp ? qApp->property("scale_factor").toString() : QString();
    HALLA_LINE(kTag, "application scale_factor:%s", utf8(scale).constData());
}

void KivoSorvelEntry::initAppCommonStyle() {
    HALLA_LINE(kTag, "entry");
    QFont font(QStringLiteral("Microsoft YaHei"));
    // A size in pixels, unlike one in points, does not change with the screen's logical DPI.
    font.setPixelSize(16);
    QApplication::setFont(font);
    // Rounded windows of the room stay readable on a desktop that blends nothing.
    kivo_translucency::installFallback();
}

// Registers the default resource bundle. Failure is logged and returned, and it is left to the
// caller whether start-up goes on.
bool KivoSorvelEntry::initResources() {
    const QString path = m_neighbours->bundleFilePath(
        QStringLiteral("default"), QStringLiteral("rcc"), QStringLiteral("SorvelBaseResources"));
    const bool registered = m_neighbours->registerResourceFullPath(path);
    HALLA_LINE(kTag, "sdkBundlePath:%s", utf8(path).constData());
    if (!registered)
        HALLA_ERROR_LINE(kTag, "failed to init default resource");
    return registered;
}

// Loads all translation files in one language. The first file's translator becomes m_translator,
// the one that interfaceLanguage() asks later. The list of names must not be empty, since first()
// needs an element.
bool KivoSorvelEntry::initTranslator() {
    HALLA_LINE(kTag, "entry");
    QString language = m_neighbours->preferredLanguage();
    const QStringList names = kivo_translation_files::names();
    m_translator = initTranslator(names.first(), language);
    m_neighbours->setAppTranslator(m_translator);
    // The language really chosen for the first file replaces the requested one, so the remaining
    // files follow the same choice.
    const QVariant lang = m_translator->property("lang");
    if (lang.isValid())
        language = lang.toString();
    for (const QString& name : names.mid(1))
        initTranslator(name, language);
    // Comes last, when the translators of all files are installed.
    m_neighbours->translateWordings();
    return true;
}

// A launch URL decides only with "zh" or "en"; any other request falls back to the number from the
// settings. So "zh" with 2 gives "zh", "ja" with 1 gives "zh_TW", and an unknown number gives
// "en".
QString KivoSorvelEntry::effectiveLanguage(const QString& asked, int settingsLanguage) {
    if (asked == QLatin1String("zh") || asked == QLatin1String("en"))
        return asked;
    switch (settingsLanguage) {
        case 0:
            return QStringLiteral("zh_CN");
        case 1:
            return QStringLiteral("zh_TW");
        case 2:
            return QStringLiteral("en");
        case 3:
            return QStringLiteral("ja");
        case 4:
            return QStringLiteral("ko");
        default:
            return QStringLiteral("en");
    }
}

// Once a translator exists, its stored language counts, so a later change in the settings does not
// alter the answer. Before that the language is worked out afresh on each call. "zh" is returned
// as "zh_CN".
QString KivoSorvelEntry::interfaceLanguage() const {
    const QString language =
        m_translator != nullptr
            ? m_translator->property("lang").toString()
            : effectiveLanguage(m_neighbours->preferredLanguage(), m_neighbours->currentLanguage());
    return localeOf(language);
}

void KivoSorvelEntry::showSettingsWindow() {
    m_neighbours->showSettingsView(true);
}

// For "zh" this names qtbase_zh_CN.qm in Qt's own translations folder; for English the result is
// empty.
QString KivoSorvelEntry::qtTranslationFile(const QString& language) {
    // English needs none.
    const QString locale = localeOf(language);
    if (locale == QLatin1String("en"))
        return QString();
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath) +
           QStringLiteral("/qtbase_%1.qm").arg(locale);
}

// Creates and installs a translator for one file. The entry is its parent and deletes it, because
// installTranslator() takes no ownership. Qt searches the newest translator first, so a file
// loaded later wins over an earlier one for the same text.
QTranslator* KivoSorvelEntry::initTranslator(const QString& name, const QString& language) {
    HALLA_LINE(kTag, "name: %s, lang: %s", utf8(name).constData(), utf8(language).constData());
    const QString effective = effectiveLanguage(language, m_neighbours->currentLanguage());
    const QString file = kivo_translation_files::path(name, effective);
    HALLA_INFO << "Load translation file: " << file;
    auto* translator = new QTranslator(this);
    // A file that does not load leaves the texts on their keys. Qt's own
    // texts (its file dialog) come from the system's Qt translations.
    if (!translator->load(file) && name == QLatin1String("qt"))
        (void)translator->load(qtTranslationFile(effective));
    // Set even when no file could be loaded, because initTranslator() and interfaceLanguage() read
    // the chosen language from here.
    translator->setProperty("lang", effective);
    QCoreApplication::installTranslator(translator);
    return translator;
}

// Builds the application menu once; later calls return while the bar exists.
void KivoSorvelEntry::initMacOSMenu() {
    if (m_menuBar != nullptr)
        return;
    // On macOS a menu bar without a parent can serve all windows of the application. It also means
    // that no widget deletes it.
    m_menuBar = new QMenuBar(nullptr);
    // The menu and its actions are children of the bar and go with it, so all four pointers are
    // cleared together. After that a new call can build the menu again.
    connect(m_menuBar, &QObject::destroyed, this, [this] {
        HALLA_LINE(kTag, "[destroyed] mac menu bar");
        m_appMenu = nullptr;
        m_settingsAction = nullptr;
        m_aboutAction = nullptr;
        m_menuBar = nullptr;
    });
    m_appMenu = new QMenu(m_menuBar);
    m_menuBar->addMenu(m_appMenu);

    m_settingsAction = new QAction(m_neighbours->settingWording(), m_appMenu);
    // This role makes macOS move the action into the application menu, whatever its text.
    m_settingsAction->setMenuRole(QAction::ApplicationSpecificRole);
    connect(m_settingsAction, &QAction::triggered, this,
            [this] { m_neighbours->showSettingsView(true); });
    m_aboutAction = new QAction(m_neighbours->aboutWording(), m_appMenu);
    m_aboutAction->setMenuRole(QAction::ApplicationSpecificRole);
    connect(m_aboutAction, &QAction::triggered, this, [this] {
        // The page is chosen before the window is shown, so the window opens on it.
        m_neighbours->selectSettingsPage(kSettingsItemKeyAbout);
        m_neighbours->showSettingsView(true);
    });
    m_appMenu->addAction(m_settingsAction);
    m_appMenu->addAction(m_aboutAction);
    // Both actions start disabled and stay so until other code enables them.
    m_settingsAction->setEnabled(false);
    m_aboutAction->setEnabled(false);
}

void KivoSorvelEntry::initCache() {
    HALLA_LINE(kTag, "entry");
    m_neighbours->initCache(sorvel::GetAppDataPath() + QDir::separator() + "cache");
    HALLA_LINE(kTag, "exit");
}

// Shows nothing, despite its name: it has the settings window built and kept hidden.
void KivoSorvelEntry::showEntryView() {
    m_neighbours->hideSettingsView();
}
