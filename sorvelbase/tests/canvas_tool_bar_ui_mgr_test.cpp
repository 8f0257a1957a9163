// The canvas tool bar's manager over the real bar and view model offscreen,
// the courseware manager (a recording double, and the real one for the
// process's whiteboard settings), the share service double, the in-room
// doubles and the real key/value cache over the base service double: tools
// become drawing settings, the current share picks the click tool or the
// pen, and the memory of the user's departure from the bar's default
// visibility holds per room and kind of share for 300 s (a test clock).
#include <gtest/gtest.h>

#include <QTest>

#include <QAction>
#include <QSignalSpy>

#include "common/utils/kivo_cache_manager.h"
#include "managers/in_room/logic/share/courseware/t_share_courseware_mgr.h"
#include "managers/in_room/ui/normal_sharing/canvas_toolbar/canvas_hot_keys.h"
#include "managers/in_room/ui/normal_sharing/canvas_toolbar/t_canvas_tool_bar_ui_mgr.h"
#include "managers/in_room/ui/normal_sharing/canvas_toolbar/t_canvas_tool_bar_view_model.h"
#include "platform/widget_toolkit/kivo_painter_option_model.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "support/courseware_doubles.h"
#include "support/in_room_fixture.h"
#include "support/service_doubles.h"
#include "testing/qt_wait.h"
#include "ui/in_room/normal_sharing/canvas_toolbar/t_canvas_tool_bar.h"

using sorvel::inroom::mgr::TCanvasToolBarUIMgr;
using sorvel::inroom::mgr::TShareCoursewareMgr;
using sorvel::inroom::ui::TCanvasToolBar;
using Index = ITCanvasToolBarUIMgr::ToolIndex;
using Settings = KIVOWHITEBOARDVIEW::KivoWhiteboardSettings;

namespace {

constexpr qint64 kNow = 1'700'000'000;

class CanvasToolBarUIMgrTest : public ::testing::Test, public sorvel_test::InRoomFixture {
  protected:
    CanvasToolBarUIMgrTest() {
        addService(QStringLiteral("Sorvel.ITBaseService"), &base);
        addService(QStringLiteral("Sorvel.ITShareService"), &shares);
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface(QStringLiteral("Sorvel.ITShareCoursewareMgr"), &courseware);
        setRoom(1, QStringLiteral("room-1"));
        KivoCacheManager::instance()->uninitialize();
        TCanvasToolBarUIMgr::setClock([this] { return clockNow; });
    }
    ~CanvasToolBarUIMgrTest() override {
        delete manager.getView();
        TCanvasToolBarUIMgr::setClock(nullptr);
        KivoCacheManager::instance()->uninitialize();
    }

    TCanvasToolBar* bar() const { return qobject_cast<TCanvasToolBar*>(manager.getView()); }
    TCanvasToolBarViewModel* model() const { return bar()->viewModel(); }
    QAction* tool(const char* name) const {
        return model()->getToolbarModel()->action(QString::fromLatin1(name));
    }
    // The current share seen by the courseware manager: a whiteboard or not.
    void sharing(bool whiteboard) {
        courseware.current = sorvel_test::makeShare(whiteboard ? kShareContentWhiteboard : kShareContentFile);
    }
    // The answer, waited for; -1 when none came by the next turns.
    int needShow(bool isWhiteboard, bool isDynamicSlides) {
        int answer = -1;
        int answers = 0;
        manager.getCanvasNeedShow(isWhiteboard, isDynamicSlides, [&](bool show) {
            answer = show;
            ++answers;
        });
        EXPECT_TRUE(kivo_testing::drainQueued());
        EXPECT_LE(answers, 1);
        return answer;
    }
    QString operateKey(const QString& room, int digit) const {
        return QStringLiteral("key_canvas_tool_hand_close_time_%1_%2").arg(room).arg(digit);
    }
    QString unitKey(const QString& room, int digit) const {
        return QStringLiteral("key_canvas_tool_unit_time_%1_%2").arg(room).arg(digit);
    }

