// The camera drop-down: error page without a camera, the capture camera on
// show and hide, the fill toggle and the camera list.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QToolButton>

#include "common/context/context_engine.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/widgets/ikivo_video_source_player.h"
#include "old_controllers/camera_menu/kivo_camera_menu_controller.h"
#include "old_controllers/settings/kivo_device_model.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/in_room_fixture.h"
#include "support/room_frame_widgets.h"
#include "support/english_wordings.h"
#include "support/service_doubles.h"
#include "testing/qt_wait.h"
#include "testing/text_fit.h"

namespace {

using sorvel_test::InRoomFixture;

// Takes the place of the video tile: it plays nothing, but notes the fit modes it is given, in
// order, so that a test can tell the first switch from the final state.
class RecordingTile : public QWidget, public IKivoVideoSourcePlayer {
    Q_OBJECT
    Q_INTERFACES(IKivoVideoSourcePlayer)

  public:
    RecordingTile(QWidget* parent, QWidget* surface) : QWidget(parent), m_surface(surface) {
        // Makes the surface a child of the tile, which then deletes it.
        surface->setParent(this);
    }
    QWidget* asWidget() override { return this; }
    void enableRadius(bool) override {}
    void setFitMode(FitMode mode) override { modes << int(mode); }
    void attach(const QSharedPointer<KivoVideoSourceModel>& source) override { m_source = source; }
    void dettach() override { m_source.reset(); }
    QWidget* surface() const override { return m_surface; }
    QSharedPointer<KivoVideoSourceModel> attachedSource() const override { return m_source; }
    QList<int> modes;

  private:
    QWidget* m_surface;
    QSharedPointer<KivoVideoSourceModel> m_source;
};

// Notes preview starts and stops in one list, so their order can be checked as well as their
// number.
class PreviewStream : public sorvel_test::FakeStreamService {
  public:
    void startPreview() override { previews << "start"; }
    void stopPreview() override { previews << "stop"; }
    QStringList previews;
};

// Supplies what the menu asks of its surroundings. Page choice and showing go into the same list,
// which lets a test check that the page is chosen before the view opens.
class CameraMenuNeighbours : public sorvel_test::RoomFrameNeighbours {
  public:
    IKivoVideoSourcePlayer* createVideoSourcePlayer(QWidget* parent, QWidget* surface) override {
        // Owned by its Qt parent; the member just points at the latest tile and must not be
        // deleted here.
        tile = new RecordingTile(parent, surface);
        return tile;
    }
    QObject* settingsModelObject() override { return model; }
    void selectSettingsPage(const QString& key) override { settings << "page:" + key; }
    void showSettingsView(bool) override { settings << "show"; }
    RecordingTile* tile = nullptr;
    QObject* model = nullptr;
    QStringList settings;
};

// Members are destroyed in reverse order of declaration, so the controller goes first, while the
// model, the services and the room it was built on still exist. Keep it below them.
class CameraMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KivoWordings::translate();
        ASSERT_TRUE(dir.isValid());
        // Set before the settings model is built, so that INI settings land in the temporary
        // folder and not among the user's own.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        static int counter = 0;
        // The counter gives each test a name of its own (camera_menu_1, camera_menu_2), so
        // settings stored under one are not picked up by the next.
        model = std::make_unique<KivoSettingsModel>(QStringLiteral("camera_menu_%1").arg(++counter),
                                                    QVariantMap(), nullptr);
        neighbours.model = model.get();
        world.addService("Sorvel.ITDeviceService", &device);
        world.addService("Sorvel.ITStreamService", &stream);
        world.entrance->inRoom = true;
        member = world.members->addMember("me", false, false, true);
        // Built last: the services, the settings model and the room member are in place before the
        // controller and its view are created.
        controller = std::make_unique<KivoCameraMenuController>();
        view = controller->mainView(true);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(neighbours.tile, nullptr);
        // Drops the calls made while the menu was built, so a test sees those it caused itself.
        device.calls.clear();
    }

    // Page 0 is the error page. The cast is unchecked and relies on container_player having a
    // QStackedLayout.
    int playerPage() const {
        auto* player = view->findChild<QWidget*>("container_player");
        return static_cast<QStackedLayout*>(player->layout())->currentIndex();
    }

    QTemporaryDir dir;
    InRoomFixture world;
    CameraMenuNeighbours neighbours;
    sorvel_test::FakeDeviceService device;
    PreviewStream stream;
    std::unique_ptr<KivoSettingsModel> model;
    TMemberModelSharedPointer member;
    std::unique_ptr<KivoCameraMenuController> controller;
    QWidget* view = nullptr;
};

