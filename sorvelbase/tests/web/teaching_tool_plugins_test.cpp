// The teaching-tool panels of a large class over real views and our own
// pages: opening by the toolbox and by the plug-in service, one panel per
// kind or plug-in, placement in the sharing area and as a floating tool
// window during a screen share, the pages' requests (server requests and
// their answers, tips, the confirm before the host closes, local
// information, resizing), connection breaks, and what the manager leaves
// when it goes.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QWidget>

#include "common/context/context_engine.h"
#include "common/context/context_helper.h"
#include "common/widgets/message_button.h"
#include "common/widgets/message_dialog.h"
#include "entry/installed_neighbours.h"
#include "common/wordings/kivo_wordings.h"
#include "manager/kivo_qcef_manager.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"
#include "managers/in_room/ui/chat_frame/plugin_page_bridge.h"
#include "managers/in_room/ui/chat_frame/plugin_page_host.h"
#include "managers/in_room/ui/teaching_tool_plugin/t_teaching_tool_web_view_plugin_ui_mgr.h"
#include "platform/desktop/screen_info.h"
#include "support/courseware_doubles.h"
#include "support/entry_neighbours_recorder.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/plugin_service_double.h"
#include "support/recording_page_view.h"
#include "support/room_doubles.h"
#include "support/service_doubles.h"
#include "support/tooltips_double.h"
#include "testing/qt_wait.h"

using kivo_testing::waitUntil;
using sorvel::global::mgr::TDialogUIMgr;
using sorvel::inroom::mgr::TPluginPageHost;
using sorvel::inroom::mgr::TTeachingToolWebViewPluginModelPtr;
using sorvel::inroom::mgr::TTeachingToolWebViewPluginUIMgr;
using sorvel_test::RecordingPageView;

namespace {

// The fixed time the fake base service reports. It lies far below 2^53, so it passes through
// JavaScript and JSON numbers without loss and can be compared exactly.
constexpr quint64 kServerNow = 1700000000000ull;

// A record as the plug-in service would deliver it. The defaults describe a tool without a plug-in
// ID and without a position; (-1, -1) makes the manager centre the panel.
TeachingToolWebPluginModel toolRecord(TeachingToolWebPluginModel::PluginType type,
                                      int role,
                                      quint64 pluginId = 0,
                                      QPoint pos = QPoint(-1, -1)) {
    TeachingToolWebPluginModel model;
    model.setType(type);
    const QString page = type == TeachingToolWebPluginModel::kPluginTypeTimer ? "timer" : "clicker";
    // Two arg() calls, because the form that fills several markers at once takes strings while
    // role is an int. The first fills %1 and both %2, the second %3: a timer with role 1 ends in
    // /plugin/timer/timer.html?platform=2&role=1.
    model.setUrl(QStringLiteral("%1/plugin/%2/%2.html?platform=2&role=%3")
                     .arg(getPluginPath(), page)
                     .arg(role));
    // A starting size. The page asks for the size of its card once it runs, so tests recognise a
    // fitted panel by a size other than 300 by 236.
    model.setWidth(300);
    model.setHeight(236);
    model.setPos(pos);
    model.setPluginId(pluginId);
    return model;
}

// Text that is not a JSON object gives an empty map, so a bad answer shows up as missing keys in
// the checks.
QVariantMap json(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8()).object().toVariantMap();
}

// The payload of a text-form script as the page receives it.
QString payloadOf(const QString& script) {
    // Finds the four characters between name and payload, then drops the closing quote and
    // bracket. For f('/x', 'a') the separator is at 5, the payload starts at 9 and 12 - 9 - 2 = 1
    // character is taken.
    const int start = script.indexOf(QStringLiteral("', '")) + 4;
    QString payload = script.mid(start, script.size() - start - 2);
    // Each quote loses the backslash directly before it, which leaves the remaining backslashes in
    // pairs for the second replace. Escaped line breaks are not undone, so this suits payloads
    // without them.
    payload.replace(QStringLiteral("\\'"), QStringLiteral("'"));
    payload.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return payload;
}

