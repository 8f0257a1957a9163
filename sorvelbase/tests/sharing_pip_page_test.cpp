// The picture-in-picture window and its manager on real widgets offscreen,
// over the video-tile doubles: when the window shows, which speaker it
// shows and keeps valid, the stream it asks for, its buttons' rights, the
// more menu (speaker list and permission item), the drag report and the
// button bar's place (KIVO_SHOT_DIR keeps pictures, English and Chinese).
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWidgetAction>

#include "common/wordings/kivo_wordings.h"
#include "managers/in_room/ui/normal_sharing/t_pip_page_ui_mgr.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_tovrin_source_model.h"
#include "old_controllers/video_player/surface/kivo_surface_menu_model.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "core_service/kivo_app_misc_service.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "support/app_services_fixture.h"
#include "support/english_wordings.h"
#include "support/scoped_wordings.h"
#include "support/log_capture.h"
#include "support/tooltips_double.h"
#include "support/video_tile_doubles.h"
#include "testing/qt_wait.h"
#include "ui/in_room/normal_sharing/pip/t_sharing_pip_page.h"
#include "ui/in_room/video_seats/t_room_video_seat_cell.h"

using namespace sorvel_test;
using sorvel::inroom::mgr::TPiPPageUIMgr;
using sorvel::inroom::ui::TSharingPiPPage;

namespace {

// The comments and messages below also call this one layout 4; it is the mode the fixture starts
// in.
constexpr auto kEmbed = KivoGateway::Room::kLayoutEmbed;
constexpr auto kGallery = KivoGateway::Room::kLayoutGallery;

// The doubles come from the VideoTileWorld base, so they are built before the members below and
// outlive them. Tests change the doubles, then either let their notifications reach the window or
// call its slots directly.
class SharingPiPPageTest : public ::testing::Test, public VideoTileWorld {
  protected:
    // The viewer is member 1 and a host; tests that need fewer rights lower the role themselves.
    // The window does not exist yet, so a test can still change the layout, sources or speaker
    // before the first page() call builds it.
    SharingPiPPageTest() {
        me = members->addMember(QStringLiteral("1"), true, true, true);
        me->setRole(kMemberRoleHost);
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface(QStringLiteral("Sorvel.ITTooltipUIMgr"), &tooltips);
        layout->mode = kEmbed;
    }
    // The window goes here, before the manager and the tooltip double are destroyed as members. If
    // no window is left, getView() gives null and the delete does nothing.
    ~SharingPiPPageTest() override { delete manager.getView(); }

    // The first call builds the window and later calls return the same one, because createView()
    // does so. After a "delete manager.getView()" the next call builds a fresh window, which some
    // tests use to start clean.
    TSharingPiPPage* page() { return static_cast<TSharingPiPPage*>(manager.createView()); }
    // A source of a member the list knows (camera on), with the actions the
    // video-sources manager gives every source.
    QSharedPointer<KivoVideoSourceModel> source(const QString& id, bool camera = true) {
        QSharedPointer<KivoVideoSourceModel> made = sourceFor(id);
        // The member is used without a null check, so it must be in the list by this point.
        // Setting the camera here, before the source is handed to the window, lets the window see
        // the right state at its first look.
        members->getMemberWithUserID(id)->setCameraEnabled(camera);
        withActions(made);
        return made;
    }
    static void withActions(const QSharedPointer<KivoVideoSourceModel>& made) {
        // Checkable matters for the permission test: triggering a checkable action flips its
        // checked state, and that flip is what the test looks for.
        for (const char* name : {"camera", "mute", "permissions"})
            made->addAction(QString::fromLatin1(name))->setCheckable(true);
    }
    // Gives an empty string when no source is attached to the tile. It goes through page(), so it
    // builds the window if there is none.
    QString shownId() {
        const auto shown = page()->seatCell()->attachedSource();
        return shown.isNull() ? QString() : shown->id();
    }
    // Turns the latest stream request into short text: user 2 asked for with the large flag reads
    // "2+", without it "2". An empty result can mean an empty request or no request at all, so a
    // test that must tell them apart looks at visible->lists itself.
    QStringList lastVisibleList() {
        QStringList ids;
        if (!visible->lists.isEmpty())
            for (const TViewCellInfo& cell : visible->lists.last())
                ids << cell.userID + (cell.large ? "+" : "");
        return ids;
    }
    // Counts one wording among all tooltips since the test began. Nothing resets the count, so an
    // unchanged number later in a test shows that no further tooltip of this kind came up.
    int tooltipCount() {
        int count = 0;
        for (const ITTooltipUIMgr::TooltipParam& param : tooltips.shown)
            count += param.text == KivoWordings::m_sync_layout_embed_speaker_camera_off;
        return count;
    }
    // Walks from the open menu's first item to its submenu, then to the widget held by that
    // submenu's first action, and finds the list view inside. Null means some step is absent, as
    // when the viewer may not choose a speaker; popupMenu() must have run before.
    QListView* speakerList() {
        KivoMenu* menu = page()->menu();
        if (menu == nullptr || menu->actions().isEmpty() || menu->actions().first()->menu() == nullptr)
            return nullptr;
        QMenu* submenu = menu->actions().first()->menu();
        if (submenu->actions().isEmpty())
            return nullptr;
        auto* holder = qobject_cast<QWidgetAction*>(submenu->actions().first());
        return holder == nullptr ? nullptr : holder->defaultWidget()->findChild<QListView*>();
    }

