// What a user sees of each window family, in Chinese, walked in the states
// that change it and compared with the reviewed records in window_walks/.
// A walk that differs prints itself: review it against what the window
// should show before taking it as the new record.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryFile>
#include <QTranslator>

#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_room_layout_mgr.h"
#include "managers/in_room/ui/toolbar/t_bottom_toolbar_ui_mgr.h"
#include "support/bottom_toolbar_world.h"
#include "support/courseware_world.h"
#include "support/widget_walk.h"
#include "ui/in_room/dev_helper/t_dev_helper_window.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_page_toolbar.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_pagination_model.h"
#include "ui/in_room/top_toolbar/t_room_layout_auto_sync_page.h"
#include "ui/in_room/top_toolbar/t_room_layout_select_button.h"
#include "ui/in_room/top_toolbar/t_room_layout_select_page.h"

using namespace sorvel::inroom::ui;
using sorvel_test::WidgetWalk;

namespace {

// The room's texts in Chinese while it lives.
class ChineseTexts {
  public:
    // The table has to be installed before translate() runs, since that call fetches the wordings
    // anew through the installed translators. The result of load() is kept because a constructor
    // cannot use a fatal assertion.
    ChineseTexts() {
        m_loaded = m_table.load(QStringLiteral(":/_sorvel_base_internal/locale/class/sorvel_zh_CN"));
        QCoreApplication::installTranslator(&m_table);
        KivoWordings::translate();
    }
    // Same order in reverse effect: with the table removed, translate() puts the wordings back for
    // the tests that follow.
    ~ChineseTexts() {
        QCoreApplication::removeTranslator(&m_table);
        KivoWordings::translate();
    }
    bool loaded() const { return m_loaded; }

  private:
    QTranslator m_table;
    bool m_loaded = false;
};

class WindowWalkTest : public ::testing::Test {
  protected:
    // The member is built with the fixture, so the texts are Chinese by now. If the table did not
    // load, the test body is skipped and no walk is compared in the wrong language.
    void SetUp() override { ASSERT_TRUE(m_texts.loaded()); }

