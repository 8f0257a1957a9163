// The sharing guide page and its manager on real widgets offscreen, over the
// in-room doubles: which buttons a room offers, the mode by the member's
// share flag and then the share right, what each button starts, where the
// cloud-disk window opens, and the page as painted (KIVO_SHOT_DIR keeps
// the pictures, English and Chinese).
#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_cloud_disk_ui_mgr.h"
#include "managers/in_room/ui/normal_sharing/guide_page/t_sharing_guide_page_ui_mgr.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/courseware_doubles.h"
#include "support/english_wordings.h"
#include "support/scoped_wordings.h"
#include "support/in_room_fixture.h"
#include "support/recording_doubles.h"
#include "support/service_doubles.h"
#include "support/share_media_double.h"
#include "ui/in_room/normal_sharing/t_sharing_guide_page.h"

using namespace sorvel_test;
using sorvel::inroom::mgr::TSharingGuidePageUIMgr;
using sorvel::inroom::ui::TSharingGuidePage;

namespace {

// Checks a page that offers share buttons, together with the manager that builds it, using fakes
// for the services the buttons reach. The fixture registers the fakes by name in the meeting and
// global contexts; a click ends in one of them, which records the call for the test to read.
// page() builds the page on first use and afterwards returns the same one, so a test that changes
// the room, the member's flag or the language deletes the view first. The cloud-disk fake joins
// the context in a single test.
class FakeCloudDiskUIMgr : public QObject, public ITCloudDiskUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITCloudDiskUIMgr)

  public:
    QWidget* createView() override {
        // A QPointer reads null again once its widget is deleted, by a parent or by the fixture,
        // so a later call makes a new window instead of returning a dead one.
        if (window.isNull()) {
            window = new QWidget;
            window->setAttribute(Qt::WA_DontShowOnScreen);
            window->resize(300, 401);
        }
        return window;
    }
    QWidget* getView() override { return window; }
    void resetToPersonalDisk() override {}
    QPointer<QWidget> window;
};

// The tests pair this array by index with Row::shown and texts, so a new order here has to be
// followed in both.
const TSharingGuidePage::Feature kFeatures[] = {
    TSharingGuidePage::kFeatureFile, TSharingGuidePage::kFeatureWhiteboard,
    TSharingGuidePage::kFeatureScreen, TSharingGuidePage::kFeatureMedia};

class SharingGuidePageTest : public ::testing::Test, public InRoomFixture {
  protected:
    SharingGuidePageTest() {
        setRoom(1, QStringLiteral("r1"));
        TApplicationContext* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        meeting->addInterface(QStringLiteral("Sorvel.ITShareCoursewareMgr"), &courseware);
        meeting->addInterface(QStringLiteral("Sorvel.ITShareScreenMgr"), &screen);
        meeting->addInterface(QStringLiteral("Sorvel.ITShareMediaMgr"), &media);
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface(QStringLiteral("Sorvel.ITMainWindowUIMgr"), &windows);
    }
    ~SharingGuidePageTest() override {
        // This body runs before the members are destroyed, so the page goes while the fakes still
        // exist. Both deletes accept null, for tests that made no page or no disk window.
        delete manager.getView();
        delete disk.window;
    }
    TSharingGuidePage* page() { return static_cast<TSharingGuidePage*>(manager.createView()); }
    TMemberModelSharedPointer addMe(bool shareEnabled) {
        TMemberModelSharedPointer me = members->addMember(QStringLiteral("me"), false, false, true);
        me->setShareEnabled(shareEnabled);
        return me;
    }
    // Asking goes through page() and so builds a page when there is none; a test about a missing
    // page has to look at getView(). Title, tips and button row must agree, so a half-switched
    // page counts as neither mode.
    bool waiting() {
        return page()->title()->text() == KivoWordings::m_waiting_for_sharing &&
               page()->tips()->text() == KivoWordings::m_await_host_to_come &&
               page()->buttonRow()->isHidden();
    }
    bool offering() {
        return page()->title()->text() == KivoWordings::m_guide_begin_sharing &&
               page()->tips()->text().isEmpty() && !page()->buttonRow()->isHidden();
    }

    EnglishWordings english;
    FakeShareCoursewareMgr courseware;
    FakeShareScreenMgr screen;
    FakeShareMediaMgr media;
    FakeMainWindowUIMgr windows;
    FakeCloudDiskUIMgr disk;
    TSharingGuidePageUIMgr manager;
};

