// The video quality and network pages: alone (pushed values are shown
// without requests, the user's moves leave as requests) and wired by the
// controller over the real settings model in the window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QStringListModel>

#include "core_service/kivo_app_misc_service.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_network_quality_page.h"
#include "old_controllers/settings/kivo_settings_video_quality_page.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/app_services_fixture.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/settings_config_variant.h"

namespace {

// Spies on the four signals that carry the user's moves out of the page. A spy records emissions
// from its construction on, so a test first sets up what it does not want counted and then makes
// this object. The separate spies give access to the arguments of one kind of request.
struct Requests {
    explicit Requests(KivoSettingsVideoQualityPage* page)
        : level(page, &KivoSettingsVideoQualityPage::qualityLevelChangedRequested),
          resolution(page, &KivoSettingsVideoQualityPage::resolutionChangedRequested),
          bitrate(page, &KivoSettingsVideoQualityPage::bitrateChangedRequested),
          framerate(page, &KivoSettingsVideoQualityPage::framerateChangedRequested) {}
    // A sum of zero proves that none of the four fired, whichever control was touched.
    int count() const { return level.count() + resolution.count() + bitrate.count() + framerate.count(); }
    QSignalSpy level;
    QSignalSpy resolution;
    QSignalSpy bitrate;
    QSignalSpy framerate;
};

// Holds a page with no controller or model behind it. Nothing answers its requests here, so what
// the page shows comes from the values the tests push and from the moves they make on the sliders.
class SettingsVideoQualityPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page.setupUi();
        page.retranslateUi();
        // The resolution slider counts rows, not pixels: four places, 0 to 3.
        page.initResolutionSlider(0, 3, 1);
        // The ends are 400 * 1024 and one less than 3000 * 1024. The step of 1024 is one "k" of
        // the shown text, but it does not round values given to setValue().
        page.initBitrateSlider(409600, 3071999, 1024);
        page.initFramerateSlider(10, 30, 1);
    }
    KivoSettingsVideoQualityPage page{nullptr};
};

// Without setupUi() there are no controls to fill, so these calls must return quietly. Getting
// past them without a crash is most of the test; the null slider confirms that none of them built
// the controls on the way.
TEST(SettingsVideoQualityPageAloneTest, NothingHappensBeforeItsControlsExist) {
    KivoSettingsVideoQualityPage page(nullptr);
    QStringListModel levels(QStringList{"a", "b"});
    page.setQualityLevelListModel(&levels);
    page.initBitrateSlider(0, 10, 1);
    page.setCurrentQualityLevel(1);
    page.setCurrentResolution(QSize(640, 360), 1);
    page.setCurrentBitrate(2, 2048);
    page.setCurrentFramerate(1, 15);
    EXPECT_EQ(page.resolutionSlider(), nullptr);
}

TEST_F(SettingsVideoQualityPageTest, PushedValuesMoveTheSlidersWithoutRequests) {
    Requests requests(&page);
    // The size is for the text and the second argument is the slider's row; the page is not asked
    // to derive one from the other.
    page.setCurrentResolution(QSize(1280, 720), 3);
    EXPECT_EQ(page.resolutionSlider()->value(), 3);
    EXPECT_EQ(page.resolutionValue()->text(), "1280*720");
    // Row 3 is already current, and a slider emits no valueChanged for an unchanged value. A text
    // refreshed from that signal alone would stay at 1280*720.
    page.setCurrentResolution(QSize(1920, 1080), 3);
    EXPECT_EQ(page.resolutionValue()->text(), "1920*1080") << "the text is rewritten at the same place";
    page.setCurrentResolution(QSize(320, 180), 9);
    EXPECT_EQ(page.resolutionSlider()->value(), 3) << "clamped by the slider";

    // The text is the bitrate divided by 1024 with the remainder dropped: 3000 gives 2, 1000 gives
    // 0 and 1228800 gives 1200.
    const struct {
        int bitrate;
        const char* text;
    } bitrates[] = {{2048, "2k"}, {3000, "2k"}, {5120, "5k"}, {1000, "0k"}, {1228800, "1200k"}};
    for (const auto& c : bitrates) {
        // The first argument places the slider and the second is the value written out. Keeping
        // the first fixed shows that the text comes from the second, and the slider is still at
        // 1228800 after the loop.
        page.setCurrentBitrate(1228800, c.bitrate);
        EXPECT_EQ(page.bitrateValue()->text(), c.text) << c.bitrate;
    }
    EXPECT_EQ(page.bitrateSlider()->value(), 1228800);
    page.setCurrentFramerate(15, 15);
    EXPECT_EQ(page.framerateSlider()->value(), 15);
    EXPECT_EQ(page.framerateValue()->text(), "15");
    // Several pushes above really moved a slider, and still nothing may leave the page. Otherwise
    // a value coming from the model would return to it as if the user had chosen it.
    EXPECT_EQ(requests.count(), 0);
}

