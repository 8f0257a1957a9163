// The camera page over the real settings model: the preview's buttons, the
// camera list's two-way binding and the two options.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStyle>

#include "core_service/kivo_app_misc_service.h"
#include "old_controllers/settings/kivo_device_model.h"
#include "old_controllers/settings/kivo_setting_camera_surface.h"
#include "old_controllers/settings/kivo_settings_camera_page.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/app_services_fixture.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"
#include "testing/screen_colours.h"

namespace {

// Checks the camera page against the controller's own settings model, on a standalone page made
// anew for each test and, for the pictures, in the settings window. Picture choices travel both
// ways: a click on a preview button changes the player and the model, and a change in the model
// moves the button without counting as a click. The list test brings device models of its own, and
// the layout tests show the page and read pixel positions. The standalone page has no parent, so
// TearDown deletes it; a test that deletes it earlier must set the pointer to null.
class SettingsCameraPageTest : public sorvel_test::AppServicesFixture {
  protected:
    void SetUp() override {
        AppServicesFixture::SetUp();
        controller = startAppService()->settings();
        controller->initialize();
        model = controller->model();
        page = new KivoSettingsCameraPage(nullptr);
        page->setupUi();
        page->retranslateUi();
        page->resize(390, 360);
    }
    void TearDown() override {
        delete page;
        AppServicesFixture::TearDown();
    }
    // Searches the preview surface of the fixture's own page, not the whole page, and gives null
    // for an unknown name.
    KivoToolButton* button(const char* name) {
        return page->player()->surface()->findChild<KivoToolButton*>(name);
    }

    KivoSettingsController* controller = nullptr;
    KivoSettingsModel* model = nullptr;
    KivoSettingsCameraPage* page = nullptr;
};

TEST_F(SettingsCameraPageTest, TheButtonsSitInThePreviewsTopRightCorner) {
    page->show();
    ASSERT_EQ(page->player()->size(), QSize(248, 168));
    QWidget* box = page->player()->surface()->findChild<QWidget*>("control_container");
    ASSERT_NE(box, nullptr);
    // In a preview 248 wide, the box runs from 179 to 179 + 62 = 241, which leaves 7 px on the
    // right to match the 7 px at the top. The wait lets the layout settle first.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return box->geometry() == QRect(179, 7, 62, 28); }))
        << box->geometry().x() << "," << box->geometry().y() << " " << box->width();
}

// Each toggle's icon stands out on its own round in every state, even over
// a white picture (the settings window is light, the picture anything).
TEST_F(SettingsCameraPageTest, TheTogglesIconsStandOutInEveryState) {
    page->show();
    // The pointer on or off the button, as the style and the icon see it.
    const auto hover = [](QWidget* widget, bool on) {
        // Both parts are needed: the attribute is what a style reads when it paints, and the event
        // is what the widget itself reacts to. sendEvent delivers at once, so the event can live
        // on the stack.
        widget->setAttribute(Qt::WA_UnderMouse, on);
        QEvent event(on ? QEvent::Enter : QEvent::Leave);
        QCoreApplication::sendEvent(widget, &event);
    };
    const struct {
        const char* state;
        bool checked;
        bool hovered;
        bool enabled;
        int contrast;
    } states[] = {{"normal", false, false, true, 100},
                  {"hover", false, true, true, 100},
                  {"checked", true, false, true, 100},
                  {"checked hover", true, true, true, 100},
                  {"disabled", false, false, false, 60}};
    for (const char* name : {"btn_mirror", "btn_fill"}) {
        KivoToolButton* toggle = button(name);
        ASSERT_NE(toggle, nullptr) << name;
        for (const auto& state : states) {
            const std::string what = std::string(name) + " " + state.state;
            toggle->setChecked(state.checked);
            toggle->setEnabled(state.enabled);
            hover(toggle, state.hovered);
            // Taking the style off and putting it on again makes it work out the look for the
            // state just set, instead of painting one it worked out earlier.
            toggle->style()->unpolish(toggle);
            toggle->style()->polish(toggle);
            // White stands for the brightest picture behind the button. Whatever the button leaves
            // transparent stays white, so a missing round would show up as poor contrast.
            QImage picture(toggle->size(), QImage::Format_RGB32);
            picture.fill(Qt::white);
            toggle->render(&picture);
            // Inside the round: its ground, and the icon's ink on it.
            const kivo_testing::Colours seen = kivo_testing::colours(picture, QRect(5, 5, 18, 18));
            EXPECT_GE(seen.contrast, state.contrast) << what << ": ground " << std::hex << seen.dominant;
            sorvel_test::keepShot(picture, QStringLiteral("camera_toggle_%1_%2.png")
                                               .arg(QString::fromLatin1(name), QString::fromLatin1(state.state))
                                               .replace(' ', '_'));
        }
        toggle->setEnabled(true);
        hover(toggle, false);
    }
}

// The row captions share one 70 px column: a longer one goes on to a second
// line rather than losing its end.
TEST_F(SettingsCameraPageTest, ACaptionWiderThanItsColumnGoesOnToASecondLine) {
    sorvel_test::EnglishWordings english;
    page->retranslateUi();
    page->show();
    QLabel* caption = nullptr;
    for (QLabel* label : page->findChildren<QLabel*>()) {
        // Broken between its words where it wraps.
        if (label->text().replace('\n', ' ') == KivoWordings::m_camera_preview)
            caption = label;
    }
    ASSERT_NE(caption, nullptr);
    // Makes sure the caption really is too wide for one line; with a shorter text or a smaller
    // font the rest of the test would prove nothing.
    ASSERT_GT(caption->fontMetrics().horizontalAdvance(KivoWordings::m_camera_preview),
              caption->width());
    const QImage picture = caption->grab().toImage();
    const QRgb background = picture.pixel(0, 0);
    // The top is the first pixel row that differs from the corner pixel and the bottom the last
    // such row; -1 means that none was found.
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != background) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    }
    ASSERT_GE(top, 0) << "the caption is painted";
    // Both ends count, hence the + 1: ink from row 3 to row 30 is 28 rows. One line of text stays
    // within the font's height, so more than that means a second line.
    EXPECT_GT(bottom - top + 1, caption->fontMetrics().height()) << "on two lines";
}

