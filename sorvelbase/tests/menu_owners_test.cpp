// Every in-room menu belongs to a window: with the menu open, the window
// closes (the room ends, the list goes) and then goes; the menu closes with
// it, goes with it, and no entry left to a user calls into what is gone.
// Each owner is the real widget or manager in its test world, offscreen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QPointer>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "core_service/kivo_core_service.h"
#include "managers/in_room/ui/chat_frame/chat_send_controls.h"
#include "managers/in_room/ui/member_list/large/t_large_member_list_ui_mgr.h"
#include "managers/in_room/ui/member_list/large/t_large_member_list_ui_mgr_p.h"
#include "managers/in_room/ui/member_list/meeting/t_meeting_member_list_ui_mgr.h"
#include "managers/in_room/ui/member_list/meeting/t_meeting_member_list_ui_mgr_p.h"
#include "managers/in_room/ui/normal_sharing/t_pip_page_ui_mgr.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "platform/desktop/screen_info.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/large_member_list_world.h"
#include "support/meeting_member_list_world.h"
#include "support/tooltips_double.h"
#include "support/video_tile_doubles.h"
#include "testing/qt_wait.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_hover_view.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_model.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_widget.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_hover_view.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_model.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_widget.h"
#include "ui/in_room/normal_sharing/pip/t_sharing_pip_page.h"
#include "ui/in_room/normal_sharing/video_module_window/t_sharing_media_page.h"

using sorvel::inroom::mgr::TLargeMemberListUIMgr;
using sorvel::inroom::mgr::TMeetingMemberListUIMgr;
using sorvel::inroom::mgr::TPiPPageUIMgr;
using sorvel::inroom::ui::TCoursewareListPage;
using sorvel::inroom::ui::TSharingMediaPage;
using sorvel::inroom::ui::TSharingPiPPage;
using sorvel_test::InRoomFixture;

namespace {

// One menu's owner in its world: opens the menu and names the window under it.
class MenuOwner {
  public:
    // The test holds each owner as a unique_ptr to this base, so the destructor must be virtual
    // for the derived teardown, which removes contexts and managers, to run at the end of each
    // round.
    virtual ~MenuOwner() = default;
    // The open menu, or null.
    virtual QMenu* open() = 0;
    // The window the menu opened from.
    virtual QWidget* window() = 0;
};

// A standalone widget that is its own window.
template <typename Widget>
class OwnedWindow : public MenuOwner {
  public:
    // Gives null once the widget has been deleted, since the QPointer clears itself; the test
    // deletes the window while the owner still lives.
    QWidget* window() override { return m_widget != nullptr ? m_widget->window() : nullptr; }

  protected:
    // A QPointer because two sides may delete the widget: the test does so through window(), and
    // the derived destructor does so again. After the first, data() is null and the second delete
    // does nothing.
    QPointer<Widget> m_widget;
};

// The cloud-disk list, one uploaded file checked, its context menu.
class ListContextMenu : public OwnedWindow<TCoursewareListPage> {
  public:
    ListContextMenu() {
        // The global context and its tooltip interface are registered before the page is made, so
        // the page can find them from its constructor onwards.
        TContextEngine::addContext(TContextEngine::kContextTypeGlobal, &m_global);
        m_global.addInterface(QStringLiteral("Sorvel.ITTooltipUIMgr"), &m_tooltips);
        m_widget = makePage();
    }
    // The page is deleted while the global context is still registered, and the context is removed
    // before the members it points to are destroyed.
    ~ListContextMenu() override {
        delete m_widget.data();
        TContextEngine::removeContext(TContextEngine::kContextTypeGlobal);
    }
    static TCoursewareListPage* makePage() {
        auto* page = new TCoursewareListPage(
            static_cast<CloudDiskZoomType>(TCoursewareListPage::kAreaPersonal), nullptr);
        page->setIsAdmin(true);
        page->initView();
        page->resize(600, 400);
        page->show();
        return page;
    }
    // Describes a selection of one file that is not cached, then emits the container's
    // context-menu signal directly instead of sending a mouse event. The page builds the menu in
    // response, and lastContextMenu() hands it back.
    QMenu* open() override {
        TCoursewareListPage::SelectionInfo info;
        info.count = 1;
        info.noFolder = true;
        info.anyNotCached = true;
        info.noneCached = true;
        // The lambda keeps its own copy of info, so the page can go on calling the getter after
        // this function has returned.
        m_widget->setSelectionInfoGetter([info] { return info; });
        m_widget->setPopupMenuIndexSetter([](const QModelIndex&) {});
        auto* container = m_widget->findChild<QFrame*>(QStringLiteral("list_container"));
        emit container->customContextMenuRequested(QPoint(5, 5));
        return m_widget->lastContextMenu();
    }

