// The device half of the settings model, against a device service double
// (settings_engine_devices_test runs it over the real service and engine).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QAction>
#include <QComboBox>
#include <QSignalSpy>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"
#include "old_controllers/settings/kivo_settings_page_parts.h"
#include "support/log_capture.h"
#include "support/qt_print.h"
#include "support/service_doubles.h"
#include "support/settings_fixture.h"

namespace {

using sorvel_test::FakeDeviceService;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

// Gives the IDs in list order and writes the empty ID as "<default>", so one comparison checks
// both which devices are offered and where the default entry stands among them.
QStringList ids(const QVector<KivoDeviceModel>& list) {
    QStringList result;
    for (const KivoDeviceModel& entry : list)
        result << (entry.id.isEmpty() ? QStringLiteral("<default>") : entry.id);
    return result;
}

// Puts a real model on top of doubles for the two interfaces. Tests fill `devices` and have it
// read with `updateDeviceList()`, or emit its signals after `connectDeviceSignals(true)`. They
// then look at three places: the model's getters, the values kept in the settings (`stored`), and
// `devices.calls`, the text log of what the service was told. The contexts are given the addresses
// of members here, so the members have to outlive the registration.
class SettingsDevicesTest : public sorvel_test::SettingsFixture {
  protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        KivoWordings::translate();
        services.addInterface("Sorvel.ITDeviceService", &devices);
        global.addInterface("Sorvel.ITSettingsMgr", &settingsMgr);
        ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeServices, &services));
        ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeGlobal, &global));
        // Built after both contexts are registered: the settings manager has already been told the
        // gain-control state by the time a test starts, which GainControlAndOnOffActions relies
        // on.
        model = makeModel();
        // `d` is a child object of the model and goes away with it. After a `model.reset()` it
        // dangles until it is looked up again.
        d = model->findChild<KivoSettingsModelPrivate*>();
        // Asking for the three lists now means they exist before the first `updateDeviceList()`.
        // The opposite order has its own test, ListsAskedForAfterTheDevicesWereReadHoldThem.
        model->cameraListModel();
        model->microphoneListModel();
        model->speakerListModel();
    }
    void TearDown() override {
        // The model goes first, while the services it was built with are still registered. Left to
        // the member destructors, it would outlive both contexts.
        model.reset();
        TContextEngine::removeContext(TContextEngine::kContextTypeServices);
        TContextEngine::removeContext(TContextEngine::kContextTypeGlobal);
    }

    FakeDeviceService devices;
    sorvel_test::FakeSettingsMgr settingsMgr;
    TApplicationContext services;
    TApplicationContext global;
    std::unique_ptr<KivoSettingsModel> model;
    KivoSettingsModelPrivate* d = nullptr;
};

TEST_F(SettingsDevicesTest, OfferedListsFollowPlugAndUnplug) {
    devices.microphones = {{"A", "Mic A"}};
    d->updateDeviceList();
    // A single device is offered alone. The default entry joins, at the front, only once there are
    // two devices to choose from.
    EXPECT_EQ(ids(model->availableMicrophone()), QStringList({"A"}));
    EXPECT_EQ(model->microphoneListModel()->stringList(), QStringList({"Mic A"}));
    EXPECT_EQ(model->currentMicrophone(), "A");

    // Plug signals reach the model only between `connectDeviceSignals(true)` and
    // `connectDeviceSignals(false)`. In the signal, state 0 brings a device in and state 1 takes
    // it away.
    d->connectDeviceSignals(true);
    emit devices.microphoneStateChanged("B", "Mic B", 0);
    EXPECT_EQ(ids(model->availableMicrophone()), QStringList({"<default>", "A", "B"}));
    EXPECT_EQ(model->microphoneListModel()->stringList().first(), KivoWordings::m_default_device);

    // A known ID with a new name is renamed in place.
    emit devices.microphoneStateChanged("A", "Mic A (USB)", 0);
    EXPECT_EQ(ids(model->availableMicrophone()), QStringList({"<default>", "A", "B"}));
    EXPECT_EQ(model->microphoneListModel()->stringList().at(1), "Mic A (USB)");

    // Unplugged and plugged again: back at its old place.
    emit devices.microphoneStateChanged("A", "Mic A (USB)", 1);
    // Three entries shrink to one: A is gone, and with only B left the default entry goes too.
    EXPECT_EQ(ids(model->availableMicrophone()), QStringList({"B"}));
    emit devices.microphoneStateChanged("C", "Mic C", 0);
    emit devices.microphoneStateChanged("A", "Mic A (USB)", 0);
    // A was plugged in last, after C, yet it stands in front of B and C. The order comes from the
    // place a device had before, not from the time it arrived.
    EXPECT_EQ(ids(model->availableMicrophone()), QStringList({"<default>", "A", "B", "C"}));

    d->connectDeviceSignals(false);
    emit devices.microphoneStateChanged("D", "Mic D", 0);
    // With the signals cut off, D is not added: the size is still the default entry plus A, B and
    // C.
    EXPECT_EQ(model->availableMicrophone().size(), 4);
}

