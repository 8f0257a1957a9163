// The sharing tool page on real widgets offscreen: the screen-share title
// (the screen named in the viewer's language from its sharer)
// within its row, the is-sharing label by permission and in its font, the page toolbar's
// view mode by share kind, media shares, the zoom list; the list of open
// shares of the controller the entry's neighbours hand out.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>

#include "common/widgets/caption_fit.h"
#include "common/wordings/kivo_wordings.h"
#include "managers/in_room/logic/share/t_share_mgr.h"
#include "support/courseware_world.h"
#include "support/english_wordings.h"
#include "support/sharing_list_doubles.h"
#include "testing/qt_wait.h"
#include "testing/text_fit.h"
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
    EXPECT_EQ(page->screenShareTitle()->titleLabel()->toolTip(),
              "A remarkably long title of somebody's shared screen with many words");
    EXPECT_EQ(page->titleContainer()->width(),
              page->sharingLabel()->width() + page->screenShareTitle()->width());
    const QStringList faults = text_fit::faults(page.get(), "screen share");
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    // A short title is whole and needs no tool tip.
    page->screenShareTitle()->setDisplayTitle(QStringLiteral("Desk"));
    EXPECT_EQ(page->screenShareTitle()->titleLabel()->text(), "Desk");
    EXPECT_TRUE(page->screenShareTitle()->titleLabel()->toolTip().isEmpty());
}

