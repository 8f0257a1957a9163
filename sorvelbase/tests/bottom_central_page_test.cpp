// The bottom toolbar's central page on real widgets offscreen, built from a
// test toolbar configuration: the painted badges (pixels of grab()), the
// device buttons following the local member and the device service, and the
// drop-down menus with their bindings.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardItemModel>
#include <QTemporaryFile>
#include <QWidgetAction>

#include "interfaces/managers/it_room_lock_mgr.h"
#include "old_controllers/settings/kivo_device_model.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_bar_widget_action.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "services/room_service_texts.h"
#include "support/english_wordings.h"
#include "support/in_room_fixture.h"
#include "support/kept_shots.h"
#include "support/service_doubles.h"
#include "testing/text_fit.h"
#include "ui/in_room/bottom_toolbar/member_badge_text.h"
#include "ui/in_room/bottom_toolbar/t_room_bottom_central_page.h"

using namespace sorvel_test;
using sorvel::inroom::ui::memberBadgeText;
using sorvel::inroom::ui::TRoomBottomCentralPage;

namespace {

// Holds two lists, chosen by name in build(). In "central" the microphone and speaker have a
// "more" menu, in "consoles" a "console". The four stranger entries pair each menu type with a
// tool name that no menu is built for.
const char kConfiguration[] = R"({
 "central": [
  {"name": "camera_device", "checkable": true},
  {"name": "microphone_device", "checkable": true, "menu_type": "more"},
  {"name": "speaker_device", "checkable": true, "menu_type": "more"},
  {"name": "member"},
  {"name": "record"},
  {"name": "invite", "checkable": true},
  {"name": "conference_room_more", "menu_type": "more"},
  {"name": "room_share__sharings", "menu_type": "tableview"},
  {"name": "share_separator"},
  {"name": "room_more_toolbox", "menu_type": "toolbox"},
  {"name": "stranger_more", "menu_type": "more"},
  {"name": "stranger_console", "menu_type": "console"},
  {"name": "stranger_table", "menu_type": "tableview"},
  {"name": "stranger_toolbox", "menu_type": "toolbox"}
 ],
 "consoles": [
  {"name": "microphone_device", "checkable": true, "menu_type": "console"},
  {"name": "speaker_device", "checkable": true, "menu_type": "console"}
 ]
})";

class DeviceServiceDouble : public FakeDeviceService {
    Q_OBJECT
  signals:
    void speakerMuteChanged(bool muted);
};

class StreamServiceDouble : public StreamServiceStub {
    Q_OBJECT
  public:
    // Keeps each request in order, so the tests can tell a click, which adds an entry, from a
    // state set from outside, which must not.
    void pullAudioOnly(bool on) override { audioOnly << on; }
    QVector<bool> audioOnly;
};

class RoomLockDouble : public QObject, public ITRoomLockMgr {
    Q_OBJECT
    Q_INTERFACES(ITRoomLockMgr)
  public:
    // Records and accepts the request but leaves the state alone. Only remoteLock() changes it and
    // tells the page, so a test can keep apart what the button asked for and what the room
    // reported.
    bool lockRoom(bool lock) override {
        requests << lock;
        return true;
    }
    bool isLocked() const override { return locked; }
    void remoteLock(bool value) {
        locked = value;
        emit statusChanged(value);
    }
    bool locked = false;
    QVector<bool> requests;
  signals:
    void statusChanged(bool locked);
    void statusReseted(bool locked);
};

class CentralPageTest : public ::testing::Test {
  protected:
    // The members below, the page among them, are constructed before this body runs. What needs
    // the configuration or the services therefore happens in build(), after both are ready.
    CentralPageTest() {
        EXPECT_TRUE(file.open());
        file.write(kConfiguration);
        // The list opens the file by its name, so the text must have left the write buffer.
        file.flush();
        KivoToolElementList::setConfigurationPath(file.fileName());
        room.addService(QStringLiteral("Sorvel.ITDeviceService"), &devices);
        room.addService(QStringLiteral("Sorvel.ITStreamService"), &streams);
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface(QStringLiteral("Sorvel.ITRoomLockMgr"), &lock);
        // Joins with the camera on and the microphone off; the tests of the device buttons start
        // from that state.
        me = room.members->addMember(QStringLiteral("me"), true, false, true);
    }
    // The path is static and the temporary file is removed with the fixture, so a later list must
    // not be left pointing at it.
    ~CentralPageTest() override { KivoToolElementList::setConfigurationPath(QString()); }