  private:
    // The context engine is given the address of this member, and the context that of the tooltips
    // below, so both must stay in place until the destructor body has deleted the page and removed
    // the context.
    TApplicationContext m_global;
    sorvel_test::TooltipsDouble m_tooltips;
};

// The cloud-disk list's upload menu, two upload actions attached.
class ListUploadMenu : public ListContextMenu {
  public:
    // The base constructor has already made the page here, so the actions can be attached at once.
    // They are members of this owner and not of the page, and therefore outlive the page when the
    // test deletes the window.
    ListUploadMenu() {
        m_widget->attachUploadAction(&m_files);
        m_widget->attachUploadAction(&m_folder);
    }
    // Goes through the real button's click. Unlike the other owners' menus this one is kept: the
    // test's table marks it as not made each time, so it has to survive being closed and drained.
    QMenu* open() override {
        m_widget->findChild<KivoToolButton*>(QStringLiteral("list_upload_button"))->click();
        return m_widget->uploadMenu();
    }

  private:
    QAction m_files{QStringLiteral("files")};
    QAction m_folder{QStringLiteral("folder")};
};

// The sharer's media page: play, seek and mute.
class MediaPageMenu : public OwnedWindow<TSharingMediaPage> {
  public:
    MediaPageMenu() {
        auto source = QSharedPointer<KivoVideoSourceModel>::create();
        source->init(QStringLiteral("media-1"), QStringLiteral("Ada"), QString());
        source->setResolution(QSize(1280, 720));
        // No menu is made here; the page is shown first and given its actions afterwards, and all
        // of them are in place before open() sends the first context-menu event.
        m_widget = new TSharingMediaPage(source, new QWidget, false, nullptr);
        m_widget->resize(1000, 600);
        m_widget->show();
        m_play.setCheckable(true);
        m_volume.setData(60);
        m_progress.setData(0);
        // The u suffix makes this variant hold an unsigned int, while the volume and progress hold
        // plain ints. With progress at 0 and the maximum at 600, playback stands at the start.
        m_length.setData(600u);
        m_widget->enableOperate(true);
        m_widget->setPlayAction(&m_play);
        m_widget->setVolumeAction(&m_volume);
        m_widget->setProgressAction(&m_progress);
        m_widget->setProgressMaxAction(&m_length);
    }
    // Runs before the action members are destroyed, so the page never outlives the actions it was
    // given.
    ~MediaPageMenu() override { delete m_widget.data(); }
    // Sends a context-menu event to the middle of the page, (500, 300) in 1000 by 600, then looks
    // for the menu that came up, as it is not read from an accessor here. A null result stops the
    // test at its first assertion.
    QMenu* open() override {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(500, 300),
                                m_widget->mapToGlobal(QPoint(500, 300)));
        QCoreApplication::sendEvent(m_widget, &event);
        // Looks among the page's descendants first. The visibility check passes over a menu that
        // still exists but has been closed.
        for (KivoMenu* menu : m_widget->findChildren<KivoMenu*>())
            if (menu->isVisible())
                return menu;
        // A menu made without a parent is not among the page's descendants, but it is a top-level
        // widget, so this second search still finds it.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<KivoMenu*>(widget); menu && menu->isVisible())
                return menu;
        return nullptr;
    }