// The room's drop-downs ask for the lists only once their menus are made,
// after the room's login read the devices.
TEST_F(SettingsDevicesTest, ListsAskedForAfterTheDevicesWereReadHoldThem) {
    devices.cameras = {{"cam", "Camera"}};
    devices.microphones = {{"A", "Mic A"}};
    devices.speakers = {{"S", "Speaker"}};
    // A second model is needed, since SetUp has already asked the fixture's own model for its
    // lists.
    std::unique_ptr<KivoSettingsModel> late = makeModel();
    late->findChild<KivoSettingsModelPrivate*>()->updateDeviceList();
    EXPECT_EQ(late->cameraListModel()->stringList(), QStringList({"Camera"}));
    EXPECT_EQ(late->microphoneListModel()->stringList(), QStringList({"Mic A"}));
    EXPECT_EQ(late->speakerListModel()->stringList(), QStringList({"Speaker"}));
    EXPECT_EQ(late->currentCamera(), "cam");
}

// Each room's login reads the devices again: the user's choice stays, and
// no device left is no choice.
TEST_F(SettingsDevicesTest, ReadingTheDevicesAgainKeepsTheChoice) {
    // B is neither the first device nor the default entry, so a second reading that fell back to
    // either would show up as a changed choice.
    devices.microphones = {{"A", "Mic A"}, {"B", "Mic B"}};
    d->updateDeviceList();
    ASSERT_TRUE(model->setCurrentMicrophone("B"));
    d->updateDeviceList();
    EXPECT_EQ(model->currentMicrophone(), "B");
    devices.microphones.clear();
    d->updateDeviceList();
    // Zero rows also means that no default entry is offered when there is no device.
    EXPECT_EQ(model->microphoneListModel()->rowCount(), 0);
}

// A device plugged in while a drop-down shows the list: the rows change
// under the drop-down, which starts on its first row again, and that is no
// user's choice: the chosen device stays chosen and shown.
TEST_F(SettingsDevicesTest, ADevicePluggedInUnderAShownListKeepsTheChoice) {
    devices.cameras = {{"A", "Cam A"}, {"B", "Cam B"}};
    d->updateDeviceList();
    ASSERT_TRUE(model->setCurrentCamera("B"));
    // The drop-down is a local, so it is destroyed at the end of the test body, before TearDown
    // deletes the model whose list it shows.
    QComboBox list;
    // The drop-down is passed twice: as the view to fill, and as the object whose
    // `setCurrentIndex(int)` slot receives the row to show. That second path puts it on "Cam B" at
    // once and brings it back there after the rows change.
    settings_page_parts::attachDeviceList(&list, model->cameraListModel(), &list,
                                          SLOT(setCurrentIndex(int)));
    ASSERT_EQ(list.currentText(), "Cam B");
    d->connectDeviceSignals(true);
    emit devices.cameraStateChanged("C", "Cam C", 0);
    EXPECT_EQ(model->currentCamera(), "B");
    EXPECT_EQ(list.currentText(), "Cam B");
    // A row the user picks is still a choice.
    list.setCurrentIndex(3);
    // The rows are now the default entry at 0, A at 1, B at 2 and C at 3, so picking row 3 chooses
    // C.
    EXPECT_EQ(model->currentCamera(), "C");
}