    void build(const QString& listName = QStringLiteral("central")) {
        // The list is a child of the page and is deleted with it. Code that must be in place
        // before the menus are made, such as the lock's visibility function, has to run before
        // build().
        list = new KivoToolElementList(listName, &page);
        page.attachCentralToolbarModel(list);
        page.resize(1200, TRoomBottomCentralPage::kPageHeight);
    }
    template <typename T>
    T* find(const char* name) {
        // Gives null when no child of that type has the name, so tests that expect a widget to be
        // missing can use it as well.
        return page.findChild<T*>(QString::fromLatin1(name));
    }
    // The button's icon area painted alone, as the painters see it.
    QImage paintedIcon(const QString& tool, QIcon::Mode mode = QIcon::Normal) {
        // Fixing the button to 56 x 40 without text makes its image match the icon area, so the
        // pixel positions in the tests count from the icon's top left corner. The changes stay on
        // the button for the rest of the test.
        QToolButton* button = page.toCentralToolButton(tool);
        button->setIconSize(QSize(56, 40));
        button->setFixedSize(56, 40);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setEnabled(mode != QIcon::Disabled);
        return button->grab().toImage();
    }

    QTemporaryFile file;
    InRoomFixture room;
    DeviceServiceDouble devices;
    StreamServiceDouble streams;
    RoomLockDouble lock;
    TMemberModelSharedPointer me;
    // Declared after the services and the lock double, so it is destroyed before them.
    TRoomBottomCentralPage page;
    KivoToolElementList* list = nullptr;
};