  private:
    QAction m_play, m_volume, m_progress, m_length;
};

// The picture-in-picture window of a host: speaker choice and share right.
class PiPMenu : public MenuOwner, public sorvel_test::VideoTileWorld {
  public:
    // The VideoTileWorld base is built before m_manager and destroyed after it, so the manager has
    // its world around it for its whole life. The local user is member 1, a host; members 2 and 3
    // are the video sources, with 3 set as local speaker.
    PiPMenu() {
        TMemberModelSharedPointer me = members->addMember(QStringLiteral("1"), true, true, true);
        me->setRole(kMemberRoleHost);
        layout->mode = KivoGateway::Room::kLayoutEmbed;
        QList<QSharedPointer<KivoVideoSourceModel>> list;
        for (const char* id : {"2", "3"}) {
            members->getMemberWithUserID(QString::fromLatin1(id));
            QSharedPointer<KivoVideoSourceModel> made = sourceFor(QString::fromLatin1(id));
            // Each source gets three checkable actions under these names, put on before the
            // sources are published in the list.
            for (const char* name : {"camera", "mute", "permissions"})
                made->addAction(QString::fromLatin1(name))->setCheckable(true);
            list << made;
        }
        sources->sources = list;
        layout->localSpeaker = QStringLiteral("3");
    }
    // Deletes whatever view the manager still reports. If the test has already deleted the window,
    // getView() has to give null by now, or the view would be deleted twice.
    ~PiPMenu() override { delete m_manager.getView(); }
    // The view is shown before its menu is asked for. The cast is unchecked, so it relies on
    // createView() returning a TSharingPiPPage.
    QMenu* open() override {
        auto* page = static_cast<TSharingPiPPage*>(m_manager.createView());
        page->show();
        page->popupMenu();
        return page->menu();
    }
    QWidget* window() override { return m_manager.getView(); }

  private:
    TPiPPageUIMgr m_manager;
};

// The meeting's member list: a host's menu on an attendee.
class MeetingMemberMenu : public MenuOwner {
  public:
    // Rights, settings and both members are in place before the manager is made, and the manager
    // is registered before the room event and showWindow(). The room service started here is
    // stopped in the destructor.
    MeetingMemberMenu() {
        KivoCoreService::instance()->initRoomService();
        m_world.fixture.entrance->config.allowOpenMemberCamera = true;
        m_world.fixture.entrance->config.maxAssistantCount = 6;
        m_world.fixture.grant({ITAuthorityMgr::kAuthorityRoomControl,
                               ITAuthorityMgr::kAuthorityHandleWait});
        m_world.members.addMember("me", false, true, true)->setRole(kMemberRoleHost);
        // The pointer is kept because open() finds the attendee's row by comparing members, not by
        // a fixed row number.
        m_bob = m_world.members.addMember("bob", true, true);
        m_bob->setRole(kMemberRoleAttendee);
        m_manager = std::make_unique<TMeetingMemberListUIMgr>();
        TApplicationContext* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        // Whatever is registered under this name is taken out first, so that a lookup by name
        // reaches the manager under test.
        meeting->removeInterface("Sorvel.ITMeetingMemberListUIMgr");
        meeting->addInterface("Sorvel.ITMeetingMemberListUIMgr", m_manager.get());
        InRoomFixture::postRoomEvent(m_manager.get(), TInRoomEvent::kEnterRoomResult, 0);
        // The wait below ignores its own result; if the window never shows, the test stops later,
        // at its check that the window is visible.
        m_manager->showWindow(true, nullptr);
        // The free window shows on a later turn.
        kivo_testing::waitUntil([this] { return m_manager->window()->isVisible(); });
    }
    // The manager goes first, while the world and the room service still exist. Draining then lets
    // queued events run before the service is stopped.
    ~MeetingMemberMenu() override {
        m_manager.reset();
        kivo_testing::drainEvents();
        ScreenInfo::setBackend(nullptr);
        KivoCoreService::instance()->uninitRoomService();
    }
    // The menu request carries no member, so the row must be hovered first: the loop finds Bob's
    // row in the model and puts the hover on it. The signal is then emitted as the list itself
    // would emit it, and the manager's private part holds the resulting menu.
    QMenu* open() override {
        auto* d = m_manager->d_func();
        KivoMemberListModel* model = d->handler.model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->memberAt(model->index(row, 0)) == m_bob)
                d->listWidget->onHoverItemChanged(row, 0);
        }
        QCursor::setPos(d->listWidget->hoverView()->geometry().center());
        emit d->listWidget->menuRequest();
        return d->menu;
    }
    // The manager outlives its list widget, so the pointer is checked before use and null means
    // that the window is gone.
    QWidget* window() override {
        auto* d = m_manager->d_func();
        return d->listWidget.isNull() ? nullptr : d->listWidget->window();
    }

  private:
    sorvel_test::MeetingMemberListWorld m_world;
    TMemberModelSharedPointer m_bob;
    std::unique_ptr<TMeetingMemberListUIMgr> m_manager;
};