TEST_F(SettingsDevicesTest, TheCurrentCameraUnpluggedAndAllRemoved) {
    devices.cameras = {{"A", "Cam A"}, {"B", "Cam B"}};
    d->updateDeviceList();
    d->connectDeviceSignals(true);
    ASSERT_TRUE(model->setCurrentCamera("A"));
    // Both spies start after the choice of A, so the counts below cover the unplugging alone.
    QSignalSpy changed(model.get(), &KivoSettingsModel::currentCameraChanged);
    QSignalSpy index(model->cameraListModel(), &KivoDeviceStringListModel::updateIndex_toUI);

    emit devices.cameraStateChanged("A", "Cam A", 1);
    // With A gone, B is the only camera left and takes over. The fallback is treated as a full
    // choice: it is stored, told once through the signal and passed on to the service.
    EXPECT_EQ(model->currentCamera(), "B");
    EXPECT_EQ(stored(kCameraGroup, kDefaultDevice).toString(), "B");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "B");
    EXPECT_TRUE(devices.calls.contains("camera:B"));

    // Cleared so that the count below holds only what the removal of the last camera sends to the
    // view.
    index.clear();
    emit devices.cameraStateChanged("B", "Cam B", 1);
    EXPECT_EQ(model->cameraListModel()->rowCount(), 0);
    ASSERT_EQ(index.count(), 1);
    // In a Qt drop-down the index -1 means that no row is selected, which fits a list without
    // rows.
    EXPECT_EQ(index.at(0).at(0).toInt(), -1);
    ASSERT_EQ(changed.count(), 2);
    // Losing the last camera is told as a change to the empty ID. It is the second signal, after
    // the one for B.
    EXPECT_EQ(changed.at(1).at(0).toString(), "");
    EXPECT_EQ(model->currentCamera(), "");

    // They come back in the order B, A, but are listed as A, B. The old places survive even a list
    // that was empty in between.
    emit devices.cameraStateChanged("B", "Cam B", 0);
    emit devices.cameraStateChanged("A", "Cam A", 0);
    EXPECT_EQ(ids(model->availableCameras()), QStringList({"<default>", "A", "B"}));
}

// `setCurrentSpeaker_fromui` takes a row, not an ID: here 0 is the default entry, 1 is S1 and 2 is
// S2. The value -10 is no row but a request: the model looks up the stored choice and sends its
// row back through `updateIndex_toUI`.
TEST_F(SettingsDevicesTest, ChoiceByRowAndTheRestoreIndex) {
    devices.speakers = {{"S1", "One"}, {"S2", "Two"}};
    d->updateDeviceList();
    QSignalSpy changed(model.get(), &KivoSettingsModel::currentSpeakerChanged);
    QSignalSpy index(model->speakerListModel(), &KivoDeviceStringListModel::updateIndex_toUI);

    // Nothing stored yet: the empty ID is the default entry at row 0.
    model->setCurrentSpeaker_fromui(-10);
    EXPECT_EQ(index.first().at(0).toInt(), 0);
    model->setCurrentSpeaker_fromui(2);
    EXPECT_EQ(model->currentSpeaker(), "S2");
    EXPECT_EQ(stored(kSpeakerGroup, kDefaultDevice).toString(), "S2");
    model->setCurrentSpeaker_fromui(2);  // already current: nothing
    model->setCurrentSpeaker_fromui(7);
    model->setCurrentSpeaker_fromui(-1);
    // Rows run from 0 to 2, so 7 lies behind the list and -1 in front of it. Neither may count as
    // a choice.
    EXPECT_EQ(changed.count(), 2);
    model->setCurrentSpeaker_fromui(0);  // the default entry is applied again
    model->setCurrentSpeaker_fromui(0);
    // Unlike row 2, which is applied once, row 0 adds a signal each time it is picked, taking the
    // count from 2 to 4.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(devices.calls.count("speaker:"), 4);  // with the list's first selection

    // A stored device that is gone restores row 0.
    model->setCurrentSpeaker_fromui(1);
    // S1, just stored from row 1, is missing from the new list, and S2 has moved up to row 1. The
    // expected answer of 0 therefore shows that the stored ID is looked up, and not the old row
    // reused.
    devices.speakers = {{"S2", "Two"}, {"S3", "Three"}};
    d->updateDeviceList();
    index.clear();
    model->setCurrentSpeaker_fromui(-10);
    EXPECT_EQ(index.first().at(0).toInt(), 0);
}

