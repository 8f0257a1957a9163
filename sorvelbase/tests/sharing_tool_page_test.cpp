// The sharing tool page on real widgets offscreen: the screen-share title
// within its row, the is-sharing label by permission, the page toolbar's
// view mode by share kind, media shares, the zoom list.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>

#include "common/wordings/kivo_wordings.h"
#include "support/courseware_world.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_page_toolbar.h"
#include "ui/in_room/top_toolbar/sharing_tool_page/t_room_sharing_tool_page.h"

using namespace sorvel_test;
using sorvel::inroom::ui::TCoursewarePageToolBar;
using sorvel::inroom::ui::TRoomSharingToolPage;

namespace {

class SharingToolPageTest : public ::testing::Test, public CoursewareWorld {
  protected:
    SharingToolPageTest() {
        KivoWordings::m_is_sharing_module = QStringLiteral("Sharing");
        page = std::make_unique<TRoomSharingToolPage>();
        page->resize(600, 32);
    }
    void shareNow(ShareContentType kind, const QString& title) {
        TShareModelSharedPointer share = makeShare(kind);
        share->setTitle(title);
        setShare(share, 3);
        page->init();
        page->show();
    }
    QWidget* separator() { return page->findChild<QWidget*>("list_view_line"); }

    std::unique_ptr<TRoomSharingToolPage> page;
};

TEST_F(SharingToolPageTest, LongScreenTitleFitsTheRowWithTheLabel) {
    shareNow(kShareContentScreen,
             QStringLiteral("A remarkably long title of somebody's shared screen with many words"));
    EXPECT_TRUE(page->sharingLabel()->isVisible());
    EXPECT_TRUE(page->screenShareTitle()->isVisible());
    EXPECT_LE(page->sharingLabel()->width() + page->screenShareTitle()->width(),
              TRoomSharingToolPage::kTitleRowWidth);
    EXPECT_TRUE(page->screenShareTitle()->titleLabel()->text().contains(QChar(0x2026)));
    EXPECT_EQ(page->titleContainer()->width(),
              page->sharingLabel()->width() + page->screenShareTitle()->width());
}

TEST_F(SharingToolPageTest, LabelFollowsThePermissionOutsideScreenShares) {
    me->setShareEnabled(true);
    shareNow(kShareContentWhiteboard, QStringLiteral("Board"));
    EXPECT_FALSE(page->sharingLabel()->isVisible());
    me->setShareEnabled(false);
    EXPECT_TRUE(page->sharingLabel()->isVisible());
}

TEST_F(SharingToolPageTest, MediaShareHidesSeparatorAndPageTools) {
    shareNow(kShareContentWhiteboard, QStringLiteral("Board"));
    QMetaObject::invokeMethod(page.get(), "onCurrentSharingModuleCustomSizeChanged",
                              Q_ARG(bool, true), Q_ARG(int, 140));
    EXPECT_FALSE(separator()->isVisible());
    EXPECT_FALSE(page->pageToolBar()->isVisible());
    QMetaObject::invokeMethod(page.get(), "onCurrentSharingModuleCustomSizeChanged",
                              Q_ARG(bool, false), Q_ARG(int, 140));
    EXPECT_TRUE(separator()->isVisible());
}

TEST_F(SharingToolPageTest, ZoomListIsFilledOnceForEveryModel) {
    shareNow(kShareContentWhiteboard, QStringLiteral("Board"));
    TCoursewarePaginationModel first;
    page->setToolbarSharingModel(&first);
    auto* view = page->pageToolBar()->zoomListContainer()->findChild<QListView*>();
    ASSERT_NE(view->model(), nullptr);
    QAbstractItemModel* zoom = view->model();
    EXPECT_EQ(zoom->rowCount(), 9);
    EXPECT_EQ(zoom->index(0, 0).data().toString(), "300%");
    EXPECT_EQ(zoom->index(8, 0).data().toString(), "100%");
    TCoursewarePaginationModel second;
    page->setToolbarSharingModel(&second);
    EXPECT_EQ(view->model(), zoom);
    page->setToolbarSharingModel(nullptr);
}

}  // namespace