TEST(MemberBadgeText, CountsByRoomType) {
    // Large rooms round to one decimal: 1234 gives 1.2k. Rounding does not move a count to the
    // next unit, so 9999 is 10.0k, while 10000 starts the next unit at 1.0w. Other rooms stop at
    // 999+. Zero shows as 1 in both, since the member looking at it is there.
    struct Case {
        unsigned count;
        bool large;
        const char* text;
    } cases[] = {
        {0, true, "1"},        {999, true, "999"},    {1000, true, "1.0k"},   {1234, true, "1.2k"},
        {9999, true, "10.0k"}, {10000, true, "1.0w"}, {99999, true, "10.0w"}, {999, false, "999"},
        {1000, false, "999+"}, {0, false, "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(memberBadgeText(c.count, c.large), c.text) << c.count << " " << c.large;
}

TEST_F(CentralPageTest, MemberBadgeAndRedDotArePainted) {
    build();
    page.show();
    page.updateMemberCount(5);
    QImage plain = paintedIcon(RoomService::kToolNameMember);
    // The point (44, 7) lies inside the red dot, so it is checked before and after the dot is
    // switched on.
    EXPECT_NE(plain.pixelColor(56 - 12, 7), QColor(QStringLiteral("#ff4c4e")));
    // The 3-pixel outline of the one-character badge (30, 21, 14, 10).
    EXPECT_EQ(plain.pixelColor(37, 20), QColor(QStringLiteral("#242424")));

    page.showMemberRedPoint(true);
    const QImage dotted = paintedIcon(RoomService::kToolNameMember);
    EXPECT_EQ(dotted.pixelColor(56 - 12, 7), QColor(QStringLiteral("#ff4c4e")));
}

TEST_F(CentralPageTest, RecordSignIsACircleOrASquare) {
    build();
    page.show();
    const QImage idle = paintedIcon(RoomService::kToolNameRecord);
    EXPECT_EQ(idle.pixelColor(27, 17), QColor(QStringLiteral("#ff0101")));
    // The point is 3 pixels left of and 3 above the one checked before, about 4.2 pixels away on
    // the diagonal: outside the circle but inside the square, so it tells the two shapes apart.
    EXPECT_NE(idle.pixelColor(24, 14), QColor(QStringLiteral("#ff0101")));  // circle's corner
    page.updateRecordStatus(true);
    const QImage recording = paintedIcon(RoomService::kToolNameRecord);
    EXPECT_EQ(recording.pixelColor(24, 14), QColor(QStringLiteral("#ff0101")));
}

TEST_F(CentralPageTest, DeviceErrorBadgeOnlyWhileTheDeviceIsOn) {
    build();
    page.show();
    const QColor red(235, 46, 31);
    // A clear icon, so the badge's circle shows through.
    QPixmap clear(12, 12);
    clear.fill(Qt::transparent);
    KivoThemer::instance()->setIcon(QString::fromLatin1(Theme::Icon::kDeviceErrorIcon), clear);
    // From this call on the buttons follow the local member; without it, enabling the microphone
    // below would not check the button.
    page.onRoomAvStatusInited();
    // The error is stored while the microphone is off: the flag is true at once, but the badge at
    // (34, 26) appears only after the device is switched on.
    page.showMicrophoneErrorStyle(true);
    EXPECT_TRUE(page.microphoneError());
    EXPECT_NE(paintedIcon(RoomService::kToolNameMicrophoneDevice).pixelColor(34, 26), red);
    me->setMicrophoneEnabled(true);
    EXPECT_TRUE(page.toCentralToolButton(RoomService::kToolNameMicrophoneDevice)->isChecked());
    EXPECT_EQ(paintedIcon(RoomService::kToolNameMicrophoneDevice).pixelColor(34, 26), red);
    page.showMicrophoneErrorStyle(false);
    EXPECT_NE(paintedIcon(RoomService::kToolNameMicrophoneDevice).pixelColor(34, 26), red);
}

TEST_F(CentralPageTest, ErrorStylesSetTooltips) {
    build();
    page.showCameraErrorStyle(true);
    EXPECT_TRUE(page.cameraError());
    EXPECT_EQ(list->action(RoomService::kToolNameCameraDevice)->toolTip(),
              KivoWordings::m_camera_error);
    // Taking the error back has to restore the usual tooltip as well, not just the flag.
    page.showCameraErrorStyle(false);
    EXPECT_EQ(list->action(RoomService::kToolNameCameraDevice)->toolTip(),
              KivoWordings::m_open_or_close_camera);
}

TEST_F(CentralPageTest, DeviceButtonsFollowTheMemberWithoutRequests) {
    build();
    // The list's triggered signal is what the rest of the program takes as a user's request. If
    // following the member raised it, a state reported by the room would be sent back as a new
    // request.
    QSignalSpy requests(list, &KivoToolElementList::triggered);
    page.onRoomAvStatusInited();
    page.onRoomAvStatusInited();  // unique connections
    QAction* camera = list->action(RoomService::kToolNameCameraDevice);
    QAction* mic = list->action(RoomService::kToolNameMicrophoneDevice);
    EXPECT_TRUE(camera->isChecked());
    EXPECT_FALSE(mic->isChecked());
    me->setCameraEnabled(false);
    me->setMicrophoneEnabled(true);
    EXPECT_FALSE(camera->isChecked());
    EXPECT_TRUE(mic->isChecked());
    // The switch inside the microphone menu is a separate button and has to follow the same state,
    // so its text now offers to close the microphone.
    EXPECT_EQ(page.toolBarMenuMicButton()->text(), KivoWordings::m_close_microphone);
    EXPECT_EQ(requests.count(), 0);

    // A user toggle of the camera button is a request.
    page.toCentralToolButton(RoomService::kToolNameCameraDevice)->toggle();
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0).toString(), RoomService::kToolNameCameraDevice);
}

