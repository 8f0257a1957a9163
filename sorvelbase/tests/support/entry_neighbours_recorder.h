// Test double of the components the library entry starts: records each call
// by name, answers with settable values, and emits the neighbours' signals
// from real QObjects.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include "entry/entry_neighbours.h"
#include "interfaces/gateway/room_kick_out_notify.h"

namespace sorvel_test {

// Emits what the application service, core service, preference and push
// manager emit.
class EntrySignalSource : public QObject {
    Q_OBJECT
  signals:
    // One class declares the signals of four different senders, so emitting from the wrong
    // instance compiles but does not reach a listener connected to another one.
    void gatewayInitFinished(int success);
    void roomServiceAvailableChanged(bool available);
    void updated(bool changed);
    void kickOutFromRoom(KivoGateway::RoomKickOutNotify::KickOutReason reason, QString message);
};

// Most actions add their name to calls, which shows their order across components; arguments worth
// checking go to separate fields that keep the last value. Queries return a settable field or a
// fixed value and are not noted.
class EntryNeighboursRecorder : public KivoEntryNeighbours {
  public:
    QStringList calls;
    QList<QUrl> parsed;
    // The marker separates "initGateway() was not called" from "called with an empty path"; the
    // same holds for the next field.
    QString initGatewayLogPath = QStringLiteral("<unset>");
    QString initGatewayMediaCaFile = QStringLiteral("<unset>");
    QString whiteboardFolder;
    QString cacheBase;
    // No real argument count is -1, so this value means initBrowserRuntime() has not run. Check it
    // before browserArgvNull, whose false means either "not run" or "argv was given".
    int browserArgc = -1;
    bool browserArgvNull = false;
    int preparedArgc = -1;
    bool preparedArgvNull = false;
    // Empty until subscribeSdkInitState() is called; invoking it before that throws
    // std::bad_function_call.
    std::function<void(const sorvel_base::SdkInitStatus&)> initCallback;

    EntrySignalSource app;
    EntrySignalSource core;
    EntrySignalSource preference;
    EntrySignalSource push;

    QString preferred;
    int language = 2;
    bool chinese = false;
    bool languagePending = false;
    qint64 launchTime = 0;
    bool registerResult = true;
    bool roomServiceRegistered = false;
    QString roomId;
    // Not owned by the recorder. The pointer turns null when the widget is destroyed, so
    // primaryRoomWindow() then answers null rather than a dangling address; home works alike.
    QPointer<QWidget> roomWindow;
    QPointer<QWidget> home;

    QObject* coreServiceObject() override { return &core; }
    void initAppMiscService() override { calls << "initAppMiscService"; }
    void uninitAppMiscService() override { calls << "uninitAppMiscService"; }
    // The callback is kept but not invoked, so the test decides when a state arrives by calling
    // initCallback. A second subscription replaces the first.
    void subscribeSdkInitState(
        const std::function<void(const sorvel_base::SdkInitStatus&)>& callback) override {
        calls << "subscribeSdkInitState";
        initCallback = callback;
    }
    int sdkInitStatus() override { return 1; }
    void initClientReport() override { calls << "initClientReport"; }
    void uninitClientReport() override { calls << "uninitClientReport"; }
    void uninitRoomService() override { calls << "uninitRoomService"; }

