// Test doubles of the room services and managers the application services
// read (shares, main windows, grouped settings, streams; the member list and
// room status doubles are in_room_doubles.h) and a recording manager of the
// older room controllers. Each is registered in a context the way the real one is.
#pragma once

#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include "interfaces/gateway/room_kick_out_notify.h"
#include "interfaces/managers/it_main_window_ui_mgr.h"
#include "interfaces/managers/it_settings_mgr.h"
#include "interfaces/services/device/it_device_service.h"
#include "interfaces/services/share/it_share_service.h"
#include "support/in_room_doubles.h"
#include "support/stream_service_stub.h"

namespace sorvel_test {

// Answers the queries of services and managers from public fields that a test fills, and turns
// commands into short texts in lists that the test compares. Setters such as setCurrent() and
// setMultiScreen() store the value before they emit, so a slot that reads back sees the new state;
// writing the field directly changes it silently. Most commands leave the queried state alone, the
// exceptions being some switches of the device double. In this share double each command passes
// through record(), which also keeps its callbacks until succeedLast() or failLast() runs them.
class FakeShareService : public QObject, public ITShareService {
    Q_OBJECT
    Q_INTERFACES(ITShareService)
  public:
    QVector<QSharedPointer<TShareModel>> shareModelList() const override { return shares; }
    QSharedPointer<TShareModel> currentShareModel() const override { return current; }
    // The first match in list order wins, and an unknown ID gives a null pointer. The search
    // covers `shares` alone: a model given only to setCurrent() is not found here.
    TShareModelSharedPointer queryShareModel(const QString& id) const override {
        for (const TShareModelSharedPointer& share : shares)
            if (share->getID() == id)
                return share;
        return {};
    }
    TShareModelSharedPointer queryShareModelByCreatorID(const QString& creatorID) const override {
        for (const TShareModelSharedPointer& share : shares)
            if (share->getCreatorID() == creatorID)
                return share;
        return {};
    }
    // Both the creator and the type must match, so a creator's earlier share of another type is
    // passed over, where the overload without a type would return it.
    TShareModelSharedPointer queryShareModelByCreatorID(const QString& creatorID,
                                                        ShareContentType type) const override {
        for (const TShareModelSharedPointer& share : shares)
            if (share->getCreatorID() == creatorID && share->getContentType() == type)
                return share;
        return {};
    }
    // Keeps the order of `shares`; the list is empty when no share has the type.
    QVector<TShareModelSharedPointer> shareModelListOfContent(
        ShareContentType type) const override {
        QVector<TShareModelSharedPointer> list;
        for (const TShareModelSharedPointer& share : shares)
            if (share->getContentType() == type)
                list << share;
        return list;
    }
    bool isWhiteboardSDKInitFinished() const override { return whiteboardReady; }
    bool areRoomSharesRead() const override { return sharesRead; }

