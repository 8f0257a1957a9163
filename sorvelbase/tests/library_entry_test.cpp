/*
 * Runs KivoSorvelEntry through start-up, the gateway's finish, entering and leaving a room,
 * restart and shutdown against a recorder that notes each neighbour call, then drives the same
 * entry through the exported TExportEntry. initialize leaves start-up half done; the gateway's
 * signal completes it, whether it reports success or failure. Tests clear the recorder's call list
 * between phases to compare one phase at a time. Module factories must be set before initialize,
 * which builds the modules, and uninitialize takes the contexts down again. The restart case needs
 * a second process, so it runs this program again as a child.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>

#include "common/context/context_engine.h"
#include "entry/kivo_sorvel_entry.h"
#include "entry/t_export_entry.h"
#include "interfaces/export/it_export_meeting_service_mgr.h"
#include "support/entry_neighbours_recorder.h"
#include "support/log_capture.h"
#include "support/room_doubles.h"
#include "testing/qt_wait.h"

using sorvel_test::EntryNeighboursRecorder;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

class LibraryEntryTest : public ::testing::Test {
  protected:
    // The data folder is announced through an application property before a test builds its entry.
    void SetUp() override {
        ASSERT_TRUE(dataDir.isValid());
        qApp->setProperty("UserAppDataPathPropertyName", dataDir.path());
        QCoreApplication::setApplicationName(QStringLiteral("LibraryEntryTestApp"));
    }
    // qApp outlives the fixture, so the property is cleared; otherwise later tests would be
    // pointed at a folder that has been removed.
    void TearDown() override { qApp->setProperty("UserAppDataPathPropertyName", QVariant()); }

    // Only the log path varies between callers. The .invalid domain is reserved and never
    // resolves, so no real server can answer to it.
    KivoSorvelEntry::InitConfig config(const std::string& logPath) const {
        KivoSorvelEntry::InitConfig made;
        made.appName = "LibraryEntryTestApp";
        made.dataPath = dataDir.path().toStdString();
        made.logPath = logPath;
        made.id = 1234;
        made.serverDomain = "example.invalid";
        return made;
    }

    // The host's services module: the fake one, with the entrance double.
    void useFakeServices(KivoSorvelEntry& entry) {
        // Only the services factory is filled in; the empty ones make the entry build the
        // library's own modules. Call this before initialize.
        TModulesEntry::ModuleFactories factories;
        factories.services = [this] {
            // The fixture just remembers the pointer and does not delete it. The module is
            // destroyed during uninitialize, which writes "services" into destroyed.
            services = new sorvel_test::FakeServicesModule(&seen, &destroyed, &journal, true);
            return services;
        };
        entry.setModuleFactories(factories);
    }

    QTemporaryDir dataDir;
    EntryNeighboursRecorder neighbours;
    LogCapture log;
    QVector<sorvel_test::SeenEvent> seen;
    QStringList destroyed;
    sorvel_test::CallJournal journal;
    // Null until the factory runs inside initialize, and not to be used after uninitialize.
    sorvel_test::FakeServicesModule* services = nullptr;
};

TEST_F(LibraryEntryTest, InitializeRunsItsStepsInOrderAndEmptyLogPathUsesTheDataFolder) {
    KivoSorvelEntry entry(&neighbours);
    entry.initialize(true, config(""));
    // The browser runtime's environment is written first, before any step
    // that starts a thread.
    const QStringList expected = {
        "prepareBrowserRuntime", "initAppMiscService", "initializeAppMiscService", "initGateway",
        "initClientReport",      "initializePush",     "initBrowserRuntime"};
    // Compares the whole list, so an extra, missing or moved step fails.
    EXPECT_EQ(neighbours.calls, expected);
    // The empty path goes to the gateway as it is; only the whiteboard folder is filled in from
    // the data folder.
    EXPECT_EQ(neighbours.initGatewayLogPath, QString());
    EXPECT_EQ(neighbours.whiteboardFolder, dataDir.path() + "/logs");
    // config gives no arguments, so the runtime must get a count of 0 and a null argv, both when
    // it is prepared and when it is started.
    EXPECT_EQ(neighbours.preparedArgc, 0);
    EXPECT_TRUE(neighbours.preparedArgvNull);
    EXPECT_EQ(neighbours.browserArgc, 0);
    EXPECT_TRUE(neighbours.browserArgvNull);
    // Item 1 stands for the gateway and stays pending until the gateway reports that it has
    // finished.
    EXPECT_EQ(entry.pendingItems().count(1), 1u);
    EXPECT_FALSE(entry.gatewayReady());
    EXPECT_NE(entry.modulesEntry(), nullptr);
    EXPECT_EQ(qApp->property("scale_factor").toString(), "100");
    EXPECT_EQ(QApplication::font().family(), "Microsoft YaHei");
    EXPECT_EQ(QApplication::font().pixelSize(), 16);
    // The counts agree only if each notice line with a bracket also carries the [AppEntry] tag.
    EXPECT_EQ(log.count(LogChannel::kNotice, "[AppEntry]"), log.count(LogChannel::kNotice, "["));
    EXPECT_EQ(log.count(LogChannel::kNotice, "application scale_factor:100"), 1);
    EXPECT_EQ(log.count(LogChannel::kNotice, "[qt info] --qtversion=5.12.10"), 1);
    EXPECT_EQ(log.count(LogChannel::kNotice, "app version:1.2.3.4"), 1);
    EXPECT_EQ(
        log.count(LogChannel::kNotice, "sdkBundlePath:/bundles/SorvelBaseResources/default.rcc"),
        1);
    EXPECT_EQ(log.count(LogChannel::kError, "failed to init default resource"), 0);

    neighbours.calls.clear();
    entry.uninitialize();
    // Not the plain reverse of starting up: the browser runtime, started last, goes first, but
    // push, started just before it, goes last.
    const QStringList down = {"shutdownBrowserRuntime", "uninitializeSettings", "uninitRoomService",
                              "uninitClientReport",     "uninitAppMiscService", "uninitializePush"};
    EXPECT_EQ(neighbours.calls, down);
    EXPECT_EQ(entry.modulesEntry(), nullptr);
}

TEST_F(LibraryEntryTest, GivenLogPathAndFailedResourceGoOn) {
    // Set before initialize. The failed registration must leave one error line and still let
    // start-up reach its last step, initBrowserRuntime.
    neighbours.registerResult = false;
    KivoSorvelEntry entry(&neighbours);
    entry.initialize(true, config("/var/tmp/kivo-logs"));
    EXPECT_EQ(neighbours.initGatewayLogPath, "/var/tmp/kivo-logs");
    // A given path is used unchanged; /logs is added only to the data folder.
    EXPECT_EQ(neighbours.whiteboardFolder, "/var/tmp/kivo-logs");
    EXPECT_EQ(log.count(LogChannel::kError, "[ERROR][AppEntry]"), 1);
    EXPECT_TRUE(neighbours.calls.contains("initBrowserRuntime"));
    entry.uninitialize();
}

TEST_F(LibraryEntryTest, GatewayFinishedCompletesStartUpAndRepeatsTranslatorsOnly) {
    KivoSorvelEntry entry(&neighbours);
    entry.initialize(true, config(""));
    neighbours.calls.clear();
    emit neighbours.app.gatewayInitFinished(0);  // failure still completes the start-up
    EXPECT_TRUE(entry.gatewayReady());
    EXPECT_EQ(log.count(LogChannel::kNotice, "success:false"), 1);
    EXPECT_EQ(log.count(LogChannel::kNotice, "processing item 1, is ready:true"), 1);
    const QStringList expected = {"getAppSign",        "initializePreference", "setAppTranslator",
                                  "translateWordings", "initializeSettings",   "initCache",
                                  "hideSettingsView"};
    // updatePreference is missing from this list on purpose: it comes later through the event
    // loop, and running it directly would break this comparison.
    EXPECT_EQ(neighbours.calls, expected);
    EXPECT_EQ(neighbours.cacheBase, dataDir.path() + "/cache");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return neighbours.calls.contains("updatePreference"); }));

    // Only the first preference update after start-up reaches the entry.
    emit neighbours.preference.updated(true);
    emit neighbours.preference.updated(true);
    // The handler may be queued, so the queue is emptied before counting; a second line would
    // otherwise be missed.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(log.count(LogChannel::kNotice, "onPreferenceUpdated(bool)] entry"), 1);

    QMenuBar* bar = entry.menuBar();
    QTranslator* first = entry.translator();
    ASSERT_NE(bar, nullptr);
    emit neighbours.app.gatewayInitFinished(1);
    EXPECT_EQ(log.count(LogChannel::kNotice, "success:true"), 1);
    // A repeated finish keeps the menu bar, whose pointer the host may hold, but replaces the
    // translator.
    EXPECT_EQ(entry.menuBar(), bar);
    EXPECT_NE(entry.translator(), first);
    entry.uninitialize();
}

TEST_F(LibraryEntryTest, RoomServiceAvailabilityConnectsEnterRoomResultOnce) {
    KivoSorvelEntry entry(&neighbours);
    useFakeServices(entry);
    entry.initialize(true, config(""));
    ASSERT_NE(services, nullptr);
    // The services exist but room service has not been announced, so this result must go unheard.
    emit services->entrance->enterRoomResult(5);
    EXPECT_EQ(log.count(LogChannel::kWarn, "error: 5"), 0);

    // An announcement of false must not connect anything either.
    emit neighbours.core.roomServiceAvailableChanged(false);
    emit services->entrance->enterRoomResult(6);
    EXPECT_EQ(log.count(LogChannel::kWarn, "error: 6"), 0);
    // Announced twice on purpose: with two connections, result 7 would be logged twice. Result 0
    // means success and gives no warning.
    emit neighbours.core.roomServiceAvailableChanged(true);
    emit neighbours.core.roomServiceAvailableChanged(true);
    emit services->entrance->enterRoomResult(7);
    emit services->entrance->enterRoomResult(0);
    EXPECT_EQ(log.count(LogChannel::kWarn, "error: 7"), 1);
    EXPECT_EQ(log.count(LogChannel::kWarn, "error: 0"), 0);
    // The second announcement finds the connection made (unique).
    EXPECT_EQ(log.count(LogChannel::kWarn, "unique connect failure"), 1);
    entry.uninitialize();
}

TEST_F(LibraryEntryTest, EmptyFactoriesBuildTheLibrarysOwnModules) {
    const auto installed = [](TContextEngine::ContextType type) {
        return TContextEngine::context(type) != nullptr;
    };
    {
        // No factories are set here, so the contexts found below come from the library's own
        // modules.
        KivoSorvelEntry entry(&neighbours);
        entry.initialize(true, config(""));
        TApplicationContext* services =
            TContextEngine::context(TContextEngine::kContextTypeServices);
        ASSERT_NE(services, nullptr);
        EXPECT_TRUE(services->hasInterface("Sorvel.ITStreamService"));
        EXPECT_TRUE(installed(TContextEngine::kContextTypeGlobal));
        entry.uninitialize();
        // Contexts live in a global registry, so one left behind would be found by the next entry
        // and hide a fault in its start-up.
        EXPECT_FALSE(installed(TContextEngine::kContextTypeServices));
        EXPECT_FALSE(installed(TContextEngine::kContextTypeGlobal));
    }

    // A host's services module; the global and in-room modules are the
    // library's: entering a room builds the in-meeting context.
    KivoSorvelEntry entry(&neighbours);
    useFakeServices(entry);
    entry.initialize(true, config(""));
    ASSERT_NE(services, nullptr);
    EXPECT_TRUE(installed(TContextEngine::kContextTypeGlobal));
    // Result 0 is a successful entry and builds the in-meeting context within the emit, so no wait
    // is needed; leaveResult takes it away again.
    emit services->entrance->enterRoomResult(0);
    TApplicationContext* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    ASSERT_NE(meeting, nullptr);
    EXPECT_TRUE(meeting->hasInterface("Sorvel.ITRoomStatusMgr"));
    emit services->entrance->leaveResult(0);
    EXPECT_FALSE(installed(TContextEngine::kContextTypeInMeeting));
    entry.uninitialize();
    // Only the host's module writes to this list, and exactly once.
    EXPECT_EQ(destroyed, QStringList{"services"});
    EXPECT_FALSE(installed(TContextEngine::kContextTypeGlobal));
}

// The restart waits for the asking process to end, so a child run of this
// program asks for it (the disabled case below); the program it names writes
// its argument count and whether that child still ran when it started.
TEST_F(LibraryEntryTest, LanguageChangeWaitingForRestartStartsTheProgramWithoutArgumentsOnceItsAskerEnded) {
    const QString out = dataDir.filePath("restarted.txt");
    const QString pidFile = dataDir.filePath("asker.pid");
    const QString program = dataDir.filePath("program.sh");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script reads the asker's process state from /proc, where it is the third field as long
    // as the program name holds no space. State Z counts as ended, since such a process has
    // finished and just waits to be collected by its parent. The result goes to a .tmp file that
    // is then renamed, so whoever waits for the file never reads half a line.
    script.write(QStringLiteral("#!/bin/sh\n"
                                "asker=$(cat '%2')\n"
                                "state=ended\n"
                                "if [ -r /proc/$asker/stat ] && "
                                "[ \"$(cut -d' ' -f3 /proc/$asker/stat)\" != Z ]; then "
                                "state=running; fi\n"
                                "echo \"$# $state\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                     .arg(out, pidFile)
                     .toUtf8());
    // Closing writes the text out, and Linux refuses to run a file that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess asker;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KIVO_TEST_RESTART_PROGRAM", program);
    environment.insert("KIVO_TEST_RESTART_GATE", dataDir.filePath("asker.go"));
    asker.setProcessEnvironment(environment);
    // Both output streams are merged, so that a failing child's complete output appears in the
    // message below.
    asker.setProcessChannelMode(QProcess::MergedChannels);
    asker.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests",
                 "--gtest_filter=LibraryEntryTest.DISABLED_AskerOfTheRestart"});
    ASSERT_TRUE(asker.waitForStarted(30000));
    {
        // The process id is known only after the start. The block closes the file, so the id is on
        // disk before the gate opens.
        QFile pid(pidFile);
        ASSERT_TRUE(pid.open(QIODevice::WriteOnly));
        pid.write(QByteArray::number(asker.processId()));
    }
    // The asker begins once the program can tell whether it still runs.
    QFile(dataDir.filePath("asker.go")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(asker.waitForFinished(120000));
    const QByteArray said = asker.readAll();
    ASSERT_EQ(asker.exitCode(), 0) << said.constData();
    // The restarted program is not a child of this process, so its output file is the only sign
    // that it ran.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return QFile::exists(out); }));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Zero arguments, although the asker itself was given two, and an asker that had ended by the
    // time the program ran.
    EXPECT_EQ(written.readAll().trimmed(), QByteArray("0 ended"));
}

// The child's half of the restart test. Run without the environment variables it fails at the
// first check, hence the disabled name.
TEST_F(LibraryEntryTest, DISABLED_AskerOfTheRestart) {
    const QByteArray programText = qgetenv("KIVO_TEST_RESTART_PROGRAM");
    ASSERT_FALSE(programText.isEmpty());
    const QString gate = QString::fromLocal8Bit(qgetenv("KIVO_TEST_RESTART_GATE"));
    // Waits until the parent has written the process id; otherwise the restarted program could
    // look for it too early.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return QFile::exists(gate); }));
    // Arguments are passed as writable char pointers. This copy and extra are declared before the
    // entry, so they are still valid while it is torn down.
    QByteArray programArgument = programText;
    char extra[] = "--extra";

    KivoSorvelEntry entry(&neighbours);
    KivoSorvelEntry::InitConfig init = config("");
    // The first argument names the program to be restarted, and the second is there to show that
    // it is not passed on.
    init.arguments = {programArgument.data(), extra};
    entry.initialize(true, init);
    EXPECT_EQ(neighbours.preparedArgc, 2);
    EXPECT_EQ(neighbours.browserArgc, 2);
    // Set before uninitialize, which looks for a pending language change and arranges the restart.
    neighbours.languagePending = true;
    entry.uninitialize();
    EXPECT_TRUE(entry.isLanguagePendingChanged());
}

TEST_F(LibraryEntryTest, MenuIsBuiltOnceWithTwoDisabledActions) {
    KivoSorvelEntry entry(&neighbours);
    entry.initMacOSMenu();
    QMenuBar* bar = entry.menuBar();
    entry.initMacOSMenu();
    EXPECT_EQ(entry.menuBar(), bar);
    const QList<QAction*> actions = bar->findChildren<QMenu*>().value(0)->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Settings");
    EXPECT_EQ(actions[1]->text(), "About");
    for (QAction* action : actions) {
        EXPECT_FALSE(action->isEnabled());
        EXPECT_EQ(action->menuRole(), QAction::ApplicationSpecificRole);
    }
    actions[1]->setEnabled(true);
    actions[1]->trigger();
    // The page has to be selected before the view is shown, and the exact list checks that order.
    EXPECT_EQ(neighbours.calls, QStringList({"selectSettingsPage:about", "showSettingsView"}));
    // The bar may be deleted from outside; the entry then has to forget it and not return a
    // dangling pointer.
    delete bar;
    EXPECT_EQ(entry.menuBar(), nullptr);
    EXPECT_EQ(log.count(LogChannel::kNotice, "[destroyed] mac menu bar"), 1);
}

TEST(LibraryEntryStepsTest, ScaleFactorTable) {
    // Factors are raised to the next step of 100, 125, 150, 175 or 200: 1.25 stays at 125, but 1.3
    // goes up to 150 and 1.76 to 200. Below 1.0 the result is 100, and above 2.0 it stays at 200.
    const std::pair<double, const char*> cases[] = {{0.5, "100"},  {1.0, "100"}, {1.25, "125"},
                                                    {1.3, "150"},  {1.5, "150"}, {1.75, "175"},
                                                    {1.76, "200"}, {2.0, "200"}, {3.0, "200"}};
    for (const auto& c : cases)
        EXPECT_EQ(KivoSorvelEntry::scaleFactorText(c.first), c.second) << c.first;
}

TEST_F(LibraryEntryTest, TranslatorLanguageComesFromTheUrlOrTheSettings) {
    struct Case {
        QString preferred;
        int settings;
        QString expected;
    };
    // A preferred language that is known wins over the settings: zh with setting 2 gives zh,
    // though 2 alone gives en. The unknown fr is not taken, and a setting outside the known
    // numbers, such as 9, ends in English.
    const Case cases[] = {{"en", 0, "en"}, {"zh", 2, "zh"}, {"fr", 0, "zh_CN"}, {"", 1, "zh_TW"},
                          {"", 3, "ja"},   {"", 4, "ko"},   {"", 9, "en"},      {"", 2, "en"}};
    for (const Case& c : cases) {
        // Set before the entry is built, because the entry settles on its language once and then
        // keeps it.
        neighbours.preferred = c.preferred;
        neighbours.language = c.settings;
        KivoSorvelEntry entry(&neighbours);
        // The host's windows take the same language, before the translators
        // load and after; a language stored later waits for the restart.
        const QString locale = c.expected == "zh" ? QStringLiteral("zh_CN") : c.expected;
        EXPECT_EQ(entry.interfaceLanguage(), locale);
        entry.initTranslator();
        EXPECT_EQ(entry.translator()->property("lang").toString(), c.expected)
            << c.preferred.toStdString() << " " << c.settings;
        // Picks a setting that differs from the row's own in every case, so an entry that read the
        // settings again would change its answer.
        neighbours.language = c.settings == 3 ? 4 : 3;
        EXPECT_EQ(entry.interfaceLanguage(), locale);
        const std::string file =
            ":/_sorvel_base_internal/locale/class/qt_" + c.expected.toStdString();
        // The log is not cleared between rows and the lines add up, so only lower bounds can be
        // checked.
        EXPECT_GE(log.count(LogChannel::kNotice, "Load translation file:"), 4);
        EXPECT_GE(log.countAnywhere(file), 1) << file;
        // Qt's own dialogs speak the language too (the system's translations).
        const QString filesOfType = QCoreApplication::translate("QFileDialog", "Files of type:");
        // English is the source text and has no translation file. The English rows after ko also
        // show that earlier entries' translators no longer apply.
        if (c.expected == "en")
            EXPECT_EQ(filesOfType, "Files of type:");
        else
            EXPECT_NE(filesOfType, "Files of type:") << c.expected.toStdString();
    }
    const QString none = QCoreApplication::translate("QFileDialog", "Files of type:");
    EXPECT_EQ(none, "Files of type:") << "the entries' translators left with them";
    EXPECT_EQ(KivoSorvelEntry::qtTranslationFile("zh"), KivoSorvelEntry::qtTranslationFile("zh_CN"));
    EXPECT_TRUE(KivoSorvelEntry::qtTranslationFile("en").isEmpty());
}

TEST_F(LibraryEntryTest, EventFilterClosesTheRoomWindowAndShowsTheHiddenHome) {
    KivoSorvelEntry entry(&neighbours);
    entry.installEventFilterToApp();
    QWidget room;
    QWidget home;
    room.show();
    neighbours.roomWindow = &room;
    neighbours.home = &home;
    QCloseEvent close;
    // The close event goes to the application object, not to the window; the filter turns it into
    // closing the room window.
    QCoreApplication::sendEvent(qApp, &close);
    EXPECT_FALSE(room.isVisible());
    QEvent activate(QEvent::ApplicationActivate);
    QCoreApplication::sendEvent(qApp, &activate);
    EXPECT_TRUE(home.isVisible());

    // Without the windows nothing happens.
    neighbours.roomWindow = nullptr;
    // Both pointers are reset before the widgets they named go out of scope, as the recorder
    // outlives them.
    neighbours.home = nullptr;
    QCoreApplication::sendEvent(qApp, &close);
    QCoreApplication::sendEvent(qApp, &activate);
}

TEST_F(LibraryEntryTest, FirstLaunchOfTheDayAndAttendErrors) {
    KivoSorvelEntry entry(&neighbours);
    neighbours.launchTime = 0;
    EXPECT_TRUE(entry.isFirstLanuch());
    neighbours.launchTime = QDateTime::currentSecsSinceEpoch();
    EXPECT_FALSE(entry.isFirstLanuch());
    // Two full days back is a different calendar day at any time of day, so the result does not
    // depend on when the test runs.
    neighbours.launchTime = QDateTime::currentSecsSinceEpoch() - 2 * 24 * 3600;
    EXPECT_TRUE(entry.isFirstLanuch());

    entry.onAttendResult(0);
    entry.onAttendResult(1234);
    EXPECT_EQ(log.count(LogChannel::kWarn, "error: 1234"), 1);
    // The total of one shows that result 0 left no warning of any kind.
    EXPECT_EQ(log.lines(LogChannel::kWarn).size(), 1u);
    EXPECT_FALSE(entry.isRunning());
    EXPECT_FALSE(entry.sendMessage("x"));
    EXPECT_TRUE(entry.id().isEmpty());
}

TEST_F(LibraryEntryTest, ExportEntryHandsTheInitCallbackOverAndIgnoresASecondCreate) {
    // One shared instance serves the whole process, so whatever this test sets on it has to be
    // undone at the end.
    auto exported = sorvel_base::TExportEntry::Instance();
    ASSERT_EQ(exported, sorvel_base::TExportEntry::Instance());
    // Before an entry exists these calls must still answer, with 0 or null.
    EXPECT_EQ(exported->Exec(), 0);
    EXPECT_EQ(exported->GetSdkInitStatus(), 0);
    EXPECT_EQ(exported->CoreService(), nullptr);

    std::vector<int> seen;
    // Subscribed before there is an entry: the callback is kept and passed on by CreateEntry, as
    // the count of 1 below shows.
    exported->SubscribeSdkInitState(
        [&](const sorvel_base::SdkInitStatus& s) { seen.push_back(s); });
    // Has to come before CreateEntry, which already calls the neighbours.
    exported->setNeighbours(&neighbours);
    QSignalSpy ready(exported.get(), &sorvel_base::TExportEntry::exportMgrsReady);

    char arg0[] = "host";
    sorvel_base::TExportEntry::CreateEntryConfig config;
    config.id = 99;
    config.appName = "LibraryEntryTestApp";
    config.dataPath = dataDir.path().toStdString();
    config.arguments = {arg0};
    exported->CreateEntry(config);
    ASSERT_NE(exported->entry(), nullptr);
    EXPECT_EQ(neighbours.calls.count("subscribeSdkInitState"), 1);
    ASSERT_TRUE(neighbours.initCallback);
    // Calls what the recorder was given; seeing 1 in seen proves that it is the host's callback
    // and not a placeholder.
    neighbours.initCallback(sorvel_base::kSdkInitInitializing);
    EXPECT_EQ(seen, std::vector<int>({1}));
    EXPECT_EQ(neighbours.browserArgc, 1);
    EXPECT_EQ(ready.count(), 1);
    EXPECT_NE(exported->meetingServiceMgr(), nullptr);
    EXPECT_EQ(exported->GetSdkInitStatus(), 1);
    EXPECT_EQ(exported->CoreService(), &neighbours.core);
    EXPECT_EQ(exported->Exec(), 0);  // the host's application object runs the loop

    KivoSorvelEntry* first = exported->entry();
    // A second create keeps the first entry and does not start the gateway again.
    exported->CreateEntry(config);
    EXPECT_EQ(exported->entry(), first);
    EXPECT_EQ(neighbours.calls.count("initGateway"), 1);

    // With an entry in place, a new subscription is passed on at once.
    exported->SubscribeSdkInitState([&](const sorvel_base::SdkInitStatus&) {});
    EXPECT_EQ(neighbours.calls.count("subscribeSdkInitState"), 2);

    // The entry goes before its neighbours are taken away, because tearing it down still uses
    // them.
    exported->DestroyEntry();
    EXPECT_EQ(exported->entry(), nullptr);
    EXPECT_EQ(exported->meetingServiceMgr(), nullptr);
    exported->setNeighbours(nullptr);
    // The first callback writes to the local seen, so the shared instance must not keep a callback
    // past the end of this test.
    exported->SubscribeSdkInitState(nullptr);
}

}  // namespace