// The label was measured in the application's font; the sheet of the room
// gives it another, with padding, and the label and its row follow.
TEST_F(SharingToolPageTest, TheLabelKeepsFittingInTheFontASheetGivesIt) {
    const int before = page->sharingLabel()->width();
    shareNow(kShareContentScreen, QStringLiteral("Desk"));
    page->setStyleSheet(QStringLiteral("QLabel { font-size: 24px; padding: 0px 3px; }"));
    kivo_testing::drainEvents();
    EXPECT_GT(page->sharingLabel()->width(), before);
    EXPECT_EQ(page->titleContainer()->width(),
              page->sharingLabel()->width() + page->screenShareTitle()->width());
    const QStringList faults = text_fit::faults(page.get(), "larger font");
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_F(SharingToolPageTest, LabelFollowsThePermissionOutsideScreenShares) {
    me->setShareEnabled(true);
    shareNow(kShareContentWhiteboard, QStringLiteral("Board"));
    EXPECT_FALSE(page->sharingLabel()->isVisible());
    me->setShareEnabled(false);
    EXPECT_TRUE(page->sharingLabel()->isVisible());
}

// A member who may not share reads what is shared after the label, in the
// punctuation of the language, and never the label before nothing: a share
// with no title is named by its sharer, one with neither has no label.
TEST_F(SharingToolPageTest, TheLabelIsFollowedByTheSharesNameInItsLanguagesPunctuation) {
    struct Case {
        const char* language;
        const char* label;
    };
    for (const Case& c : {Case{"en", "Sharing:"}, Case{"zh_CN", "正在共享："}, Case{"zh_TW", "正在分享："},
                          Case{"ja", "共有中："}, Case{"ko", "공유 중:"}}) {
        SCOPED_TRACE(c.language);
        LanguageWordings wordings(c.language);
        ASSERT_TRUE(wordings.loaded());
        page = std::make_unique<TRoomSharingToolPage>();
        me->setShareEnabled(false);
        shareNow(kShareContentWhiteboard, QString());
        EXPECT_EQ(page->sharingLabel()->text(), QString::fromUtf8(c.label));
        // A narrow colon stands a blank apart from the name; a full-width one
        // holds its own.
        const QLabel* label = page->sharingLabel();
        const int text = caption_fit::labelWidth(label, label->text());
        if (label->text().endsWith(QChar(0xFF1A)))
            EXPECT_EQ(label->width(), text);
        else
            EXPECT_GE(label->width(), text + 2) << "no blank before the name";
    }
    struct Named {
        const char* what;
        ShareContentType kind;
        const char* title;
        const char* sharer;
        const char* shown;  // null: no label
    };
    const EnglishWordings english;
    const Named cases[] = {
        {"document by its title", kShareContentFile, "Lesson 5", "Teacher", "Lesson 5"},
        {"document by its sharer", kShareContentFile, "", "Teacher", "Teacher"},
        {"document with a blank title", kShareContentFile, "  ", "Teacher", "Teacher"},
        {"document unnamed", kShareContentFile, "", "", nullptr},
        {"screen by its sharer", kShareContentScreen, "", "Ann", "Ann's Screen"},
        {"screen by its title alone", kShareContentScreen, "Desk", "", "Desk"},
        {"screen unnamed", kShareContentScreen, "", "", nullptr},
        {"camera unnamed", kShareContentAuxiliaryCamera, "", "", nullptr},
    };
    for (const Named& c : cases) {
        SCOPED_TRACE(c.what);
        page = std::make_unique<TRoomSharingToolPage>();
        page->resize(600, 32);
        me->setShareEnabled(false);
        TShareModelSharedPointer share = makeShare(c.kind);
        share->setTitle(QString::fromUtf8(c.title));
        share->setCreatorName(QString::fromUtf8(c.sharer));
        setShare(share, 3);
        page->init();
        page->show();
        if (c.shown == nullptr) {
            EXPECT_FALSE(page->sharingLabel()->isVisible());
            EXPECT_EQ(page->titleContainer()->width(), 0);
            // Nor after the permission comes and goes.
            me->setShareEnabled(true);
            me->setShareEnabled(false);
            EXPECT_FALSE(page->sharingLabel()->isVisible());
            continue;
        }
        EXPECT_TRUE(page->sharingLabel()->isVisible());
        EXPECT_TRUE(page->screenShareTitle()->isVisible());
        EXPECT_EQ(page->screenShareTitle()->titleLabel()->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(page->titleContainer()->width(),
                  page->sharingLabel()->width() + page->screenShareTitle()->width());
    }
}

// A blank whiteboard has no title of its own: the row names it as its
// sharer's, as a screen share's title does, in each language.
TEST_F(SharingToolPageTest, ABlankWhiteboardIsNamedAsItsSharers) {
    struct Case {
        const char* language;
        const char* shown;
    };
    for (const Case& c : {Case{"en", "Teacher's Whiteboard"}, Case{"zh_CN", "Teacher 的白板"},
                          Case{"zh_TW", "Teacher 的白板"}, Case{"ja", "Teacherさんのホワイトボード"},
                          Case{"ko", "Teacher 님의 화이트보드"}}) {
        SCOPED_TRACE(c.language);
        LanguageWordings wordings(c.language);
        ASSERT_TRUE(wordings.loaded());
        page = std::make_unique<TRoomSharingToolPage>();
        page->resize(600, 32);
        me->setShareEnabled(false);
        TShareModelSharedPointer share = makeShare(kShareContentWhiteboard);
        share->setTitle(QString());
        share->setCreatorName(QStringLiteral("Teacher"));
        setShare(share, 3);
        page->init();
        page->show();
        EXPECT_EQ(page->titleStackIndex(), 0);
        EXPECT_TRUE(page->sharingLabel()->isVisible());
        // Whole, or shortened to the row with the whole name as its tool tip.
        EXPECT_EQ(page->screenShareTitle()->displayTitle(), QString::fromUtf8(c.shown));
        const QStringList faults = text_fit::faults(page->titleContainer(), c.language);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
}

// The sharer words its screen share's title in its own language; each
// viewer reads the share named in the viewer's language, from who shares it.
TEST_F(SharingToolPageTest, AScreenShareIsNamedInTheViewersLanguageNotTheSharers) {
    struct Case {
        const char* language;
        const char* shown;
    };
    for (const Case& c : {Case{"en", "Tom's Screen"}, Case{"zh_CN", "Tom 的屏幕"},
                          Case{"zh_TW", "Tom 的螢幕"}, Case{"ja", "Tomさんの画面"},
                          Case{"ko", "Tom 님의 화면"}}) {
        SCOPED_TRACE(c.language);
        LanguageWordings wordings(c.language);
        ASSERT_TRUE(wordings.loaded());
        page = std::make_unique<TRoomSharingToolPage>();
        page->resize(600, 32);
        me->setShareEnabled(false);
        TShareModelSharedPointer share = makeShare(kShareContentScreen);
        share->setTitle(QString::fromUtf8("Tom 的屏幕"));
        share->setCreatorName(QStringLiteral("Tom"));
        setShare(share, 3);
        page->init();
        page->show();
        EXPECT_TRUE(page->screenShareTitle()->isVisible());
        EXPECT_EQ(page->screenShareTitle()->titleLabel()->text(), QString::fromUtf8(c.shown));
    }
}

// A large class stays in share mode when its share ends: the row names no
// share and says none is on, and a later permission change keeps it so.
TEST_F(SharingToolPageTest, WhenTheCurrentShareEndsTheRowNamesNoShare) {
    for (const ShareContentType kind : {kShareContentScreen, kShareContentWhiteboard}) {
        SCOPED_TRACE(static_cast<int>(kind));
        me->setShareEnabled(false);
        shareNow(kind, QStringLiteral("Desk"));
        ASSERT_TRUE(page->sharingLabel()->isVisible());
        shareMgr.current.reset();
        shares.setCurrent(TShareModelSharedPointer());
        EXPECT_FALSE(page->sharingLabel()->isVisible());
        EXPECT_FALSE(page->screenShareTitle()->isVisible());
        EXPECT_TRUE(page->screenShareTitle()->titleLabel()->text().isEmpty());
        EXPECT_FALSE(separator()->isVisible());
        EXPECT_EQ(page->titleStackIndex(), 0);
        EXPECT_EQ(page->titleContainer()->width(), 0);
        me->setShareEnabled(true);
        me->setShareEnabled(false);
        EXPECT_FALSE(page->sharingLabel()->isVisible());
        // The next share is named again.
        shareNow(kShareContentScreen, QStringLiteral("Desk 2"));
        shares.setCurrent(shares.current);
        EXPECT_TRUE(page->sharingLabel()->isVisible());
        EXPECT_EQ(page->screenShareTitle()->titleLabel()->text(), "Desk 2");
    }
}

// Share mode with nothing shared shows no page count or zoom, neither left
// from a share that ended nor before the first one.
TEST_F(SharingToolPageTest, WithNothingSharedThePageAndZoomToolsAreHidden) {
    page->init();
    page->show();
    EXPECT_FALSE(page->pageToolBar()->isVisible());
    for (const ShareContentType kind :
         {kShareContentWhiteboard, kShareContentFile, kShareContentScreen}) {
        SCOPED_TRACE(static_cast<int>(kind));
        shareNow(kind, QStringLiteral("Slides"));
        shares.setCurrent(shares.current);
        EXPECT_TRUE(page->pageToolBar()->isVisible());
        shareMgr.current.reset();
        shares.setCurrent(TShareModelSharedPointer());
        EXPECT_FALSE(page->pageToolBar()->isVisible());
    }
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

// The page reads the share through the real share manager, which asks the
// share service.
TEST_F(SharingToolPageTest, TheShownShareComesThroughTheRealShareManager) {
    auto* inMeeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    inMeeting->removeInterface(QStringLiteral("Sorvel.ITShareMgr"));
    sorvel::inroom::mgr::TShareMgr shareMgr;
    inMeeting->addInterface(QStringLiteral("Sorvel.ITShareMgr"), &shareMgr);
    TShareModelSharedPointer share = makeShare(kShareContentScreen);
    share->setTitle(QStringLiteral("Desk"));
    shares.current = share;
    page->init();
    page->show();
    EXPECT_TRUE(page->screenShareTitle()->isVisible());
    EXPECT_EQ(page->screenShareTitle()->titleLabel()->text(), "Desk");
    page.reset();
}

// The same page with the controller of the list of open shares present.
class SharingListTest : public SharingToolPageTest {
  protected:
    SharingListTest() {
        page = std::make_unique<TRoomSharingToolPage>();
        page->resize(600, 32);
    }
    ~SharingListTest() override { page.reset(); }
    void switchTo(ShareContentType kind, const QString& title) {
        TShareModelSharedPointer share = makeShare(kind);
        share->setTitle(title);
        shareMgr.current = share;
        shares.setCurrent(share);
    }
    RecordingSharingController* controller() { return neighbours.controller.get(); }
    QTableView* list() { return controller()->view; }

    SharingListNeighbours neighbours;
};

TEST_F(SharingListTest, OpenSharesStandBehindEveryShareButScreenAndCamera) {
    ASSERT_NE(controller(), nullptr);
    EXPECT_EQ(neighbours.lookups, QStringList({"create"}));
    shareNow(kShareContentWhiteboard, QStringLiteral("Board"));
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(page->titleStackIndex(), 1);
    EXPECT_TRUE(list()->isVisible());
    EXPECT_FALSE(page->screenShareTitle()->isVisible());

    switchTo(kShareContentAuxiliaryCamera, QStringLiteral("Camera"));
    EXPECT_EQ(page->titleStackIndex(), 0);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(page->screenShareTitle()->isVisible());
    EXPECT_EQ(page->screenShareTitle()->titleLabel()->text(), "Camera");
    switchTo(kShareContentScreen, QStringLiteral("Desk"));
    EXPECT_EQ(page->titleStackIndex(), 0);
    EXPECT_EQ(page->screenShareTitle()->titleLabel()->text(), "Desk");

    switchTo(kShareContentWhiteboard, QStringLiteral("Board"));
    EXPECT_EQ(page->titleStackIndex(), 1);
    EXPECT_TRUE(list()->isVisible());
    // The list took a media file's width: no page tools, the row as wide.
    emit controller()->customSizeChanged(true, 150);
    EXPECT_FALSE(separator()->isVisible());
    EXPECT_FALSE(page->pageToolBar()->isVisible());
    const int label = page->sharingLabel()->isVisible() ? page->sharingLabel()->width() : 0;
    EXPECT_EQ(page->titleContainer()->width(), 150 + label);
    emit controller()->customSizeChanged(false, 170);
    EXPECT_TRUE(separator()->isVisible());
    EXPECT_EQ(page->titleContainer()->width(), 170 + label);
}

TEST_F(SharingListTest, SwitchesNeverDoubleTheListConnections) {
    shareNow(kShareContentWhiteboard, QStringLiteral("Board"));
    EXPECT_EQ(controller()->sizeListeners(), 1);
    const int refreshes = controller()->shares.refreshes;
    EXPECT_GE(refreshes, 1);
    for (int round = 0; round < 3; ++round) {
        switchTo(kShareContentScreen, QStringLiteral("Desk"));
        EXPECT_EQ(controller()->sizeListeners(), 0);
        switchTo(kShareContentWhiteboard, QStringLiteral("Board"));
        EXPECT_EQ(controller()->sizeListeners(), 1);
    }
    EXPECT_EQ(controller()->shares.refreshes, refreshes + 3);
    // A screen share's title row no longer follows the list's width.
    switchTo(kShareContentScreen, QStringLiteral("Desk"));
    const int width = page->titleContainer()->width();
    emit controller()->customSizeChanged(false, 400);
    EXPECT_EQ(page->titleContainer()->width(), width);
}

TEST_F(SharingListTest, PermissionChangeBringsTheLabelBeforeTheList) {
    me->setShareEnabled(true);
    shareNow(kShareContentWhiteboard, QStringLiteral("Board"));
    switchTo(kShareContentScreen, QStringLiteral("Desk"));
    EXPECT_TRUE(page->sharingLabel()->isVisible());
    switchTo(kShareContentWhiteboard, QStringLiteral("Board"));
    EXPECT_FALSE(page->sharingLabel()->isVisible());
    me->setShareEnabled(false);
    EXPECT_TRUE(page->sharingLabel()->isVisible());
    me->setShareEnabled(true);
    EXPECT_TRUE(page->sharingLabel()->isVisible());
}

// The list names the current share by its title: a share without one is
// named by its sharer in the title row instead.
TEST_F(SharingListTest, AShareWithoutATitleIsNamedByItsSharerNotByAnEmptyList) {
    me->setShareEnabled(false);
    TShareModelSharedPointer share = makeShare(kShareContentFile);
    share->setTitle(QString());
    share->setCreatorName(QStringLiteral("Teacher"));
    setShare(share, 3);
    page->init();
    page->show();
    EXPECT_EQ(page->titleStackIndex(), 0);
    EXPECT_TRUE(page->sharingLabel()->isVisible());
    EXPECT_EQ(page->screenShareTitle()->titleLabel()->text(), "Teacher");
    // The hidden list refits itself to the share it cannot name: the row
    // keeps the width of the name it shows.
    const int row = page->titleContainer()->width();
    emit controller()->customSizeChanged(false, 20);
    EXPECT_EQ(page->titleContainer()->width(), row);
    EXPECT_EQ(page->titleContainer()->width(),
              page->sharingLabel()->width() + page->screenShareTitle()->width());
    const QStringList faults = text_fit::faults(page->titleContainer(), "named by its sharer");
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    // A name too long for the row is cut with an ellipsis, whole in its tool
    // tip, and stays so.
    const QString longName = QStringLiteral("Kim Minseo Park-Extraordinarily of the Sixth Form");
    share->setCreatorName(longName);
    shares.setCurrent(share);
    emit controller()->customSizeChanged(false, 20);
    const QLabel* name = page->screenShareTitle()->titleLabel();
    EXPECT_TRUE(name->text().contains(QChar(0x2026))) << name->text().toStdString();
    EXPECT_EQ(name->toolTip(), longName);
    EXPECT_EQ(page->titleContainer()->width(),
              page->sharingLabel()->width() + page->screenShareTitle()->width());
    EXPECT_LE(page->titleContainer()->width(), TRoomSharingToolPage::kTitleRowWidth);
    const QStringList longFaults = text_fit::faults(page->titleContainer(), "a long sharer");
    EXPECT_TRUE(longFaults.isEmpty()) << longFaults.join('\n').toStdString();
    switchTo(kShareContentWhiteboard, QStringLiteral("Board"));
    EXPECT_EQ(page->titleStackIndex(), 1);
    EXPECT_TRUE(page->sharingLabel()->isVisible());
}

TEST_F(SharingListTest, ShowingTakesTheListBackAndShowsWithoutACurrentShare) {
    shareNow(kShareContentWhiteboard, QStringLiteral("Board"));
    QWidget elsewhere;
    list()->setParent(&elsewhere);
    page->hide();
    page->show();
    EXPECT_TRUE(page->isAncestorOf(list()));
    EXPECT_EQ(page->titleStackIndex(), 1);
    EXPECT_TRUE(list()->isVisible());

    // The room enters share mode before it names the share: the page shows
    // all the same (it stayed hidden for good), and its title follows the
    // share once it is known.
    page->hide();
    shareMgr.current.reset();
    page->show();
    EXPECT_TRUE(page->isVisible());
    switchTo(kShareContentScreen, QStringLiteral("Desk"));
    EXPECT_EQ(page->titleStackIndex(), 0);
    switchTo(kShareContentWhiteboard, QStringLiteral("Board"));
    EXPECT_EQ(page->titleStackIndex(), 1);
    EXPECT_TRUE(list()->isVisible());
}

// The open shares' list goes with the current share, and its later size
// changes leave the empty row empty.
TEST_F(SharingListTest, TheListGoesWhenTheCurrentShareEnds) {
    shareNow(kShareContentWhiteboard, QStringLiteral("Board"));
    ASSERT_EQ(page->titleStackIndex(), 1);
    ASSERT_TRUE(list()->isVisible());
    shareMgr.current.reset();
    shares.setCurrent(TShareModelSharedPointer());
    EXPECT_EQ(page->titleStackIndex(), 0);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(page->titleContainer()->width(), 0);
    emit controller()->customSizeChanged(false, 400);
    EXPECT_EQ(page->titleContainer()->width(), 0);
}

TEST_F(SharingListTest, ShareListWithoutItsModelIsNotAskedToRefresh) {
    controller()->withModel = false;
    shareNow(kShareContentWhiteboard, QStringLiteral("Board"));
    EXPECT_EQ(controller()->shares.refreshes, 0);
    EXPECT_EQ(page->titleStackIndex(), 1);
}

}  // namespace