TEST_F(SettingsCameraPageTest, FillAndMirrorButtons) {
    ASSERT_NE(button("btn_fill"), nullptr);
    ASSERT_EQ(button("btn_fill")->isChecked(), model->isCameraFillEnabled());
    // Two clicks pass through both fit modes whichever one the model started with, and leave the
    // choice as it was found.
    for (int i = 0; i < 2; ++i) {
        button("btn_fill")->click();
        const bool fill = button("btn_fill")->isChecked();
        EXPECT_EQ(page->player()->fitMode(), fill ? KivoVideoSourcePlayer::kFitModeAspectFill
                                                  : KivoVideoSourcePlayer::kFitModeAspectFit);
        EXPECT_EQ(model->isCameraFillEnabled(), fill);
    }

    auto* surface = qobject_cast<KivoSettingCameraSurface*>(page->player()->surface());
    QSignalSpy clicks(surface, &KivoSettingCameraSurface::mirrorClicked);
    // The export layer's request reaches the button without a click.
    const bool before = model->isCameraMirrorEnabled();
    // Asks for the opposite of the current state, 0 for off and 1 for on, so the button has to
    // move for the check to pass.
    controller->onSetSelfCameraMirrorModeRequest(before ? 0 : 1);
    EXPECT_EQ(button("btn_mirror")->isChecked(), !before);
    EXPECT_EQ(clicks.count(), 0);
    button("btn_mirror")->click();
    EXPECT_EQ(clicks.count(), 1);
    // The request turned mirroring over and the click turned it back, so the model is at its first
    // value again.
    EXPECT_EQ(model->isCameraMirrorEnabled(), before);
}