TEST_F(SettingsDevicesTest, PageVolumesAreClampedAndSentOnce) {
    devices.microphones = {{"A", "Mic A"}};
    d->updateDeviceList();
    QSignalSpy changed(model.get(), &KivoSettingsModel::currentMicrophoneVolumeChanged);
    // Reading the devices makes calls of its own, so the log is emptied to leave only those made
    // by the four volume settings.
    devices.calls.clear();
    model->setCurrentMicrophoneVolume_fromui(40);
    model->setCurrentMicrophoneVolume_fromui(40);
    model->setCurrentMicrophoneVolume_fromui(-1);
    model->setCurrentMicrophoneVolume_fromui(101);
    // The second 40 is not sent because nothing changed. Then -1 becomes 0 and 101 becomes 100, so
    // four settings give three calls and three signals.
    EXPECT_EQ(devices.calls.filter("micVolume").join(","),
              "micVolume:A:40,micVolume:A:0,micVolume:A:100");
    EXPECT_EQ(changed.count(), 3);
    // Neither the service nor the private half may be left with its signals blocked after a volume
    // is set. A block that stayed on would silence the plug and volume events that follow.
    EXPECT_FALSE(devices.signalsBlocked());
    EXPECT_FALSE(d->signalsBlocked());
    EXPECT_EQ(model->currentMicrophoneVolume(), 100);

    devices.speakers = {{"S", "Speaker"}};
    // The double keeps volumes by device ID. Reading the devices picks up the 30 of the current
    // speaker and puts it into the data of the on/off action, where the test finds it again.
    devices.volumes["S"] = 30;
    d->updateDeviceList();
    EXPECT_EQ(model->speakerEnableAction()->data().toInt(), 30);
    QSignalSpy speakerChanged(model.get(), &KivoSettingsModel::currentSpeakerVolumeChanged);
    model->setCurrentSpeakerVolume_fromui(55);
    model->setCurrentSpeakerVolume_fromui(55);
    EXPECT_EQ(speakerChanged.count(), 1);
    EXPECT_EQ(model->speakerEnableAction()->data().toInt(), 55);

    // A device's own values are taken as reported.
    d->connectDeviceSignals(true);
    emit devices.microphoneVolumeChanged("A", 300, false);
    // 300 is kept although the page's setter stops at 100: the clamp belongs to values coming from
    // the page.
    EXPECT_EQ(model->currentMicrophoneVolume(), 300);
    // Only the current microphone's volume counts, so a report for another ID leaves the 300 in
    // place.
    emit devices.microphoneVolumeChanged("other", 5, false);
    EXPECT_EQ(model->currentMicrophoneVolume(), 300);
}