TEST_F(SettingsVideoQualityPageTest, QualityLevelsAreShownSilentlyAndChosenByRow) {
    QStringListModel levels(QStringList{"SD", "HD", "Full HD"});
    page.setQualityLevelListModel(&levels);
    // The spies start after the list model is set, so a change of row caused by filling the list
    // is outside this test.
    Requests requests(&page);
    page.setCurrentQualityLevel(1);
    EXPECT_EQ(page.qualityList()->currentIndex(), 1);
    // What the list shows for -1 is not checked, just that level 1 can be shown again after it and
    // that neither push sends a request.
    page.setCurrentQualityLevel(-1);
    page.setCurrentQualityLevel(1);
    EXPECT_EQ(page.qualityList()->currentIndex(), 1);
    // The rows are 0 to 2, so 3 is one past the last. Row 1 was current before, which proves that
    // the old choice is cleared and not left standing.
    page.setCurrentQualityLevel(3);  // a combination of no level
    EXPECT_EQ(page.qualityList()->currentIndex(), -1);
    EXPECT_EQ(requests.count(), 0);

    // Setting the row on the combo box itself stands for the user's choice. Going from no row to
    // row 2 is a real change, so exactly one request with the row number is due.
    page.qualityList()->setCurrentIndex(2);
    ASSERT_EQ(requests.level.count(), 1);
    EXPECT_EQ(requests.level.at(0).at(0).toInt(), 2);
}

TEST_F(SettingsVideoQualityPageTest, TheUsersMovesLeaveAsRequestsAndLeaveTheTexts) {
    // These pushes give the texts a known start, 614400 / 1024 = 600, and come before the spies so
    // that they cannot be counted.
    page.setCurrentBitrate(614400, 614400);
    page.setCurrentResolution(QSize(640, 360), 1);
    Requests requests(&page);
    // Calling setValue() on the slider emits valueChanged, unlike the page's own setters, which
    // keep their changes silent.
    page.bitrateSlider()->setValue(1228800);  // as a drag does
    page.resolutionSlider()->setValue(2);
    page.framerateSlider()->setValue(25);
    ASSERT_EQ(requests.bitrate.count(), 1);
    EXPECT_EQ(requests.bitrate.at(0).at(0).toInt(), 1228800);
    ASSERT_EQ(requests.resolution.count(), 1);
    EXPECT_EQ(requests.resolution.at(0).at(0).toInt(), 2);
    ASSERT_EQ(requests.framerate.count(), 1);
    EXPECT_EQ(requests.framerate.at(0).at(0).toInt(), 25);
    // The texts still show the pushed values after the moves. They change when a value is pushed
    // back, so a request that is refused leaves no wrong number on the page.
    EXPECT_EQ(page.bitrateValue()->text(), "600k");
    EXPECT_EQ(page.resolutionValue()->text(), "640*360");
}