// The large class's member list: a host's menu on a member on stage.
class LargeMemberMenu : public MenuOwner {
  public:
    // The order matters to the scenario: members and rights first, then the manager and its
    // registration, then the room-entered event, the signal that the member list is ready, and
    // last the window.
    LargeMemberMenu() {
        m_world.members->addMember(QStringLiteral("self"), false, false, true, true)
            ->setRole(kMemberRoleHost);
        m_world.members->addMember(QStringLiteral("m0"), true, true, false, true);
        m_world.fixture.grant({ITAuthorityMgr::kAuthorityRoomControl});
        m_manager = std::make_unique<TLargeMemberListUIMgr>();
        m_world.registerInMeeting(QStringLiteral("Sorvel.ITLargeMemberListUIMgr"), m_manager.get());
        InRoomFixture::postRoomEvent(m_manager.get(), TInRoomEvent::kEnterRoomResult, 0);
        emit m_world.members->initFinished(true, false);
        m_manager->showWindow(true, nullptr);
    }
    // The manager is reset by hand, not left to member destruction, so that the events it leaves
    // behind are drained while the world still exists.
    ~LargeMemberMenu() override {
        m_manager.reset();
        kivo_testing::drainEvents();
    }
    // Finds the row by the member's id, since no pointer to the member was kept, and puts the
    // hover view on it before calling the manager's private handler, which takes no member.
    QMenu* open() override {
        auto* d = m_manager->d_func();
        KivoLargeMemberListModel* model = d->handler.model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->memberAt(model->index(row, 0))->id() == QStringLiteral("m0"))
                d->listWidget->updateHoverView(model->index(row, 0));
        }
        d->onMenuRequest();
        return d->memberMenu;
    }
    QWidget* window() override {
        auto* d = m_manager->d_func();
        return d->listWidget.isNull() ? nullptr : d->listWidget->window();
    }

  private:
    sorvel_test::LargeMemberListWorld m_world;
    std::unique_ptr<TLargeMemberListUIMgr> m_manager;
};

// The chat send box's options: its one entry for a member.
class ChatOptionsMenu : public OwnedWindow<QWidget> {
  public:
    // A plain widget is enough here: the menu comes from a free function that is given the window
    // to open over, so no chat window is needed.
    ChatOptionsMenu() {
        m_widget = new QWidget;
        m_widget->resize(300, 200);
        m_widget->show();
    }
    ~ChatOptionsMenu() override { delete m_widget.data(); }
    // The entry is wired to the toggle() slot of an action that belongs to this owner. The
    // receiver thus still exists after the window has gone, and an entry left over would reach a
    // living object.
    QMenu* open() override {
        return sorvel::inroom::mgr::chat_send_controls::popUpOptionsMenu(
            &m_receiver, QStringLiteral("pop out"), SLOT(toggle()), m_widget, QPoint(0, 150));
    }