// The result of `setCurrentMicrophone` tells whether the choice was applied. Choosing B brings B's
// own volume along, 12 here, into both the model and the data of the on/off action. Choosing B
// again returns false and does not reach the service.
TEST_F(SettingsDevicesTest, ChoiceByIdAppliesOnlyAChange) {
    devices.microphones = {{"A", "Mic A"}, {"B", "Mic B"}};
    devices.volumes["B"] = 12;
    d->updateDeviceList();
    devices.calls.clear();
    EXPECT_TRUE(model->setCurrentMicrophone("B"));
    EXPECT_EQ(devices.calls.count("mic:B"), 1);
    EXPECT_EQ(stored(kMicrophoneGroup, kDefaultDevice).toString(), "B");
    EXPECT_EQ(model->currentMicrophoneVolume(), 12);
    EXPECT_EQ(model->microphoneEnableAction()->data().toInt(), 12);
    EXPECT_FALSE(model->setCurrentMicrophone("B"));
    EXPECT_EQ(devices.calls.count("mic:B"), 1);
    EXPECT_TRUE(model->setCurrentMicrophone(""));  // the default entry, every time
    EXPECT_TRUE(model->setCurrentMicrophone(""));
    // `count` compares whole strings, so "mic:" matches only the calls with an empty ID and not
    // "mic:B".
    EXPECT_EQ(devices.calls.count("mic:"), 2);
}

TEST_F(SettingsDevicesTest, DefaultSpeakerAddedSelectsTheDefaultEntry) {
    devices.speakers = {{"S1", "One"}, {"S2", "Two"}};
    d->updateDeviceList();
    d->connectDeviceSignals(true);
    model->setCurrentSpeaker_fromui(2);
    ASSERT_EQ(model->currentSpeaker(), "S2");
    // S1 is already in the list. The signal still drops the user's choice of S2, because S1 is the
    // speaker the service names as its default.
    emit devices.speakerStateChanged("S1", "One", 0);
    // The private field and the getter differ on purpose: the empty ID stands for the default
    // entry, and `currentSpeaker()` answers with the device the service has as its default at that
    // moment.
    EXPECT_EQ(d->m_currentSpeaker, "");
    EXPECT_EQ(model->currentSpeaker(), "S1");  // the service's default
}

// Choosing a speaker leaves its mute matching its on/off state: an off speaker
// is muted, an on one unmuted, a matching pair left alone.
TEST_F(SettingsDevicesTest, AChosenSpeakersMuteFollowsItsOnOffState) {
    devices.speakers = {{"S1", "Speaker 1"}, {"S2", "Speaker 2"}};
    d->updateDeviceList();
    // Each row gives the state found when the speaker is chosen, and then what is expected. For
    // example, a speaker that is off but not muted should get one "speakerMute:1" and end up
    // muted, while one that is off and already muted should get no mute call.
    const struct {
        bool on;
        bool muted;
        QStringList mute_calls;
        bool muted_after;
    } cases[] = {
        {true, false, {}, false},
        {false, false, {"speakerMute:1"}, true},
        {true, true, {"speakerMute:0"}, false},
        {false, true, {}, true},
    };
    // The two speakers take turns, so every round is a real change. Choosing the speaker that is
    // already current would return false and stop the test at the assertion.
    QString next = "S1";
    for (const auto& c : cases) {
        // The state is written straight into the double and the log is emptied afterwards, so that
        // the mute calls seen below come from the choice alone.
        devices.speakerOn = c.on;
        devices.speakerMuted = c.muted;
        devices.calls.clear();
        ASSERT_TRUE(model->setCurrentSpeaker(next)) << c.on << c.muted;
        next = next == "S1" ? "S2" : "S1";
        QStringList mutes;
        for (const QString& call : devices.calls) {
            if (call.startsWith("speakerMute:"))
                mutes << call;
        }
        EXPECT_EQ(mutes, c.mute_calls) << c.on << c.muted;
        EXPECT_EQ(devices.speakerMuted, c.muted_after) << c.on << c.muted;
    }
}