TEST_F(CentralPageTest, SpeakerFollowsMuteOnceAndStaysOutOfTheRow) {
    build();
    page.show();
    // The page is shown, so the button is hidden on its own account; its action still exists and
    // keeps the state.
    EXPECT_FALSE(page.toCentralToolButton(RoomService::kToolNameSpeakerDevice)->isVisible());
    page.onRoomAvStatusInited();
    QAction* speaker = list->action(RoomService::kToolNameSpeakerDevice);
    // QAction emits changed() when setChecked() flips its state, unless its signals are blocked. A
    // count of zero therefore shows that the mute reports are taken over without announcing a
    // change to the action's listeners.
    QSignalSpy changed(speaker, &QAction::changed);
    emit devices.speakerMuteChanged(true);
    emit devices.speakerMuteChanged(true);
    EXPECT_TRUE(speaker->isChecked());
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(CentralPageTest, MicrophoneMenuSwitchActsAsTheToolbarButton) {
    build();
    QAction* mic = list->action(RoomService::kToolNameMicrophoneDevice);
    QSignalSpy triggered(mic, &QAction::triggered);
    // The menu button goes through the toolbar's own action, so both ways of switching end in the
    // same handler, and one click must trigger it just once.
    page.toolBarMenuMicButton()->click();
    EXPECT_EQ(triggered.count(), 1);
    QSignalSpy settings(&page, &TRoomBottomCentralPage::micSettingPageRequest);
    find<QToolButton>("menu_btn_mic_more")->click();
    EXPECT_EQ(settings.count(), 1);
}

// The shipped toolbars: the microphone's button only switches it; the arrow
// beside it only opens the device menu, which holds the settings entry. One
// arrow each, drawn by the arrow's own picture.
TEST_F(CentralPageTest, TheMicrophoneArrowOpensItsMenuAndSwitchesNothing) {
    // Undoes the path set by the fixture's constructor, so the lists below come from the shipped
    // configuration.
    KivoToolElementList::setConfigurationPath(QString());
    for (const char* language : {"zh_CN", "en", "zh_TW", "ja", "ko"})
    for (const char* toolbar : {"conference_central_tool", "large_central_tool"}) {
        SCOPED_TRACE(std::string(toolbar) + " " + language);
        // Must be in force before the page is built, because the texts are filled in then, and
        // must last for the whole round. Five languages and two toolbars make ten rounds.
        const LanguageWordings words(language);
        KivoToolElementList* shipped = new KivoToolElementList(QString::fromLatin1(toolbar), &page);
        // This is the page under test; it hides the fixture's member of the same name for the rest
        // of the loop.
        TRoomBottomCentralPage room;
        room.attachCentralToolbarModel(shipped);
        room.resize(1200, TRoomBottomCentralPage::kPageHeight);
        room.show();
        auto* mic = qobject_cast<KivoToolButton*>(
            room.toCentralToolButton(RoomService::kToolNameMicrophoneDevice));
        auto* arrow = qobject_cast<KivoToolButton*>(
            room.toCentralToolButton(RoomService::kToolNameMicrophoneDeviceArrow));
        ASSERT_NE(mic, nullptr);
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(arrow->isVisible());
        EXPECT_FALSE(mic->isMenuArrowEnabled());
        EXPECT_FALSE(arrow->isMenuArrowEnabled()) << "its picture is the arrow";
        // The menu belongs to the arrow alone. If the microphone had one too, a click meant to
        // switch it could open the menu instead.
        EXPECT_EQ(room.toToolElementMenuAction(RoomService::kToolNameMicrophoneDevice), nullptr);
        ASSERT_NE(room.toToolElementMenuAction(RoomService::kToolNameMicrophoneDeviceArrow),
                  nullptr);

        QAction* micAction = shipped->action(RoomService::kToolNameMicrophoneDevice);
        // The state is compared with itself before the click, so the test does not depend on how
        // the microphone starts.
        const bool before = micAction->isChecked();
        QSignalSpy triggered(shipped, &KivoToolElementList::triggered);
        arrow->click();
        auto* menu = room.findChild<QMenu*>(RoomService::kToolNameMicrophoneDeviceArrow + "_menu");
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(micAction->isChecked(), before);
        // The arrow may report a click of its own; what must not appear is the microphone's name,
        // which would switch the device.
        for (const QList<QVariant>& call : triggered)
            EXPECT_NE(call.at(0).toString(), RoomService::kToolNameMicrophoneDevice);
        EXPECT_NE(menu->findChild<QComboBox*>("menu_combo_mic_list"), nullptr);
        // The volume caption and the automatic switch stay apart and whole.
        auto* agc = menu->findChild<QCheckBox*>("menu_combox_mic_agc");
        ASSERT_NE(agc, nullptr);
        QLabel* volume = nullptr;
        // The caption is found by its text among the labels that share a parent with the check
        // box, so the search has to use the wording of the current language.
        for (QLabel* label : agc->parentWidget()->findChildren<QLabel*>())
            volume = label->text() == KivoWordings::m_volume ? label : volume;
        ASSERT_NE(volume, nullptr);
        // Long captions in some languages could push the two into each other. This checks that
        // they do not overlap, and the widths below that neither is cut short.
        EXPECT_FALSE(volume->geometry().intersects(agc->geometry()))
            << volume->geometry().x() << "+" << volume->width() << " vs " << agc->geometry().x();
        EXPECT_GE(agc->width(), agc->sizeHint().width());
        EXPECT_GE(volume->width(), volume->sizeHint().width());
        EXPECT_EQ(text_fit::faults(agc->parentWidget(), QString::fromLatin1(language)), QStringList());
        sorvel_test::keepShot(room.grab().toImage(),
                              QStringLiteral("microphone_arrow_%1_%2.png").arg(toolbar, language));
        sorvel_test::keepShot(menu->grab().toImage(),
                              QStringLiteral("microphone_menu_%1_%2.png").arg(toolbar, language));
        QSignalSpy settings(&room, &TRoomBottomCentralPage::micSettingPageRequest);
        auto* entry = menu->findChild<QToolButton*>("menu_btn_mic_settings");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text(), KivoWordings::m_setting);
        // Besides asking for the settings page once, the entry has to close the menu it sits in.
        entry->click();
        EXPECT_EQ(settings.count(), 1);
        EXPECT_FALSE(menu->isVisible());

        // The button switches the microphone and opens nothing.
        triggered.clear();
        mic->click();
        ASSERT_EQ(triggered.count(), 1);
        EXPECT_EQ(triggered.at(0).at(0).toString(), RoomService::kToolNameMicrophoneDevice);
        EXPECT_FALSE(menu->isVisible());
    }
}