  private:
    QAction m_receiver;
};

// A video tile's context menu: camera and microphone of the member.
class VideoTileMenu : public MenuOwner, public sorvel_test::VideoTileWorld {
  public:
    // The tile shows member u1, while the local user is the attendee "self". Both actions are
    // checkable and carry the add_to_menu property before they are handed to the surface.
    VideoTileMenu() {
        members->addMember("self", false, true, true)->setRole(kMemberRoleAttendee);
        m_surface = new KivoVideoSourcePlayerSurface(KivoVideoSourcePlayerSurface::kPureVideoStyle,
                                                     nullptr);
        m_tile = new KivoVideoSourcePlayer(nullptr, m_surface);
        QSharedPointer<KivoVideoSourceModel> source(new KivoVideoSourceModel(nullptr, true));
        source->init("u1", "U1", "U1");
        m_tile->attach(source);
        m_tile->resize(320, 180);
        m_tile->show();
        for (QAction* action : {&m_camera, &m_mute}) {
            action->setCheckable(true);
            action->setProperty("add_to_menu", true);
        }
        m_surface->setCameraAction(&m_camera);
        m_surface->setMicAction(&m_mute);
    }
    ~VideoTileMenu() override { delete m_tile.data(); }
    // The request is raised on the surface but the menu is read from the tile, so this also
    // exercises the connection between the two.
    QMenu* open() override {
        emit m_surface->contextMenuRequest();
        return m_tile->contextMenu();
    }
    QWidget* window() override { return m_tile; }

  private:
    QPointer<KivoVideoSourcePlayerSurface> m_surface;
    QPointer<KivoVideoSourcePlayer> m_tile;
    // Declared as members so that they are destroyed after the destructor body has deleted the
    // tile that uses them.
    QAction m_camera, m_mute;
};

// A video seat's more menu: watch only this member.
class VideoSeatMoreMenu : public MenuOwner, public sorvel_test::VideoTileWorld {
  public:
    // The seat is given the id m0, which matches the first of the two sources; m1 is there as
    // another member to be left out when one alone is watched. The local user is a host.
    VideoSeatMoreMenu() {
        members->addMember("self", true, true, true)->setRole(kMemberRoleHost);
        sources->sources = {sourceFor(QStringLiteral("m0")), sourceFor(QStringLiteral("m1"))};
        layout->mode = static_cast<KivoGateway::Room::LayoutMode>(1);
        m_seat = new KivoVideoSourcePlayerSurface(KivoVideoSourcePlayerSurface::kSeatStyle, nullptr);
        m_seat->setUserInfo("m0", "M0", false, false, false);
        m_seat->resize(320, 180);
        m_seat->show();
    }
    ~VideoSeatMoreMenu() override { delete m_seat.data(); }
    // Calls the seat's handler directly, with no click on a button, and reads the menu from the
    // seat afterwards.
    QMenu* open() override {
        m_seat->onMoreMenuRequest(false);
        return m_seat->moreMenu();
    }
    QWidget* window() override { return m_seat; }

  private:
    QPointer<KivoVideoSourcePlayerSurface> m_seat;
};

// Every entry of a menu and of its submenus.
void collectEntries(QMenu* menu, QList<QPointer<QAction>>& entries) {
    // Walks depth first and records an entry that opens a submenu as well as what is inside it: a
    // menu of A, a separator and B holding C gives A, B, C.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // Stored as a QPointer, so an entry deleted together with its menu later reads as null
        // instead of dangling.
        entries << action;
        if (action->menu() != nullptr)
            collectEntries(action->menu(), entries);
    }
}

// The wordings are a fixture member, built before the test body and destroyed after it, so every
// owner is made and torn down while they are in place.
class MenuOwnersTest : public ::testing::Test {
  protected:
    sorvel_test::EnglishWordings english;
};