TEST_F(CameraMenuTest, WithoutACameraShowingGivesTheErrorPageAndStillRunsTheCamera) {
    QList<bool> visible;
    controller->registerViewVisibleChangeFunc([&visible](bool shown) { visible << shown; });
    EXPECT_TRUE(view->isHidden());
    view->show();
    EXPECT_EQ(playerPage(), 0);
    EXPECT_TRUE(device.calls.contains("enableCamera:1"));
    EXPECT_EQ(visible, QList<bool>({true}));
    // An error of another device kind leaves the page as it was.
    controller->onDeviceError("microphone", 5);
    EXPECT_EQ(playerPage(), 0);
}

TEST_F(CameraMenuTest, HidingTurnsTheCaptureCameraOffOnlyWhileTheRoomCameraIsOff) {
    view->show();
    EXPECT_EQ(stream.previews, QStringList({"start"}));
    device.calls.clear();
    view->hide();
    // Compares the whole list: hiding makes exactly one device call, with nothing before or after
    // it.
    EXPECT_EQ(device.calls, QStringList({"enableCamera:0"}));
    EXPECT_EQ(stream.previews, QStringList({"start", "stop"}));

    // With the member's camera on, the room is using the same capture camera, so hiding the menu
    // must leave it running.
    world.members->setCamera(member, true);
    view->show();
    device.calls.clear();
    view->hide();
    EXPECT_FALSE(device.calls.contains("enableCamera:0"));
}

TEST_F(CameraMenuTest, FillToggleSwitchesTheTileAndStoresTheSetting) {
    auto* fill = view->findChild<QToolButton*>("btn_fill");
    ASSERT_NE(fill, nullptr);
    // The starting state is read and not assumed. Mode 1 goes with fill off and mode 2 with fill
    // on: starting from on, the first click gives 1 and the second gives 2.
    const bool before = model->isCameraFillEnabled();
    neighbours.tile->modes.clear();
    fill->click();
    ASSERT_FALSE(neighbours.tile->modes.isEmpty());
    // More than one switch per click is allowed, for instance one from the click and one from the
    // changed setting. The first must already be right, and the last must not undo it.
    EXPECT_EQ(neighbours.tile->modes.first(), before ? 1 : 2) << "switched at once";
    EXPECT_EQ(neighbours.tile->modes.last(), before ? 1 : 2);
    EXPECT_EQ(model->isCameraFillEnabled(), !before);
    fill->click();
    EXPECT_EQ(neighbours.tile->modes.last(), before ? 2 : 1);
    EXPECT_EQ(model->isCameraFillEnabled(), before);
}

TEST_F(CameraMenuTest, CameraListFollowsOneModelAndIgnoresANegativeIndex) {
    KivoDeviceStringListModel first(QStringList({"a", "b"}));
    KivoDeviceStringListModel second(QStringList({"c", "d"}));
    controller->attachCameraListModel(&first);
    auto* list = view->findChild<QComboBox*>("menu_combo_camera_list");
    controller->setCameraListIndex(1);
    EXPECT_EQ(list->currentIndex(), 1);
    // Passed straight on to QComboBox, -1 would clear the selection; here row 1 must stay chosen.
    controller->setCameraListIndex(-1);
    EXPECT_EQ(list->currentIndex(), 1);

    controller->attachCameraListModel(&second);
    QSignalSpy oldPicks(&first, &KivoDeviceStringListModel::selectedIndexChanged_fromUI);
    QSignalSpy newPicks(&second, &KivoDeviceStringListModel::selectedIndexChanged_fromUI);
    // The pick has to reach the attached model alone. A connection left over from the first model
    // would show in oldPicks.
    list->setCurrentIndex(1);
    EXPECT_EQ(oldPicks.count(), 0);
    EXPECT_EQ(newPicks.count(), 1);
    emit first.updateIndex_toUI(0);
    EXPECT_EQ(list->currentIndex(), 1) << "the old model no longer drives the list";
}