TEST_F(CentralPageTest, FactoriesBuildOnlyTheirTools) {
    build();
    // An unknown name gives no menu action for any of the four menu types, rather than an empty
    // menu or one made for another tool.
    for (const char* stranger :
         {"stranger_more", "stranger_console", "stranger_table", "stranger_toolbox"})
        EXPECT_EQ(page.toToolElementMenuAction(QString::fromLatin1(stranger)), nullptr) << stranger;
    ASSERT_NE(page.toToolElementMenuAction(RoomService::kToolNameRoomMoreToolbox), nullptr);
    EXPECT_EQ(page.toToolElementMenuAction(RoomService::kToolNameRoomMoreToolbox)->defaultWidget(),
              find<QWidget>("container_toolbox_list"));

    QSignalSpy triggered(list, &KivoToolElementList::triggered);
    // A button inside the toolbox reports through the same signal of the list as the toolbar's
    // buttons, with its tool name as the first argument.
    find<QToolButton>("btn_toolbox_timer")->click();
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered.at(0).at(0).toString(), RoomService::kToolNameToolboxTimer);
}

TEST_F(CentralPageTest, OpenSharesMenuSizesByCount) {
    // There is no menu to attach to yet and the model is null; the call must be harmless.
    page.attachCurrentSharingListForCentralToolbar(nullptr);  // before the menu: nothing
    build();
    QStandardItemModel shares;
    page.attachCurrentSharingListForCentralToolbar(&shares);
    QWidget* container = find<QWidget>("container_sharings_list");
    ASSERT_NE(container, nullptr);
    struct Case {
        int count;
        int height;
    } cases[] = {{0, 48}, {1, 48}, {8, 300}, {9, 300}, {3, 120}};
    for (const Case& c : cases) {
        shares.setRowCount(c.count);
        EXPECT_EQ(container->height(), c.height) << c.count;
    }
    EXPECT_EQ(container->width(), 220);

    // Shown with shares and the permission only.
    page.show();
    // The model still holds the three rows of the last case, so it is the missing permission that
    // hides the button and its separator.
    EXPECT_FALSE(page.toCentralToolButton(RoomService::kToolNameRoomSharings)->isVisible());
    EXPECT_FALSE(
        page.toCentralToolButton(RoomService::kToolNameRoomSharingsSeparator)->isVisible());
    page.onCurrentMemberPermissionsChanged(me, true);
    EXPECT_TRUE(page.toCentralToolButton(RoomService::kToolNameRoomSharings)->isVisible());
    EXPECT_TRUE(page.toCentralToolButton(RoomService::kToolNameRoomSharingsSeparator)->isVisible());
    // The permission is still there; removing the last share alone hides the button again, without
    // a further call to the page.
    shares.setRowCount(0);
    EXPECT_FALSE(page.toCentralToolButton(RoomService::kToolNameRoomSharings)->isVisible());
}