TEST_F(SharingGuidePageTest, ARoomOffersItsButtonsByBitAndALargeClassOnlyTheScreen) {
    struct Row {
        int conferenceType;
        QVector<bool> shown;  // file, whiteboard, screen, media
    };
    const Row rows[] = {{1, {true, true, true, true}},
                        {3, {true, true, true, true}},
                        {5, {false, false, true, false}}};
    addMe(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.conferenceType);
        setRoom(row.conferenceType, QStringLiteral("r1"));
        // Dropped after the room change, so that the next page() builds one for the new conference
        // type.
        delete manager.getView();
        // isHidden() tells a button that was hidden itself from one whose page is not shown;
        // isVisible() would be false for both.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(!page()->button(kFeatures[i])->isHidden(), row.shown.at(i)) << i;
    }
    // Each bit shows its own button and no other.
    for (int bit = 0; bit < 4; ++bit) {
        // The same page is switched in place here, so a pass must also hide what the pass before
        // it showed.
        page()->setFeaturesSupport(TSharingGuidePage::FeatureSupport(kFeatures[bit]));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(!page()->button(kFeatures[i])->isHidden(), i == bit) << bit << " " << i;
    }
    const QString texts[] = {KivoWordings::m_share_file, KivoWordings::m_whiteboard_cooperation,
                             KivoWordings::m_screen_share, KivoWordings::m_sharing_media_file};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(page()->button(kFeatures[i])->text(), texts[i]);
    }
}

TEST_F(SharingGuidePageTest, TheModeFollowsTheShareFlagThenTheShareRight) {
    {
        SCOPED_TRACE("no local member");
        EXPECT_TRUE(waiting());
        // waiting() has just built a page; without this delete the null checks below would fail.
        delete manager.getView();
    }
    EXPECT_EQ(manager.getView(), nullptr);
    manager.updateMode();
    EXPECT_EQ(manager.getView(), nullptr) << "updateMode makes no page";

    const TMemberModelSharedPointer me = addMe(false);
    EXPECT_TRUE(waiting());
    delete manager.getView();
    me->setShareEnabled(true);
    EXPECT_TRUE(offering()) << "at creation the member's flag counts";

    // The member's flag is still true, so waiting mode here can come only from the missing right.
    // It also shows that page() returns the existing page without applying the flag again.
    grant({});
    manager.updateMode();
    EXPECT_TRUE(waiting()) << "afterwards the share right";
    grant({ITAuthorityMgr::kAuthorityShare});
    manager.updateMode();
    EXPECT_TRUE(offering());

    // The page is left offering first, so a fall back to waiting on the unknown value would be
    // noticed.
    page()->switchMode(static_cast<TSharingGuidePage::Mode>(2));
    EXPECT_TRUE(offering()) << "an unknown mode changes nothing";

    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->removeInterface(QStringLiteral("Sorvel.ITAuthorityMgr"));
    manager.updateMode();
    EXPECT_TRUE(waiting()) << "no authority manager: no right";
}

TEST_F(SharingGuidePageTest, EachButtonStartsItsShare) {
    addMe(true);
    page()->button(TSharingGuidePage::kFeatureWhiteboard)->click();
    EXPECT_EQ(courseware.calls, QStringList{"shareWhiteboard"});
    page()->button(TSharingGuidePage::kFeatureScreen)->click();
    EXPECT_EQ(screen.starts, 1);
    page()->button(TSharingGuidePage::kFeatureMedia)->click();
    EXPECT_EQ(media.calls, QStringList{"openLocalMedia"});
    EXPECT_EQ(courseware.calls.size(), 1);
    EXPECT_EQ(screen.starts, 1);

    // The file button without a cloud disk: nothing, then with one.
    page()->button(TSharingGuidePage::kFeatureFile)->click();
    EXPECT_TRUE(disk.window.isNull());
    // The page was built before this registration and is not rebuilt, so the click itself has to
    // look the manager up.
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->addInterface(QStringLiteral("Sorvel.ITCloudDiskUIMgr"), &disk);
    QWidget main;
    main.setAttribute(Qt::WA_DontShowOnScreen);
    // The numbers expose rounding: x is 1001 - 1 - 300 - 10 = 690, and y is 350 - 200 = 150,
    // because each height is halved on its own; (700 - 401) / 2 would give 149.
    main.resize(1001, 700);
    windows.sharing = &main;
    page()->button(TSharingGuidePage::kFeatureFile)->click();
    ASSERT_FALSE(disk.window.isNull());
    EXPECT_EQ(disk.window->parentWidget(), &main);
    // At the right edge inside the margin, centred down the window.
    EXPECT_EQ(disk.window->pos(), QPoint(1001 - 1 - 300 - 10, 700 / 2 - 401 / 2));
    EXPECT_FALSE(disk.window->isHidden());
    // One call each from the whiteboard, screen and media clicks above makes 3; the file clicks
    // must add none.
    EXPECT_EQ(courseware.calls.size() + screen.starts + media.calls.size(), 3)
        << "the file button starts no other share";

    // No room window: a window of its own at the primary screen's right edge.
    windows.sharing = nullptr;
    // The window still exists as a child of main, so this click has to take it out of its parent
    // as well as move it. That also leaves it to the fixture to delete rather than to main.
    page()->button(TSharingGuidePage::kFeatureFile)->click();
    EXPECT_EQ(disk.window->parentWidget(), nullptr);
    EXPECT_TRUE(disk.window->isWindow());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Here the height difference is halved once, unlike over a room window: an area 1080 high
    // gives (1080 - 401) / 2 = 339, not 540 - 200 = 340.
    EXPECT_EQ(disk.window->pos(),
              QPoint(area.right() + 1 - 300 - 10, area.y() + (area.height() - 401) / 2));
}