TEST(SettingsNetworkQualityPageTest, FourNamedRowsWithEmptyValues) {
    sorvel_test::EnglishWordings english;
    KivoSettingsNetworkQualityPage page(nullptr);
    // There are no labels to write to yet, so this call must simply return.
    page.setDetail({{"fps", 15}});  // before setupUi: nothing
    page.setupUi();
    page.retranslateUi();
    // Values are given for four keys, yet the checks below expect the value labels to stay empty.
    page.setDetail({{"fps", 15}, {"bitrate", 600}, {"rtt", 30}, {"lost", 1}});
    const QList<QLabel*> labels = page.findChildren<QLabel*>();
    // The labels are found by creation order, name before value in each row, so row 2 has labels 4
    // and 5. Another label on the page or another order of creation breaks the indexes below.
    ASSERT_EQ(labels.size(), 8);
    // The first two names get a colon and a space added, while the last two are used as the
    // wordings hold them.
    const QStringList names{KivoWordings::m_framerate + ": ", KivoWordings::m_bitrate + ": ",
                            KivoWordings::m_rtt, KivoWordings::m_pklostrate};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(labels[2 * row]->text(), names[row]);
        EXPECT_TRUE(labels[2 * row + 1]->text().isEmpty()) << row;
    }
    EXPECT_EQ(page.title(), KivoWordings::m_network_quality);
}

// In the window over the real settings model and the shipped presets.
class SettingsQualityWindowTest : public sorvel_test::AppServicesFixture {
  protected:
    // The order matters: the base fixture comes first, the configuration is chosen before the
    // service starts and the controller initializes, and the window is built before its container
    // is asked for pages.
    void SetUp() override {
        AppServicesFixture::SetUp();
        KivoSettingsController::setConfigResource(sorvel_test::shippedSettingsWithVisible(
            QDir(dataDir.path()), {kSettingsItemKeyNetwork}));
        controller = startAppService()->settings();
        controller->initialize();
        model = controller->model();
        // Called for its effect, building the window; the returned pointer is not needed here.
        controller->mainView();
        controller->pageContainer()->setCurrentPage(kSettingsItemKeyVideoQuality);
        controller->showMainView(true);
        page = controller->pageContainer()->pageAs<KivoSettingsVideoQualityPage>(
            kSettingsItemKeyVideoQuality);
    }
    void TearDown() override {
        // The resource is a static setting, so the variant chosen in SetUp would outlive this test
        // and reach the next one in the same process.
        KivoSettingsController::setConfigResource(":/_sorvel_base_internal/config/settings");
        AppServicesFixture::TearDown();
    }
    KivoSettingsController* controller = nullptr;
    KivoSettingsModel* model = nullptr;
    // Belongs to the window. A test that calls uninitialize() has to fetch it again after the next
    // mainView().
    KivoSettingsVideoQualityPage* page = nullptr;
};

TEST_F(SettingsQualityWindowTest, TheSlidersSpanTheOfferedValuesAndShowTheCurrentOnes) {
    ASSERT_NE(page, nullptr);
    const QVector<QSize> resolutions = model->supportedResolution();
    const QVector<uint> bitrates = model->supportedBitrate();
    // This slider holds a row number, so its ends are 0 and the list's last index. The other two
    // hold the values themselves, which takes the offered lists to run from smallest to largest.
    EXPECT_EQ(page->resolutionSlider()->minimum(), 0);
    EXPECT_EQ(page->resolutionSlider()->maximum(), resolutions.size() - 1);
    EXPECT_EQ(page->bitrateSlider()->minimum(), static_cast<int>(bitrates.first()));
    EXPECT_EQ(page->bitrateSlider()->maximum(), static_cast<int>(bitrates.last()));
    EXPECT_EQ(page->bitrateSlider()->singleStep(), 1024);
    EXPECT_EQ(page->framerateSlider()->minimum(), static_cast<int>(model->supportedFramerate().first()));
    EXPECT_EQ(page->framerateSlider()->maximum(), static_cast<int>(model->supportedFramerate().last()));

    // The model writes the row of the current resolution here. The start of -1 lies below the
    // slider's minimum, so a row left unset cannot match by chance.
    int index = -1;
    const QSize resolution = model->currentResolution(&index);
    EXPECT_EQ(page->resolutionSlider()->value(), index);
    EXPECT_EQ(page->resolutionValue()->text(),
              QStringLiteral("%1*%2").arg(resolution.width()).arg(resolution.height()));
    EXPECT_EQ(page->bitrateValue()->text(), QStringLiteral("%1k").arg(model->currentBitrate(nullptr) / 1024));
    EXPECT_EQ(page->framerateValue()->text(), QString::number(model->currentFramerate(nullptr)));
}