TEST_F(CentralPageTest, RoomMoreMenuAudioOnlyAndLock) {
    lock.locked = false;
    build();
    QWidget* container = find<QWidget>("room_more_menu_container");
    ASSERT_NE(container, nullptr);
    // Two entries are in the menu here. Without the lock it is 62 high, 40 less, as the test
    // further down checks.
    EXPECT_EQ(container->size(), QSize(190, 102));

    QToolButton* audioOnly = find<QToolButton>("menu_btn_stream_economize");
    audioOnly->click();
    EXPECT_EQ(audioOnly->text(),
              KivoWordings::m_caption_value_p.arg(KivoWordings::m_audio_only, KivoWordings::m_on));
    audioOnly->click();
    EXPECT_EQ(streams.audioOnly, QVector<bool>({true, false}));
    EXPECT_EQ(audioOnly->text(),
              KivoWordings::m_caption_value_p.arg(KivoWordings::m_audio_only, KivoWordings::m_off));
    // A state reported from outside moves the button but asks for nothing: the requests stay at
    // the two made by the clicks.
    page.onAudioOnlyChanged(true);
    EXPECT_TRUE(audioOnly->isChecked());
    EXPECT_TRUE(audioOnly->property("is_checked").toBool());
    EXPECT_EQ(streams.audioOnly.size(), 2);

    QToolButton* lockButton = find<QToolButton>("menu_btn_lock_room");
    EXPECT_EQ(lockButton->text(), KivoWordings::m_lock_conference);
    // The room's report changes both the check mark and the text, so the next click has to ask for
    // the opposite.
    lock.remoteLock(true);
    EXPECT_TRUE(lockButton->isChecked());
    EXPECT_EQ(lockButton->text(), KivoWordings::m_unlock_conference);
    lockButton->click();
    // One entry, and it is false: the click asks to unlock, and the remote change before it sent
    // no request of its own.
    EXPECT_EQ(lock.requests, QVector<bool>({false}));
}

// Chinese and Japanese set the full-width colon, tight on both sides.
TEST_F(CentralPageTest, TheAudioOnlyStateReadsInItsLanguagesPunctuation) {
    struct Case {
        const char* language;
        const char* off;
        const char* on;
    };
    for (const Case& c : {Case{"en", "Audio Only: Off", "Audio Only: On"},
                          Case{"zh_CN", "仅音频：关闭", "仅音频：开启"},
                          Case{"zh_TW", "僅音訊：關閉", "僅音訊：開啟"},
                          Case{"ja", "音声のみ：オフ", "音声のみ：オン"},
                          Case{"ko", "오디오만: 꺼짐", "오디오만: 켜짐"}}) {
        SCOPED_TRACE(c.language);
        // Created before the page, which takes its texts when it is built, and kept until the end
        // of the round.
        const LanguageWordings words(c.language);
        ASSERT_TRUE(words.loaded());
        TRoomBottomCentralPage room;
        room.attachCentralToolbarModel(new KivoToolElementList(QStringLiteral("central"), &room));
        auto* audioOnly = room.findChild<QToolButton*>(QStringLiteral("menu_btn_stream_economize"));
        ASSERT_NE(audioOnly, nullptr);
        // The page starts with audio only off, and the state is part of the button's text, so both
        // halves have to be in the right language.
        EXPECT_EQ(audioOnly->text(), QString::fromUtf8(c.off));
        room.onAudioOnlyChanged(true);
        EXPECT_EQ(audioOnly->text(), QString::fromUtf8(c.on));
        keepShot(audioOnly->grab().toImage(), QStringLiteral("audio_only_%1.png").arg(c.language));
    }
}