// The gain-control choice is written, false included, and the next run starts
// from it and hands it to the settings manager.
TEST_F(SettingsDevicesTest, TheGainControlChoiceIsStoredAndReadBack) {
    // `isValid()` is what tells "never written" from "written as false": an empty QVariant also
    // gives false from `toBool()`.
    EXPECT_FALSE(stored(kMicrophoneGroup, kEnableAGC).isValid());
    EXPECT_TRUE(model->enableMicrophoneAGC(false));
    ASSERT_TRUE(stored(kMicrophoneGroup, kEnableAGC).isValid());
    EXPECT_FALSE(stored(kMicrophoneGroup, kEnableAGC).toBool());
    EXPECT_EQ(settingsMgr.agc.last(), false);
    // Destroying the model and making a new one plays the next run. The recorded values are
    // cleared in between, so the list below holds only what the new model hands over. `d` still
    // points into the old model and must not be used from here on.
    model.reset();
    settingsMgr.agc.clear();
    model = makeModel();
    EXPECT_FALSE(model->microphoneAGCAction()->isChecked());
    EXPECT_FALSE(model->isMicrophoneAGCEnabled());
    EXPECT_EQ(settingsMgr.agc, QVector<bool>{false});
    EXPECT_TRUE(model->enableMicrophoneAGC(true));
    EXPECT_TRUE(stored(kMicrophoneGroup, kEnableAGC).toBool());
}

TEST_F(SettingsDevicesTest, GainControlAndOnOffActions) {
    QAction* agc = model->microphoneAGCAction();
    EXPECT_TRUE(agc->isChecked());
    // Gain control is on when nothing is stored, and the manager is told so exactly once while the
    // model is made.
    EXPECT_EQ(settingsMgr.agc, QVector<bool>{true});
    QSignalSpy views(model->microphoneListModel(),
                     &KivoDeviceStringListModel::microphoneAGCEnableStateChanged_toui);
    QSignalSpy state(model.get(), &KivoSettingsModel::microphoneAGCStateChanged);
    // It is already on, so nothing is applied and the result is false.
    EXPECT_FALSE(model->enableMicrophoneAGC(true));
    model->enableMicrophoneAGC_fromui(false);
    EXPECT_EQ(state.count(), 1);
    EXPECT_EQ(views.count(), 0);  // a page's own change is not told back
    EXPECT_EQ(stored(kMicrophoneGroup, kEnableAGC).toBool(), false);
    // The same change made by ID-free model call instead of by the page: this time the list model
    // tells its views, so that they can follow.
    EXPECT_TRUE(model->enableMicrophoneAGC(true));
    EXPECT_EQ(views.count(), 1);

    devices.calls.clear();
    EXPECT_TRUE(model->enableMicrophone(false));
    EXPECT_FALSE(model->isMicrophoneEnabled());
    EXPECT_EQ(devices.calls.last(), "enableMic:0:0");
    // Toggling the action has the same effect as calling the model. The speaker is switched off in
    // the service first, and the mute that matches the off state follows as the last call.
    model->speakerEnableAction()->toggle();
    EXPECT_TRUE(devices.calls.contains("enableSpeaker:0"));
    EXPECT_EQ(devices.calls.last(), "speakerMute:1");

    EXPECT_TRUE(model->enableDisableCameraEnterRoom(true));
    EXPECT_TRUE(model->isDisableCameraEnterRoomEnabled());
    model->microphoneAutoMutedEnterRoomAction()->toggle();
    EXPECT_EQ(stored(kMicrophoneGroup, kEnableAutoMutedEnterRoom).toBool(), true);
    EXPECT_FALSE(model->microphoneTestAction()->isChecked());
    // With the model as its parent, the action is deleted together with the model, and callers do
    // not own it.
    EXPECT_EQ(model->speakerTestAction()->parent(), model.get());
}