    sorvel_test::FakeBaseService base{&journal};
    sorvel_test::FakeShareService shares;
    sorvel_test::FakeShareCoursewareMgr courseware;
    qint64 clockNow = kNow;
    TCanvasToolBarUIMgr manager;
};

TEST_F(CanvasToolBarUIMgrTest, WithoutTheBarNothingHappensAndNoAnswerComes) {
    manager.setToolChecked(Index::kEraser, true);
    manager.resetToDefaultStatus();
    manager.setCanvasToolBoundingRect(QRect(10, 20, 300, 400));
    manager.onCurrentShareModelUpdated(sorvel_test::makeShare(kShareContentWhiteboard));
    EXPECT_EQ(needShow(true, false), -1);
    EXPECT_EQ(manager.toolIndexToWhiteboardViewType(Index::kShape), 0) << "no shape option";
    EXPECT_EQ(manager.getView(), nullptr);
    EXPECT_TRUE(courseware.calls.isEmpty());

    QWidget* view = manager.createView();
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(manager.createView(), view);
    EXPECT_TRUE(bar()->isDragable());
    EXPECT_EQ(model()->parent(), bar());
    delete view;
    EXPECT_EQ(manager.getView(), nullptr);
}

// What the user chooses on the bar reaches the whiteboard's settings; a
// second attach of the same model adds no second call.
TEST_F(CanvasToolBarUIMgrTest, EachToolBecomesItsWhiteboardToolType) {
    manager.createView();
    bar()->attachViewMode(model());
    const QString shapeColor = model()->color(Index::kShape).name();
    const int shapeSize = model()->size(Index::kShape);
    const int shape = model()->shape();
    const struct {
        const char* name;
        QStringList calls;
    } cases[] = {
        {"click", {"tool 7"}},
        {"selection", {"tool 5"}},
        {"drag", {"tool 8"}},
        {"path", {"tool 0"}},
        {"shape",
         {QStringLiteral("tool %1").arg(shape), QStringLiteral("color %1 %2").arg(shape).arg(shapeColor),
          QStringLiteral("size %1 %2").arg(shape).arg(shapeSize)}},
        {"text", {"tool 1"}},
        {"eraser", {"tool 6"}},
        {"more", {}},
    };
    for (const auto& c : cases) {
        courseware.calls.clear();
        tool(c.name)->trigger();
        EXPECT_EQ(courseware.calls, c.calls) << c.name;
    }
    model()->onChangeMoreChecked();  // its pop-up closed
    EXPECT_EQ(manager.toolIndexToWhiteboardViewType(Index::kMore), 0);
    EXPECT_EQ(manager.toolIndexToWhiteboardViewType(static_cast<Index>(9)), 0);
    EXPECT_EQ(manager.toolIndexToWhiteboardViewType(static_cast<Index>(-1)), 0);

    // Options: the pen's colour, the text's style, the shape's kind.
    KivoPainterOptionModel* pen = model()->getPathOptionModel();
    courseware.calls.clear();
    pen->selectByUser(QStringLiteral("path_color"), 2);
    const QString penColor = QColor(pen->section("path_color")->items.at(2).data.toString()).name();
    EXPECT_EQ(courseware.calls, QStringList({"color 0 " + penColor, "tool 0"}));
    courseware.calls.clear();
    model()->getTextOptionModel()->setItemCheckedByUser(QStringLiteral("text_type"), 0, true);
    model()->getTextOptionModel()->setItemCheckedByUser(QStringLiteral("text_type"), 1, true);
    EXPECT_EQ(courseware.calls, QStringList({"bold 1", "italic 1"}));
    courseware.calls.clear();
    manager.onToolTextStyleChanged(Index::kText, QStringLiteral("underline"), true);
    manager.onToolShapeChanged(Index::kShape, 9);
    EXPECT_TRUE(courseware.calls.isEmpty());
    manager.onToolShapeChanged(Index::kShape, 3);
    EXPECT_EQ(courseware.calls, QStringList({"tool 3"}));

    // Checking through the manager announces, so the whiteboard follows.
    courseware.calls.clear();
    manager.setToolChecked(Index::kEraser, true);
    EXPECT_EQ(courseware.calls, QStringList({"tool 6"}));
    EXPECT_EQ(model()->currentCheckedTool(), QStringList({"eraser"}));
    manager.resetToDefaultStatus();
    EXPECT_EQ(model()->currentCheckedTool(), QStringList({"path"}));
    EXPECT_EQ(courseware.calls.last(), "tool 0");
}

// The keys the shortcut guide lists for the canvas pick their tools while the
// bar is shown, as the bar's own buttons do; hidden, the bar takes none.
TEST_F(CanvasToolBarUIMgrTest, TheCanvasKeysPickTheirToolsWhileTheBarIsShown) {
    manager.createView();
    bar()->show();
    bar()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(bar()));
    const struct {
        QKeySequence key;
        QString checked;
        QString call;  // the last call the courseware manager got
        int shape;
    } cases[] = {
        {QKeySequence("Ctrl+E"), "eraser", "tool 6", 0}, {QKeySequence("Ctrl+A"), "selection", "tool 5", 0},
        {QKeySequence("Ctrl+T"), "text", "tool 1", 0},   {QKeySequence("Ctrl+U"), "shape", "", 4},
        {QKeySequence("Ctrl+I"), "shape", "", 3},        {QKeySequence("Ctrl+P"), "path", "tool 0", 0},
        {QKeySequence("Ctrl+Z"), "path", "undo", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toString().toStdString());
        courseware.calls.clear();
        QTest::keySequence(bar(), c.key);
        EXPECT_EQ(model()->currentCheckedTool(), QStringList({c.checked}));
        ASSERT_FALSE(courseware.calls.isEmpty());
        if (c.shape != 0) {
            EXPECT_EQ(model()->shape(), c.shape);
            EXPECT_TRUE(courseware.calls.contains(QStringLiteral("tool %1").arg(c.shape))) << courseware.calls.join(", ").toStdString();
        } else {
            EXPECT_EQ(courseware.calls.last(), c.call);
        }
    }
    for (const canvas_hot_keys::HotKey& hotKey : canvas_hot_keys::all())
        EXPECT_TRUE(model()->pickTool(hotKey.tool)) << hotKey.tool.toStdString();
    EXPECT_FALSE(model()->pickTool(QStringLiteral("more")));
    EXPECT_FALSE(model()->pickTool(QStringLiteral("click")));
    bar()->hide();
    courseware.calls.clear();
    QTest::keySequence(bar(), QKeySequence("Ctrl+Z"));
    EXPECT_TRUE(courseware.calls.isEmpty());
}