TEST_F(SharingGuidePageTest, ThePageIsPaintedInBothLanguages) {
    const QString shots = qEnvironmentVariable("KIVO_SHOT_DIR");
    addMe(true);
    for (const char* language : {"en", "zh_CN"}) {
        ScopedWordings wordings(language);
        ASSERT_TRUE(wordings.loaded());
        // The old page goes while the new wordings are loaded, so the next one is built with its
        // texts in this language.
        delete manager.getView();
        TSharingGuidePage* shown = page();
        shown->setAttribute(Qt::WA_DontShowOnScreen);
        shown->resize(1000, 560);
        shown->show();
        const QImage picture = shown->grab().toImage();
        KivoToolButton* file = shown->button(TSharingGuidePage::kFeatureFile);
        // The button lies inside the button row, so its corner is mapped to the page, whose
        // coordinates the picture uses.
        const QRect box(file->mapTo(shown, QPoint(0, 0)), file->size());
        // The caption is drawn inside the button, not only its frame.
        QSet<QRgb> inside;
        // Scans one pixel row through the button's middle, 10 px in from both sides to miss the
        // frame. A plain ground gives one colour; smoothed text gives several.
        for (int x = box.left() + 10; x < box.right() - 10; ++x)
            inside.insert(picture.pixel(x, box.center().y()));
        EXPECT_GT(inside.size(), 2) << language;
        for (TSharingGuidePage::Feature feature : kFeatures) {
            KivoToolButton* button = shown->button(feature);
            EXPECT_EQ(button->height(), 40);
            // With 2 px kept free below, the text centres in 38 px of the 40, at 19 instead of 20.
            EXPECT_EQ(button->contentsMargins(), QMargins(0, 0, 0, 2));  // the caption 1 px up
            EXPECT_GE(button->width(), 114);
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 8)
                << language << " the caption fits: " << button->text().toStdString();
        }
        const QRect title = shown->title()->geometry();
        EXPECT_LT(title.bottom(), box.top()) << "the title above the buttons";
        // One centred column: the title, 22 px, the tips, 40 px, the buttons 30 px apart.
        const QRect tips = shown->tips()->geometry();
        const QRect row = shown->buttonRow()->geometry();
        EXPECT_EQ(title.width(), shown->width()) << language;
        // QRect::bottom() is top + height - 1, hence the + 1. A title at 100 with height 30 has
        // its bottom at 129, and the tips start at 152.
        EXPECT_EQ(tips.top(), title.bottom() + 1 + 22) << language;
        EXPECT_EQ(row.top(), tips.bottom() + 1 + 40) << language;
        const QRect next(shown->button(kFeatures[1])->mapTo(shown, QPoint(0, 0)),
                         shown->button(kFeatures[1])->size());
        const QRect first(shown->button(kFeatures[0])->mapTo(shown, QPoint(0, 0)),
                          shown->button(kFeatures[0])->size());
        EXPECT_EQ(next.left(), first.right() + 1 + 30) << language;
        if (!shots.isEmpty())
            picture.save(shots + QStringLiteral("/sharing_guide_page_%1.png").arg(language));
    }
}

}  // namespace

#include "sharing_guide_page_test.moc"