// The shared steps' lines carry the slot that ran them, as a reader of the
// log looks them up.
TEST_F(SettingsDevicesTest, SharedStepsLogUnderTheSlotThatRanThem) {
    // Two of each: the default entry stays offered.
    devices.cameras = {{"A", "Cam A"}, {"B", "Cam B"}};
    devices.microphones = {{"M", "Mic"}, {"N", "Mic 2"}};
    devices.speakers = {{"S", "Speaker"}, {"T", "Speaker 2"}};
    d->updateDeviceList();
    d->connectDeviceSignals(true);
    // Each case has an action that makes a shared step write a line, the text that finds this
    // line, and a part of the function name expected in it. The cases run in order on one model,
    // so the stored "gone" camera and the added microphone "O" stay for the later ones.
    const struct {
        const char* name;
        std::function<void()> act;
        std::string function;  // in the line's second bracket
        std::string text;
    } cases[] = {
        {"stored speaker present", [&] { model->setCurrentSpeaker_fromui(-10); },
         "void KivoSettingsModel::setCurrentSpeaker_fromui(int)", "default speaker exists, id: "},
        {"stored camera gone",
         [&] {
             // Stores an ID that no camera has, so the restore that follows cannot find it and
             // takes the other branch.
             d->setValue(kCameraGroup, kDefaultDevice, QStringLiteral("gone"));
             model->setCurrentCamera_fromui(-10);
         },
         "void KivoSettingsModel::setCurrentCamera_fromui(int)",
         "default camera NOT exists, use system default"},
        {"default microphone kept",
         [&] { emit devices.microphoneStateChanged("O", "Mic 3", 0); },
         "KivoSettingsModelPrivate::onMicrophoneStateChanged_fromext(",
         "selected item not changed, force to set mic"},
        {"speaker silent", [&] { emit devices.speakerVolumeChanged("S", 0, false); },
         "KivoSettingsModelPrivate::onSpeakerVolumeChanged_fromext(",
         "device id: S, volume: 0, muted: false"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, made before the action, keeps lines of earlier cases out of
        // the search.
        LogCapture capture;
        c.act();
        bool found = false;
        for (const std::string& line : capture.lines(LogChannel::kNotice)) {
            if (line.find(c.text) == std::string::npos)
                continue;
            found = true;
            const std::string prefix = "[Settings][";
            // `rfind` with position 0 can only match at the very start of the line, so this is a
            // test for the prefix.
            ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
            // Cuts out what stands between the prefix and the first "] ". From "[Settings][f(int)]
            // text" it takes "f(int)". The prefix itself holds "][" but no "] ", so the search
            // cannot stop too early.
            const std::string function = line.substr(prefix.size(), line.find("] ") - prefix.size());
            EXPECT_NE(function.find(c.function), std::string::npos) << c.name << ": " << line;
        }
        // Lines without the text are skipped above, so without this a line that was never written
        // would pass unnoticed.
        EXPECT_TRUE(found) << c.name;
    }
}

// Applying the settings again tells the microphone's volume only when the
// device reports a new one.
TEST_F(SettingsDevicesTest, ApplyingTheSettingsTellsTheMicrophoneVolumeOnlyWhenItChanged) {
    devices.microphones = {{"A", "Mic A"}};
    devices.volumes["A"] = 30;
    d->updateDeviceList();
    QSignalSpy changed(model.get(), &KivoSettingsModel::currentMicrophoneVolumeChanged);
    model->applyCurrentSettings();
    // The first call may or may not tell the volume, so its count is only the starting point for
    // the later comparisons.
    const int first = changed.count();
    model->applyCurrentSettings();
    EXPECT_EQ(changed.count(), first) << "the same volume is not told again";
    // The volume changes in the double without a signal, so the model can learn of 45 only by
    // asking while it applies the settings.
    devices.volumes["A"] = 45;
    model->applyCurrentSettings();
    ASSERT_EQ(changed.count(), first + 1);
    EXPECT_EQ(changed.last().at(0).toString(), "A");
    EXPECT_EQ(changed.last().at(1).toInt(), 45);
}

}  // namespace