// The shipped presets are offered by name, the current one shown; a
// chosen row applies its preset, and values of no preset show no row.
TEST_F(SettingsQualityWindowTest, TheLevelListOffersThePresetsAndShowsTheCurrentOne) {
    ASSERT_NE(page, nullptr);
    // Good until uninitialize() below; after that the list is asked for again through the new
    // page.
    QComboBox* list = page->qualityList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), KivoWordings::m_standard_definition);
    EXPECT_EQ(list->itemText(1), KivoWordings::m_high_definition);
    EXPECT_EQ(list->itemText(2), KivoWordings::m_ultra_definition);
    // The shipped default is the lowest preset.
    EXPECT_EQ(model->currentVideoQuality(nullptr).level, 0);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->currentText(), KivoWordings::m_standard_definition);

    QSignalSpy levels(model, &KivoSettingsModel::currentVideoQualityLevelChanged);
    // One chosen row sets three values, so the model may pass through levels on the way. The
    // number of level signals is therefore left open, and the last one must be 2.
    list->setCurrentIndex(2);
    EXPECT_EQ(model->currentVideoQuality(nullptr).level, 2);
    EXPECT_EQ(model->currentResolution(nullptr), QSize(1920, 1080));
    EXPECT_EQ(model->currentBitrate(nullptr), 1536000u);
    EXPECT_EQ(model->currentFramerate(nullptr), 25u);
    EXPECT_EQ(page->resolutionValue()->text(), "1920*1080");
    EXPECT_EQ(page->framerateValue()->text(), "25");
    ASSERT_GE(levels.count(), 1);
    EXPECT_EQ(levels.last().at(0).toInt(), 2);

    // A slider moved off the preset: no row is current, the list says so.
    page->framerateSlider()->setValue(30);
    // Preset 2 has framerate 25, so 30 matches no preset. The model then reports 3, one past the
    // last row, which the list shows as index -1, and a combo box without a current row displays
    // its placeholder text.
    EXPECT_EQ(model->currentVideoQuality(nullptr).level, 3);
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->placeholderText(), KivoWordings::m_video_quality_custom);
    list->setCurrentIndex(1);
    EXPECT_EQ(model->currentResolution(nullptr), QSize(1280, 720));
    EXPECT_EQ(list->currentIndex(), 1);

    // A page made again starts from the stored level, named in the
    // language loaded since the model was made.
    controller->uninitialize();
    {
        // Loaded before mainView() so that the new page is built with these wordings. The model is
        // kept through uninitialize(), which is how level 1 is still there.
        sorvel_test::LanguageWordings english("en");
        controller->mainView();
        page = controller->pageContainer()->pageAs<KivoSettingsVideoQualityPage>(
            kSettingsItemKeyVideoQuality);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(model->currentVideoQuality(nullptr).level, 1);
        EXPECT_EQ(page->qualityList()->count(), 3);
        EXPECT_EQ(page->qualityList()->currentIndex(), 1);
        EXPECT_EQ(page->qualityList()->currentText(), KivoWordings::m_high_definition);
        // The comparison above would also hold if both texts were empty, so this rules that out.
        EXPECT_FALSE(page->qualityList()->currentText().isEmpty());
    }
}