    // The order of these members counts: they are destroyed from the last to the first, so the
    // manager goes while the tooltip double and the English wordings still exist.
    EnglishWordings english;
    TooltipsDouble tooltips;
    TMemberModelSharedPointer me;
    TPiPPageUIMgr manager;
};

TEST_F(SharingPiPPageTest, TheWindowShowsOnlyInTheEmbedLayoutWithSources) {
    // The window is made on demand: a new manager has none until createView() is called.
    EXPECT_EQ(manager.getView(), nullptr);
    layout->mode = kGallery;
    TSharingPiPPage* shown = page();
    EXPECT_EQ(manager.createView(), shown);
    EXPECT_EQ(shown->size(), QSize(314, 181));
    EXPECT_EQ(shown->minimumSize(), QSize(282, 163));
    EXPECT_EQ(shown->maximumSize(), QSize(640, 360));
    EXPECT_TRUE(shown->isBorderResizeEnabled());

    sources->setSources({source("2")});
    // The source for 2 stays in place throughout, so it is the mode alone that keeps the window
    // hidden in these three rounds.
    for (auto mode : {kGallery, KivoGateway::Room::kLayoutSpeech, KivoGateway::Room::kLayoutDataOnly}) {
        SCOPED_TRACE(mode);
        layout->switchMode(mode);
        EXPECT_FALSE(shown->isVisible());
        // Outside layout 4 the speaker slots do nothing.
        shown->onSpeakerIdChanged(QStringLiteral("2"));
        shown->checkSetHimAsSpeakerIsValid();
        shown->onCurrentUserRoleChanged({}, 0);
        EXPECT_TRUE(shownId().isEmpty());
        EXPECT_TRUE(layout->localSpeakerCalls.isEmpty());
        EXPECT_TRUE(visible->lists.isEmpty());
    }
    // No slot is called by hand here: the mode change itself shows the window and makes it pick
    // source 2.
    layout->switchMode(kEmbed);
    EXPECT_TRUE(shown->isVisible()) << "layout 4 with a source";
    EXPECT_EQ(shownId(), "2") << "the first source became the speaker";
    sources->setSources({});
    EXPECT_FALSE(shown->isVisible()) << "no sources";
}

TEST_F(SharingPiPPageTest, TheSpeakerIsKeptValidAndOnlyItsStreamIsAsked) {
    page();
    // No sources while the user chooses: the speaker is cleared, once per check.
    layout->localSpeaker = QStringLiteral("9");
    page()->checkSetHimAsSpeakerIsValid();
    EXPECT_EQ(layout->localSpeakerCalls, QStringList{""});
    EXPECT_EQ(tooltipCount(), 1);
    EXPECT_FALSE(page()->isVisible());

    // A speaker without a source is replaced by the first source.
    layout->localSpeaker = QStringLiteral("9");
    // Drops the call recorded by the check above, so that first() below speaks of the new sources.
    layout->localSpeakerCalls.clear();
    const auto two = source("2");
    const auto three = source("3", false);
    // setSources() makes the window react on its own. Tests that assign the sources field directly
    // follow it with a slot call, a state change or a new window.
    sources->setSources({two, three});
    EXPECT_EQ(layout->localSpeakerCalls.first(), "2");
    EXPECT_EQ(shownId(), "2");
    EXPECT_TRUE(page()->isVisible());
    EXPECT_EQ(lastVisibleList(), QStringList{"2+"}) << "the speaker's full-quality stream";
    EXPECT_TRUE(two->isPresented());
    auto* surface = page()->seatCell()->videoSurface();
    ASSERT_NE(surface, nullptr);
    // Both outcomes are accepted, a tile without a camera button and one whose button is hidden.
    EXPECT_TRUE(surface->cameraButton() == nullptr || surface->cameraButton()->isHidden())
        << "the window's own buttons stand in for the tile's";

    // A speaker with the camera off: nothing is played.
    layout->setLocalSpeakerId(QStringLiteral("3"));
    EXPECT_EQ(shownId(), "3");
    // The tile still holds source 3 while the stream request is empty: which speaker is shown and
    // which stream is asked for are decided separately.
    EXPECT_TRUE(lastVisibleList().isEmpty());
    // Still the one tooltip from the first check: neither the replacement of 9 by 2 nor the
    // speaker with the camera off added another, whatever the wording's name suggests.
    EXPECT_EQ(tooltipCount(), 1);
}

TEST_F(SharingPiPPageTest, ASynchronisedSpeakerWithoutSourceIsStoodInFor) {
    // The field shown is the source expected in the tile; localSpeaker is the viewer's own choice
    // expected in the layout double after the check.
    struct Row {
        const char* name;
        QStringList sources;  // first is the highest weight
        QString shown;
        QString localSpeaker;
    };
    // Member 77 synchronises speaker 3; the local speaker was 2.
    const Row rows[] = {
        {"speaker has a source", {"2", "3"}, "3", "2"},
        {"first source another's", {"2", "4"}, "2", "2"},
        {"first source my own", {"1", "2"}, "1", "1"},
        {"no sources", {}, "", "2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new window for each row, so that a source attached in the row before cannot pass for
        // this row's result.
        delete manager.getView();
        layout->localSpeakerCalls.clear();
        layout->localSpeaker = QStringLiteral("2");
        QList<QSharedPointer<KivoVideoSourceModel>> list;
        for (const QString& id : row.sources)
            list << source(id);
        sources->sources = list;
        layoutService->state = LayoutModeInfo{kEmbed, 3, true, 77};
        page()->checkSetHimAsSpeakerIsValid();
        EXPECT_EQ(shownId(), row.shown);
        EXPECT_EQ(layout->localSpeaker, row.localSpeaker);
        // Calls are compared as well as the value: setting the local speaker to 2 again would
        // leave the value right but still fail here.
        EXPECT_EQ(layout->localSpeakerCalls.isEmpty(), row.localSpeaker == "2");
        EXPECT_EQ(page()->isVisible(), !row.shown.isEmpty());
        EXPECT_EQ(tooltipCount(), 0) << "another member's layout: no tooltip";
    }
    // The synchronised speaker follows the room's changes.
    sources->sources = {source("2"), source("3")};
    // The last row left no sources and a hidden window; the state change alone is enough to bring
    // up speaker 2 from the newly assigned sources.
    layoutService->setState(LayoutModeInfo{kEmbed, 2, true, 77});
    EXPECT_EQ(shownId(), "2");
    // Speaker 3 has a source here, so it is the cleared flag that keeps 2 in the tile.
    layoutService->setState(LayoutModeInfo{kEmbed, 3, false, 77});
    EXPECT_EQ(shownId(), "2") << "without the flag nothing follows";

    // A user ID past 32 bits is logged whole.
    LogCapture log;
    // Cut to 32 unsigned bits, 5000000002 would read 705032706, so the logged text shows whether
    // the ID stayed 64 bits wide on its way. The capture begins just before this change, and each
    // message must appear exactly once.
    layoutService->setState(LayoutModeInfo{kEmbed, 5000000002LL, true, 77});
    EXPECT_EQ(log.count(LogChannel::kNotice, "Syncing speaker is changed: 5000000002"), 1);
    EXPECT_EQ(log.count(LogChannel::kNotice,
                        "Can not find the video source for speaker(id): 5000000002"),
              1);
    EXPECT_FALSE(page()->isVisible());
}

TEST_F(SharingPiPPageTest, TheButtonsFollowTheViewersRights) {
    me->setRole(kMemberRoleAttendee);
    const auto mine = source("1");
    const auto other = source("2");
    members->getMemberWithUserID("2")->setRole(kMemberRoleHost);
    sources->sources = {other, mine};
    layout->localSpeaker = QStringLiteral("2");
    page()->onSpeakerIdChanged(QStringLiteral("2"));
    // The tile tells whose video it is: the host's name badge.
    auto nameLabel = [this] {
        auto* frame = page()->seatCell()->videoSurface()->findChild<QFrame*>("user_displayer");
        return frame == nullptr ? nullptr : frame->findChild<QLabel*>();
    };
    ASSERT_NE(nameLabel(), nullptr);
    EXPECT_TRUE(nameLabel()->property("is_host").toBool());
    // After the speaker slot, buttons the attendee may not use stay in view but disabled. After
    // the role slot further down, the same viewer and speaker give hidden buttons.
    EXPECT_FALSE(page()->cameraButton()->isHidden());
    EXPECT_FALSE(page()->cameraButton()->isEnabled()) << "an attendee viewing another";
    EXPECT_FALSE(page()->microphoneButton()->isEnabled());
    // The button is tied to the speaker's own action even while disabled; the right decides its
    // state, not which action it holds.
    EXPECT_EQ(page()->cameraButton()->attachedAction(), other->action("camera").data());
    // The layout's speaker is still 2; the slot goes by the ID it is given.
    page()->onSpeakerIdChanged(QStringLiteral("1"));
    EXPECT_FALSE(nameLabel()->property("is_host").toBool());
    EXPECT_TRUE(page()->cameraButton()->isEnabled()) << "the own video";
    EXPECT_TRUE(page()->microphoneButton()->isEnabled());
    EXPECT_EQ(page()->microphoneButton()->attachedAction(), mine->action("mute").data());

    // The role-change slot reads the rights anew.
    layout->localSpeaker = QStringLiteral("2");
    page()->onCurrentUserRoleChanged({}, 0);
    EXPECT_TRUE(page()->cameraButton()->isHidden()) << "no right to handle others' devices";
    EXPECT_TRUE(page()->microphoneButton()->isHidden());
    // The rights are separate for each device: the camera right brings back the camera button and
    // leaves the microphone button hidden.
    grant({ITAuthorityMgr::kAuthorityHandleOthersCamera});
    page()->onCurrentUserRoleChanged({}, 0);
    EXPECT_FALSE(page()->cameraButton()->isHidden());
    EXPECT_TRUE(page()->microphoneButton()->isHidden());
    // The tile was last given source 1, yet the button now holds the action of 2: the role slot
    // goes back to the layout's speaker.
    EXPECT_EQ(page()->cameraButton()->attachedAction(), other->action("camera").data());
}

TEST_F(SharingPiPPageTest, TheSpeakerListHasARowPerSourceAndAClickChoosesTheSpeaker) {
    grant({ITAuthorityMgr::kAuthoritySelectSpeechInPip});
    // The counts lie on both sides of the height limit. Rows are 28 px high and the list stops
    // growing at seven: 6 rows take 168 px, 7 take 196, and 8 still take 196 while the model holds
    // all 8.
    for (int count : {6, 7, 8}) {
        SCOPED_TRACE(count);
        QList<QSharedPointer<KivoVideoSourceModel>> list;
        // IDs start at 2 because 1 is the viewer.
        for (int i = 0; i < count; ++i)
            list << source(QString::number(i + 2));
        sources->sources = list;
        page()->popupMenu();
        QListView* view = speakerList();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->height(), count < 7 ? 28 * count : 196);
        EXPECT_EQ(view->model()->rowCount(), count);
        page()->menu()->close();
    }

    // A source the member list does not know gets an entry from its own ID and name.
    QSharedPointer<KivoVideoSourceModel> stranger(
        new KivoTovrinSourceModel(QStringLiteral("50"), QStringLiteral("Guest"), nullptr, true, true));
    withActions(stranger);
    // The menu rows keep this order, so below row 0 is user 2, row 1 is the guest 50 and row 2 is
    // user 3.
    sources->sources = {source("2"), stranger, source("3")};
    layout->localSpeaker = QStringLiteral("3");
    page()->moreButton()->click();
    // A guarded pointer, because a menu may be deleted when the next one replaces it; it then
    // reads null instead of dangling.
    QPointer<KivoMenu> first = page()->menu();
    ASSERT_FALSE(first.isNull()) << "the more button opens the menu";
    // 140 at the least, and as wide as its captions ask.
    EXPECT_EQ(first->width(), std::max(140, first->sizeHint().width()));
    {
        // Short captions keep the 140 px.
        const QString wording = KivoWordings::m_surface_menu_select_as_speaker_p;
        // The wording is shared by the whole program, so it is put back at the end of this block;
        // the caption check further down compares with the full text.
        KivoWordings::m_surface_menu_select_as_speaker_p = QStringLiteral("%1");
        page()->popupMenu();
        EXPECT_EQ(page()->menu()->width(), 140);
        KivoWordings::m_surface_menu_select_as_speaker_p = wording;
    }
    page()->moreButton()->click();
    first = page()->menu();
    page()->popupMenu();
    EXPECT_TRUE(first.isNull() || !first->isVisible()) << "one menu at a time";
    QListView* view = speakerList();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model()->index(1, 0).data().toString(), "Guest");
    EXPECT_EQ(view->model()->index(1, 0).data(KivoSurfaceMenuModel::kUserIdRole).toString(), "50");
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), "name of 2");
    EXPECT_EQ(view->currentIndex().row(), 2) << "the current speaker's row";
    EXPECT_EQ(page()->menu()->actions().first()->text(),
              KivoWordings::m_surface_menu_select_as_speaker_p.arg("name of 3"));

    // The signal is emitted directly in place of a real mouse click. The recorded calls have not
    // been cleared in this test, so the empty list also shows that opening the menus never set a
    // speaker.
    emit view->clicked(view->model()->index(2, 0));
    EXPECT_TRUE(layout->localSpeakerCalls.isEmpty()) << "the current speaker again";
    emit view->clicked(view->model()->index(1, 0));
    EXPECT_EQ(layout->localSpeakerCalls, QStringList{"50"});

    // Granting an empty set takes the earlier right away. The first item stays in the menu,
    // disabled and without its list.
    grant({});
    page()->popupMenu();
    EXPECT_FALSE(page()->menu()->actions().first()->isEnabled()) << "no right to choose";
    EXPECT_EQ(speakerList(), nullptr);
}