// A page made after the choices starts on them, and its mirror button
// follows the model's changes (and the controller's push) without a click;
// the fill push changes nothing.
TEST_F(SettingsCameraPageTest, APageStartsOnTheModelsPictureChoicesAndItsMirrorFollowsTheModel) {
    for (const bool fill : {true, false}) {
        for (const bool mirror : {true, false}) {
            SCOPED_TRACE(QStringLiteral("fill %1 mirror %2").arg(fill).arg(mirror).toStdString());
            // True just when the other two differ, so the sync box cannot pass by copying one of
            // them: with both on it is off, with mirror alone it is on.
            const bool sync = fill != mirror;
            model->enableVideoFill_fromui(fill);
            model->enableVideoMirror_fromui(mirror);
            model->syncCameraPushMirror(sync);
            KivoSettingsCameraPage fresh(nullptr);
            fresh.setupUi();
            fresh.retranslateUi();
            QCheckBox* syncBox = nullptr;
            for (QCheckBox* box : fresh.findChildren<QCheckBox*>()) {
                if (box->text() == KivoWordings::m_system_settings_publish_video_mirror)
                    syncBox = box;
            }
            ASSERT_NE(syncBox, nullptr);
            EXPECT_EQ(syncBox->isChecked(), sync);
            auto* surface = qobject_cast<KivoSettingCameraSurface*>(fresh.player()->surface());
            ASSERT_NE(surface, nullptr);
            auto* mirrorButton = surface->findChild<KivoToolButton*>("btn_mirror");
            auto* fillButton = surface->findChild<KivoToolButton*>("btn_fill");
            EXPECT_EQ(fresh.player()->fitMode(), fill ? KivoVideoSourcePlayer::kFitModeAspectFill
                                                      : KivoVideoSourcePlayer::kFitModeAspectFit);
            EXPECT_EQ(mirrorButton->isChecked(), mirror);
            EXPECT_EQ(fillButton->isChecked(), fill);

            QSignalSpy mirrorClicks(surface, &KivoSettingCameraSurface::mirrorClicked);
            QSignalSpy fillClicks(surface, &KivoSettingCameraSurface::flipClicked);
            // The page is already up here, so these two changes test following the model, where
            // the checks above tested the starting state.
            model->enableVideoMirror_fromui(!mirror);
            EXPECT_EQ(mirrorButton->isChecked(), !mirror);
            model->enableVideoFill_fromui(!fill);
            EXPECT_EQ(fillButton->isChecked(), !fill);
            fresh.enableMirror(mirror);
            EXPECT_EQ(mirrorButton->isChecked(), mirror);
            // The model has just moved the fill button to the opposite of fill. The push of fill
            // must not move it back, and the player still has the fit mode that the page started
            // with.
            fresh.enableVideoFillMode(fill);
            EXPECT_EQ(fillButton->isChecked(), !fill);
            EXPECT_EQ(fresh.player()->fitMode(), fill ? KivoVideoSourcePlayer::kFitModeAspectFill
                                                      : KivoVideoSourcePlayer::kFitModeAspectFit);
            EXPECT_EQ(mirrorClicks.count(), 0);
            EXPECT_EQ(fillClicks.count(), 0);
        }
    }
}

TEST_F(SettingsCameraPageTest, TheCameraListFollowsOneModelAtATime) {
    KivoDeviceStringListModel first(QStringList{"A", "B", "C"});
    KivoDeviceStringListModel second(QStringList{"X", "Y"});
    QSignalSpy firstChoices(&first, &KivoDeviceStringListModel::selectedIndexChanged_fromUI);
    QSignalSpy secondChoices(&second, &KivoDeviceStringListModel::selectedIndexChanged_fromUI);
    page->setCameraListModel(&first);
    page->setCameraListModel(&first);
    QComboBox* list = page->cameraList();
    list->setCurrentIndex(2);
    EXPECT_EQ(firstChoices.count(), 1) << "connected once";
    emit first.updateIndex_toUI(1);
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(firstChoices.count(), 1) << "a pushed row is no user's choice";
    // A row of -1 would clear a combo box if it were passed on; here the list has to stay on row
    // 1.
    emit first.updateIndex_toUI(-1);
    EXPECT_EQ(list->currentIndex(), 1);

    page->setCameraListModel(&second);
    // A combo box given a new model with rows starts on row 0, so row 1 is a real change. A count
    // of exactly 1 also shows that installing the model was not reported as a choice.
    list->setCurrentIndex(1);
    EXPECT_EQ(secondChoices.count(), 1);
    EXPECT_EQ(firstChoices.count(), 1);
    emit first.updateIndex_toUI(0);
    EXPECT_EQ(list->currentIndex(), 1) << "the old model is untied";
}