// Runs a real manager between doubles. The plug-in service double records what the manager
// requests and lets a test answer, push, open and close; the panels are real pages, so most steps
// wait on the event loop. Tests usually call beginClass(), open a panel by showView() or
// plugins.open(), and fetch it with loadedPanel(), which returns once the page has started up.
class TeachingToolPluginsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Without a translator each text is its key: the dialog's captions differ.
        KivoWordings::translate();
        KivoQCefManager::instance()->initCef(KivoQCefManager::InitSettings());
        // The manager makes its panels' views through this factory, and viewOf() casts on the
        // strength of it.
        TPluginPageHost::setViewFactory([] { return new RecordingPageView; });
    }
    static void TearDownTestSuite() { TPluginPageHost::setViewFactory(nullptr); }

    void SetUp() override {
        // The centring and scaling figures in the tests below are worked out from this 1000 by 600
        // area.
        sharingLayer.resize(1000, 600);
        sharingLayer.setAttribute(Qt::WA_DontShowOnScreen);
        sharingLayer.show();
        sharing.pluginLayer = &sharingLayer;
        mainWindow.resize(1280, 840);
        base = new sorvel_test::FakeBaseService(&room.journal, &owner);
        base->serverTimestamp = kServerNow;
        room.addService("Sorvel.ITPluginService", &plugins);
        room.addService("Sorvel.ITShareService", &shareService);
        room.addService("Sorvel.ITBaseService", base);
        auto* inMeeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        inMeeting->addInterface("Sorvel.ITShareMgr", &shareMgr);
        inMeeting->addInterface("Sorvel.ITNormalSharingUIMgr", &sharing);
        auto* global = TContextEngine::context(TContextEngine::kContextTypeGlobal);
        global->addInterface("Sorvel.ITTooltipUIMgr", &tooltips);
        global->addInterface("Sorvel.ITDialogUIMgr", &dialogs);
        dialogs.addWindow(&mainWindow, ITDialogUIMgr::kWindowPrimaryMain);
        room.setRoom(5, "large");
        setRole(kMemberRoleHost);
        // The records behind the toolbox's showView(): they carry role 1 and no plug-in ID, while
        // records opened through the service in the tests carry role 2 and an ID.
        plugins.presets.insert(1, toolRecord(TeachingToolWebPluginModel::kPluginTypeTimer, 1));
        plugins.presets.insert(2, toolRecord(TeachingToolWebPluginModel::kPluginTypeClicker, 1));
        // Made after the services and interfaces are registered and the room kind and role are
        // set, so that they can all be found when the entry event arrives.
        manager = std::make_unique<TTeachingToolWebViewPluginUIMgr>();
        // The successful entry is what makes the manager start listening; after a failed one, or
        // in another kind of room, it stays deaf.
        sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult);
    }

    void TearDown() override {
        // The manager goes while the doubles and the sharing layer still exist. Draining the
        // events afterwards carries out the deferred deletion of its views before the next test
        // begins.
        manager.reset();
        kivo_testing::drainEvents();
    }

    // Puts a new member object in place of the old one instead of changing its role, so tests set
    // the role before they open a panel.
    void setRole(TMemberRole role) {
        auto self = TMemberModelSharedPointer::create();
        self->setRole(role);
        room.members->member = self;
    }

    // Besides allowing the tools, this change of status makes the manager ask the service for the
    // plug-ins that are already open.
    void beginClass() { room.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress); }

    void share(ShareContentType kind) {
        // The share manager is updated before the service is told, so whichever of the two is
        // consulted during the change, both name the new share.
        shareMgr.current = sorvel_test::makeShare(kind);
        shareService.setCurrent(shareMgr.current);
    }

    // Valid only because the suite's view factory makes RecordingPageView objects; the view must
    // still exist.
    static RecordingPageView* viewOf(const TTeachingToolWebViewPluginModelPtr& record) {
        return static_cast<RecordingPageView*>(record->view());
    }

    // How many times the panel's page asked for its tool's state: the last
    // of its start-up requests (after fitting the panel and reading the clock).
    int stateRequests(const TTeachingToolWebViewPluginModelPtr& record) const {
        // The suffix matches /timer_state and /clicker_state alike, and the view ID tells the
        // panels apart. Each comparison adds 0 or 1.
        int count = 0;
        for (const auto& pending : plugins.requests) {
            count += pending.request.value("url").toString().endsWith("_state") &&
                     pending.request.value("webview_id").toULongLong() == record->viewId();
        }
        return count;
    }

    // Panel `index`, its page loaded, started up, and the panel shown.
    TTeachingToolWebViewPluginModelPtr loadedPanel(int index = 0, int startUps = 1) {
        // `startUps` is the number of start-ups to wait for over the panel's whole life. After a
        // reload pass 2, otherwise the request left from the first load satisfies the wait at
        // once.
        const auto panels = manager->plugins();
        EXPECT_GT(panels.size(), index);
        // The function returns a value, so it cannot use ASSERT. It hands back a null pointer
        // instead, and callers assert on that before they touch the panel.
        if (panels.size() <= index)
            return {};
        const TTeachingToolWebViewPluginModelPtr record = panels.at(index);
        EXPECT_TRUE(waitUntil([&] { return stateRequests(record) >= startUps; }));
        EXPECT_TRUE(waitUntil([&] { return record->view()->isVisible(); }));
        return record;
    }

    // Calls the manager from the panel's page as the page itself would.
    void pageSends(const TTeachingToolWebViewPluginModelPtr& record, const QString& envelope) {
        // `envelope` is a JavaScript expression, not JSON, so keys may stand unquoted and values
        // may be computed in the page. The trailing ", 1" gives ask() a plain value to return in
        // place of the call's own result.
        viewOf(record)->ask(QStringLiteral("hallaNative.onWebViewCallback(JSON.stringify(%1)), 1")
                                .arg(envelope));
    }

    // The answers the panel's page got, parsed.
    static QList<QVariantMap> answers(const TTeachingToolWebViewPluginModelPtr& record) {
        // Covers the scripts recorded since the last clearScripts(), start-up answers included.
        // Tests that count answers clear first.
        QList<QVariantMap> out;
        for (const QString& script : viewOf(record)->scriptsFor("/jsCallback"))
            out << json(payloadOf(script));
        return out;
    }

    // Waits for the page's request to the server with `url`; its index.
    int waitForRequest(const QString& url, int from = 0) {
        // Stays -1 when the wait runs out, which is why callers assert that the index is at least
        // 0. Pass the index after an earlier match as `from` to find a repeated request and not
        // the old one.
        int found = -1;
        waitUntil([&] {
            for (int i = from; i < plugins.requests.size(); ++i) {
                if (plugins.requests.at(i).request.value("url") == url) {
                    found = i;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    QString ask(const TTeachingToolWebViewPluginModelPtr& record, const QString& expression) {
        return viewOf(record)->ask(expression);
    }

    QObject owner;
    sorvel_test::InRoomFixture room;
    sorvel_test::FakePluginService plugins;
    sorvel_test::FakeShareService shareService;
    sorvel_test::FakeShareMgr shareMgr;
    sorvel_test::FakeNormalSharingUIMgr sharing;
    sorvel_test::TooltipsDouble tooltips;
    sorvel_test::FakeBaseService* base = nullptr;
    TDialogUIMgr dialogs;
    QWidget mainWindow;
    QWidget sharingLayer;
    // The last member, so it is destroyed before the doubles and widgets declared above it, which
    // it uses.
    std::unique_ptr<TTeachingToolWebViewPluginUIMgr> manager;
};

TEST_F(TeachingToolPluginsTest, ToolsOpenOnlyOnceTheClassHasBegun) {
    // The class has not begun. The refusal has to be visible to the user as an error tip over the
    // sharing view, and it must not cause a request to the service.
    manager->showView(ITTeachingToolWebViewPluginUIMgr::kPluginTimer);
    EXPECT_TRUE(manager->plugins().isEmpty());
    ASSERT_EQ(tooltips.shown.size(), 1);
    EXPECT_EQ(tooltips.shown.first().text, KivoWordings::m_large_room_tips_tool_failed);
    EXPECT_EQ(tooltips.shown.first().type, ITTooltipUIMgr::kTooltipError);
    EXPECT_EQ(tooltips.shown.first().windowName, ITTooltipUIMgr::kWindowSharingView);
    EXPECT_TRUE(plugins.listRequests.isEmpty());

    // The class begins: the open plug-ins are asked for; the answer opens them.
    beginClass();
    ASSERT_EQ(plugins.listRequests.size(), 1);
    // The service names a clicker with ID 41, so the panel checked below comes from the list and
    // not from the timer asked for earlier.
    plugins.answerList({toolRecord(TeachingToolWebPluginModel::kPluginTypeClicker, 2, 41)});
    const TTeachingToolWebViewPluginModelPtr panel = loadedPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->pluginId(), 41u);
    // The manager appends its own view ID to the record's URL; the page later puts it into its
    // requests as webview_id.
    EXPECT_EQ(panel->url(), toolRecord(TeachingToolWebPluginModel::kPluginTypeClicker, 2).url() +
                                QStringLiteral("&webViewID=%1").arg(panel->viewId()));
    // The host drags a clicker by the middle of its top strip only.
    struct Press {
        QPoint at;
        bool drags;
    } presses[] = {{{150, 10}, true}, {{100, 10}, false}, {{150, 50}, false}};
    for (const Press& press : presses) {
        QMouseEvent down(QEvent::MouseButtonPress, press.at, panel->view()->mapToGlobal(press.at),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel->view(), &down);
        EXPECT_EQ(panel->view()->isDragging(), press.drags) << press.at.x() << "," << press.at.y();
        // The release ends a drag that the press may have started, so the next case begins from
        // rest.
        QMouseEvent up(QEvent::MouseButtonRelease, press.at, panel->view()->mapToGlobal(press.at),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(panel->view(), &up);
    }
    // New: sized (to the page's card) and centred in the sharing area.
    EXPECT_EQ(panel->view()->parentWidget(), &sharingLayer);
    // The expected place is worked out from the fitted size, because the panel is centred again
    // after the page changes it. At 300 by 236 the corner would be (350, 182).
    const QSize size(panel->width(), panel->height());
    EXPECT_NE(size, QSize(300, 236));
    EXPECT_EQ(panel->view()->geometry(),
              QRect(QPoint((1000 - size.width()) / 2, (600 - size.height()) / 2), size));
}

TEST_F(TeachingToolPluginsTest, WithoutTheStatusServiceOrOutsideALargeClassNothingOpens) {
    // The fixture's own manager already listens to the service and would open panels of its own on
    // plugins.open() below.
    manager.reset();
    // Another room kind, or a failed entry: the manager listens to nothing.
    struct Case {
        int conferenceType;
        // The first case is a successful entry (code 0) into a room of another type, the second
        // the right type with a failing code. Either one is enough to keep the manager from
        // listening.
        int code;
    } cases[] = {{1, 0}, {5, 1002}};
    for (const Case& c : cases) {
        room.setRoom(c.conferenceType, "r");
        TTeachingToolWebViewPluginUIMgr other;
        sorvel_test::InRoomFixture::postRoomEvent(&other, TInRoomEvent::kEnterRoomResult, c.code);
        plugins.open(toolRecord(TeachingToolWebPluginModel::kPluginTypeTimer, 2, 5));
        EXPECT_TRUE(other.plugins().isEmpty()) << c.conferenceType;
    }
    // The status service gone: showView does nothing, not even a tip.
    room.setRoom(5, "large");
    // A manager that did enter properly, in a class that has begun. With those conditions met, the
    // status service removed next is the one thing missing.
    manager = std::make_unique<TTeachingToolWebViewPluginUIMgr>();
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult);
    beginClass();
    TContextEngine::context(TContextEngine::kContextTypeServices)
        ->removeInterface("Sorvel.IITLargeRoomStatusService");
    // Counted before the call, so that the check is about tips caused by this showView().
    const int tips = tooltips.shown.size();
    manager->showView(ITTeachingToolWebViewPluginUIMgr::kPluginTimer);
    EXPECT_TRUE(manager->plugins().isEmpty());
    EXPECT_EQ(tooltips.shown.size(), tips);
}

TEST_F(TeachingToolPluginsTest, TheToolboxKeepsOnePanelPerKind) {
    beginClass();
    manager->showView(ITTeachingToolWebViewPluginUIMgr::kPluginTimer);
    const TTeachingToolWebViewPluginModelPtr timer = loadedPanel();
    ASSERT_TRUE(timer);
    // The loads are counted as well as the panels: raising a visible panel and reloading a hidden
    // one both keep one panel, and only the number of loads tells them apart.
    EXPECT_EQ(viewOf(timer)->loads.size(), 1);
    EXPECT_EQ(viewOf(timer)->loads.first().toString(),
              getPluginPath() + "/plugin/timer/timer.html?platform=2&role=1&webViewID=" +
                  QString::number(timer->viewId()));
    // The host drags a timer by the strip at its top left.
    EXPECT_TRUE(waitUntil([&] { return timer->view()->width() != 300; }))
        << "the page fits the panel to its card";

    EXPECT_EQ(ask(timer, "['title', 'start', 'stop'].every(function (id) {"
                         " return document.getElementById(id).textContent.length > 0; })"),
              "true");
    // Visible: raised, not reloaded.
    manager->showView(ITTeachingToolWebViewPluginUIMgr::kPluginTimer);
    EXPECT_EQ(manager->plugins().size(), 1);
    EXPECT_EQ(viewOf(timer)->loads.size(), 1);
    // Hidden: reloaded and shown again.
    timer->view()->hide();
    // The same record is used again, so its view's list of loads grows from one to two while the
    // number of panels stays at one.
    manager->showView(ITTeachingToolWebViewPluginUIMgr::kPluginTimer);
    EXPECT_EQ(manager->plugins().size(), 1);
    EXPECT_EQ(viewOf(timer)->loads.size(), 2);
    EXPECT_TRUE(waitUntil([&] { return timer->view()->isVisible(); }));

    manager->showView(ITTeachingToolWebViewPluginUIMgr::kPluginAnswerBoard);
    ASSERT_EQ(manager->plugins().size(), 2);
    const TTeachingToolWebViewPluginModelPtr clicker = manager->plugins().at(1);
    EXPECT_EQ(clicker->type(), TeachingToolWebPluginModel::kPluginTypeClicker);
    // View IDs are given out in rising order. Later checks use that to tell a new panel from one
    // that is being reused.
    EXPECT_GT(clicker->viewId(), timer->viewId());

    // A panel whose view was destroyed from outside is dropped: a fresh one.
    const quint64 lostId = timer->viewId();
    // `timer` keeps the record alive, but its view is gone from here on; that is why the ID was
    // copied first and timer->view() is not used again.
    delete timer->view();
    manager->showView(ITTeachingToolWebViewPluginUIMgr::kPluginTimer);
    // The count alone proves little, since it was two before as well. The lost ID no longer
    // resolves, and the last entry has a higher ID and a view, so the entry was replaced.
    ASSERT_EQ(manager->plugins().size(), 2);
    EXPECT_EQ(manager->plugin(lostId), nullptr);
    EXPECT_GT(manager->plugins().last()->viewId(), clicker->viewId());
    EXPECT_NE(manager->plugins().last()->view(), nullptr);
}

TEST_F(TeachingToolPluginsTest, TheServiceOpensRefreshesAndClosesPanelsByPluginId) {
    beginClass();
    // One negative coordinate is enough to count as no position, even though y is usable.
    plugins.open(toolRecord(TeachingToolWebPluginModel::kPluginTypeTimer, 2, 7, QPoint(-1, 5)));
    const TTeachingToolWebViewPluginModelPtr panel = loadedPanel();
    ASSERT_TRUE(panel);
    // (-1, 5) counts as no position: centred.
    EXPECT_TRUE(waitUntil([&] { return panel->view()->pos().x() > 0; }));
    const QSize size = panel->view()->size();
    EXPECT_EQ(panel->view()->pos(),
              QPoint((1000 - size.width()) / 2, (600 - size.height()) / 2));

    // Opened again: the same panel reloads, at the service's position.
    plugins.open(toolRecord(TeachingToolWebPluginModel::kPluginTypeTimer, 2, 7, QPoint(40, 30)));
    ASSERT_EQ(manager->plugins().size(), 1);
    EXPECT_EQ(viewOf(panel)->loads.size(), 2);
    // Waits for the second start-up, because the reload must have finished before the position is
    // read.
    ASSERT_EQ(loadedPanel(0, 2), panel);
    EXPECT_EQ(panel->view()->pos(), QPoint(40, 30));
    EXPECT_TRUE(panel->url().endsWith(QStringLiteral("&webViewID=%1").arg(panel->viewId())));
    // The refresh brings a URL without a view ID, which gets it appended again. The count guards
    // against the parameter piling up with each refresh.
    EXPECT_EQ(panel->url().count(QStringLiteral("webViewID")), 1);

    // Data for the plug-in reaches its page as it came.
    const QString param = QStringLiteral("{\"state\":\"running\",\"duration\":120,\"start_time\":%1,"
                                         "\"note\":\"it's \\\\ here\"}")
                              .arg(kServerNow);
    plugins.push(7, param);
    ASSERT_EQ(viewOf(panel)->scriptsFor("/pushCallback").size(), 1);
    EXPECT_EQ(payloadOf(viewOf(panel)->scriptsFor("/pushCallback").first()), param);
    // No panel has plug-in ID 8, so the push is dropped; the timer's count must stay at one.
    plugins.push(8, param);
    EXPECT_EQ(viewOf(panel)->scriptsFor("/pushCallback").size(), 1);

    // Closed: hidden, gone from the table, the view deleted later.
    QPointer<QWidget> view = panel->view();
    // The unknown ID comes first on purpose: it must not keep the known one after it from being
    // closed.
    plugins.close({8, 7});
    EXPECT_TRUE(manager->plugins().isEmpty());
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(waitUntil([&] { return view.isNull(); }));
    // Opened once more: a new panel with a new view ID.
    plugins.open(toolRecord(TeachingToolWebPluginModel::kPluginTypeTimer, 2, 7));
    ASSERT_EQ(manager->plugins().size(), 1);
    EXPECT_GT(manager->plugins().first()->viewId(), panel->viewId());
}

TEST_F(TeachingToolPluginsTest, PanelsFollowTheSharingAreasSize) {
    beginClass();
    plugins.open(toolRecord(TeachingToolWebPluginModel::kPluginTypeTimer, 2, 7));
    const TTeachingToolWebViewPluginModelPtr panel = loadedPanel();
    ASSERT_TRUE(panel);
    QWidget* view = panel->view();
    struct Case {
        QSize from, to;
        QRect panel;
        QPoint expected;
    } cases[] = {
        {{1000, 600}, {2000, 1200}, {100, 100, 300, 236}, {350, 318}},
        {{1000, 600}, {500, 300}, {600, 300, 300, 236}, {149, 31}},
        {{1000, 600}, {500, 300}, {100, 20, 200, 100}, {50, 10}},
    };
    for (const Case& c : cases) {
        // Going back to the starting size may itself move the panel, so its size and position are
        // set after it and before the resize under test.
        sharingLayer.resize(c.from);
        view->setFixedSize(c.panel.size());
        view->move(c.panel.topLeft());
        sharingLayer.resize(c.to);
        EXPECT_EQ(view->pos(), c.expected) << c.to.width();
        EXPECT_EQ(panel->getRecordParentSize(), c.to);
    }

    // A first resize (old size unknown) takes the recorded size; a recorded
    // size without area only clamps the panel into the new area.
    view->setFixedSize(300, 236);
    view->move(900, 500);
    panel->setRecordParentSize(QSize(0, 0));
    // Sent by hand, because a real resize here would carry a valid old size. The layer itself is
    // still 500 by 300 from the last case, so the results below come from the event's 800 by 600.
    QResizeEvent first(QSize(800, 600), QSize(-1, -1));
    QApplication::sendEvent(&sharingLayer, &first);
    // Without a usable old size there is no scale, so (900, 500) is just pulled back to the last
    // place that fits: 800 - 300 = 500 and 600 - 236 = 364.
    EXPECT_EQ(view->pos(), QPoint(500, 364));
    EXPECT_EQ(panel->getRecordParentSize(), QSize(800, 600));
    // Now the recorded size stands in for the missing old one. From 400 by 300 to 800 by 600 the
    // scale is 2, which carries the panel past the edge, and the limit brings it back to the same
    // point.
    panel->setRecordParentSize(QSize(400, 300));
    QResizeEvent again(QSize(800, 600), QSize(-1, -1));
    QApplication::sendEvent(&sharingLayer, &again);
    EXPECT_EQ(view->pos(), QPoint(500, 364)) << "anchored outside the area, then kept inside";
}

TEST_F(TeachingToolPluginsTest, AScreenShareFloatsTheToolsAndTheSharingAreaTakesThemBack) {
    // The two rectangles differ in height, 1200 against 1160, so the check of the centred position
    // shows that the full screen rectangle is the one used. The raw pointer is handed over to
    // ScreenInfo on the next line.
    auto* screens = new TestScreenBackend({{"left", {0, 0, 2000, 1200}, {0, 0, 2000, 1160}, 1.0, true}});
    ScreenInfo::setBackend(std::unique_ptr<ScreenInfoBackend>(screens));
    beginClass();
    // The share is there before the tool opens, so the panel starts out as a window of its own and
    // is not moved out of the sharing area first.
    share(kShareContentScreen);
    manager->showView(ITTeachingToolWebViewPluginUIMgr::kPluginAnswerBoard);
    const TTeachingToolWebViewPluginModelPtr panel = loadedPanel();
    ASSERT_TRUE(panel);
    QWidget* view = panel->view();
    EXPECT_EQ(view->parentWidget(), nullptr);
    const Qt::WindowFlags floating = Qt::WindowStaysOnTopHint | Qt::Tool | Qt::FramelessWindowHint;
    EXPECT_EQ(view->windowFlags() & floating, floating);
    // A floating panel has no parent whose size could be recorded; the empty size says so.
    EXPECT_EQ(panel->getRecordParentSize(), QSize(0, 0));
    // Centred on the primary screen once its page fitted the panel.
    EXPECT_TRUE(waitUntil([&] { return view->width() == panel->width(); }));

    // Whiteboard: into the sharing area, scaled from the screen's size.
    const QSize fitted = view->size();
    EXPECT_EQ(view->pos(), QPoint((2000 - fitted.width()) / 2, (1200 - fitted.height()) / 2));

    // Whiteboard: into the sharing area, scaled from the screen's size.
    view->setFixedSize(300, 236);
    // Puts the centre of the 300 by 236 panel on the screen's middle, (1000, 600). A centre is
    // easy to follow through the moves below: it should always be in the middle of the new area.
    view->move(1000 - 150, 600 - 118);
    share(kShareContentWhiteboard);
    EXPECT_EQ(view->parentWidget(), &sharingLayer);
    EXPECT_EQ(sharing.pluginViewsAdopted, 1);
    EXPECT_EQ(panel->getRecordParentSize(), QSize(1000, 600));
    EXPECT_TRUE(view->isVisible());
    // From 2000 by 1200 to 1000 by 600 the scale is one half, so the centre lands on (500, 300)
    // and the corner on (350, 182).
    EXPECT_EQ(view->pos(), QPoint(500 - 150, 300 - 118));
    // The area it moved to is watched too (once): its resize moves it once.
    sharingLayer.resize(500, 300);
    EXPECT_EQ(view->pos(), QPoint(250 - 150, 150 - 118));

    // A file share: already there, nothing moves.
    share(kShareContentFile);
    // A second adoption would scale the position again, so the count and the unchanged position
    // belong together.
    EXPECT_EQ(sharing.pluginViewsAdopted, 1);
    EXPECT_EQ(view->pos(), QPoint(250 - 150, 150 - 118));

    // The screen again: floating, scaled to the screen.
    share(kShareContentScreen);
    EXPECT_EQ(view->parentWidget(), nullptr);
    EXPECT_TRUE(view->isVisible());
    // The sharing area is 500 by 300 by now, so the way back to the screen multiplies by 4: the
    // centre goes from (250, 150) to (1000, 600).
    EXPECT_EQ(view->pos(), QPoint(1000 - 150, 600 - 118));
    // A null share changes nothing.
    shareService.setCurrent(nullptr);
    EXPECT_EQ(view->parentWidget(), nullptr);
    // The backend is shared by the whole process, so the test's screen is taken out again for the
    // tests that follow.
    ScreenInfo::setBackend(nullptr);
}

TEST_F(TeachingToolPluginsTest, ServerRequestsOfThePageAreAnswered) {
    beginClass();
    manager->showView(ITTeachingToolWebViewPluginUIMgr::kPluginTimer);
    const TTeachingToolWebViewPluginModelPtr panel = loadedPanel();
    ASSERT_TRUE(panel);
    // The page reads the server's clock, then asks for the timer's state.
    const int state = waitForRequest("/timer_state");
    ASSERT_GE(state, 0);
    // The host's page opened the tool for the class first.
    const int open = waitForRequest("/timer_open");
    ASSERT_GE(open, 0);
    EXPECT_LT(open, state);
    QVariantMap clock;
    // The page gets several answers while it starts, such as the one to its resizing, so the
    // clock's is picked by its key and not by its position.
    for (const QVariantMap& answer : answers(panel)) {
        if (answer.contains("current_timestamp"))
            clock = answer;
    }
    EXPECT_EQ(clock.value("current_timestamp").toULongLong(), kServerNow);
    EXPECT_TRUE(clock.contains("callback_id"));
    // The page's envelope goes to the service with its type, IDs and data, and the callback ID is
    // what ties the later answer to the question.
    const QVariantMap request = plugins.requests.at(state).request;
    EXPECT_EQ(request.value("type").toInt(), 1);
    EXPECT_EQ(request.value("webview_id").toULongLong(), panel->viewId());
    EXPECT_TRUE(request.contains("data"));
    const quint64 callbackId = request.value("callback_id").toULongLong();

    // Not sent: the page still gets its answer, the error object.
    plugins.answerNotSent(state);
    const QVariantMap notSent = answers(panel).last();
    EXPECT_EQ(notSent.value("callback_id").toULongLong(), callbackId);
    EXPECT_EQ(notSent.value("ret").toMap().value("error").toLongLong(), -1000000000LL);
    // The state request is quiet about it; a start is not.
    EXPECT_EQ(ask(panel, "document.getElementById('start').click(), 1"), "1");
    const int start = waitForRequest("/timer_start");
    ASSERT_GE(start, 0);
    // 300 seconds is the duration the page starts with, and the source of the 05:00 expected
    // further down.
    EXPECT_EQ(plugins.requests.at(start).request.value("data").toMap().value("duration").toInt(), 300);
    plugins.answerNotSent(start);
    ASSERT_TRUE(waitUntil([&] { return !tooltips.shown.isEmpty(); }));
    EXPECT_EQ(tooltips.shown.last().type, ITTooltipUIMgr::kTooltipError);
    EXPECT_EQ(tooltips.shown.last().windowName, ITTooltipUIMgr::kWindowSharingView);
    EXPECT_FALSE(tooltips.shown.last().text.isEmpty());

    // Refused by the server: its code fails the request too.
    const int tipsBefore = tooltips.shown.size();
    // Counts and indexes are taken before the repeated click, so that neither the earlier tip nor
    // the earlier request is mistaken for the new one.
    ask(panel, "document.getElementById('start').click(), 1");
    const int refused = waitForRequest("/timer_start", start + 1);
    ASSERT_GE(refused, 0);
    // Here the outcome is under "code", with 0 as success, while the client's own failure above
    // was under "error". The page has to treat a non-zero value in either as a failure.
    plugins.answer(refused, {{"ret", QVariantMap{{"code", 2}, {"message", "no permission"}}}});
    ASSERT_TRUE(waitUntil([&] { return tooltips.shown.size() > tipsBefore; }));
    EXPECT_EQ(tooltips.shown.last().type, ITTooltipUIMgr::kTooltipError);
    EXPECT_EQ(ask(panel, "document.getElementById('stop').disabled"), "true");

    // Sent, answered as the server answers: the count-down runs from the
    // server's clock.
    ask(panel, "document.getElementById('start').click(), 1");
    const int again = waitForRequest("/timer_start", refused + 1);
    ASSERT_GE(again, 0);
    plugins.answer(again, {{"ret", QVariantMap{{"code", 0}, {"message", "succeed"}}},
                           {"data", QVariantMap()}});
    EXPECT_TRUE(waitUntil([&] { return ask(panel, "document.getElementById('stop').disabled") == "false"; }));
    const QString shown = ask(panel, "document.getElementById('remaining').textContent");
    // The page's count-down keeps running while the text is being read, so a first tick may
    // already have passed.
    EXPECT_TRUE(shown == "\"05:00\"" || shown == "\"04:59\"") << shown.toStdString();
    // An answer after the manager went reaches nothing.
    ask(panel, "document.getElementById('stop').click(), 1");
    const int stop = waitForRequest("/timer_stop");
    ASSERT_GE(stop, 0);
    // The stop request is left open while the manager is destroyed. The service double outlives it
    // and answers afterwards, so the call has to cope with a manager that is gone.
    QPointer<QWidget> view = panel->view();
    manager.reset();
    plugins.answer(stop, {{"ret", QVariantMap{{"error", 0}}}});
    EXPECT_TRUE(waitUntil([&] { return view.isNull(); }));
}

TEST_F(TeachingToolPluginsTest, PushedStateShowsOnAStudentsPageAsText) {
    // Set before the panel opens. The record's URL carries role 2 here, unlike the toolbox
    // records, and the page shows the student's side.
    setRole(kMemberRoleAttendee);
    beginClass();
    plugins.open(toolRecord(TeachingToolWebPluginModel::kPluginTypeClicker, 2, 9));
    const TTeachingToolWebViewPluginModelPtr panel = loadedPanel();
    ASSERT_TRUE(panel);
    ASSERT_GE(waitForRequest("/clicker_state"), 0);
    EXPECT_EQ(ask(panel, "document.getElementById('choices').classList.contains('hidden')"), "true");
    // In the client's language, though the browser names another.
    EXPECT_EQ(ask(panel, "navigator.language"), "\"zh-CN\"");
    // The texts come from the client's answer to getLanguage, which is "en" by default, so the
    // page may first have to wait for that answer.
    EXPECT_TRUE(waitUntil([&] {
        return ask(panel, "document.getElementById('title').textContent + '|' +"
                          " document.getElementById('status').textContent") ==
               "\"Quick question|Waiting for the teacher to ask\"";
    }));
    // Four options give the buttons A to D. Pushes are handed on at once, so the page can be asked
    // right after without a wait.
    plugins.push(9, QStringLiteral("{\"state\":\"answering\",\"option_count\":4,\"counts\":[0,0,0,0],"
                                   "\"start_time\":%1}")
                        .arg(kServerNow));
    EXPECT_EQ(ask(panel, "Array.prototype.map.call(document.querySelectorAll('#choices button'),"
                         " function (b) { return b.textContent; }).join('')"),
              "\"ABCD\"");
    EXPECT_EQ(ask(panel, "document.getElementById('choices').classList.contains('hidden')"), "false");
    // The server's relay of a state, as the plug-in service passes it on: the
    // state under the ext's "param".
    plugins.push(9, "{\"sub_cmd\":5002,\"trans_data\":{\"ext\":{\"param\":{\"state\":\"answering\","
                    "\"option_count\":2,\"counts\":[1,0]},\"type\":2},\"operator_uid\":5,\"plugin_id\":9}}");
    EXPECT_EQ(ask(panel, "document.querySelectorAll('#choices button').length"), "2");
    // Back to four buttons. Both bad pushes that follow would be noticed as a different number, or
    // as an img element.
    plugins.push(9, QStringLiteral("{\"state\":\"answering\",\"option_count\":4,\"counts\":[0,0,0,0],"
                                   "\"start_time\":%1}")
                        .arg(kServerNow));
    // Out of range or not JSON: ignored.
    plugins.push(9, "{\"state\":\"answering\",\"option_count\":7}");
    plugins.push(9, "<img src=x onerror=alert(1)>");
    EXPECT_EQ(ask(panel, "document.querySelectorAll('#choices button').length"), "4");
    EXPECT_EQ(ask(panel, "document.querySelectorAll('img').length"), "0");

    // Answering C sends its index; the answer marks it.
    ask(panel, "document.querySelectorAll('#choices button')[2].click(), 1");
    const int answer = waitForRequest("/clicker_answer");
    ASSERT_GE(answer, 0);
    EXPECT_EQ(plugins.requests.at(answer).request.value("data").toMap().value("option").toInt(), 2);
    plugins.answer(answer, {{"ret", QVariantMap{{"error", 0}}}});
    EXPECT_TRUE(waitUntil([&] {
        return ask(panel, "document.querySelector('#choices .chosen').textContent") == "\"C\"";
    }));
    plugins.push(9, "{\"state\":\"ended\",\"option_count\":2,\"counts\":[3,5],\"my_option\":1}");
    EXPECT_EQ(ask(panel, "Array.prototype.map.call(document.querySelectorAll('#results .number'),"
                         " function (n) { return n.textContent; }).join(',')"),
              "\"3,5\"");
    // Each option's bar as long as its share of the answers.
    EXPECT_EQ(ask(panel, "(function () { var w = Array.prototype.map.call("
                         "document.querySelectorAll('#results .fill'), function (f) {"
                         " return f.getBoundingClientRect().width; });"
                         " return w[0] > 0 && Math.abs(w[1] / w[0] - 5 / 3) < 0.1; })()"),
              "true");
}

TEST_F(TeachingToolPluginsTest, TheHostsQuestionReadsTheCountsWhileItIsAnswered) {
    beginClass();
    manager->showView(ITTeachingToolWebViewPluginUIMgr::kPluginAnswerBoard);
    const TTeachingToolWebViewPluginModelPtr panel = loadedPanel();
    ASSERT_TRUE(panel);
    // The start-up's own state request, left unanswered here. Its index marks where the search for
    // the later one begins.
    const int first = waitForRequest("/clicker_state");
    ASSERT_GE(first, 0);
    const QVariantMap ok{{"code", 0}, {"message", "succeed"}};
    ask(panel, "document.getElementById('start').click(), 1");
    const int start = waitForRequest("/clicker_start");
    ASSERT_GE(start, 0);
    plugins.answer(start, {{"ret", ok}, {"data", QVariantMap()}});
    // After a successful start the host's page asks for the state again to get the counts. The
    // index must be above that of the start, which also fails for the -1 of a wait that ran out.
    const int read = waitForRequest("/clicker_state", first + 1);
    ASSERT_GT(read, start);
    plugins.answer(read, {{"ret", ok},
                          {"data", QVariantMap{{"state", "answering"}, {"option_count", 3},
                                               {"counts", QVariantList{2, 1, 0}},
                                               {"start_time", kServerNow}, {"my_option", -1}}}});
    EXPECT_TRUE(waitUntil([&] {
        return ask(panel, "Array.prototype.map.call(document.querySelectorAll('#results .number'),"
                          " function (n) { return n.textContent; }).join(',')") == "\"2,1,0\"";
    }));
}

TEST_F(TeachingToolPluginsTest, TheHostConfirmsBeforeClosingATool) {
    beginClass();
    manager->showView(ITTeachingToolWebViewPluginUIMgr::kPluginAnswerBoard);
    const TTeachingToolWebViewPluginModelPtr panel = loadedPanel();
    ASSERT_TRUE(panel);
    // Clicks `caption` in the dialog on screen, then waits for it to go.
    auto clickDialog = [&](const QString& caption) {
        EXPECT_TRUE(waitUntil([&] { return dialogs.shownDialog() != nullptr; }));
        if (dialogs.shownDialog() == nullptr)
            return;
        EXPECT_EQ(dialogs.shownDialog()->findChildren<MessageButton*>().size(), 2);
        for (MessageButton* button : dialogs.shownDialog()->findChildren<MessageButton*>()) {
            if (button->text() == caption) {
                button->click();
                EXPECT_TRUE(waitUntil([&] { return dialogs.shownDialog() == nullptr; }));
                // Leaves at once: the list being walked holds plain pointers to buttons that may
                // have gone with the dialog.
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption.toStdString();
    };
    // The page's answers to its confirm requests, in order.
    auto selections = [&] {
        QList<int> found;
        for (const QVariantMap& answer : answers(panel)) {
            if (answer.value("data").toMap().contains("selected_index"))
                found << answer.value("data").toMap().value("selected_index").toInt();
        }
        return found;
    };

    // Cancelled: answered 0, nothing is closed.
    ask(panel, "document.getElementById('close').click(), 1");
    clickDialog(KivoWordings::m_cancel);
    EXPECT_TRUE(waitUntil([&] { return selections() == QList<int>{0}; }));
    // Confirmed: answered 1; the page closes the question for the class, then its panel.
    ask(panel, "document.getElementById('close').click(), 1");
    clickDialog(KivoWordings::m_confirm);
    EXPECT_TRUE(waitUntil([&] { return selections() == (QList<int>{0, 1}); }));
    const int close = waitForRequest("/clicker_close");
    ASSERT_GE(close, 0);
    // The panel stays until the server has answered the close request, so a tool is not taken off
    // the host's screen while the class may still have it.
    EXPECT_EQ(manager->plugins().size(), 1);
    plugins.answer(close, {{"ret", QVariantMap{{"error", 0}}}});
    EXPECT_TRUE(waitUntil([&] { return manager->plugins().isEmpty(); }));

    // A dialog answered after its panel closed sends nothing anywhere.
    manager->showView(ITTeachingToolWebViewPluginUIMgr::kPluginAnswerBoard);
    const TTeachingToolWebViewPluginModelPtr next = loadedPanel();
    ASSERT_TRUE(next);
    ask(next, "document.getElementById('close').click(), 1");
    EXPECT_TRUE(waitUntil([&] { return dialogs.shownDialog() != nullptr; }));
    // From here on the view's list holds just what is sent after this point, which should be
    // nothing.
    viewOf(next)->clearScripts();
    QPointer<RecordingPageView> nextView = viewOf(next);
    // As its page would (the view goes: no question to the page while it does).
    manager->onWebViewCallback(QStringLiteral("{\"type\": 2, \"webview_id\": %1}").arg(next->viewId()));
    EXPECT_TRUE(manager->plugins().isEmpty());
    clickDialog(KivoWordings::m_confirm);
    // Lets the dialog's queued result arrive before the check; without this the test could pass
    // simply by being too early.
    EXPECT_TRUE(kivo_testing::drainQueued());
    // Both outcomes are right: the view may have been deleted by now, or still be waiting for it
    // with no script run.
    EXPECT_TRUE(nextView.isNull() || nextView->scriptsRun().isEmpty());
}

TEST_F(TeachingToolPluginsTest, LocalInformationResizingAndLogsAnswerTheCallbackId) {
    beginClass();
    plugins.open(toolRecord(TeachingToolWebPluginModel::kPluginTypeTimer, 2, 3, QPoint(40, 50)));
    const TTeachingToolWebViewPluginModelPtr panel = loadedPanel();
    ASSERT_TRUE(panel);
    // The page's start-up resizing has to be over, because the cases below check the position and
    // the size exactly.
    EXPECT_TRUE(waitUntil([&] { return panel->view()->pos() == QPoint(40, 50); }));
    const quint64 id = panel->viewId();
    // The envelopes are JavaScript for pageSends(), with %1 for the view ID. An unknown url still
    // gets an answer with its callback ID alone, so the page's callback is not left waiting. The
    // last case leaves out the width and gives a height no int can hold.
    struct Case {
        QString envelope;
        QVariantMap expected;
    } cases[] = {
        {"{type: 5, webview_id: %1, callback_id: 7, url: 'getCurrentTimestamp'}",
         {{"callback_id", 7}, {"current_timestamp", double(kServerNow)}}},
        {"{type: 5, webview_id: %1, callback_id: 8, url: 'getPluginData'}",
         {{"callback_id", 8}, {"x", 40}, {"y", 50}}},
        {"{type: 5, webview_id: %1, callback_id: 9, url: 'somethingElse'}", {{"callback_id", 9}}},
        {"{type: 6, webview_id: %1, callback_id: 10, data: {width: 320, height: 180, x: 0, y: 0}}",
         {{"callback_id", 10}}},
        {"{type: 6, webview_id: %1, callback_id: 11, data: {height: 1e300}}", {{"callback_id", 11}}},
    };
    for (const Case& c : cases) {
        // With the list emptied, a size of one means that exactly this request was answered, once.
        viewOf(panel)->clearScripts();
        pageSends(panel, c.envelope.arg(id));
        ASSERT_EQ(answers(panel).size(), 1) << c.envelope.toStdString();
        QVariantMap got = answers(panel).first();
        // Numbers parsed from JSON and the literals in the table have different types inside a
        // QVariant, so both sides are turned into doubles before they are compared.
        for (auto it = got.begin(); it != got.end(); ++it)
            *it = it->toDouble();
        QVariantMap want = c.expected;
        for (auto it = want.begin(); it != want.end(); ++it)
            *it = it->toDouble();
        EXPECT_EQ(got, want) << c.envelope.toStdString();
        if (c.expected.value("callback_id").toInt() == 10) {
            // x and y move nothing; the size is the page's.
            EXPECT_EQ(panel->view()->geometry(), QRect(40, 50, 320, 180));
        }
    }
    EXPECT_EQ(panel->view()->height(), 8192) << "a huge size is bounded";
    // The client's language (the browser's is fixed): English by default
    // and for an index outside the table.
    viewOf(panel)->clearScripts();
    pageSends(panel, QStringLiteral("{type: 5, webview_id: %1, callback_id: 12, url: 'getLanguage'}").arg(id));
    ASSERT_EQ(answers(panel).size(), 1);
    EXPECT_EQ(answers(panel).first().keys(), QStringList({"callback_id", "language"}));
    EXPECT_EQ(answers(panel).first().value("language").toString(), "en");
    // The five table entries 0 to 4, then one index past either end; those two fall back to
    // English.
    const struct {
        int index;
        const char* code;
    } languages[] = {{0, "zh_CN"}, {1, "zh_TW"}, {2, "en"}, {3, "ja"}, {4, "ko"}, {5, "en"}, {-1, "en"}};
    for (const auto& c : languages) {
        sorvel_test::EntryNeighboursRecorder neighbours;
        neighbours.language = c.index;
        installed_neighbours::install(&neighbours);
        viewOf(panel)->clearScripts();
        pageSends(panel, QStringLiteral("{type: 5, webview_id: %1, callback_id: 13, url: 'getLanguage'}").arg(id));
        // Uninstalled before the assertion. A failing ASSERT leaves the function at once, and the
        // recorder is a local object, so a later removal could leave a dangling pointer installed.
        installed_neighbours::uninstall(&neighbours);
        ASSERT_EQ(answers(panel).size(), 1) << c.index;
        EXPECT_EQ(answers(panel).first().value("language").toString(), c.code) << c.index;
    }

    // A page's log line reaches the log as text: escaped and bounded.
    sorvel_test::LogCapture log;
    // The doubled backslash reaches the page as \n, so the string really holds a line break there.
    // The 5000 characters after it are more than a log line may keep.
    pageSends(panel, QStringLiteral("{type: 7, webview_id: %1, log: 'page says\\nforged line ' + "
                                    "'x'.repeat(5000)}")
                         .arg(id));
    // Two lines are expected, as the text is logged once when it is received and once as the
    // page's message.
    EXPECT_TRUE(waitUntil([&] { return log.countAnywhere("page says") >= 2; }));
    for (const std::string& line : log.lines(sorvel_test::LogChannel::kNotice)) {
        if (line.find("page says") == std::string::npos)
            continue;
        // The received text (JSON keeps the break as an escape) and the
        // logged text: neither starts a line of its own.
        EXPECT_EQ(line.find("says\nforged"), std::string::npos);
        // The bound lies well below the 5000 characters sent, so passing it means that the text
        // was cut.
        EXPECT_LT(line.size(), 2300u);
    }
    EXPECT_EQ(log.countAnywhere("page says\\u000aforged"), 1);

    // Requests naming no panel of ours, no type, or an unknown type: nothing.
    viewOf(panel)->clearScripts();
    // In order: no view ID, an ID no panel has, a type given as a string, an ID given as a string,
    // an ID with a fraction, no type at all, and a type the manager does not know. Numbers in
    // string form are not converted.
    for (const QString& envelope :
         {QStringLiteral("{type: 5, callback_id: 1, url: 'getPluginData'}"),
          QStringLiteral("{type: 5, webview_id: 99999, callback_id: 2, url: 'getPluginData'}"),
          QStringLiteral("{type: '5', webview_id: %1, callback_id: 3, url: 'getPluginData'}").arg(id),
          QStringLiteral("{type: 5, webview_id: '%1', callback_id: 3, url: 'getPluginData'}").arg(id),
          QStringLiteral("{type: 5, webview_id: %1.5, callback_id: 3, url: 'getPluginData'}").arg(id),
          QStringLiteral("{webview_id: %1, callback_id: 4}").arg(id),
          QStringLiteral("{type: 99, webview_id: %1, callback_id: 5}").arg(id)})
        pageSends(panel, envelope);
    viewOf(panel)->ask("hallaNative.onWebViewCallback('not json'), 1");
    // The end marker: a request that is answered.
    pageSends(panel, QStringLiteral("{type: 5, webview_id: %1, callback_id: 6}").arg(id));
    // Any answer to the requests above would have been recorded before this one, so a single
    // answer with callback ID 6 shows that they were all passed over.
    ASSERT_EQ(answers(panel).size(), 1);
    EXPECT_EQ(answers(panel).first().value("callback_id").toInt(), 6);
}

TEST_F(TeachingToolPluginsTest, APageOtherThanThePanelsIsNotHeard) {
    beginClass();
    plugins.open(toolRecord(TeachingToolWebPluginModel::kPluginTypeTimer, 2, 3));
    const TTeachingToolWebViewPluginModelPtr panel = loadedPanel();
    ASSERT_TRUE(panel);
    // Another page of ours in the panel's view.
    QSignalSpy loaded(panel->view(), &TeachingToolView::loadEnd);
    // The qualified name calls the base class directly, past any override in RecordingPageView,
    // and the panel's host is not involved. For the host its own timer page is still the one that
    // counts.
    viewOf(panel)->TeachingToolView::load(
        QUrl(toolRecord(TeachingToolWebPluginModel::kPluginTypeClicker, 2).url()));
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
    ASSERT_TRUE(viewOf(panel)->waitReady());
    // Taken once the other page is ready, so the comparison at the end is about the two messages
    // sent next.
    const int before = plugins.requests.size();
    pageSends(panel, QStringLiteral("{type: 1, webview_id: %1, callback_id: 1, url: '/x', data: {}}")
                         .arg(panel->viewId()));
    // Type 2 would close the panel and type 1 above would be passed to the server. The view ID is
    // the right one in both, so it is the page they come from that makes them fail.
    pageSends(panel, QStringLiteral("{type: 2, webview_id: %1}").arg(panel->viewId()));
    EXPECT_EQ(manager->plugins().size(), 1);
    EXPECT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(plugins.requests.size(), before);
}

TEST_F(TeachingToolPluginsTest, AnInterruptedConnectionMasksThePanelsALostOneClosesThem) {
    beginClass();
    plugins.open(toolRecord(TeachingToolWebPluginModel::kPluginTypeTimer, 2, 1));
    plugins.open(toolRecord(TeachingToolWebPluginModel::kPluginTypeClicker, 2, 2));
    const TTeachingToolWebViewPluginModelPtr timer = loadedPanel(0);
    const TTeachingToolWebViewPluginModelPtr clicker = loadedPanel(1);
    ASSERT_TRUE(timer && clicker);
    for (const auto& panel : {timer, clicker})
        viewOf(panel)->clearScripts();

    // The flag marks the break as temporary: the panels stay open under a mask and keep their
    // pages.
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 0,
                                              TInRoomEvent::kParamTemporaryDisconnect, true);
    // isVisibleTo() asks whether the mask itself is shown within its panel, whatever the state of
    // the windows around it.
    for (const auto& panel : {timer, clicker})
        EXPECT_TRUE(panel->view()->mask()->isVisibleTo(panel->view()));
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kTemporaryReconnected);
    for (const auto& panel : {timer, clicker}) {
        EXPECT_FALSE(panel->view()->mask()->isVisibleTo(panel->view()));
        const QStringList sent = viewOf(panel)->scriptsFor("/networkReconnection");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(payloadOf(sent.first()), "{}");
    }
    // The page reads the clock again and asks for its state.
    const int before = plugins.requests.size();
    EXPECT_GE(waitForRequest("/timer_state", before), 0);

    QPointer<QWidget> views[] = {timer->view(), clicker->view()};
    // The same event with the flag false means that the connection is lost for good, and the
    // panels are closed without waiting for a reconnection.
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 0,
                                              TInRoomEvent::kParamTemporaryDisconnect, false);
    EXPECT_TRUE(manager->plugins().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return views[0].isNull() && views[1].isNull(); }));
}