// The bar's own requests reach its model, the courseware manager and the
// memory; without a courseware manager nothing is asked of one.
TEST_F(CanvasToolBarUIMgrTest, TheBarsRequestsReachTheirReceivers) {
    manager.createView();
    emit bar()->handCollapse();
    EXPECT_TRUE(model()->isFolded());
    emit bar()->handExpand();
    EXPECT_FALSE(model()->isFolded());
    emit bar()->handUndo();
    emit bar()->handRedo();
    emit bar()->handClear();
    EXPECT_EQ(courseware.calls, QStringList({"undo", "redo", "clear"}));
    tool("more")->trigger();
    emit bar()->changeMoreChecked();
    EXPECT_FALSE(model()->currentCheckedTool().contains(QStringLiteral("more")));
    sharing(true);
    emit bar()->handClose();
    EXPECT_EQ(needShow(true, false), 0);

    TApplicationContext* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    ASSERT_TRUE(meeting->removeInterface(QStringLiteral("Sorvel.ITShareCoursewareMgr")));
    courseware.calls.clear();
    for (const char* name : {"path", "shape", "text"})
        tool(name)->trigger();
    model()->getPathOptionModel()->selectByUser(QStringLiteral("path_size"), 0);
    model()->getTextOptionModel()->setItemCheckedByUser(QStringLiteral("text_type"), 0, true);
    manager.onToolShapeChanged(Index::kShape, 3);
    manager.onToolBarShow();
    EXPECT_EQ(needShow(true, false), 0) << "no courseware manager: the memory stays";
    EXPECT_TRUE(courseware.calls.isEmpty());
}

