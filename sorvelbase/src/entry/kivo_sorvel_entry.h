// The library's application entry: brings the library up in a fixed order,
// finishes the start-up once the gateway reports it is initialised, holds a
// launch URL until then, installs the crash handler on request and tears
// everything down again.
//
// One object per process, without a parent, on the main thread. Components
// outside the library are reached through KivoEntryNeighbours (not owned; the
// "absent" set when none is given). The launch-URL socket only talks to the
// IPv4 loopback address.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUdpSocket>
#include <QWidget>

#include "entry/entry_neighbours.h"
#include "entry/modules_entry.h"

class QAction;
class QSettings;
class QMenu;
class QMenuBar;
class QTranslator;

class KivoSorvelEntry : public QObject {
    Q_OBJECT

  public:
    struct InitConfig {
        std::string appName;
        std::string dataPath;
        std::string logPath;
        int id = 0;
        std::string serverDomain;
        // The deployment's PEM authorities file, trusted by the engine's media URLs.
        std::string mediaCaFile;
        std::vector<char*> arguments;
    };

    static constexpr quint16 kDefaultProtocolPort = 62754;
    static constexpr int kMaxProtocolBytes = 16 * 1024;
    static constexpr char kDefaultProtocolScheme[] = "kivo";

    explicit KivoSorvelEntry(KivoEntryNeighbours* neighbours = nullptr);
    ~KivoSorvelEntry() override;

    void initialize(bool flag, const InitConfig& config);
    void uninitialize();

    KivoEntryNeighbours* neighbours() const { return m_neighbours; }
    // The top modules the module entry builds; set before initialize. A
    // factory left empty (or never set) builds the library's own module.
    void setModuleFactories(const TModulesEntry::ModuleFactories& factories);
    static void prepareEnvBeforeAppInstance();
    void installEventFilterToApp();

    // Single-application interface: inert (the entry does not detect a second
    // instance itself).
    bool isRunning() const { return false; }
    QString id() const { return QString(); }
    void setActivationWindow(QWidget* window, bool activateOnMessage = true);
    QWidget* activationWindow() const { return m_activationWindow; }
    void sysInit(const QString&) {}

    bool isLanguagePendingChanged() const { return m_restartAfterLanguageChange; }
    // A language was chosen that only a new start loads: the program starts
    // again as it ends (known before the end, unlike the one above).
    bool restartsForNewLanguage() const;
    // The interface language ("zh_CN", "zh_TW", "en", "ja", "ko"): the one the
    // translators were loaded in, else the one they will be loaded in.
    QString interfaceLanguage() const;
    // The application menu's settings action, for a host whose platform has
    // no application menu: shows the settings window.
    void showSettingsWindow();
    bool isFirstLanuch();
    void onLiveRoomTranslate();
    void initAnalyticsService() {}

    // Launch-URL hand-over.
    void enableProtocolSocket(bool enable, bool isListener);
    bool sendProtocol();
    bool hasProtocol() const { return !m_pendingProtocol.isEmpty(); }
    void setPendingProtocol(const QString& url) { m_pendingProtocol = url; }
    void flushPendingProtocol();
    bool checkIfProtocolReady();
    void updateProtocalFlagValue(int key, bool value);
    void setProtocolKeys(const std::vector<int>& keys) { m_protocolKeys = keys; }
    // The sender's port when none is stored (a setting; 62754 by default).
    void setDefaultProtocolPort(quint16 port) { m_defaultProtocolPort = port; }
    quint16 protocolSocketPort() const { return m_protocolSocket.localPort(); }
    // The application's own launch-URL scheme (a setting; "kivo" by default):
    // a handed-over URL of any other scheme is dropped.
    void setProtocolScheme(const QString& scheme) { m_protocolScheme = scheme; }

    // Start-up steps.
    void updateScaleFacotr();
    static QString scaleFactorText(double devicePixelRatio);
    void registerMetaTypes();
    void initLogger(const QString& folder);
    void displaySystemInfo();
    void displayAppInfo();
    void initAppCommonStyle();
    bool initResources();
    bool initTranslator();
    QTranslator* initTranslator(const QString& name, const QString& language);
    // The system's translation of Qt's own texts for `language` (the entry's
    // language names); empty for English.
    static QString qtTranslationFile(const QString& language);
    static QString effectiveLanguage(const QString& asked, int settingsLanguage);
    void initMacOSMenu();
    void initCache();
    void showEntryView();
    QMenuBar* menuBar() const { return m_menuBar; }
    QTranslator* translator() const { return m_translator; }
    bool gatewayReady() const { return m_gatewayReady; }
    const std::map<int, bool>& pendingItems() const { return m_pendingItems; }
    TModulesEntry* modulesEntry() const { return m_modulesEntry; }

    // Crash handler callbacks (also called directly by tests).
    static bool willCrashCallback(void* context);
    static bool crashCallback(const char* dumpDir,
                              const char* dumpId,
                              void* context,
                              bool succeeded);
    // The report program's 16 arguments for a dump file.
    QStringList errorReportArguments(const QString& dumpFile);
    static QString reportProgramPath();
    static QString dumpFolder();
    static bool crashHandlerInstalled();
    // Uninstalls and deletes the process-wide handler (uninitialize does it too).
    static void removeCrashHandler();
    // Where the report program is started (a setting; tests point it at a
    // recorder). Empty: reportProgramPath().
    void setReportProgramOverride(const QString& path) { m_reportProgramOverride = path; }

  signals:
    void messageReceived(QString message);
    void initBreakpad();

  public slots:
    bool sendMessage(QString message, int timeout = 5000);
    void activateWindow();
    void onLoginFinished(bool success);
    void onInitBreakpad();
    void onAttendResult(int error);
    void onGatewayInitFinished(bool success);
    void onPreferenceUpdated(bool);
    void onProtocalSocketReadyRead();

  private slots:
    void onRoomServiceAvailableForEntry(bool available);
    void onGatewayInitFinishedCode(int code) { onGatewayInitFinished(code != 0); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QSettings* openSettings() const;
    bool isOwnLaunchUrl(const QString& text) const;
    // The URL as log lines show it: the login token's value left out.
    static QByteArray launchUrlForLog(const QString& text);

    KivoEntryNeighbours* m_neighbours;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_appMenu = nullptr;
    QAction* m_settingsAction = nullptr;
    QAction* m_aboutAction = nullptr;
    QPointer<QWidget> m_activationWindow;
    std::vector<int> m_protocolKeys;
    std::map<int, bool> m_protocolFlags;
    QString m_pendingProtocol;
    bool m_gatewayReady = false;
    bool m_awaitingPreferenceUpdate = false;
    std::map<int, bool> m_pendingItems;
    bool m_crashHandled = false;
    bool m_restartAfterLanguageChange = false;
    QTranslator* m_translator = nullptr;
    TModulesEntry* m_modulesEntry = nullptr;
    TModulesEntry::ModuleFactories m_moduleFactories;
    QUdpSocket m_protocolSocket;
    bool m_protocolListening = false;
    quint16 m_defaultProtocolPort = kDefaultProtocolPort;
    QString m_protocolScheme = QString::fromLatin1(kDefaultProtocolScheme);
    QString m_reportProgramOverride;
    QString m_programPath;
    std::vector<char*> m_browserArguments;
    QString m_firstArgument;
};