    // The commands record themselves in `calls` ("shareFile:<docs file ID>",
    // "shareWhiteboard", "shareVideo:<local path>", "closeShare:<ID>",
    // "updateCurrentShareModel:<ID>", "updateCoursewareOpenCount:<ID>",
    // "syncMediaPlayState:<ID>:<state>"; "<null>" for a null model), keep
    // their arguments and the last callbacks, and answer `accepts`; nothing
    // else changes (a test drives the list with setShares and setCurrent).
    bool shareFile(const TFileInfo& fileInfo, ShareSuccessCallBack success,
                   ShareFailCallBack fail) override {
        // Kept whole because the text in `calls` carries only the docs file ID.
        sharedFiles << fileInfo;
        return record(QStringLiteral("shareFile:") + fileInfo.docsFileId, success, fail);
    }
    bool shareWhiteboard(ShareSuccessCallBack success, ShareFailCallBack fail) override {
        return record(QStringLiteral("shareWhiteboard"), success, fail);
    }
    bool shareVideo(const TVideoMetaData& metaData, ShareSuccessCallBack success,
                    ShareFailCallBack fail) override {
        sharedVideos << metaData;
        return record(QStringLiteral("shareVideo:") + metaData.localFilePath, success, fail);
    }
    bool closeShare(TShareModelSharedPointer model, ShareSuccessCallBack success,
                    ShareFailCallBack fail) override {
        // With a null model and the defaults this notes "closeShare:<null>" and returns true.
        return record(QStringLiteral("closeShare:") + idOf(model), success, fail);
    }
    bool updateCurrentShareModel(const QString& id, ShareSuccessCallBack success,
                                 ShareFailCallBack fail) override {
        return record(QStringLiteral("updateCurrentShareModel:") + id, success, fail);
    }
    void updateCoursewareOpenCount(TShareModelSharedPointer model) override {
        // The empty callbacks replace those of the command before: after shareWhiteboard() and
        // then this call, succeedLast() runs nothing.
        record(QStringLiteral("updateCoursewareOpenCount:") + idOf(model), {}, {});
    }
    bool syncMediaPlayState(TShareModelSharedPointer model,
                            TShareModel::VideoPlayState state) override {
        // The state is written as its enum number, and this call too clears the callbacks kept
        // from an earlier command.
        return record(QStringLiteral("syncMediaPlayState:%1:%2").arg(idOf(model)).arg(int(state)),
                      {}, {});
    }
    // Runs the last command's callback, if it had one.
    void succeedLast() {
        // The callback stays stored after it runs, so a second succeedLast() without a new command
        // calls it again.
        if (lastSuccess)
            lastSuccess();
    }
    void failLast(int errorCode) {
        if (lastFail)
            lastFail(errorCode);
    }
    // Stores the share and emits the update.
    void setCurrent(const QSharedPointer<TShareModel>& share) {
        // Emits even when the share is the same as before or null, which lets a test announce an
        // update or the end of the current share. The list in `shares` is not touched.
        current = share;
        emit currentShareModelUpdated(share);
    }
    // Replaces the open shares and announces the change.
    void setShares(const QVector<QSharedPointer<TShareModel>>& list) {
        // `current` keeps its value, even if the new list no longer holds that share; a test that
        // closes the current share calls setCurrent() as well.
        shares = list;
        emit shareModelListUpdated();
    }
    QVector<QSharedPointer<TShareModel>> shares;
    QSharedPointer<TShareModel> current;
    bool whiteboardReady = false;
    bool sharesRead = true;
    // The answer of the commands that return a bool. Set to false it refuses them, yet the call is
    // still noted and its callbacks are still kept.
    bool accepts = true;
    QStringList calls;
    QVector<TFileInfo> sharedFiles;
    QVector<TVideoMetaData> sharedVideos;
    ShareSuccessCallBack lastSuccess;
    ShareFailCallBack lastFail;

  signals:
    void currentShareModelUpdated(TShareModelSharedPointer shareModel);
    void shareModelListUpdated();

  private:
    // Lets commands be recorded with a null model, which would otherwise be dereferenced for its
    // ID.
    static QString idOf(const TShareModelSharedPointer& model) {
        return model ? model->getID() : QStringLiteral("<null>");
    }
    // Common end of all the commands. Only the newest pair of callbacks is kept, so with two
    // commands under way a test can finish just the second.
    bool record(const QString& call, ShareSuccessCallBack success, ShareFailCallBack fail) {
        calls << call;
        lastSuccess = std::move(success);
        lastFail = std::move(fail);
        return accepts;
    }
};

class FakeMainWindowUIMgr : public QObject, public ITMainWindowUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITMainWindowUIMgr)
  public:
    bool isMultiScreen() const override { return multiScreen; }
    // Any type other than kMainWindowPrimary gets the sharing window. Both pointers are null until
    // a test sets them, and the double does not delete the windows.
    QWidget* getMainWindow(ITMainWindowUIMgr::MainWindowType type) const override {
        return type == kMainWindowPrimary ? primary : sharing;
    }
    // Stores the flag and emits the change.
    void setMultiScreen(bool on) {
        multiScreen = on;
        emit multiScreenChanged(on);
    }
    QVector<qint64> getWinIds() override { return winIds; }
    bool multiScreen = false;
    QWidget* primary = nullptr;
    QWidget* sharing = nullptr;
    QVector<qint64> winIds;

  signals:
    void multiScreenChanged(bool isMultiScreen);
};