    QObject* appMiscServiceObject() override { return &app; }
    void initializeAppMiscService() override { calls << "initializeAppMiscService"; }
    // Of the five arguments only the log path and the media CA file are kept.
    void initGateway(unsigned,
                     const std::string&,
                     const std::string& logPath,
                     const std::string&,
                     const std::string& mediaCaFile) override {
        calls << "initGateway";
        initGatewayLogPath = QString::fromStdString(logPath);
        initGatewayMediaCaFile = QString::fromStdString(mediaCaFile);
    }
    void getAppSign() override { calls << "getAppSign"; }
    QString appSign() override { return QStringLiteral("sign-123"); }
    QString appReadableVersion() override { return QStringLiteral("1.2.3.4"); }
    int distributionNumber() override { return 7; }
    QString deviceId() override { return QStringLiteral("device-9"); }
    QString uplogNameList() override { return QStringLiteral("a.txt;b.txt"); }
    // Above 2147483647, the largest 32-bit signed value, so a caller that passes it through an int
    // would not get the same number back.
    unsigned upLogThreshold() override { return 4000000000u; }
    QString uploadZipPath() override { return QStringLiteral("/tmp/zip"); }
    void setAppTranslator(QTranslator*) override { calls << "setAppTranslator"; }
    QWidget* homeWindow() override { return home; }
    QWidget* primaryRoomWindow() override { return roomWindow; }
    void raisePrimaryRoomWindow() override { calls << "raisePrimaryRoomWindow"; }

    QObject* preferenceObject() override { return &preference; }
    void initializePreference() override { calls << "initializePreference"; }
    void updatePreference() override { calls << "updatePreference"; }

    void initializeSettings() override { calls << "initializeSettings"; }
    void uninitializeSettings() override { calls << "uninitializeSettings"; }
    void showSettingsView(bool) override { calls << "showSettingsView"; }
    void closeSettingsView() override { calls << "closeSettingsView"; }
    void hideSettingsView() override { calls << "hideSettingsView"; }
    // The key is part of the entry: "audio" gives "selectSettingsPage:audio".
    void selectSettingsPage(const QString& key) override { calls << "selectSettingsPage:" + key; }
    bool languagePendingChanged() override { return languagePending; }
    bool languageIsChinese() override { return chinese; }
    int currentLanguage() override { return language; }
    qint64 appLaunchTime() override { return launchTime; }

    // Goes to parsed and not to calls, so its order relative to other calls cannot be read from
    // the journal.
    void parseProtocol(const QUrl& url) override { parsed << url; }
    QString preferredLanguage() override { return preferred; }
    void initCache(const QString& base) override {
        calls << "initCache";
        cacheBase = base;
    }
    QObject* pushManagerObject() override { return &push; }
    void initializePush() override { calls << "initializePush"; }
    void uninitializePush() override { calls << "uninitializePush"; }
    // Kept apart from the fields of initBrowserRuntime() so that a test can compare the arguments
    // of both steps; calls shows which came first.
    void prepareBrowserRuntime(int argc, char** argv, const QString&) override {
        calls << "prepareBrowserRuntime";
        preparedArgc = argc;
        preparedArgvNull = argv == nullptr;
    }
    void initBrowserRuntime(int argc, char** argv, const QString&) override {
        calls << "initBrowserRuntime";
        browserArgc = argc;
        browserArgvNull = argv == nullptr;
    }
    void shutdownBrowserRuntime() override { calls << "shutdownBrowserRuntime"; }
    // Leaves no entry in calls; a test sees it through whiteboardFolder alone.
    void setWhiteboardLogFolder(const QString& folder) override { whiteboardFolder = folder; }
    // Builds the path from its parts without looking at the disk: name "logo", suffix "png" and
    // bundle "ui" give "/bundles/ui/logo.png".
    QString bundleFilePath(const QString& name,
                           const QString& suffix,
                           const QString& bundle) override {
        return "/bundles/" + bundle + "/" + name + "." + suffix;
    }
    bool registerResourceFullPath(const QString&) override { return registerResult; }
    void translateWordings() override { calls << "translateWordings"; }
    QString settingWording() override { return QStringLiteral("Settings"); }
    QString aboutWording() override { return QStringLiteral("About"); }
    bool currentRoomId(QString* id) override {
        // Without a registered room service the answer is false and *id is left untouched. With
        // one, the answer is true even if roomId is empty, so a caller can tell "no service" from
        // "no room ID".
        if (!roomServiceRegistered)
            return false;
        *id = roomId;
        return true;
    }
};

}  // namespace sorvel_test