// The real courseware manager: the shape tool draws with its option's
// colour and size, not with what was kept for the type.
TEST_F(CanvasToolBarUIMgrTest, TheShapeToolDrawsWithItsOptionsColourAndSize) {
    TShareCoursewareMgr real;
    TApplicationContext* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    meeting->removeInterface(QStringLiteral("Sorvel.ITShareCoursewareMgr"));
    meeting->addInterface(QStringLiteral("Sorvel.ITShareCoursewareMgr"), &real);
    manager.createView();
    model()->getShapeOptionModel()->selectByUser(QStringLiteral("path_shape"), 2);
    model()->getShapeOptionModel()->selectByUser(QStringLiteral("path_color"), 1);
    real.setCanvasToolColor(Settings::ToolType(model()->shape()), Qt::green);
    tool("path")->trigger();
    EXPECT_EQ(Settings::global()->toolType(), Settings::kToolPen);
    tool("shape")->trigger();
    EXPECT_EQ(int(Settings::global()->toolType()), model()->shape());
    EXPECT_EQ(Settings::global()->brushColor(), model()->color(Index::kShape));
    EXPECT_NE(Settings::global()->brushColor(), QColor(Qt::green));
    EXPECT_EQ(int(Settings::global()->penWidth()), model()->size(Index::kShape));
    meeting->removeInterface(QStringLiteral("Sorvel.ITShareCoursewareMgr"));
}

TEST_F(CanvasToolBarUIMgrTest, ADynamicSlideShowChecksClickSilentlyAndAnythingElseThePen) {
    manager.createView();
    InRoomFixture::postRoomEvent(&manager, TInRoomEvent::kEnterRoomResult);
    InRoomFixture::postRoomEvent(&manager, TInRoomEvent::kEnterRoomResult);
    QSignalSpy announced(model(), &TCanvasToolBarViewModel::tooIndexChanged);

    auto slides = sorvel_test::makeShare(kShareContentFile);
    TFileMetaData meta;
    meta.fileType = ITShareCoursewareMgr::kDocsTypeDynamicPresentation;
    slides->setFileMetaData(meta);
    shares.setCurrent(slides);
    EXPECT_EQ(model()->currentCheckedTool(), QStringList({"click"}));
    EXPECT_TRUE(tool("click")->isEnabled());
    EXPECT_EQ(announced.count(), 0);
    EXPECT_TRUE(courseware.calls.isEmpty()) << "the whiteboard keeps its tool";

    // A plain document, a whiteboard, and a 512 that is no file.
    auto odd = sorvel_test::makeShare(kShareContentWhiteboard);
    odd->setFileMetaData(meta);
    for (const auto& share : {sorvel_test::makeShare(kShareContentFile),
                              sorvel_test::makeShare(kShareContentWhiteboard), odd}) {
        courseware.calls.clear();
        announced.clear();
        tool("eraser")->trigger();
        courseware.calls.clear();
        shares.setCurrent(share);
        EXPECT_EQ(model()->currentCheckedTool(), QStringList({"path"}));
        EXPECT_FALSE(tool("click")->isEnabled());
        EXPECT_EQ(courseware.calls, QStringList({"tool 0"})) << "once: the entering connected once";
    }
    courseware.calls.clear();
    shares.setCurrent(nullptr);
    EXPECT_TRUE(courseware.calls.isEmpty());
}

TEST_F(CanvasToolBarUIMgrTest, TheBoundingRectanglePassesUnchanged) {
    manager.createView();
    manager.setCanvasToolBoundingRect(QRect(10, 20, 300, 400));
    EXPECT_EQ(bar()->boundingRect(), QRect(10, 20, 300, 400));
}