// Settings that hold nothing: a written value is dropped, so getValue() returns the caller's
// fallback even right after setValue(). Only the AGC switches are kept, in call order.
class FakeSettingsMgr : public QObject, public ITSettingsMgr {
    Q_OBJECT
    Q_INTERFACES(ITSettingsMgr)
  public:
    void setValue(const QString&, const QString&, const QVariant&) override {}
    QVariant getValue(const QString&, const QString&, const QVariant& fallback) const override {
        return fallback;
    }
    bool contains(const QString&, const QString&) const override { return false; }
    QStringList allKeys(const QString&) const override { return {}; }
    void enableAGC(bool enable) override { agc << enable; }
    QVector<bool> agc;
};

class FakeStreamService : public StreamServiceStub {
    Q_OBJECT
  public:
    void enableMixSystemPlayout(bool enable) override { mixes << enable; }
    void setVideoMirrorMode(KIVO::STRATA::KivoPublishChannel channel,
                            KIVO::STRATA::KivoVideoMirrorMode mode) override {
        // Channel and mode go in as their enum numbers, parted by a colon.
        mirrorModes << QStringLiteral("%1:%2").arg(channel).arg(mode);
    }
    QVector<bool> mixes;
    QStringList mirrorModes;
};

// The seven slots of the older room controllers' manager, each recorded.
// Devices in maps the test fills; every call is recorded as a short text,
// the signals are emitted by the test.
class FakeDeviceService : public QObject, public ITDeviceService {
    Q_OBJECT
    Q_INTERFACES(ITDeviceService)
  public:
    // The three lists are returned as the test filled them; filling a map emits no signal, so a
    // test that plays a device being plugged in emits the state change itself.
    QMap<QString, QString> cameraList() override { return cameras; }
    QMap<QString, QString> microphoneList() override { return microphones; }
    QMap<QString, QString> speakerList() override { return speakers; }
    // Choosing a device is only noted: there is no current device to read back, and the ID is not
    // checked against the maps.
    void setCurrentCamera(const QString& id) override { calls << "camera:" + id; }
    void setCurrentMicrophone(const QString& id) override { calls << "mic:" + id; }
    void setCurrentSpeaker(const QString& id) override { calls << "speaker:" + id; }
    // Moves the mute flag and leaves micOn alone: enableMicrophone(false, true) notes
    // "enableMic:0:1", after which isMicrophoneMuted() is true and isMicrophoneEnabled() still
    // gives its old value.
    void enableMicrophone(bool enable, bool ignoreCheck) override {
        calls << QStringLiteral("enableMic:%1:%2").arg(enable).arg(ignoreCheck);
        micMuted = !enable;
    }
    // Unlike the microphone's switch, this one changes the enabled flag and not the mute flag.
    void enableSpeaker(bool enable) override {
        calls << QStringLiteral("enableSpeaker:%1").arg(enable);
        speakerOn = enable;
    }
    void enableCamera(bool enable) override {
        calls << QStringLiteral("enableCamera:%1").arg(enable);
    }
    bool isMicrophoneEnabled() override { return micOn; }
    bool isSpeakerEnabled() override { return speakerOn; }
    bool isMicrophoneMuted() override { return micMuted; }
    bool isSpeakerMuted() override { return speakerMuted; }
    // Microphones and speakers share the one `volumes` map, so an ID used for both has the same
    // volume; an ID that is not in it reads 0.
    int microphoneVolume(const QString& id) override { return volumes.value(id, 0); }
    int speakerVolume(const QString& id) override { return volumes.value(id, 0); }
    // The map is not updated: after setMicrophoneVolume("m1", 40) the call list has
    // "micVolume:m1:40", but microphoneVolume("m1") still returns what the test put there.
    void setMicrophoneVolume(const QString& id, int volume) override {
        calls << QStringLiteral("micVolume:%1:%2").arg(id).arg(volume);
    }
    void setSpeakerVolume(const QString& id, int volume) override {
        calls << QStringLiteral("speakerVolume:%1:%2").arg(id).arg(volume);
    }
    // Sets the flag without emitting speakerVolumeChanged; code that waits for the signal needs
    // the test to send it.
    void setSpeakerMute(bool mute) override {
        calls << QStringLiteral("speakerMute:%1").arg(mute);
        speakerMuted = mute;
    }
    void setMicrophoneMute(bool mute) override {
        calls << QStringLiteral("micMute:%1").arg(mute);
        micMuted = mute;
    }
    // QMap is ordered by key, so the default is the smallest ID and not the first one inserted:
    // with "b" added before "a" it is "a".
    QString defaultMicrophone() override {
        return microphones.isEmpty() ? QString() : microphones.firstKey();
    }
    QString defaultSpeaker() override {
        return speakers.isEmpty() ? QString() : speakers.firstKey();
    }
    void startMicrophoneVolumeObserve(const QString&) override {}
    void stopMicrophoneVolumeObserve(const QString&) override {}
    void startSpeakerVolumeObserve(const QString&) override {}
    void stopSpeakerVolumeObserve(const QString&) override {}
    void blockSignalsQt(bool block) override {
        calls << QStringLiteral("block:%1").arg(block);
        // Blocks this object's own signals, so whatever a test emits from the double before the
        // matching call with false reaches no slot and is lost.
        blockSignals(block);
    }
    // A name without an entry in `errors` reports 0.
    int queryDeviceErrorState(QString name) override { return errors.value(name, 0); }
    bool checkDeviceAuthorized(const QString&, bool) override { return true; }