TEST_F(SettingsQualityWindowTest, AMovedSliderIsStoredAndItsTextFollows) {
    ASSERT_NE(page, nullptr);
    const QVector<QSize> resolutions = model->supportedResolution();
    page->resolutionSlider()->setValue(resolutions.size() - 1);
    EXPECT_EQ(model->currentResolution(nullptr), resolutions.last());
    EXPECT_EQ(page->resolutionValue()->text(),
              QStringLiteral("%1*%2").arg(resolutions.last().width()).arg(resolutions.last().height()));

    // Not a multiple of 1024 on purpose: the model must keep the exact value, while the text drops
    // the fraction, 1234567 / 1024 = 1205.6 giving 1205k.
    page->bitrateSlider()->setValue(1234567);
    EXPECT_EQ(model->currentBitrate(nullptr), 1234567u);
    EXPECT_EQ(page->bitrateValue()->text(), "1205k");
    page->framerateSlider()->setValue(25);
    EXPECT_EQ(model->currentFramerate(nullptr), 25u);
    EXPECT_EQ(page->framerateValue()->text(), "25");

    // A value outside what is offered is refused and the text keeps the stored one.
    page->bitrateSlider()->blockSignals(true);
    // With its signals blocked the slider moves without a request, so the slider and the model now
    // disagree and the text must side with the model.
    page->bitrateSlider()->setValue(409600);
    page->bitrateSlider()->blockSignals(false);
    // Emitted by hand because a slider keeps its value within its range and could not send one
    // outside it.
    emit page->bitrateChangedRequested(100);
    EXPECT_EQ(model->currentBitrate(nullptr), 1234567u);
    EXPECT_EQ(page->bitrateValue()->text(), "1205k");
}

TEST_F(SettingsQualityWindowTest, ANewPageStartsFromTheStoredValues) {
    // The values are stored while no page exists to receive their change signals, so the page made
    // afterwards has to read them from the model.
    controller->uninitialize();
    ASSERT_TRUE(model->setBitrate(1536000));
    ASSERT_TRUE(model->setResolutionIndex(2));
    controller->mainView();
    page = controller->pageContainer()->pageAs<KivoSettingsVideoQualityPage>(kSettingsItemKeyVideoQuality);
    ASSERT_NE(page, nullptr);
    // 1536000 / 1024 is exactly 1500.
    EXPECT_EQ(page->bitrateValue()->text(), "1500k");
    EXPECT_EQ(page->bitrateSlider()->value(), 1536000);
    const QSize resolution = model->supportedResolution().at(2);
    EXPECT_EQ(page->resolutionSlider()->value(), 2);
    EXPECT_EQ(page->resolutionValue()->text(),
              QStringLiteral("%1*%2").arg(resolution.width()).arg(resolution.height()));
    EXPECT_EQ(page->framerateValue()->text(), QString::number(model->currentFramerate(nullptr)));
}

TEST_F(SettingsQualityWindowTest, Pictures) {
    for (const char* language : {"en", "zh_CN"}) {
        sorvel_test::LanguageWordings wordings(language);
        for (const QString& key : {kSettingsItemKeyVideoQuality, kSettingsItemKeyNetwork}) {
            // The window is made anew for each picture, after the wordings are loaded, so that its
            // texts are in the language of the file name.
            controller->uninitialize();
            controller->mainView();
            controller->pageContainer()->setCurrentPage(key);
            controller->showMainView(true);
            // Keeps a picture of some other page from being stored under this key. The picture
            // itself is not compared with anything.
            ASSERT_EQ(controller->pageContainer()->currentPage(), key);
            sorvel_test::keepShot(controller->mainView()->grab().toImage(),
                                  QStringLiteral("settings_%1_%2.png").arg(key, language));
            controller->closeMainView();
        }
    }
}

}  // namespace