  private:
    ChineseTexts m_texts;
};

TEST_F(WindowWalkTest, LayoutChooser) {
    WidgetWalk walk;
    TRoomLayoutSelectButton button;
    button.setTitle(KivoWordings::m_sync_layout_mode_gallery);
    walk.add("layout button, closed", &button);
    button.setPageOpenState(true);
    // The same widget is added once per state, so each add() has to come before the next change.
    walk.add("layout button, open", &button);
    button.setPageOpenState(false);
    // Opened and closed once, the button is recorded again to show whether anything of the open
    // state stays behind.
    walk.add("layout button, closed again", &button);

    TRoomLayoutSelectPage page;
    page.setLayoutMode(KivoGateway::Room::kLayoutGallery);
    page.setCanSyncLayout(true);
    page.show();
    walk.add("chooser, video, may sync", &page);
    page.syncPage()->setChecked(true);
    walk.add("chooser, video, syncing own layout", &page);
    // The user's own syncing is switched off before the host's begins, so the record shows the
    // host's state alone.
    page.syncPage()->setChecked(false);
    page.setCanSyncLayout(false);
    page.setRemoteLayoutSyncingState(true);
    walk.add("chooser, video, layout synced by the host", &page);
    // Undoes the host's syncing and allows the user's again, so the sharing view is recorded
    // without leftovers.
    page.setRemoteLayoutSyncingState(false);
    page.setCanSyncLayout(true);
    page.setDisplayMode(TRoomLayoutSelectPage::kDisplaySharing);
    page.setLayoutMode(KivoGateway::Room::kLayoutEmbed);
    walk.add("chooser, sharing", &page);

    // Compares all the states at once, in the order they were added; a new or moved add() needs a
    // new record.
    EXPECT_TRUE(walk.matches(":/window_walks/layout_chooser.txt"));
}

// The page numbers of a shared courseware: the fields of one who may turn
// the pages, "page/count" for one who may not.
TEST_F(WindowWalkTest, CoursewarePages) {
    sorvel_test::CoursewareWorld world;
    TCoursewarePaginationModel model;
    TCoursewarePageToolBar bar;
    WidgetWalk walk;
    // Each role gets a single-digit and a two-digit page count.
    const struct {
        const char* state;
        bool operate;
        int page;
        int pages;
    } cases[] = {
        {"turning pages, 1 of 9", true, 1, 9},
        {"turning pages, 3 of 12", true, 3, 12},
        {"watching, 1 of 9", false, 1, 9},
        {"watching, 3 of 12", false, 3, 12},
    };
    for (const auto& c : cases) {
        // The right to share decides between the fields and the plain label, so it is set before
        // the model reads the world.
        world.allowShare(c.operate);
        // The first round makes the share and later ones keep it, changing only its page count.
        world.setShare(world.shares.current ? world.shares.current
                                             : sorvel_test::makeShare(kShareContentWhiteboard),
                       c.pages);
        // Runs in every round, as the right and the page count have changed since the last one.
        // The page is shown only after the bar is attached.
        model.init();
        bar.attach(&model);
        world.courseware.show(world.shares.current, c.page, c.pages);
        // The object name depends on the role, so a bar that showed the wrong kind would be found
        // here or in the record.
        QWidget* pages = bar.findChild<QWidget*>(c.operate ? "pagination_container"
                                                           : "label_display_page");
        ASSERT_NE(pages, nullptr) << c.state;
        walk.add(c.state, pages);
    }
    EXPECT_TRUE(walk.matches(":/window_walks/courseware_pages.txt"));
}

// The developers' links: "name : " then the link, on each tab.
TEST_F(WindowWalkTest, DeveloperLinks) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(R"({"build_server_title": "Builds",
      "common_links": [{"name": "Rules", "link": "https://docs.example.test/rules"}],
      "sdk_paths": [{"name": "SDK", "link": "smb://share.example.test/sdk"}],
      "build_jobs": [{"name": "Nightly", "link": "https://ci.example.test/nightly"}],
      "package_outputs": [{"name": "Demo", "link": "smb://share.example.test/demo"}]})");
    // The window reads the file by its name while it is still open here, so buffered text must be
    // written out first.
    file.flush();
    sorvel::inroom::ui::TDevHelperWindow::setConfigurationPath(file.fileName());
    sorvel::inroom::ui::TDevHelperWindow window;
    // The path is static. It is cleared as soon as the window is built, so no later window picks
    // up the temporary file.
    sorvel::inroom::ui::TDevHelperWindow::setConfigurationPath(QString());
    WidgetWalk walk;
    // Goes by the window's own count, so an added tab changes the walk and fails the comparison.
    for (int tab = 0; tab < window.count(); ++tab) {
        window.setCurrentIndex(tab);
        walk.add(QStringLiteral("tab %1").arg(tab), &window);
    }
    EXPECT_TRUE(walk.matches(":/window_walks/developer_links.txt"));
}

// Has the toolbar world as its base and so cannot share the fixture above; it holds the texts
// itself.
class BottomToolbarWalkTest : public sorvel_test::BottomToolbarWorld {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_texts->loaded());
        // Called after the check on the texts, because pages built here take their wordings at
        // that time.
        BottomToolbarWorld::SetUp();
    }
    void TearDown() override {
        BottomToolbarWorld::TearDown();
        // Held by pointer so that the texts can end here, right after the world is taken down.
        m_texts.reset();
    }

  private:
    // Made before the world's pages, gone after them.
    std::unique_ptr<ChineseTexts> m_texts = std::make_unique<ChineseTexts>();
};

// The room's central tools as the host and as an attendee see them.
TEST_F(BottomToolbarWalkTest, CentralTools) {
    WidgetWalk walk;
    const struct {
        const char* state;
        TMemberRole role;
    } cases[] = {{"host", static_cast<TMemberRole>(1)}, {"attendee", kMemberRoleAttendee}};
    for (const auto& c : cases) {
        // Set before the toolbar is created, so the page is built for this role.
        self->setRole(c.role);
        // Owned by the loop body: the host's toolbar is gone before the attendee's is made.
        std::unique_ptr<QWidget> container(
            manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
        QWidget* page = central(ITBottomToolbarUIMgr::kBottomToolbarVideo);
        ASSERT_NE(page, nullptr);
        walk.add(c.state, page);
    }
    EXPECT_TRUE(walk.matches(":/window_walks/bottom_toolbar.txt"));
}

}  // namespace
