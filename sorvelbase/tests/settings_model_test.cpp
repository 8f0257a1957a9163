/*
 * Checks the settings model against a settings file supplied by the fixture: defaults, values
 * written and read back, which changes are announced, and what a refused or out-of-range value
 * leaves behind. Most tests drive the public model directly and reach the page's side through its
 * KivoSettingsModelPrivate child, whose _fromui methods stand for the user's choices. Signals are
 * counted with spies, stored values are read past the model with stored() or iniBytes(), and log
 * lines are taken with LogCapture. Where persistence matters, one model is destroyed before the
 * next is made on the same file.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QStringListModel>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "support/stream_service_stub.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"
#include "old_controllers/settings/kivo_security_info_model.h"
#include "old_controllers/settings/kivo_stream_info_model.h"
#include "platform/widget_toolkit/kivo_system_info.h"
#include "support/log_capture.h"
#include "support/qt_print.h"
#include "support/settings_fixture.h"
#include "support/english_wordings.h"

namespace {

using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

class RecordingStreamService : public sorvel_test::StreamServiceStub {
    Q_OBJECT

  public:
    // Keeps one entry per call, repeats included, so a test can tell a value applied again from
    // one skipped as unchanged.
    void enableMixSystemPlayout(bool enable) override { calls << enable; }
    void setVideoMirrorMode(KIVO::STRATA::KivoPublishChannel channel,
                            KIVO::STRATA::KivoVideoMirrorMode mode) override {
        mirrorModes << channel * 10 + mode;
    }
    QVector<bool> calls;
    QVector<int> mirrorModes;
};

class SettingsModelTest : public sorvel_test::SettingsFixture {};

// Every getter with its default on a fresh file; the same after clear().
void expectDefaults(KivoSettingsModel& model) {
    // The getters are wrapped in functions so that they run in the loop below, where a mismatch is
    // reported under the row's name.
    struct Row {
        const char* name;
        std::function<QVariant()> read;
        QVariant expected;
    };
    const Row rows[] = {
        {"appLanuchTime", [&] { return model.appLanuchTime(); }, qint64(0)},
        {"scheduleMode", [&] { return model.scheduleMode(); }, 1},
        {"environmentMode", [&] { return model.environmentMode(); }, 1},
        {"environmentModeHasSeted", [&] { return model.environmentModeHasSeted(); }, false},
        {"calendarIndex", [&] { return model.calendarIndex(); }, -1},
        {"advertisementsId", [&] { return model.advertisementsId("head_banner"); }, -1},
        {"closeTimeStamp",
         [&] { return model.advertisementsOldCloseTimeStamp("home_avert_key"); }, quint64(0)},
        {"hostCamera", [&] { return model.isHostCameraEnabled(); }, true},
        {"hostMicphone", [&] { return model.isHostMicphoneEnabled(); }, true},
        {"attendeeCamera", [&] { return model.isAttendeeCameraEnabled(); }, true},
        {"attendeeMicphone", [&] { return model.isAttendeeMicphoneEnabled(); }, true},
        {"optionExpand", [&] { return model.isConferenceOptionExpand(); }, true},
        {"scheduleDisplayAll", [&] { return model.isScheduleDisplayAll(); }, false},
        {"openFolder", [&] { return model.isOpenFolderEnabled(); }, true},
        {"noiseSuppress", [&] { return model.isNoiseSuppressEnabled(); }, false},
        {"recordArea", [&] { return model.recordArea(); }, 0},
        {"recordFormat", [&] { return model.recordFormat(); }, 0},
        {"computerVoice", [&] { return model.systemComputerVoiceEnabled(); }, false},
        {"quickJoinName", [&] { return model.quickJoinName(); }, QString()},
        {"redHint", [&] { return model.isTitleBarRedHintEnaled(); }, false},
        {"sharpness", [&] { return model.cameraSharpness(); }, 1},
        {"mirror", [&] { return model.isCameraMirrorEnabled(); }, true},
        {"fill", [&] { return model.isCameraFillEnabled(); }, true},
        {"syncMirror", [&] { return model.isSyncCameraPushMirror(); }, false},
        {"alias", [&] { return model.cameraAlias("cam"); }, QString()},
        {"captureResolution", [&] { return model.cameraCaptureResolution("cam"); },
         QSize(1920, 1080)},
        {"primaryWindowName", [&] { return model.primaryScreenWindowName(); }, QString("0")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.read(), row.expected) << row.name;
}

TEST_F(SettingsModelTest, AFreshFileAnswersTheDefaultsAndClearBringsThemBack) {
    auto model = makeModel();
    expectDefaults(*model);
    // Asking is itself a write: the first call answers false and records that it was asked, so the
    // second answers true.
    EXPECT_FALSE(model->isAutoRunInited());
    EXPECT_TRUE(model->isAutoRunInited());

    // Every plain value reads back what was written.
    struct Written {
        const char* name;
        std::function<void()> write;
        std::function<QVariant()> read;
        QVariant expected;
    };
    // The functions below capture this reference, so they may run only until model.reset().
    KivoSettingsModel& m = *model;
    // Rows with an empty write check a side effect of the row before them: setting the environment
    // mode also marks it as set, and an id stored for "head_banner" does not show up under
    // "account_banner".
    const Written rows[] = {
        {"launch", [&] { m.setAppLanuchTime(1700000000); }, [&] { return m.appLanuchTime(); },
         qint64(1700000000)},
        {"schedule", [&] { m.setScheduleMode(4); }, [&] { return m.scheduleMode(); }, 4},
        {"environment", [&] { m.setEnvironmentMode(3); }, [&] { return m.environmentMode(); }, 3},
        {"environmentSet", [] {}, [&] { return m.environmentModeHasSeted(); }, true},
        {"calendar", [&] { m.setCalenderIndex(2); }, [&] { return m.calendarIndex(); }, 2},
        {"advert", [&] { m.setAdvertisementsId("head_banner", 9); },
         [&] { return m.advertisementsId("head_banner"); }, 9},
        {"advertElsewhere", [] {}, [&] { return m.advertisementsId("account_banner"); }, -1},
        {"stamp", [&] { m.setAdvertisementsOldCloseTimeStamp("home_avert_key", 77); },
         [&] { return m.advertisementsOldCloseTimeStamp("home_avert_key"); }, quint64(77)},
        {"hostCamera", [&] { m.enableHostCamera(false); }, [&] { return m.isHostCameraEnabled(); },
         false},
        {"hostMic", [&] { m.enableHostMicphone(false); },
         [&] { return m.isHostMicphoneEnabled(); }, false},
        {"attendeeCamera", [&] { m.enableAttendeeCamera(false); },
         [&] { return m.isAttendeeCameraEnabled(); }, false},
        {"attendeeMic", [&] { m.enableAttendeeMicphone(false); },
         [&] { return m.isAttendeeMicphoneEnabled(); }, false},
        {"expand", [&] { m.enableConferenceOptionExpand(false); },
         [&] { return m.isConferenceOptionExpand(); }, false},
        {"displayAll", [&] { m.setScheduleDisplayAll(true); },
         [&] { return m.isScheduleDisplayAll(); }, true},
        {"titleHint", [&] { m.enableTitleBarRedHint(true); },
         [&] { return m.isTitleBarRedHintEnaled(); }, true},
        {"menuHint", [&] { m.enableAccountMenuRedHint(true); },
         [&] { return m.isAccountMenuRedHintEnabled(); }, true},
        {"quickJoin", [&] { m.setQuickJoinName("Ann"); }, [&] { return m.quickJoinName(); },
         QString("Ann")},
        {"login", [&] { m.setLoginName("Bo"); }, [&] { return m.loginName(); }, QString("Bo")},
        {"country", [&] { m.setCountryCode("+44"); }, [&] { return m.countryCode(); },
         QString("+44")},
        {"voice", [&] { m.setSystemComputerVoiceEnabled(true); },
         [&] { return m.systemComputerVoiceEnabled(); }, true},
        {"sharpness", [&] { m.setCameraSharpness(2); }, [&] { return m.cameraSharpness(); }, 2},
        {"mirror", [&] { m.enableVideoMirror_fromui(false); },
         [&] { return m.isCameraMirrorEnabled(); }, false},
        {"alias", [&] { m.setCameraAlias("cam", "front"); }, [&] { return m.cameraAlias("cam"); },
         QString("front")},
        {"window", [&] { m.setPrimaryScreenWindowName("1"); },
         [&] { return m.primaryScreenWindowName(); }, QString("1")},
    };
    // All writes come before the first read, so a setter that overwrote another setting's key
    // would be caught.
    for (const Written& row : rows)
        row.write();
    for (const Written& row : rows)
        EXPECT_EQ(row.read(), row.expected) << row.name;

    model->clear();
    expectDefaults(*model);
    // clear() has also forgotten the auto-run mark, and this question sets it again. That is why
    // the file holds autorun_inited=true at the end.
    EXPECT_FALSE(model->isAutoRunInited());
    // The bytes are read only after the model is gone, so that a write still pending is not
    // missed.
    model.reset();
    EXPECT_TRUE(iniBytes().contains("autorun_inited=true"));
}

TEST_F(SettingsModelTest, RecordingValuesAndTheDefaultFolder) {
    // The default folder is derived from the user's directories. HOME and XDG_CONFIG_HOME both
    // point into a temporary folder, because Qt looks up a relocated Documents folder in the
    // configuration directory.
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
    auto model = makeModel();
    const QString expected = QDir::toNativeSeparators(
        home.path() + "/Documents/" + QCoreApplication::applicationName() + "/record_files");
    // Asking for the path creates the folder on disk but stores nothing, so an unset path can
    // still be told from a chosen one.
    EXPECT_EQ(model->recordPath(), expected);
    EXPECT_TRUE(QDir(expected).exists());
    EXPECT_FALSE(stored(kRecordGroup, kPath).isValid());
    // The environment is put back only after the default path has been asked for. From here on the
    // test uses an explicit path.
    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", savedConfig);

    QSignalSpy pathChanged(model.get(), &KivoSettingsModel::currentRecordSavePathChanged);
    model->setRecordPath("/tmp/elsewhere");
    EXPECT_EQ(model->recordPath(), "/tmp/elsewhere");
    ASSERT_EQ(pathChanged.count(), 1);
    EXPECT_EQ(pathChanged.at(0).at(0).toString(), "/tmp/elsewhere");

    KivoSettingsModelPrivate* d = model->findChild<KivoSettingsModelPrivate*>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->recordFormatModel()->stringList(), QStringList({"mp4", "flv"}));
    // The area list has a single row, so the stored rows 1, 5 and -1 below are answered as 0. The
    // format list has two rows, so its row 1 is kept.
    EXPECT_EQ(d->recordAreaModel()->rowCount(), 1);
    // Only a row the list offers is answered.
    for (int storedRow : {0, 1, 5, -1}) {
        d->setCurrentRecordArea_fromui(storedRow);
        EXPECT_EQ(model->recordArea(), 0) << storedRow;
    }
    d->setCurrentRecordFormat_fromui(1);
    EXPECT_EQ(model->recordFormat(), 1);
    d->enableRecordOpenFolder_fromui(false);
    EXPECT_FALSE(model->isOpenFolderEnabled());

    QSignalSpy noise(model.get(), &KivoSettingsModel::currentSuppressNoiseChanged);
    d->enableNoiseSuppress_fromui(true);
    EXPECT_TRUE(model->isNoiseSuppressEnabled());
    EXPECT_EQ(noise.count(), 1);
}

TEST_F(SettingsModelTest, SwitchActionsStartFromTheFileAndARefusalWritesNothing) {
    {
        auto model = makeModel();
        EXPECT_TRUE(model->isWatermarkEnabled());
        EXPECT_TRUE(model->isDanmakuEnabled());
        // The watermark is on by default, so asking for on changes nothing and returns false. The
        // same holds for the danmaku switch.
        EXPECT_FALSE(model->enableWatermark(true));
        EXPECT_FALSE(model->enableDanmaku(true));
        model->setQuickJoinName("x");  // gives the file some content
    }
    // Read after the first model is gone. The file has content by now, so the comparison below
    // cannot pass merely because both sides are empty.
    const QByteArray before = iniBytes();
    {
        // Making a model, refusing a change and destroying the model must together leave the file
        // byte for byte the same.
        auto model = makeModel();
        EXPECT_FALSE(model->enableWatermark(true));
    }
    EXPECT_EQ(iniBytes(), before);
    {
        auto model = makeModel();
        EXPECT_TRUE(model->enableWatermark(false));
        EXPECT_FALSE(model->isWatermarkEnabled());
        // A toggle of the action itself is stored as well.
        model->danmakuAction()->toggle();
        EXPECT_FALSE(model->isDanmakuEnabled());
    }
    // A third model reads both switches from the file: one was turned off through the method, the
    // other by toggling its QAction.
    auto model = makeModel();
    EXPECT_FALSE(model->isWatermarkEnabled());
    EXPECT_FALSE(model->isDanmakuEnabled());
}

TEST_F(SettingsModelTest, SystemSoundStartsOffEveryRunAndIsAlwaysApplied) {
    TApplicationContext services;
    RecordingStreamService stream;
    // The model finds the stream service by this name through the services context, so the context
    // is in place before the first model is made.
    services.addInterface("Sorvel.ITStreamService", &stream);
    ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeServices, &services));
    {
        auto model = makeModel();
        // Unlike the watermark switch, a repeated value is accepted and passed on to the service
        // again.
        EXPECT_TRUE(model->enableSystemSound(true));
        EXPECT_TRUE(model->enableSystemSound(true));
        EXPECT_TRUE(model->isSystemSoundEnabled());
        EXPECT_EQ(stored(kMicrophoneGroup, kEnableSystemSound).toBool(), true);
    }
    // The first model stored true, yet a new one starts with the sound off: the stored value is
    // not used as the starting state.
    auto model = makeModel();
    EXPECT_FALSE(model->isSystemSoundEnabled());
    model->systemSoundAction()->toggle();
    // Two entries come from the first model and one from the toggle, which went from off to on.
    // Making the second model added none.
    EXPECT_EQ(stream.calls, QVector<bool>({true, true, true}));
    // The context and the service are local objects, so the registration must end before they do,
    // or later lookups would reach destroyed objects.
    TContextEngine::removeContext(TContextEngine::kContextTypeServices);
}

TEST_F(SettingsModelTest, AFileThatCannotBeWrittenGivesOneWarning) {
    // A folder in place of the file fails for every user, root included.
    ASSERT_TRUE(QDir().mkpath(iniPath()));
    LogCapture capture;
    {
        // The inner scope destroys the model before the lines are counted, so opening, writing and
        // closing together may give just one warning.
        auto model = makeModel();
        model->setLoginName("Ann");
    }
    // The first check counts all warnings, the second those with the settings tag. Together they
    // show that the single warning is the settings one.
    EXPECT_EQ(capture.lines(LogChannel::kWarn).size(), 1u);
    EXPECT_EQ(capture.count(LogChannel::kWarn, "[WARN][Settings]"), 1);
}

TEST_F(SettingsModelTest, CameraValues) {
    auto model = makeModel();
    QSignalSpy mirror(model.get(), &KivoSettingsModel::currentCameraMirrorChanged);
    // On is already the default, but nothing is stored yet, so the first call stores and announces
    // it. The second finds the same stored value and stays silent.
    model->enableVideoMirror_fromui(true);
    model->enableVideoMirror_fromui(true);
    EXPECT_EQ(mirror.count(), 1);
    EXPECT_TRUE(stored(kCameraGroup, kVideoMirrorMode).isValid());
    QSignalSpy fill(model.get(), &KivoSettingsModel::currentCameraFillModeChanged);
    model->enableVideoFill_fromui(false);
    model->enableVideoFill_fromui(false);
    EXPECT_EQ(fill.count(), 1);
    EXPECT_FALSE(model->isCameraFillEnabled());

    QSignalSpy sharpness(model.get(), &KivoSettingsModel::currentCameraSharpnessChanged);
    model->setCameraSharpness(1);  // nothing stored yet: stored and announced
    model->setCameraSharpness(1);
    model->setCurrentCameraSharpness_fromui(0);
    // The count of two is the first stored 1 and the later 0. The repeated 1 in between is not
    // announced.
    EXPECT_EQ(sharpness.count(), 2);
    EXPECT_EQ(model->cameraSharpness(), 0);
    // The camera page hears of a change made elsewhere, once.
    QSignalSpy page(model->cameraListModel(), &KivoDeviceStringListModel::cameraSharpnessChanged_toui);
    model->setCameraSharpness(2);
    model->setCameraSharpness(2);
    ASSERT_EQ(page.count(), 1);
    EXPECT_EQ(page.at(0).at(0).toInt(), 2);

    QSignalSpy push(model.get(), &KivoSettingsModel::cameraPushMirrorChanged);
    // This switch differs from the mirror and fill ones above: the repeated value is accepted and
    // announced again, hence two signals.
    EXPECT_TRUE(model->syncCameraPushMirror(true));
    EXPECT_TRUE(model->syncCameraPushMirror(true));
    EXPECT_EQ(push.count(), 2);
    EXPECT_TRUE(model->isSyncCameraPushMirror());

    // A size outside the limits is replaced as a whole, not cut to fit: 1920 x 1081 and 0 x 720
    // both become 1920 x 1080. Any positive size up to 1920 x 1080 is taken, as 1 x 1 shows.
    const struct {
        QSize stored;
        QSize answered;
    } captures[] = {{QSize(2560, 1440), QSize(1920, 1080)}, {QSize(0, 720), QSize(1920, 1080)},
                    {QSize(1920, 1081), QSize(1920, 1080)}, {QSize(1280, 720), QSize(1280, 720)},
                    {QSize(1, 1), QSize(1, 1)}};
    for (const auto& capture : captures) {
        model->setCameraCaptureResolution("cam", capture.stored);
        EXPECT_EQ(model->cameraCaptureResolution("cam"), capture.answered);
    }
}

// The configuration carries sizes as maps with width and height, not as QSize. Its resolution
// list, presets and default all use this form.
QVariantMap sizeMap(int width, int height) {
    return {{"width", width}, {"height", height}};
}

// One level_list entry. Tests that look only at order and naming pass 1 for bitrate and frame
// rate.
QVariantMap preset(int width, int height, uint bitrate, uint framerate) {
    return {{"resolution", sizeMap(width, height)}, {"bitrate", bitrate}, {"framerate", framerate}};
}

TEST_F(SettingsModelTest, VideoQualityConfigurationKeepsValidEntriesInOrder) {
    struct Case {
        const char* name;
        QVariantMap config;
        QVector<QSize> resolutions;
        QVector<uint> bitrates;
        QVector<uint> framerates;
    };
    // Used when a resolution list is given but empty. A list that is absent altogether gives no
    // sizes at all, as the first case shows.
    const QVector<QSize> fallbackSizes = {QSize(320, 180), QSize(640, 360), QSize(854, 480),
                                          QSize(1280, 720), QSize(1920, 1080)};
    // Kept entries come out sorted. Sizes from 180 x 100 to 1920 x 1080 and frame rates from 10 to
    // 30 are kept, ends included. Bitrates start at 102400 and must stay below 3072000, so 3071999
    // is kept and 3072000 refused, although the fallback list itself ends with 3072000. A list
    // whose entries are all refused falls back just like an empty one, and lists left out beside
    // it stay empty.
    const Case cases[] = {
        {"no lists", {}, {}, {}, {}},
        {"empty lists",
         {{"resolution_list", QVariantList()},
          {"bitrate_list", QVariantList()},
          {"framerate_list", QVariantList()}},
         fallbackSizes,
         {409600, 614400, 1228800, 1536000, 3072000},
         {10, 15, 20, 25, 30}},
        {"limits",
         {{"resolution_list",
           QVariantList{sizeMap(1920, 1080), sizeMap(179, 100), sizeMap(320, 180),
                        sizeMap(1920, 1081), sizeMap(180, 100), sizeMap(1921, 1080),
                        sizeMap(180, 99)}},
          {"bitrate_list", QVariantList{3072000u, 102400u, 3071999u}},
          {"framerate_list", QVariantList{31u, 30u, 9u, 10u}}},
         {QSize(180, 100), QSize(320, 180), QSize(1920, 1080)},
         {102400, 3071999},
         {10, 30}},
        {"only refused", {{"bitrate_list", QVariantList{102400u - 1, 3072000u}}},
         {}, {409600, 614400, 1228800, 1536000, 3072000}, {}},
    };
    for (const Case& c : cases) {
        // gtest calls SetUp once per test, not once per pass of a loop, so it is called by hand
        // before each case's model.
        SetUp();
        auto model = makeModel(c.config);
        EXPECT_EQ(model->supportedResolution(), c.resolutions) << c.name;
        EXPECT_EQ(model->supportedBitrate(), c.bitrates) << c.name;
        EXPECT_EQ(model->supportedFramerate(), c.framerates) << c.name;
        // Starts at a value that is no valid answer here, so the -1 below shows that the index is
        // written even when no resolution is current.
        int index = 7;
        EXPECT_EQ(model->currentResolution(&index), QSize(0, 0));
        EXPECT_EQ(index, -1);
    }
}

TEST_F(SettingsModelTest, PresetLevelsByCount) {
    // The presets are out of order on purpose: the model sorts them by size before it hands out
    // levels.
    const QVariantList five = {preset(1920, 1080, 1, 1), preset(320, 180, 1, 1),
                               preset(1280, 720, 1, 1), preset(640, 360, 1, 1),
                               preset(854, 480, 1, 1)};
    // Level -1 marks a preset without a name, shown by its size. With count 4 the first four
    // presets sort to 320 x 180, 640 x 360, 1280 x 720 and 1920 x 1080: the smallest is "sd", the
    // second "hd", the largest "full", and 1280 x 720 has no name. With five, "hd" is the middle
    // one, 854 x 480. With two there is no "sd", and a single preset is "full".
    const struct {
        int count;
        QVector<int> levels;
        QStringList names;
    } cases[] = {{5, {0, -1, 1, -1, 2}, {"sd", "640*360", "hd", "1280*720", "full"}},
                 {4, {0, 1, -1, 2}, {"sd", "hd", "1280*720", "full"}},
                 {2, {1, 2}, {"hd", "full"}},
                 {1, {2}, {"full"}},
                 {0, {}, {}}};
    const QMap<QString, QString> named = {{"sd", KivoWordings::m_standard_definition},
                                          {"hd", KivoWordings::m_high_definition},
                                          {"full", KivoWordings::m_ultra_definition}};
    for (const auto& c : cases) {
        SetUp();
        auto model = makeModel({{"level_list", five.mid(0, c.count)}});
        EXPECT_EQ(model->supportedVideoQualityLevel(), c.levels) << c.count;
        QStringList names;
        // Short names are replaced by the program's wording, while sizes such as "640*360" are not
        // in the map and stay as they are.
        for (const QString& name : c.names)
            names << named.value(name, name);
        // With no presets the list model still exists and is merely empty, so the page never has
        // to handle a null here.
        QStringListModel* list = model->findChild<KivoSettingsModelPrivate*>()->videoQualityListModel();
        ASSERT_NE(list, nullptr) << c.count;
        EXPECT_EQ(list->stringList(), names) << c.count;
    }
}

// A preset between the named levels cannot be chosen: the page is told the
// current quality again, so that the refused row does not stay shown.
TEST_F(SettingsModelTest, ARefusedPresetRowShowsTheCurrentQualityAgain) {
    // Four presets get the levels 0, 1, -1 and 2, so row 2 (1280 x 720) is the one that cannot be
    // chosen.
    const QVariantList four = {preset(320, 180, 409600, 15), preset(640, 360, 614400, 15),
                               preset(1280, 720, 1228800, 20), preset(1920, 1080, 1536000, 25)};
    auto model = makeModel({{"level_list", four},
                            {"resolution_list", QVariantList{sizeMap(320, 180), sizeMap(640, 360),
                                                             sizeMap(1280, 720), sizeMap(1920, 1080)}},
                            {"bitrate_list", QVariantList{409600u, 1536000u}},
                            {"framerate_list", QVariantList{15u, 25u}}});
    KivoSettingsModelPrivate* d = model->findChild<KivoSettingsModelPrivate*>();
    // The argument is a row of the list, not a level: row 3 is the 1920 x 1080 preset, whose level
    // is 2.
    d->setQualityLevel_fromui(3);
    ASSERT_EQ(model->currentVideoQuality(nullptr).level, 2);
    // The spy starts after the accepted choice, so it sees only what the refused one sends.
    QSignalSpy pageLevels(d, &KivoSettingsModelPrivate::currentVideoQualityLevelChanged_toui);
    d->setQualityLevel_fromui(2);  // level -1
    EXPECT_EQ(model->currentResolution(nullptr), QSize(1920, 1080));
    ASSERT_EQ(pageLevels.count(), 1);
    // The signal carries the level first and the row second: level 2 in row 3, the choice made
    // before the refusal.
    EXPECT_EQ(pageLevels.at(0).at(0).toInt(), 2);
    EXPECT_EQ(pageLevels.at(0).at(1).toInt(), 3);
}

TEST_F(SettingsModelTest, PresetsAndCustomValuesSetTheLevel) {
    // The lists set the limits for custom values: bitrates from 409600 to 1228800 and frame rates
    // from 15 to 30. The default names a valid size and frame rate but a bitrate above that range.
    const QVariantMap config = {
        {"resolution_list", QVariantList{sizeMap(640, 360), sizeMap(1280, 720)}},
        {"bitrate_list", QVariantList{409600u, 1228800u}},
        {"framerate_list", QVariantList{15u, 30u}},
        {"level_list", QVariantList{preset(640, 360, 409600, 15), preset(1280, 720, 1228800, 30)}},
        {"default", QVariantMap{{"resolution", sizeMap(640, 360)},
                                {"bitrate", 3072000u},
                                {"framerate", 15u}}},
    };
    auto model = makeModel(config);
    KivoSettingsModelPrivate* d = model->findChild<KivoSettingsModelPrivate*>();
    QSignalSpy levels(model.get(), &KivoSettingsModel::currentVideoQualityLevelChanged);
    QSignalSpy pageLevels(d, &KivoSettingsModelPrivate::currentVideoQualityLevelChanged_toui);
    QSignalSpy resolutions(model.get(), &KivoSettingsModel::currentResolutionChanged);

    // The default's bitrate is out of range: 614400 stays, and lies inside.
    d->setQualityLevel_fromui(-10);
    // The row -10 applied the default entry. An index of -1 below means that a value is in use
    // without being an entry of its list, as with the bitrate 614400.
    int index = -2;
    EXPECT_EQ(model->currentResolution(&index), QSize(640, 360));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(model->currentBitrate(&index), 614400u);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(model->currentFramerate(nullptr), 15u);
    // Level 3 stands for a combination that matches no preset: 640 x 360 at 15 frames is the first
    // preset's, but that one has the bitrate 409600, not 614400.
    EXPECT_EQ(model->currentVideoQuality(&index).level, 3);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(resolutions.count(), 0);

    // Choosing a preset sets its three values together. The resolution and the bitrate are then
    // read from the store to show that they were written under their own keys.
    EXPECT_TRUE(model->setVideoQualityIndex(1));
    EXPECT_EQ(model->currentVideoQuality(&index).level, 2);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(model->currentResolution(nullptr), QSize(1280, 720));
    EXPECT_EQ(resolutions.count(), 1);
    EXPECT_EQ(stored(kVideoQualityGroup, kResolution).toSize(), QSize(1280, 720));
    EXPECT_EQ(stored(kVideoQualityGroup, kBitrate).toUInt(), 1228800u);
    // Refused because level 2 is already current. The next two are refused because no preset
    // carries them.
    EXPECT_FALSE(model->setVideoQualityLevel(2));
    EXPECT_FALSE(model->setVideoQualityLevel(-1));
    EXPECT_FALSE(model->setVideoQualityLevel(0));  // two presets carry 1 and 2
    // Level 3 is accepted but names no values to apply, so the preset stays in use and the level
    // is still 2 afterwards.
    EXPECT_TRUE(model->setVideoQualityLevel(3));
    EXPECT_EQ(model->currentVideoQuality(nullptr).level, 2);

    // The steps above have filled both spies. They are emptied so that the counts below belong to
    // the frame rate change alone.
    levels.clear();
    pageLevels.clear();
    d->setFramerate_fromui(15);  // matches no preset with 1280 x 720
    // The second preset has the same size and bitrate but needs 30 frames, so 15 makes the
    // combination a custom one.
    EXPECT_EQ(model->currentVideoQuality(nullptr).level, 3);
    ASSERT_EQ(levels.count(), 1);
    EXPECT_EQ(levels.at(0).at(0).toInt(), 3);
    EXPECT_EQ(pageLevels.count(), 1);  // forced through the blocked signals

    // A bitrate needs only to lie within the configured range, while a resolution must be in its
    // list, as the refused 1920 x 1080 below shows.
    EXPECT_TRUE(model->setBitrate(1000000));  // inside the range, not an entry
    EXPECT_EQ(model->currentBitrate(&index), 1000000u);
    EXPECT_EQ(index, -1);
    // 102400 passes the general lower limit but lies below 409600, the smallest entry of this
    // configuration. Index 2 is past the two entries, and 31 is above the largest frame rate.
    EXPECT_FALSE(model->setBitrate(102400));
    EXPECT_FALSE(model->setBitrateIndex(2));
    EXPECT_FALSE(model->setFramerate(31));
    EXPECT_FALSE(model->setResolution(QSize(1920, 1080)));
    d->setResolution_fromui(0);
    EXPECT_EQ(stored(kVideoQualityGroup, kResolution).toSize(), QSize(640, 360));
    // The snapshot uses the same key as the store and already holds the new size.
    EXPECT_EQ(model->takeVideoQualitySnapshot().value(kResolution).toSize(), QSize(640, 360));
}

TEST_F(SettingsModelTest, SharpnessLevelsAndFallbackNames) {
    KivoWordings::translate();
    {
        auto model = makeModel();
        // Without a sharpness list the page gets no rows, whereas a list that is present but empty
        // gives the three fallback rows below.
        EXPECT_EQ(model->findChild<KivoSettingsModelPrivate*>()->sharpnessModel()->rowCount(), 0);
    }
    SetUp();
    auto model = makeModel({{"sharpness_list", QVariantList()}});
    EXPECT_EQ(model->findChild<KivoSettingsModelPrivate*>()->sharpnessModel()->stringList(),
              QStringList({KivoWordings::m_standard_definition + "(360P)",
                           KivoWordings::m_high_definition + "(720P)",
                           KivoWordings::m_ultra_definition + "(1080P)"}));
}

TEST_F(SettingsModelTest, ScreenRowsAndTheScreenMode) {
    KivoWordings::translate();
    auto model = makeModel();
    KivoSettingsModelPrivate* d = model->findChild<KivoSettingsModelPrivate*>();
    QSignalSpy listed(d, &KivoSettingsModelPrivate::screenListChanged_toui);

    model->onUpdateScreenNamesRequest();  // the one offscreen screen
    ASSERT_EQ(listed.count(), 1);
    EXPECT_EQ(d->screenListModel()->rowCount(), 1);
    EXPECT_TRUE(
        d->screenListModel()->stringList().at(0).startsWith(KivoWordings::m_screen_single + "("));
    // Row 1 is the two-screen mode. With a single row listed the choice is not taken.
    d->screenModeSelChanged_fromui(1);
    EXPECT_FALSE(model->isMultiScreenSelected());

    // Two names arrive while auto-detection is on, so the two-screen row is chosen at once and
    // sent as the signal's second argument.
    model->setScreenNames({"one(a)", "two(a / b)"});
    EXPECT_EQ(listed.at(1).at(1).toInt(), 1);
    EXPECT_TRUE(model->isMultiScreenSelected());
    d->enableScreenAutoDetect_fromui(false);
    // The page has just turned detection off, so the same value again changes nothing and returns
    // false.
    EXPECT_FALSE(model->enableScreenAutoDetect(false));
    EXPECT_EQ(stored(kScreenGroup, kEnableAutoDetect).toBool(), false);
    // With detection off the same two names no longer choose the two-screen mode: the model goes
    // back to the single one until the user picks row 1.
    model->setScreenNames({"one(a)", "two(a / b)"});
    EXPECT_FALSE(model->isMultiScreenSelected());
    d->screenModeSelChanged_fromui(1);
    EXPECT_TRUE(model->isMultiScreenSelected());

    // An empty list is accepted. The row sent with it is 0 although no row exists, so a receiver
    // cannot take that number as proof of a row.
    model->setScreenNames({});
    EXPECT_EQ(d->screenListModel()->rowCount(), 0);
    EXPECT_EQ(listed.last().at(1).toInt(), 0);
}

TEST_F(SettingsModelTest, LanguageFollowsTheSystemUntilOneIsStored) {
    // The override replaces the system's language code. With nothing stored the model answers from
    // it, and answering stores nothing.
    KivoSystemInfo::setSystemLanguageOverride(59);
    auto model = makeModel();
    EXPECT_EQ(model->currentLanguage(), KivoSettingsModel::kLanguageJapanese);
    EXPECT_FALSE(stored(kAccessibilityGroup, kLanguage).isValid());
    EXPECT_FALSE(model->languagePendingChanged());
    const struct {
        int system;
        int language;
    } systems[] = {{25, 0}, {32, 1}, {31, 2}, {66, 4}, {40, 0}};
    // The same model gives a new answer after each override, so the system's language is looked up
    // on every call and not remembered.
    for (const auto& s : systems) {
        KivoSystemInfo::setSystemLanguageOverride(s.system);
        EXPECT_EQ(model->currentLanguage(), s.language) << s.system;
    }
    // The override is set through a static call and does not end with the model, so the last code
    // from the table must not stay on for later tests.
    KivoSystemInfo::setSystemLanguageOverride(-1);

    model->setCurrentLanguage(KivoSettingsModel::kLanguageEnglish);
    EXPECT_EQ(model->currentLanguage(), KivoSettingsModel::kLanguageEnglish);
    EXPECT_FALSE(model->isLinkLanguageIsChinese());
    // Storing a language other than the one the model started with marks a change as pending.
    EXPECT_TRUE(model->languagePendingChanged());
    model->setCurrentLanguage(KivoSettingsModel::kLanguageTraditionalChinese);
    // The two questions differ for traditional Chinese: it does not count as Chinese for the
    // program's language, but it does for links.
    EXPECT_FALSE(model->isLanguageIsChinese());
    EXPECT_TRUE(model->isLinkLanguageIsChinese());
    // A value outside the enum is stored and returned unchanged. The list has only five rows, so
    // the language cannot be used as a row without a range check.
    model->setCurrentLanguage(static_cast<KivoSettingsModel::Language>(9));
    EXPECT_EQ(model->currentLanguage(), 9);
    EXPECT_EQ(model->languageListModel()->rowCount(), 5);
}

// Each language is named in its own language, whichever the program shows.
TEST_F(SettingsModelTest, TheLanguageListNamesEachLanguageInItself) {
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        SCOPED_TRACE(language);
        // The wordings are switched before the model is made and last for one pass, so the list is
        // built anew under each program language.
        sorvel_test::LanguageWordings wordings(language);
        auto model = makeModel();
        EXPECT_EQ(model->languageListModel()->stringList(),
                  QStringList({QStringLiteral("简体中文"), QStringLiteral("繁體中文"),
                               QStringLiteral("English"), QStringLiteral("日本語"),
                               QStringLiteral("한국어")}));
    }
}

// Before any figure arrives the statistics table shows its titles over a row
// of dashes; asked for again it is the same table with the rows it was given.
TEST_F(SettingsModelTest, TheStreamTableStartsAsTitlesOverDashesAndIsKept) {
    sorvel_test::EnglishWordings english;
    auto model = makeModel();
    KivoSettingsModelPrivate* d = model->findChild<KivoSettingsModelPrivate*>();
    KivoStreamInfoModel* table = d->streamInfoModel();
    ASSERT_NE(table, nullptr);
    // The model is the table's QObject parent and deletes it, so callers must not.
    EXPECT_EQ(table->parent(), model.get());
    // Reads one whole row as text. Row 0 holds the titles and row 1 the first figures.
    auto row = [table](int r) {
        QStringList texts;
        for (int c = 0; c < table->columnCount(); ++c)
            texts << table->data(table->index(r, c)).toString();
        return texts;
    };
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(row(0).value(0), KivoWordings::m_name);
    EXPECT_EQ(row(0).value(6), KivoWordings::m_col_delay);
    // One dash for each of the seven columns, the same number of cells as the row given below.
    EXPECT_EQ(row(1), QStringList({"-", "-", "-", "-", "-", "-", "-"}));

    const QStringList local{"Local", "Audio Sent", "-", "50.0", "32.0", "0.0", "35"};
    // The given rows take the place of the dashes instead of following them, so the table still
    // has two rows.
    table->updateData({local});
    // A second request returns the same object with its content kept. The device table below is
    // kept in the same way.
    EXPECT_EQ(d->streamInfoModel(), table);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(row(1), local);
    KivoSecurityInfoModel* devices = d->securityInfoModel();
    ASSERT_NE(devices, nullptr);
    EXPECT_EQ(devices->parent(), model.get());
    EXPECT_EQ(d->securityInfoModel(), devices);
}

// What listing the screens and switching the system sound write to the log.
TEST_F(SettingsModelTest, TheScreenListAndTheSystemSoundLogTheirSteps) {
    auto model = makeModel();
    // The action is asked for before the capture starts, so that whatever its creation may log
    // stays out of the expected lines.
    model->systemSoundAction();
    LogCapture capture;
    model->onUpdateScreenNamesRequest();
    model->enableSystemSound(true);
    model->enableSystemSound(false);
    // The lines contain the full signatures of the methods, so a changed parameter type or return
    // type there needs a change here. The whole list is compared, which fixes the order and rules
    // out extra notices.
    const std::vector<std::string> expected{
        "[Settings][void KivoSettingsModel::onUpdateScreenNamesRequest()] entry",
        "[Settings][void KivoSettingsModel::onUpdateScreenNamesRequest()] exit",
        "[Settings][bool KivoSettingsModel::enableSystemSound(bool)] set default mix system sound true",
        "[Settings][bool KivoSettingsModel::enableSystemSound(bool)] set default mix system sound false",
    };
    EXPECT_EQ(capture.lines(LogChannel::kNotice), expected);
    EXPECT_TRUE(capture.lines(LogChannel::kWarn).empty());
}

// A file that cannot be written names itself, the step that failed and why.
TEST_F(SettingsModelTest, TheFailureWarningNamesTheFileTheStepAndTheCause) {
    // A folder at the file's path makes opening fail, which is why the expected text names the
    // step "open" and an access error.
    ASSERT_TRUE(QDir().mkpath(iniPath()));
    LogCapture capture;
    // The temporary model is destroyed at the end of this statement, so its last attempt to write
    // is over before the lines are compared.
    makeModel()->setLoginName("Ann");
    const std::vector<std::string> expected{
        "[WARN][Settings][void KivoSettingsModelPrivate::checkStatus(const char*) const] settings file " +
        iniPath().toStdString() + " failed after open: access error"};
    EXPECT_EQ(capture.lines(LogChannel::kWarn), expected);
}

// The model's switches go with it.
TEST_F(SettingsModelTest, TheActionsGoWithTheModel) {
    auto model = makeModel();
    // QPointer turns null when its object is destroyed, so the pointers can be checked after the
    // model is gone without touching a dead action.
    const QList<QPointer<QAction>> actions{
        model->systemSoundAction(),   model->watermarkAction(), model->danmakuAction(),
        model->screenAutoDetectAction(), model->disableCameraEnterRoomAction(),
        model->microphoneEnableAction(), model->microphoneAGCAction(),
        model->microphoneAutoMutedEnterRoomAction(), model->speakerEnableAction()};
    model.reset();
    // No event loop runs here, so objects handed to deleteLater would still exist. This call
    // carries out those pending deletions before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < actions.size(); ++i)
        EXPECT_TRUE(actions.at(i).isNull()) << i;
}

}  // namespace

#include "settings_model_test.moc"