TEST_F(CentralPageTest, RoomMoreMenuWithoutTheLock) {
    // Set before build(), because the menu is made there and its size depends on whether the lock
    // has a place in it.
    page.attachRoomLockVisibleFunc([] { return false; });
    build();
    EXPECT_EQ(find<QWidget>("room_more_menu_container")->size(), QSize(190, 62));
    EXPECT_EQ(find<QToolButton>("menu_btn_lock_room"), nullptr);
}

TEST_F(CentralPageTest, ConsolesFollowTheDeviceModels) {
    build(QStringLiteral("consoles"));
    KivoDeviceStringListModel mics(QStringList{"Default", "USB"});
    // Attached twice on purpose: the single pick counted below shows that the second call does not
    // double the connections.
    page.attachMicrophoneListModel(&mics);
    page.attachMicrophoneListModel(&mics);
    QSignalSpy picked(&mics, &KivoDeviceStringListModel::selectedIndexChanged_fromUI);
    QComboBox* combo = find<QComboBox>("menu_combo_mic_list");
    combo->setCurrentIndex(1);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 1);
    // The model moves the combo box, and this must not come back to it as a pick by the user, so
    // the count remains one.
    emit mics.updateIndex_toUI(0);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(picked.count(), 1);

    QSlider* slider = find<QSlider>("menu_mic_volumn_slider");
    QLabel* value = find<QLabel>("label_mic_slider_display");
    QSignalSpy volume(&page, &TRoomBottomCentralPage::microphoneVolumeChangedRequested);
    emit mics.currentMicrophoneVolumeChanged_toui(40);
    EXPECT_EQ(slider->value(), 40);
    EXPECT_EQ(value->text(), "40");
    // Volumes run from 0 to 100. A value outside is ignored, not clamped: 101 would otherwise show
    // 100 and -1 would show 0, but both leave 40.
    for (int outside : {101, -1})
        page.setMicrophoneDeviceVolume(outside);
    EXPECT_EQ(slider->value(), 40);
    EXPECT_EQ(value->text(), "40");
    page.setMicrophoneDeviceVolume(0);
    EXPECT_EQ(value->text(), "0");
    // Neither the model's report of 40 nor the call with 0 counts as a request. Moving the slider
    // itself, as done next, does.
    EXPECT_EQ(volume.count(), 0);
    slider->setValue(70);
    EXPECT_EQ(volume.count(), 1);

    QSignalSpy agc(&mics, &KivoDeviceStringListModel::enableMicrophoneAGC_fromui);
    // With the automatic control on, the volume is not the user's to set, so the slider is
    // disabled. The model's report that it is off must give the slider back and clear the check
    // box.
    find<QCheckBox>("menu_combox_mic_agc")->click();
    EXPECT_FALSE(slider->isEnabled());
    ASSERT_EQ(agc.count(), 1);
    EXPECT_TRUE(agc.at(0).at(0).toBool());
    emit mics.microphoneAGCEnableStateChanged_toui(false);
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("menu_combox_mic_agc")->isChecked());
    // The echo leaves the check box answering the user.
    find<QCheckBox>("menu_combox_mic_agc")->click();
    EXPECT_EQ(agc.count(), 2);

    // A replaced model no longer reaches the console.
    KivoDeviceStringListModel other(QStringList{"Default", "USB", "Jack"});
    // The first model is still alive and can still emit, so the page has to disconnect it by
    // itself. The check is for "not 12" because attaching the new model may change the shown
    // value.
    page.attachMicrophoneListModel(&other);
    emit mics.currentMicrophoneVolumeChanged_toui(12);
    EXPECT_NE(value->text(), "12");

    KivoDeviceStringListModel speakers(QStringList{"Default"});
    page.attachSpeakerListModel(&speakers);
    emit speakers.currentSpeakerVolumeChanged_toui(15);
    EXPECT_EQ(find<QLabel>("label_speaker_slider_display")->text(), "15");
}

TEST_F(CentralPageTest, UnknownToolHasNoPosition) {
    build();
    // QPoint() is (0, 0): an unknown name gives a null point and no failure, so the result alone
    // does not tell a caller that the tool is missing.
    EXPECT_EQ(page.getCentralToolButtonPos(QStringLiteral("nothing")), QPoint());
}

}  // namespace

#include "bottom_central_page_test.moc"