TEST_F(SharingPiPPageTest, TheMoreMenuOffersTheAttendeeSpeakersSharePermission) {
    const auto speaker = source("2");
    members->getMemberWithUserID("2")->setRole(kMemberRoleAttendee);
    sources->sources = {speaker};
    layout->localSpeaker = QStringLiteral("2");
    page()->onSpeakerIdChanged(QStringLiteral("2"));
    ASSERT_NE(page()->seatCell()->videoSurface(), nullptr);

    struct Row {
        bool checked;
        QString text;
    };
    // An unchecked permission action offers to give the permission, a checked one to take it back.
    for (const Row& row : {Row{false, KivoWordings::m_surface_menu_give_permission_p.arg("name of 2")},
                           Row{true, KivoWordings::m_surface_menu_forbid_permission_p.arg("name of 2")}}) {
        speaker->action("permissions")->setChecked(row.checked);
        page()->popupMenu();
        ASSERT_NE(page()->menu(), nullptr);
        ASSERT_EQ(page()->menu()->actions().size(), 2);
        QAction* item = page()->menu()->actions().at(1);
        EXPECT_EQ(item->text(), row.text);
        // Triggering the menu item must reach the speaker's own action and flip it: unchecked
        // becomes checked in the first round, and the reverse in the second.
        item->trigger();
        EXPECT_EQ(speaker->action("permissions")->isChecked(), !row.checked);
    }

    // The speaker's surface lost its permission action: no menu, none left over.
    page()->seatCell()->videoSurface()->setPermissionAction(nullptr);
    // Lets pending events run first, so that menus already on their way out do not count as the
    // open one.
    kivo_testing::drainEvents();
    // Counts menus among all top-level widgets, because page()->menu() could not reveal a menu
    // that was built and then left behind.
    auto menus = [] {
        int count = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            count += qobject_cast<KivoMenu*>(top) != nullptr;
        return count;
    };
    ASSERT_GT(menus(), 0) << "the menu open before";
    page()->popupMenu();
    EXPECT_EQ(page()->menu(), nullptr);
    kivo_testing::drainEvents();
    EXPECT_EQ(menus(), 0) << "the closed menu went and no parentless one is left";

    me->setRole(kMemberRoleAttendee);
    // The permission action is put back because, as shown above, the menu does not open without
    // it. What is then checked is the viewer's role alone: the attendee gets the speaker item and
    // nothing more.
    page()->seatCell()->videoSurface()->setPermissionAction(speaker->action("permissions").data());
    page()->popupMenu();
    ASSERT_NE(page()->menu(), nullptr);
    EXPECT_EQ(page()->menu()->actions().size(), 1) << "an attendee gets no permission item";
}

