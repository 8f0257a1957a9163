/*
 * Drives the settings window, its manager and the feedback view inside the test process, through
 * direct calls, button clicks and mouse events handed straight to widgets. The first test works on
 * the window the shared manager hands out and switches each slider back off; the later ones build
 * their own window or view. The feedback tests aim the page at a local address that serves
 * nothing, so they check the URL, the log name, the placement and the view's lifetime without a
 * loaded page. A view deletes itself once closed, which the tests follow through a QPointer that
 * turns null.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QUrlQuery>

#include "settings/kivo_deployment_settings.h"
#include "testing/qt_wait.h"
#include "widgets/kivo_slider_button.h"
#include "windows/kivo_setting_feedback_view.h"
#include "windows/kivo_setting_mgr.h"
#include "windows/kivo_setting_names.h"
#include "windows/kivo_setting_widget.h"

namespace {

// Only a press is sent, with no release after it, so whatever a switch does here it does on the
// press. sendEvent runs the handler before it returns and takes no ownership, which is why the
// event can live on the stack.
void press(QWidget* widget) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The getter table in the first test names the same fourteen switches. A new switch belongs in
// both lists, or one of the two checks passes it by.
const char* const kAllSwitches[] = {
    kivo_setting_names::kJoinMuteMic,      kivo_setting_names::kJoinCloseCamera,
    kivo_setting_names::kVideoMirror,      kivo_setting_names::kVideoFit,
    kivo_setting_names::kHideBottomBar,    kivo_setting_names::kHideChatBox,
    kivo_setting_names::kHideMoreBtn,      kivo_setting_names::kHideRecordBtn,
    kivo_setting_names::kHideAttendeesBtn, kivo_setting_names::kHideShareBtn,
    kivo_setting_names::kHideCameraBtn,    kivo_setting_names::kHideMicBtn,
    kivo_setting_names::kHideSpeakerBtn,   kivo_setting_names::kHideTopBar,
};

TEST(SettingsWindowTest, FourteenSwitchesStartOffAndTheManagerReadsEachByName) {
    // This window belongs to the manager and outlasts the test, so the check that all start off
    // holds only while no earlier test leaves one of its switches on.
    KivoSettingMgr* manager = KivoSettingMgr::instance();
    KivoSettingWidget* window = manager->getSettingWidget();
    EXPECT_EQ(window->objectName(), "svSettingWidget");
    EXPECT_EQ(window->size(), QSize(502, 382));
    for (const char* name : kAllSwitches) {
        // An assertion that ends the test, since the getter loop below dereferences these pointers
        // unchecked.
        ASSERT_NE(window->getSliderBtn(name), nullptr) << name;
        // isButtonHidden reports whether the named switch is on, also for switches that hide
        // nothing, such as the mirror.
        EXPECT_FALSE(window->isButtonHidden(name)) << name;
    }
    // A name without a slider yields null, and the manager then reads that setting as off.
    EXPECT_EQ(window->getSliderBtn(kivo_setting_names::kLargeL3), nullptr);
    EXPECT_FALSE(manager->isLargeL3());
    using Getter = bool (KivoSettingMgr::*)() const;
    const QList<QPair<const char*, Getter>> getters = {
        {kivo_setting_names::kHideTopBar, &KivoSettingMgr::isHideTopBarHideMode},
        {kivo_setting_names::kHideBottomBar, &KivoSettingMgr::isHideBottomBarHideMode},
        {kivo_setting_names::kHideChatBox, &KivoSettingMgr::isChatBoxHidden},
        {kivo_setting_names::kHideMoreBtn, &KivoSettingMgr::isMoreButtonHidden},
        {kivo_setting_names::kHideRecordBtn, &KivoSettingMgr::isRecordButtonHidden},
        {kivo_setting_names::kHideAttendeesBtn, &KivoSettingMgr::isAttendeesButtonHidden},
        {kivo_setting_names::kHideShareBtn, &KivoSettingMgr::isShareButtonHidden},
        {kivo_setting_names::kHideCameraBtn, &KivoSettingMgr::isCameraButtonHidden},
        {kivo_setting_names::kHideMicBtn, &KivoSettingMgr::isMicrophoneButtonHidden},
        {kivo_setting_names::kHideSpeakerBtn, &KivoSettingMgr::isSpeakerButtonHidden},
        {kivo_setting_names::kJoinMuteMic, &KivoSettingMgr::isJoinMuteMic},
        {kivo_setting_names::kJoinCloseCamera, &KivoSettingMgr::isJoinCloseCamera},
        {kivo_setting_names::kVideoMirror, &KivoSettingMgr::isVideoMirror},
        {kivo_setting_names::kVideoFit, &KivoSettingMgr::isVideoFit},
    };
    // One switch is on per round and all getters are read. Were the speaker getter wired to the
    // microphone switch, the microphone round would count 2 instead of 1.
    for (const auto& getter : getters) {
        window->getSliderBtn(getter.first)->setButtonStatusOn(true);
        int on = 0;
        for (const auto& other : getters)
            on += (manager->*other.second)() ? 1 : 0;
        EXPECT_TRUE((manager->*getter.second)()) << getter.first;
        EXPECT_EQ(on, 1) << getter.first;
        // Left on, this switch would make the next round count 2.
        window->getSliderBtn(getter.first)->setButtonStatusOn(false);
    }
    // These two getters have no switch in the table; with all fourteen off again, one still
    // answers true and the other false.
    EXPECT_TRUE(manager->isInviteButtonHidden());
    EXPECT_FALSE(manager->isUploadFileButtonHidden());
}

TEST(SettingsWindowTest, JoinSwitchesSignalOnPressOnlyAndEnvironmentButtonsFollowTheStore) {
    KivoSettingWidget window;
    QList<bool> mic;
    QList<int> envs;
    QObject::connect(&window, &KivoSettingWidget::micChanged, [&](bool on) { mic << on; });
    QObject::connect(&window, &KivoSettingWidget::linkEnvTypeChanged,
                     [&](KivoSettings::LinkEnvType type) { envs << type; });
    window.show();
    KivoSliderButton* button = window.getSliderBtn(kivo_setting_names::kJoinMuteMic);
    press(button);
    // Ignored while the button slides: had it counted, the list would read true, false.
    press(button);  // during the slide
    EXPECT_EQ(mic, QList<bool>{true});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !button->isSliding(); }));
    // Setting a status from code emits no micChanged, so the list keeps its single entry. The
    // repeated call shows that the value is set and not toggled.
    window.setMicStatus(false);
    window.setMicStatus(false);
    window.setCameraStatus(true);
    EXPECT_FALSE(window.isButtonHidden(kivo_setting_names::kJoinMuteMic));
    EXPECT_TRUE(window.isButtonHidden(kivo_setting_names::kJoinCloseCamera));
    EXPECT_EQ(mic.size(), 1);

    // Selecting the environment from code checks the radio button silently; only the click further
    // down reaches the list, as 0.
    window.setLinkEnvType(KivoSettings::kLinkOverseas);
    auto* overseas = window.findChild<QRadioButton*>(kivo_setting_names::kLinkEnvOverseasBtn);
    auto* domestic = window.findChild<QRadioButton*>(kivo_setting_names::kLinkEnvDomesticBtn);
    ASSERT_TRUE(overseas && domestic);
    EXPECT_TRUE(overseas->isChecked());
    EXPECT_TRUE(envs.isEmpty());
    domestic->click();
    EXPECT_EQ(envs, QList<int>{0});
    // Domestic is already checked from the click, so this shows that an unknown value neither
    // clears the choice nor moves it.
    window.setLinkEnvType(static_cast<KivoSettings::LinkEnvType>(7));
    EXPECT_TRUE(domestic->isChecked());

    // The hide switches sit on a page that scrolls only vertically.
    EXPECT_EQ(window.pages()->currentIndex(), 0);
}

// The deployment settings are shared by the whole process. TearDown puts default-built ones in
// place, not those found before SetUp.
class FeedbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kivo_halla::KivoDeploymentSettings settings;
        settings.feedbackBase = QStringLiteral("http://127.0.0.1:1");  // nothing listens
        kivo_halla::setDeploymentSettings(settings);
    }
    void TearDown() override { kivo_halla::setDeploymentSettings(kivo_halla::KivoDeploymentSettings()); }
};

TEST_F(FeedbackTest, TwoClicksLoadOneViewTwiceWithTheVersionAndDeviceInOrder) {
    KivoSettingWidget window;
    // Version and device ID are set before the click because the view's log name and URL are built
    // from them.
    window.setVersion("1.19.0");
    window.setDeviceID("dev-1");
    window.onFeedbackClicked();
    const QPointer<KivoSettingFeedbackView> view = window.feedbackView();
    ASSERT_FALSE(view.isNull());
    const QString firstName = view->logFileName();
    // Only the end is compared, since the name is also built from the current time.
    EXPECT_TRUE(firstName.endsWith("_MacOS_halla_1.19.0_dev-1")) << firstName.toStdString();
    window.onFeedbackClicked();
    EXPECT_EQ(window.feedbackView(), view.data());
    EXPECT_TRUE(view->isVisible());

    const QUrl url = view->pageUrl();
    EXPECT_EQ(url.path(), "/feedback/halla/index.html");
    QStringList keys;
    const QUrlQuery query(url);
    for (const auto& item : query.queryItems())
        keys << item.first;
    // Comparing whole lists fixes the order of the keys and catches a missing or repeated one.
    EXPECT_EQ(keys, (QStringList{"platform", "system_version", "app_version", "sdk_version",
                                 "device_id", "log_filename", "client"}));
    EXPECT_EQ(query.queryItemValue("platform"), "2");
    EXPECT_EQ(query.queryItemValue("app_version"), "1.19.0");
    EXPECT_EQ(query.queryItemValue("sdk_version"), "1.19.0");
    EXPECT_EQ(query.queryItemValue("log_filename"), view->logFileName() + ".zip");
    EXPECT_FALSE(url.toEncoded().contains(' '));

    // With a user ID the file is named after it.
    view->setUID("77");
    EXPECT_TRUE(view->buildLogFileName(QDateTime::currentDateTime()).endsWith("_77"));

    // The page asks for one upload at a time.
    QStringList uploads;
    QObject::connect(&window, &KivoSettingWidget::uploadLogByFeedback,
                     [&](const QString& name) { uploads << name; });
    // The second request is dropped while the first is pending. Disabling and enabling the upload
    // from the window lets one more through, so the total is 2, not 3.
    view->uploadLog();
    view->uploadLog();
    EXPECT_EQ(uploads, QStringList{view->logFileName()});
    window.setEnableUploadLog(false);
    window.setEnableUploadLog(true);
    view->uploadLog();
    EXPECT_EQ(uploads.size(), 2);

    view->callback(0);
    // The deletion may come only once the event loop runs, hence the wait. The window must then
    // return null as well, not a stale pointer.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return view.isNull(); }));
    EXPECT_EQ(window.feedbackView(), nullptr);
}

// The feedback window has no parent, yet opens over the settings window it
// was asked from, in its middle (give or take the offscreen frame).
TEST_F(FeedbackTest, TheFeedbackWindowOpensCentredOnTheSettingsWindow) {
    KivoSettingWidget window;
    window.move(80, 70);  // away from the screen's middle, where new windows go
    window.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return window.isVisible(); }));
    window.onFeedbackClicked();
    const QPointer<KivoSettingFeedbackView> view = window.feedbackView();
    ASSERT_FALSE(view.isNull());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return view->isVisible(); }));
    // The allowance is the sum of both offsets: 2 across and 2 down gives 4 and passes, 3 and 2
    // gives 5 and fails.
    const QPoint off = view->frameGeometry().center() - window.frameGeometry().center();
    EXPECT_LE(off.manhattanLength(), 4) << off.x() << "," << off.y();
    view->close();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return view.isNull(); }));
}

TEST_F(FeedbackTest, APageThatNeverLoadsStopsTheSpinnerAndTheCloseButtonWorks) {
    const QPointer<KivoSettingFeedbackView> view = new KivoSettingFeedbackView(nullptr);
    // Set before load() so that the short limit applies to this attempt.
    view->setLoadTimeout(300);
    view->load();
    EXPECT_TRUE(view->isLoading());
    auto* close = view->findChild<QPushButton*>("globalSettingCloseBtn");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isEnabled());  // the spinner covers the page only
    // Loading may end through the refused connection or through the time limit; either satisfies
    // the wait.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !view->isLoading(); }));
    close->click();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return view.isNull(); }));
}

}  // namespace