// The menu is made after the settings model chose the camera: its list
// opens on that camera (on its first row when none was chosen or the row is
// gone), and showing it is no user's choice.
TEST_F(CameraMenuTest, AListAttachedAfterTheChoiceShowsTheChosenCamera) {
    auto* list = view->findChild<QComboBox*>("menu_combo_camera_list");
    const struct {
        int announced;  // -2: none
        int shown;
    } cases[] = {{2, 2}, {0, 0}, {-2, 0}, {-1, 0}, {3, 0}};
    // The model has rows 0 to 2. An announced 2 opens on row 2, while -1 and 3 name no row and
    // fall back to 0, just as when nothing was announced.
    for (const auto& c : cases) {
        KivoDeviceStringListModel cameras(QStringList({"default", "a", "b"}));
        if (c.announced > -2)
            emit cameras.updateIndex_toUI(c.announced);
        // Created after the announcement and before the attaching, so it counts just what
        // attaching itself sends as a user's pick.
        QSignalSpy picks(&cameras, &KivoDeviceStringListModel::selectedIndexChanged_fromUI);
        controller->attachCameraListModel(&cameras);
        EXPECT_EQ(list->model(), &cameras);
        EXPECT_EQ(list->currentIndex(), c.shown) << c.announced;
        EXPECT_EQ(picks.count(), 0) << c.announced;
        // Opening on the right row is not enough: the attached model must go on driving the list,
        // and remember the row it announced.
        emit cameras.updateIndex_toUI(1);
        EXPECT_EQ(list->currentIndex(), 1);
        EXPECT_EQ(cameras.chosenRow(), 1);
        controller->attachCameraListModel(nullptr);
        EXPECT_EQ(list->model(), &cameras) << "no model leaves the list as it is";
        // The next case's model takes the list from this one.
    }
}

TEST_F(CameraMenuTest, CameraSwitchMaskFollowsTheButtonsSize) {
    auto* button = view->findChild<KivoToolButton*>("menu_btn_camera_switch");
    ASSERT_NE(button, nullptr);
    view->show();
    button->enableMask(true);
    // Resized after the mask is enabled, because a mask that took the button's size just once
    // would pass if the order were reversed.
    button->setFixedSize(120, 40);
    EXPECT_EQ(button->findChild<QPushButton*>("mask_button")->size(), QSize(120, 40));
}

// The two buttons share the menu's row: in each language and either state
// both captions stand whole, none shortened while the row has room.
TEST_F(CameraMenuTest, TheButtonsCaptionsStandWholeInEachLanguage) {
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        sorvel_test::LanguageWordings wordings(language);
        ASSERT_TRUE(wordings.loaded()) << language;
        // A new menu for each language, built once the wordings are loaded, so its captions are
        // made from them.
        KivoCameraMenuController menu;
        QWidget* shown = menu.mainView(true);
        ASSERT_NE(shown, nullptr);
        shown->show();
        for (const bool on : {true, false}) {
            // The caption names what a click would do, not the present state: with the camera on,
            // it offers to close it.
            menu.onCurrentMemberCameraEnableChanged(member, on, {});
            auto* button = shown->findChild<KivoToolButton*>("menu_btn_camera_switch");
            EXPECT_EQ(button->text(), on ? KivoWordings::m_close_camera
                                         : KivoWordings::m_conference_advanced_camera_on)
                << language;
            const QStringList faults = text_fit::faults(shown, QStringLiteral("%1 %2").arg(language).arg(on));
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        }
        // The preview badge's text lies between the pill's round ends.
        auto* badge = shown->findChild<QLabel*>("tip");
        ASSERT_NE(badge, nullptr);
        // Each round end of the pill has a radius of half its height, so both together take one
        // height off the width: a pill 100 wide and 24 high leaves 76 for the text.
        EXPECT_LE(QFontMetrics(badge->font()).horizontalAdvance(badge->text()),
                  badge->width() - badge->height())
            << language << " " << badge->text().toStdString();
    }
}

TEST_F(CameraMenuTest, SettingsButtonOpensTheCameraPage) {
    view->show();
    auto* settings = view->findChild<QToolButton*>("menu_btn_camera_more");
    settings->click();
    EXPECT_TRUE(view->isHidden());
    // The exact list also fixes the order: the page is selected first, then the view is shown, so
    // it opens on the camera page.
    EXPECT_EQ(neighbours.settings, QStringList({"page:camera", "show"}));
}

}  // namespace

#include "camera_menu_test.moc"