TEST_F(SharingPiPPageTest, EveryReleaseIsReportedAndTheBarKeepsItsCorner) {
    QWidget area;
    area.setAttribute(Qt::WA_DontShowOnScreen);
    area.resize(1000, 700);
    area.show();
    sources->sources = {source("2")};
    TSharingPiPPage* shown = page();
    shown->setParent(&area);
    // Giving a widget a new parent hides it in Qt, so it has to be shown again.
    shown->show();
    shown->move(100, 50);
    QSignalSpy moved(shown, &TSharingPiPPage::dragMoved);
    // A release without a press before it; the window reports it all the same.
    auto release = [&] {
        QMouseEvent event(QEvent::MouseButtonRelease, QPointF(150, 90), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(shown, &event);
    };
    release();
    shown->move(300, 200);
    release();
    release();
    ASSERT_EQ(moved.count(), 3);
    // The arguments are the position now, the position at the report before, and whether the two
    // are equal. The first report compares with (0, 0); the third finds the window still at (300,
    // 200) and so gives true. The calls to move() report nothing themselves.
    EXPECT_EQ(moved.at(0), (QList<QVariant>{QPoint(100, 50), QPoint(0, 0), false}));
    EXPECT_EQ(moved.at(1), (QList<QVariant>{QPoint(300, 200), QPoint(100, 50), false}));
    EXPECT_EQ(moved.at(2), (QList<QVariant>{QPoint(300, 200), QPoint(300, 200), true}));

    // A drag on the window moves it within its parent and is reported.
    const QPoint from = shown->mapToGlobal(QPoint(150, 150));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(150, 150), from, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(shown, &press);
    QMouseEvent drag(QEvent::MouseMove, QPointF(190, 170), from + QPoint(40, 20), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(shown, &drag);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(150, 150), from + QPoint(40, 20),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(shown, &up);
    EXPECT_EQ(shown->pos(), QPoint(340, 220));
    ASSERT_EQ(moved.count(), 4);
    EXPECT_EQ(moved.at(3), (QList<QVariant>{QPoint(340, 220), QPoint(300, 200), false}));

    // Camera, microphone and more, left to right in the bar.
    EXPECT_EQ(shown->cameraButton()->geometry(), QRect(0, 0, 32, 32));
    EXPECT_EQ(shown->microphoneButton()->geometry(), QRect(36, 0, 32, 32));
    EXPECT_EQ(shown->moreButton()->geometry(), QRect(72, 0, 32, 32));
    // The middle size is above the maximum and is cut to 640 by 360. The bar stays 15 px from the
    // right edge and 13 px from the top: its left edge is at 521 for a width of 640 and at 163 for
    // 282.
    for (QSize size : {QSize(640, 360), QSize(700, 400), QSize(282, 163)}) {
        shown->resize(size);
        const QSize bounded = size.boundedTo(QSize(640, 360));
        EXPECT_EQ(shown->size(), bounded);
        EXPECT_EQ(shown->buttonBar()->geometry(),
                  QRect(bounded.width() - 104 - 15, 13, 104, 32));
    }

    shown->updateCropMode(true);
    EXPECT_EQ(shown->seatCell()->videoPlayer()->fitMode(), KivoVideoSourcePlayer::kFitModeAspectFill);
    shown->updateCropMode(false);
    EXPECT_EQ(shown->seatCell()->videoPlayer()->fitMode(), KivoVideoSourcePlayer::kFitModeAspectFit);
    // Takes the window out of the area, which would otherwise delete it as a child at the end of
    // this body; the fixture's destructor deletes it instead.
    shown->setParent(nullptr);
}

TEST_F(SharingPiPPageTest, TheWindowIsPaintedInBothLanguages) {
    // Without the variable no pictures are written, but the checks below still run.
    const QString shots = qEnvironmentVariable("KIVO_SHOT_DIR");
    grant({ITAuthorityMgr::kAuthoritySelectSpeechInPip});
    sources->sources = {source("2"), source("3")};
    layout->localSpeaker = QStringLiteral("2");
    for (const char* language : {"en", "zh_CN"}) {
        ScopedWordings wordings(language);
        ASSERT_TRUE(wordings.loaded());
        // The window is rebuilt after the wordings are loaded, so its texts are made in the
        // language of this round.
        delete manager.getView();
        TSharingPiPPage* shown = page();
        shown->setAttribute(Qt::WA_DontShowOnScreen);
        shown->show();
        // No slot was called: a new window takes up the layout's speaker by itself.
        EXPECT_EQ(shownId(), "2");
        const QImage picture = shown->grab().toImage();
        const QPoint more = shown->moreButton()->mapTo(shown, shown->moreButton()->rect().center());
        // Compares the centre of the button with a point at the bottom middle of the video, 20 px
        // above the edge. Widget coordinates are used as image pixels, which holds at a device
        // pixel ratio of 1.
        EXPECT_NE(picture.pixel(more), picture.pixel(shown->width() / 2, shown->height() - 20))
            << "the more button over the video";
        shown->popupMenu();
        ASSERT_NE(shown->menu(), nullptr);
        const QImage menu = shown->menu()->grab().toImage();
        if (!shots.isEmpty()) {
            picture.save(shots + QStringLiteral("/pip_page_%1.png").arg(language));
            menu.save(shots + QStringLiteral("/pip_menu_%1.png").arg(language));
        }
        shown->menu()->close();
    }
}

// The manager keeps the window's crop mode on the camera fill setting of the
// real application service, and a setting changed after the window went
// reaches nothing.
class PiPCameraFillTest : public AppServicesFixture {};

TEST_F(PiPCameraFillTest, TheCameraFillSettingSwitchesTheCropModeAtOnce) {
    KivoAppMiscService* app = startAppService();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->settings(), nullptr);
    KivoSettingsModel* model = app->settings()->model();
    // Sets a known start before the window exists, whatever value the real settings held.
    model->enableVideoFill_fromui(false);
    TPiPPageUIMgr manager;
    QPointer<TSharingPiPPage> page = static_cast<TSharingPiPPage*>(manager.createView());
    // Belongs to the window's tile, so it must not be used once the window is deleted below.
    KivoVideoSourcePlayer* player = page->seatCell()->videoPlayer();
    EXPECT_EQ(player->fitMode(), KivoVideoSourcePlayer::kFitModeAspectFit);
    model->enableVideoFill_fromui(true);
    EXPECT_EQ(player->fitMode(), KivoVideoSourcePlayer::kFitModeAspectFill);
    model->enableVideoFill_fromui(false);
    EXPECT_EQ(player->fitMode(), KivoVideoSourcePlayer::kFitModeAspectFit);
    // Deleted from outside the manager, which must notice it and answer null from getView().
    delete page.data();
    EXPECT_EQ(manager.getView(), nullptr);
    // There is nothing left to compare; the test passes if this change runs through without
    // touching the deleted window.
    model->enableVideoFill_fromui(true);
}

}  // namespace