// Default: shown on a whiteboard and on a dynamic slide show, hidden on a
// document. The user's departure holds for that room and kind only.
TEST_F(CanvasToolBarUIMgrTest, TheUsersDepartureHoldsPerRoomAndKind) {
    manager.createView();
    EXPECT_EQ(needShow(true, false), 1);
    EXPECT_EQ(needShow(false, false), 0);
    EXPECT_EQ(needShow(false, true), 1);

    sharing(true);
    manager.onToolBarHandClose();
    EXPECT_EQ(base.localData.value(operateKey("room-1", 0)), QString::number(kNow));
    EXPECT_EQ(needShow(true, false), 0);
    EXPECT_EQ(needShow(false, false), 0) << "another kind";
    setRoom(1, QStringLiteral("room-2"));
    EXPECT_EQ(needShow(true, false), 1) << "another room";
    setRoom(1, QStringLiteral("room-1"));
    // Showing the bar on a whiteboard is the default again: the memory goes.
    bar()->show();
    EXPECT_EQ(needShow(true, false), 1);
    EXPECT_TRUE(base.localData.value(operateKey("room-1", 0)).isEmpty());

    // On a document showing is the departure and closing its end.
    sharing(false);
    bar()->hide();
    bar()->show();
    EXPECT_EQ(needShow(false, false), 1);
    EXPECT_EQ(needShow(true, false), 1);
    manager.onToolBarHandClose();
    EXPECT_EQ(needShow(false, false), 0);

    // A lost connection counts as the bar shown.
    sharing(true);
    manager.onToolBarHandClose();
    InRoomFixture::postRoomEvent(&manager, TInRoomEvent::kDisconnected);
    EXPECT_EQ(needShow(true, false), 1);
}

// The memory counts 300 s: from the time the canvas was taken down where one
// is kept, else from the user's own action.
TEST_F(CanvasToolBarUIMgrTest, TheDepartureCountsForThreeHundredSeconds) {
    manager.createView();
    sharing(true);
    manager.onToolBarHandClose();
    const struct {
        qint64 age;
        int shown;
    } ages[] = {{0, 0}, {299, 0}, {300, 1}, {-60, 0}};
    for (const auto& a : ages) {
        clockNow = kNow + a.age;
        EXPECT_EQ(needShow(true, false), a.shown) << "hand close " << a.age << " s old";
    }

    KivoCacheManager* cache = KivoCacheManager::instance();
    const struct {
        QString takenDown;
        int whiteboardShown;
        int documentShown;
        int slidesShown;
    } units[] = {{QString::number(kNow + 1000 - 299), 0, 1, 1},
                 {QString::number(kNow + 1000 - 300), 1, 0, 1},
                 {QStringLiteral("soon"), 1, 0, 1}};
    clockNow = kNow + 1000;
    for (const auto& u : units) {
        for (int digit : {0, 1}) {
            cache->addKeyValue(operateKey("room-1", digit), QString::number(kNow));
            cache->addKeyValue(unitKey("room-1", digit), u.takenDown);
        }
        EXPECT_EQ(needShow(true, false), u.whiteboardShown) << u.takenDown.toStdString();
        EXPECT_EQ(needShow(false, false), u.documentShown) << u.takenDown.toStdString();
        EXPECT_EQ(needShow(false, true), u.slidesShown) << u.takenDown.toStdString();
    }
    // Forgetting the departure forgets its taken-down time too.
    manager.onToolBarShow();
    EXPECT_TRUE(base.localData.value(unitKey("room-1", 0)).isEmpty());
}

// Kept in the local data: a new session's answer is read from there, after
// the call returned.
TEST_F(CanvasToolBarUIMgrTest, TheMemoryOutlivesTheSessionsCache) {
    manager.createView();
    sharing(true);
    manager.onToolBarHandClose();
    ASSERT_TRUE(kivo_testing::drainQueued());
    KivoCacheManager::instance()->uninitialize();
    bool answered = false;
    bool shown = true;
    manager.getCanvasNeedShow(true, false, [&](bool show) {
        answered = true;
        shown = show;
    });
    EXPECT_FALSE(answered);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return answered; }));
    EXPECT_FALSE(shown);

    // No room-entrance service: the default, at once.
    TApplicationContext* services = TContextEngine::context(TContextEngine::kContextTypeServices);
    ASSERT_TRUE(services->removeInterface(QStringLiteral("Sorvel.ITRoomEntranceService")));
    manager.onToolBarShow();
    EXPECT_EQ(needShow(true, false), 1);
    services->addInterface(QStringLiteral("Sorvel.ITRoomEntranceService"), entrance);
    EXPECT_EQ(needShow(true, false), 0) << "the show outside the room removed nothing";
}

}  // namespace