TEST_F(TeachingToolPluginsTest, LeavingTheRoomTakesFloatingAndHostedPanelsAlong) {
    beginClass();
    plugins.open(toolRecord(TeachingToolWebPluginModel::kPluginTypeTimer, 2, 1));
    // The first panel was opened before the screen share and the second is opened during it, so
    // both ways of placing a panel have been used when the room is left.
    share(kShareContentScreen);
    plugins.open(toolRecord(TeachingToolWebPluginModel::kPluginTypeClicker, 2, 2));
    const TTeachingToolWebViewPluginModelPtr hosted = loadedPanel(0);
    const TTeachingToolWebViewPluginModelPtr floating = loadedPanel(1);
    ASSERT_TRUE(hosted && floating);
    EXPECT_EQ(floating->view()->parentWidget(), nullptr);
    QPointer<QWidget> views[] = {hosted->view(), floating->view()};
    // Leaving comes first and the manager's destruction second, as two steps; the panels must be
    // gone from sight after both without any event being processed.
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kLeaveRoom);
    manager.reset();
    for (const QPointer<QWidget>& view : views)
        EXPECT_TRUE(view.isNull() || !view->isVisible());
    // The deletion itself may be deferred, so it gets a wait, whereas the check for visibility
    // above does not.
    EXPECT_TRUE(waitUntil([&] { return views[0].isNull() && views[1].isNull(); }));
}

TEST_F(TeachingToolPluginsTest, TheToolboxFindsTheManagerByTheCataloguesId) {
    auto* inMeeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    // The ID under which the manager is registered differs from the name of its interface. The
    // lookup by type has to arrive at this very ID, otherwise the toolbox would find nothing.
    inMeeting->addInterface("Sorvel.ITWebViewPluginUIMgr", manager.get());
    EXPECT_EQ(context_helper::inMeetingInstance<ITTeachingToolWebViewPluginUIMgr>(),
              static_cast<ITTeachingToolWebViewPluginUIMgr*>(manager.get()));
}

}  // namespace