TEST_F(SettingsCameraPageTest, TheCameraOffOptionAndItsActionFollowEachOther) {
    QAction* action = model->disableCameraEnterRoomAction();
    // Starts from unchecked, so the tick seen later must come from the controller's request and
    // not from a setting kept earlier.
    action->setChecked(false);
    page->attachDisableCameraEnterRoomAction(action);
    QCheckBox* box = nullptr;
    for (QCheckBox* candidate : page->findChildren<QCheckBox*>()) {
        if (candidate->text() == KivoWordings::m_join_conference_close_camera)
            box = candidate;
    }
    ASSERT_NE(box, nullptr);
    // The sense is reversed: a request for camera off ticks the box, because the option means
    // joining with the camera off.
    controller->onSetSelfCameraEnableRequest(false);
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_FALSE(action->isChecked());
    EXPECT_TRUE(model->isDisableCameraEnterRoomEnabled() == false);
}

// The rows as the page shows them: the preview filling its own box, the
// camera list beside its caption below it, the two options 16 px high and
// 10 px apart below that.
TEST_F(SettingsCameraPageTest, ItsRowsLieFromTheTopEachBesideItsCaption) {
    page->show();
    kivo_testing::drainEvents();
    QWidget* player = page->player();
    EXPECT_EQ(player->pos(), QPoint(0, 0)) << "the box is the preview's size";
    EXPECT_EQ(page->player()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(page->player()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QWidget* box = player->parentWidget();

    QLabel* caption = nullptr;
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->text() == KivoWordings::m_camera)
            caption = label;
    const QList<QComboBox*> lists = page->findChildren<QComboBox*>();
    ASSERT_TRUE(caption != nullptr && lists.size() == 1);
    QComboBox* list = lists.first();
    ASSERT_TRUE(list->isVisible());
    // With one parent the two widgets share a coordinate system, so the list's y can be compared
    // with the box's bottom edge.
    EXPECT_EQ(list->parentWidget(), box->parentWidget());
    EXPECT_GT(list->y(), box->geometry().bottom());
    EXPECT_LT(caption->x(), list->x());
    // Uses the list's own x, so just the height is tested: the caption's middle must fall between
    // the list's top and bottom.
    EXPECT_TRUE(list->geometry().contains(list->x(), caption->geometry().center().y()))
        << "caption and list on one row";

    QCheckBox* mirror = nullptr;
    QCheckBox* off = nullptr;
    // A check box that does not have the mirror text is taken for the camera-off option, so a
    // third check box on the page would upset this lookup.
    for (QCheckBox* check : page->findChildren<QCheckBox*>())
        (check->text() == KivoWordings::m_system_settings_publish_video_mirror ? mirror : off) = check;
    ASSERT_TRUE(mirror && off);
    EXPECT_EQ(mirror->pos(), QPoint(0, 0)) << "the options' column has no margins";
    EXPECT_EQ(mirror->height(), 16);
    EXPECT_EQ(off->height(), 16);
    // With the first option at y 0 and 16 px high, the second has to start at 26.
    EXPECT_EQ(off->y(), mirror->y() + 16 + 10);
    // The first option's own y is 0 inside its column, so the column's position is what is
    // compared with the list.
    EXPECT_GT(mirror->parentWidget()->y(), list->geometry().bottom());
}

// Its end is in the log.
TEST_F(SettingsCameraPageTest, ItsEndIsLogged) {
    sorvel_test::LogCapture capture;
    delete page;
    // TearDown deletes the page again, which does nothing on a null pointer.
    page = nullptr;
    EXPECT_EQ(capture.countAnywhere("[destruct] camera page"), 1);
}

TEST_F(SettingsCameraPageTest, Pictures) {
    for (const char* language : {"en", "zh_CN"}) {
        sorvel_test::LanguageWordings wordings(language);
        controller->uninitialize();
        controller->showMainView(true);
        KivoWindow* window = controller->mainView();
        ASSERT_TRUE(window->isVisible());
        // No page was selected here, unlike in the other pages' picture tests, so this also checks
        // that the settings window opens on the camera page.
        ASSERT_EQ(controller->pageContainer()->currentPage(), kSettingsItemKeyCamera);
        sorvel_test::keepShot(window->grab().toImage(),
                              QStringLiteral("settings_camera_%1.png").arg(language));
        controller->closeMainView();
    }
}

}  // namespace