// Each kind goes through two openings. The first menu is closed by itself, to see whether it is
// kept or deleted; the second is left open while its window is closed and then deleted. A failed
// ASSERT ends the whole test, so the kinds after it are not tried.
TEST_F(MenuOwnersTest, EveryMenuClosesAndGoesWithItsWindowAndNoEntryCallsIntoIt) {
    const struct {
        const char* name;
        // A factory and not a ready owner, because the owners set up shared state such as contexts
        // and the room service. Each world is built when its turn comes and torn down before the
        // next.
        std::function<std::unique_ptr<MenuOwner>()> make;
        bool madeEachTime;  // a new menu for each request, gone once closed
        int leastWidth;     // wider only where a caption asks for more
    } owners[] = {
        {"cloud-disk list", [] { return std::make_unique<ListContextMenu>(); }, true, 140},
        {"cloud-disk upload", [] { return std::make_unique<ListUploadMenu>(); }, false, 140},
        {"media page", [] { return std::make_unique<MediaPageMenu>(); }, true, 140},
        {"picture in picture", [] { return std::make_unique<PiPMenu>(); }, true, 140},
        {"meeting members", [] { return std::make_unique<MeetingMemberMenu>(); }, true, 140},
        {"large-class members", [] { return std::make_unique<LargeMemberMenu>(); }, true, 116},
        {"chat options", [] { return std::make_unique<ChatOptionsMenu>(); }, true, 0},
        {"video tile", [] { return std::make_unique<VideoTileMenu>(); }, true, 140},
        {"video seat", [] { return std::make_unique<VideoSeatMoreMenu>(); }, true, 140},
    };
    for (const auto& kind : owners) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<MenuOwner> owner = kind.make();
        QPointer<QMenu> closed = owner->open();
        ASSERT_FALSE(closed.isNull());
        closed->close();
        // A menu may delete itself through a queued event, so the loop must turn before the
        // pointer is checked. For the upload menu the expected result is the opposite: it must
        // still exist.
        kivo_testing::drainEvents();
        EXPECT_EQ(closed.isNull(), kind.madeEachTime) << "a closed menu is gone";

        QPointer<QMenu> menu = owner->open();
        ASSERT_FALSE(menu.isNull());
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return menu->isVisible(); }));
        // With a least width of 140, a size hint of 95 must give 140 and a hint of 170 must give
        // 170. A least width of 0, as for the chat options, leaves the hint alone to decide.
        EXPECT_EQ(menu->width(), std::max(kind.leastWidth, menu->sizeHint().width()));
        sorvel_test::keepShot(menu->grab().toImage(),
                              QStringLiteral("menu_%1.png").arg(QString::fromLatin1(kind.name)));
        // Gathered while the menu is open, since it cannot be walked once it has gone with its
        // window.
        QList<QPointer<QAction>> entries;
        collectEntries(menu, entries);
        ASSERT_FALSE(entries.isEmpty());

        QPointer<QWidget> window = owner->window();
        ASSERT_FALSE(window.isNull());
        ASSERT_TRUE(window->isVisible());
        window->close();
        // Checked with no draining in between, so the menu must be hidden or gone by the time
        // close() returns; a later turn would be too late.
        EXPECT_TRUE(menu.isNull() || !menu->isVisible()) << "closes with its window";
        // Closing may only hide a window, so it is deleted explicitly. If closing already deleted
        // it, the QPointer is null and this does nothing.
        delete window.data();
        kivo_testing::drainEvents();
        EXPECT_TRUE(menu.isNull()) << "goes with its window";
        // What a user could still reach does nothing harmful.
        for (const QPointer<QAction>& entry : entries) {
            // Entries deleted with the menu are skipped. Those that remain, for instance actions
            // held by the owner, are triggered although the window is gone, and a call into it
            // would show up here.
            if (!entry.isNull())
                entry->trigger();
        }
        // Lets work queued by those triggers run while the owner is still alive, before the end of
        // the round destroys it.
        kivo_testing::drainEvents();
    }
}

}  // namespace