    QMap<QString, QString> cameras;
    QMap<QString, QString> microphones;
    QMap<QString, QString> speakers;
    QMap<QString, int> volumes;
    QMap<QString, int> errors;
    bool micOn = true;
    bool micMuted = false;
    bool speakerOn = true;
    bool speakerMuted = false;
    QStringList calls;

  signals:
    void deviceError(const QString& deviceName, int errorCode);
    void deviceErrorStateReset(const QString& deviceName);
    void cameraStateChanged(const QString& id, const QString& name, int state);
    void microphoneStateChanged(const QString& id, const QString& name, int state);
    void speakerStateChanged(const QString& id, const QString& name, int state);
    void microphoneVolumeChanged(const QString& id, unsigned int volume, bool muted);
    void speakerVolumeChanged(const QString& id, unsigned int volume, bool muted);
};

// Calls also go to `journal`, which outlives the manager.
class RecordingControllerManager : public QObject {
    Q_OBJECT
  public:
    // The parent, if given, deletes the manager and `calls` goes with it; the journal is the place
    // to look for calls made before that. A null journal is allowed.
    RecordingControllerManager(QObject* parent, QStringList* journal)
        : QObject(parent), m_journal(journal) {}
    QStringList calls;

  public slots:
    void onRoomLoginResult(int code) { record(QStringLiteral("login:%1").arg(code)); }
    void onRoomWillLogout() { record(QStringLiteral("willLogout")); }
    void onRoomDisconnect(int code, bool broken) {
        record(QStringLiteral("disconnect:%1:%2").arg(code).arg(broken));
    }
    void onRoomReconnect(int code) { record(QStringLiteral("reconnect:%1").arg(code)); }
    void onWaitingChanged(bool waiting) { record(QStringLiteral("waiting:%1").arg(waiting)); }
    // The reason is noted as its enum number, followed by the text as it came.
    void onRoomKickout(KivoGateway::RoomKickOutNotify::KickOutReason reason, QString text) {
        record(QStringLiteral("kickout:%1:%2").arg(reason).arg(text));
    }
    void onPreferenceUpdated(bool ok) { record(QStringLiteral("preference:%1").arg(ok)); }

  private:
    // Writes to both lists, so `calls` shows this manager's own order and a journal shared with
    // other doubles shows the order between them.
    void record(const QString& call) {
        calls << call;
        if (m_journal != nullptr)
            *m_journal << call;
    }
    QStringList* m_journal;
};

}  // namespace sorvel_test
