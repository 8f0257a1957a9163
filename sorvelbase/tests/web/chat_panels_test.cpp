// The three chat panels over real views and our pages: the send box, the
// docked message list and the pop-up chat, with the chat logic, the chat
// authority, tooltips and the main window as doubles. What the page is sent
// is read from the recording views; what it shows, from the page itself.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "common/input/typing_pause.h"
#include "common/models/member_model.h"
#include "common/widgets/chat_clear_area.h"
#include "common/wordings/kivo_wordings.h"
#include "export_impl/customized_ui_inner/export_customized_bottom_toolbar_controller.h"
#include "manager/kivo_qcef_manager.h"
#include "managers/in_room/ui/chat_frame/chat_send_controls.h"
#include "managers/in_room/ui/chat_frame/plugin_page_host.h"
#include "managers/in_room/ui/chat_frame/t_chat_bottom_ui_mgr.h"
#include "managers/in_room/ui/chat_frame/t_chat_frame_ui_mgr.h"
#include "managers/in_room/ui/chat_frame/t_chat_popup_ui_mgr.h"
#include "managers/in_room/ui/toolbar/t_bottom_toolbar_ui_mgr.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "support/chat_doubles.h"
#include "support/kept_shots.h"
#include "support/english_wordings.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/qt_print.h"
#include "support/recording_page_view.h"
#include "support/service_doubles.h"
#include "support/tooltips_double.h"
#include "testing/qt_wait.h"
#include "ui/global/t_main_window.h"
#include "ui/in_room/bottom_toolbar/chat_send_box_face.h"

using kivo_testing::waitUntil;
using sorvel::inroom::mgr::TChatBottomUIMgr;
using sorvel::inroom::mgr::TChatFrameUIMgr;
using sorvel::inroom::mgr::TChatPopupUIMgr;
using sorvel::inroom::mgr::TPluginPageHost;
namespace chat_send_controls = sorvel::inroom::mgr::chat_send_controls;
using sorvel_test::chatLine;
using sorvel_test::RecordingPageView;

namespace {

// The user's own line, as the chat logic adds it once the chat took it.
TChatMessageModel ownLine(quint64 id, const QString& text) {
    // The flag is what tells a line of the user's own from another member's line with the same
    // text, and only the former settles a text that was sent.
    TChatMessageModel line = chatLine(id, text);
    line.isSelfMessage = true;
    return line;
}

// The payload of a text-form script, or the literal of a value-form one.
QString payloadOf(const QString& script) {
    // 22 is the length of the searched text, so the cut starts right behind its bracket, and the
    // last two characters dropped are the closing brackets of stringify and of the call.
    const int stringify = script.indexOf("window.JSON.stringify(");
    if (stringify >= 0)
        return script.mid(stringify + 22).chopped(2);
    // The other form passes a quoted literal as the second argument: from
    // hallaJS.receiveOperateData('/SendIMRefused', 'text') this takes text, four characters after
    // the place found and without the closing quote and bracket. Escapes inside the literal stay
    // as they were written.
    const int start = script.indexOf("', '") + 4;
    return script.mid(start, script.size() - start - 2);
}

QStringList payloadsOf(const QStringList& scripts) {
    QStringList payloads;
    for (const QString& script : scripts)
        payloads << payloadOf(script);
    return payloads;
}

// The path of each script, in order.
QStringList pathsOf(const QStringList& scripts) {
    QStringList paths;
    for (const QString& script : scripts) {
        // The path is the first quoted argument: it starts two characters after the place found,
        // behind bracket and quote, and ends at the next quote.
        const int start = script.indexOf("('") + 2;
        paths << script.mid(start, script.indexOf('\'', start) - start);
    }
    return paths;
}

// The options menu is a window of its own, so it is looked for among the top-level widgets. The
// property tells it from other menus, and the visibility check passes over one that was closed but
// not yet deleted.
KivoMenu* openMenu() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<KivoMenu*>(widget);
        if (menu && menu->property(chat_send_controls::kOptionsMenuProperty).toBool() &&
            menu->isVisible())
            return menu;
    }
    return nullptr;
}

QStringList actionTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

// Joins three real panel managers with doubles for all that they ask. A test usually lets them
// enter the room, makes a view by asking for it, waits until its page is ready, and then drives
// either the page by script or the doubles by their signals.
class ChatPanelsTest : public ::testing::Test {
  protected:
    // Both calls act on the whole process, so they are made once for the suite. With the factory
    // in place, a panel that makes its view gets a recording one, which viewOf relies on.
    static void SetUpTestSuite() {
        KivoQCefManager::instance()->initCef(KivoQCefManager::InitSettings());
        TPluginPageHost::setViewFactory([] { return new RecordingPageView; });
    }
    static void TearDownTestSuite() { TPluginPageHost::setViewFactory(nullptr); }

    // The managers were made with the fixture and are only entered in the contexts here; they have
    // no view until one is asked for. The rights and allowChat are set before any enter, so a test
    // starts from a host who may chat.
    void SetUp() override {
        auto* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        meeting->addInterface("Sorvel.ITChatLogicMgr", &logic);
        meeting->addInterface("Sorvel.ITChatAuthorityMgr", &chatAuthority);
        meeting->addInterface("Sorvel.ITChatBottomUIMgr", bottom.get());
        meeting->addInterface("Sorvel.ITChatFrameUIMgr", frame.get());
        meeting->addInterface("Sorvel.ITChatPopupUIMgr", popup.get());
        auto* global = TContextEngine::context(TContextEngine::kContextTypeGlobal);
        global->addInterface("Sorvel.ITTooltipUIMgr", &tooltips);
        global->addInterface("Sorvel.ITMainWindowUIMgr", &windows);
        self = world.members->addMember("me", false, false, true);
        self->setRole(kMemberRoleHost);
        world.grant({ITAuthorityMgr::kAuthorityChat});
        world.roomStatus->allowChat = true;
    }
    // Posts the result to the three managers one by one. Zero means entered; with another code
    // they connect nothing, and a later call with zero still can.
    void enter(int code = 0) {
        for (QObject* manager :
             {static_cast<QObject*>(bottom.get()), static_cast<QObject*>(frame.get()),
              static_cast<QObject*>(popup.get())})
            sorvel_test::InRoomFixture::postRoomEvent(manager, TInRoomEvent::kEnterRoomResult,
                                                      code);
    }
    // The cast is not checked at run time. It holds because the suite's factory makes nothing but
    // recording views.
    static RecordingPageView* viewOf(QWidget* view) {
        return static_cast<RecordingPageView*>(view);
    }
    // Asking is not free of effect: the first call of each of these three makes the view, so where
    // it stands in a test decides when the panel comes to life.
    RecordingPageView* sendBox() { return viewOf(bottom->getView()); }
    RecordingPageView* messageList() { return viewOf(frame->getView()); }
    RecordingPageView* popupWindow() { return viewOf(popup->getView()); }
    // Runs `script` in the page and waits until the manager has acted on
    // what it sent: a probe's answer comes after the page's earlier calls.
    static void click(RecordingPageView* view, const QString& script) {
        // A fatal assertion leaves only this function; the test that called it goes on with its
        // next line.
        ASSERT_TRUE(view->exec(script));
        ASSERT_FALSE(view->ask("1").isEmpty());
    }

    // The managers come last and are destroyed first, while the doubles and contexts they were
    // connected to still exist.
    sorvel_test::InRoomFixture world;
    sorvel_test::FakeChatLogicMgr logic;
    sorvel_test::FakeChatAuthorityMgr chatAuthority;
    sorvel_test::TooltipsDouble tooltips;
    sorvel_test::FakeMainWindowUIMgr windows;
    TMemberModelSharedPointer self;
    std::unique_ptr<TChatBottomUIMgr> bottom = std::make_unique<TChatBottomUIMgr>();
    std::unique_ptr<TChatFrameUIMgr> frame = std::make_unique<TChatFrameUIMgr>();
    std::unique_ptr<TChatPopupUIMgr> popup = std::make_unique<TChatPopupUIMgr>();
};

// The send box's page is wanted when the user points at its face, the
// list's when it has a line; either loads once its view shows, the pop-up's
// when it first shows.
TEST_F(ChatPanelsTest, EachPanelLoadsItsOwnPageOnceWhenWantedAndShownInAViewItMakesOnFirstUse) {
    EXPECT_TRUE(RecordingPageView::made().isEmpty()) << "no view before it is asked for";
    enter();
    // The entries are evaluated from top to bottom, so the views are made in this order, and the
    // webview_id in the addresses counts along with it: 1, 2 and 3.
    const struct {
        QWidget* view;
        QString url;
        QSize size;
        std::function<void()> want;
    } cases[] = {
        {bottom->getView(),
         "qrc:///SorvelBaseResources/plugin/sendBox/sendBox.html?webview_id=1&platform=2",
         {240, 34},
         [this] { sendBox()->pointAtFace(); }},
        {frame->getView(),
         "qrc:///SorvelBaseResources/plugin/messageBox/messageBox.html?webview_id=2&platform=2",
         {350, 230},
         [this] { logic.add({chatLine(1, "the first line")}); }},
        {popup->getView(),
         "qrc:///SorvelBaseResources/plugin/chatBox/chatBox.html?webview_id=3&platform=2",
         {340, 418},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        RecordingPageView* view = viewOf(c.view);
        EXPECT_TRUE(view->loads.isEmpty()) << "no page before the view shows";
        if (c.want) {
            // Shown but not yet wanted: showing alone must not load a page for the two panels that
            // have a wish function.
            view->showOnce();
            EXPECT_TRUE(view->loads.isEmpty()) << "no page before it is wanted";
            c.want();
        }
        // Showing twice and wishing again must still end in a single load.
        view->showOnce();
        view->showOnce();
        if (c.want)
            c.want();
        // The send box's page starts once the user's reach for it paused.
        ASSERT_TRUE(waitUntil([&] { return !view->loads.isEmpty(); }));
        ASSERT_EQ(view->loads.size(), 1);
        EXPECT_EQ(view->loads.first().toString(), c.url);
        EXPECT_EQ(view->registered, QStringList{"hallaNative"});
        EXPECT_EQ(view->size(), c.size);
        // The view is left hidden and without a parent: placing and showing it is left to others.
        EXPECT_TRUE(view->isHidden());
        EXPECT_EQ(view->parent(), nullptr);
        ASSERT_TRUE(view->waitReady());
    }
    // Only the pop-up window is dragged by its top strip; the docked panels
    // stay where their windows put them.
    for (const auto& c : cases) {
        auto* view = static_cast<TeachingToolView*>(c.view);
        // This point lies inside each of the three, even the send box, which is only 34 pixels
        // high, so the press lands on the view each time.
        const QPoint strip(150, 10);
        QMouseEvent press(QEvent::MouseButtonPress, strip, view->mapToGlobal(strip), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        EXPECT_EQ(view->isDragging(), c.view == cases[2].view) << c.url.toStdString();
        // Ends the press, so that no drag is left over for the next view.
        QMouseEvent release(QEvent::MouseButtonRelease, strip, view->mapToGlobal(strip),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &release);
    }
    // The send box may narrow, down to what its usual hint needs.
    EXPECT_EQ(bottom->getView()->maximumWidth(), 240);
    // The least width is asked of a face made just for this, so it follows the font and the length
    // of the hint instead of a fixed number.
    EXPECT_EQ(bottom->getView()->minimumWidth(),
              ChatSendBoxFace(nullptr).leastWidthShowing(KivoWordings::m_send_message_placeholder));
    EXPECT_EQ(bottom->getView()->minimumHeight(), 34);
    EXPECT_EQ(bottom->getView()->maximumHeight(), 34);
    EXPECT_EQ(bottom->getView(), cases[0].view);
    // Asking again gave the view already made, and the three panels made no more than one each.
    EXPECT_EQ(RecordingPageView::made().size(), 3);
    const Qt::WindowFlags flags = popupWindow()->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Window) && flags.testFlag(Qt::FramelessWindowHint) &&
                flags.testFlag(Qt::WindowStaysOnTopHint));

    // The guarded pointer turns null once the view is deleted. Waiting for it also covers a
    // deletion that only comes with the event loop.
    QPointer<QWidget> gone = bottom->getView();
    bottom.reset();
    ASSERT_TRUE(waitUntil([&] { return gone.isNull(); })) << "the view goes with its manager";
}

TEST_F(ChatPanelsTest, SendBoxStartsWithTheMarkTheArrowAndOnceTheListIsReadyTheStatus) {
    // Set before the enter: with the member list still missing, the user's rights are not known
    // and the box must not claim any.
    world.members->listInitFinished = false;
    enter();
    RecordingPageView* view = sendBox();
    auto* face = view->findChild<ChatSendBoxFace*>();
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->input()->placeholderText().isEmpty()) << "no status before the list";
    ASSERT_TRUE(view->waitReady());
    EXPECT_EQ(pathsOf(view->scriptsRun()), (QStringList{"/SetSendIMNewStauts", "/SetSendIMArrow"}));
    EXPECT_EQ(payloadsOf(view->scriptsRun()),
              (QStringList{"{\"is_show\":false}", "{\"is_up\":false}"}));

    view->clearScripts();
    // The first argument tells whether the list was loaded, and only a loaded list brings the
    // status.
    emit world.members->initFinished(false, false);
    EXPECT_TRUE(view->scriptsRun().isEmpty()) << "a failed load changes nothing";
    emit world.members->initFinished(true, false);
    EXPECT_EQ(pathsOf(view->scriptsRun()), (QStringList{"/EnableSendIM", "/SetSendIMMask"}));
    // The page answers in JSON, and a JSON document here holds an array or an object, not a bare
    // string. The expected text is therefore put into a one-element array and loses its brackets
    // again: ["hint"] becomes "hint", escapes included.
    EXPECT_EQ(view->ask("document.getElementById('input').placeholder"),
              QJsonDocument(QJsonArray{KivoWordings::m_send_message_placeholder})
                  .toJson(QJsonDocument::Compact)
                  .mid(1)
                  .chopped(1));

    // A list that is ready at the load end gets the status then.
    auto later = std::make_unique<TChatBottomUIMgr>();
    world.members->listInitFinished = true;
    // This manager is never told of an enter, so the status it sends can only come from the end of
    // its own page load, after the mark and the arrow.
    RecordingPageView* second = viewOf(later->getView());
    ASSERT_TRUE(second->waitReady());
    EXPECT_EQ(pathsOf(second->scriptsRun()), (QStringList{"/SetSendIMNewStauts", "/SetSendIMArrow",
                                                          "/EnableSendIM", "/SetSendIMMask"}));
}

TEST_F(ChatPanelsTest, TheInputFollowsTheRoomsRightAndTheMembersOwnPermission) {
    enter();
    RecordingPageView* view = sendBox();
    ASSERT_TRUE(view->waitReady());
    // The member's own ban goes first: in the last row both the room and the ban forbid chat, and
    // the hint names the ban. Only the first row, with the right and without a ban, lets the user
    // type.
    const struct {
        bool roomRight;
        bool banned;
        bool enabled;
        QString mask;
    } cases[] = {
        {true, false, true, KivoWordings::m_send_message_placeholder},
        {false, false, false, KivoWordings::m_chat_disabled_by_host_tips},
        {true, true, false, KivoWordings::m_member_has_been_banned_by_you},
        {false, true, false, KivoWordings::m_member_has_been_banned_by_you},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask.toStdString());
        world.grant(c.roomRight ? QVector<int>{ITAuthorityMgr::kAuthorityChat} : QVector<int>{});
        view->clearScripts();
        // Another member's change does not touch the box.
        chatAuthority.set("someone", false, false);
        EXPECT_TRUE(view->scriptsRun().isEmpty());
        chatAuthority.set("me", !c.banned, true);
        // The scripts of the two changes are gathered in one list. scriptsRun holds everything
        // since the clearing, so after two scripts from the first change mid(2) adds just the ones
        // from the second.
        QStringList scripts = view->scriptsRun();
        world.roomStatus->setAllowChat(c.roomRight);
        scripts += view->scriptsRun().mid(scripts.size());
        // Both changes send the full pair, even where the value set is the one already there. The
        // first pair already fits the row while allowChat still has the value of the row before,
        // so it is the granted right that decides.
        ASSERT_EQ(pathsOf(scripts), (QStringList{"/EnableSendIM", "/SetSendIMMask", "/EnableSendIM",
                                                 "/SetSendIMMask"}));
        for (int i : {0, 2})
            EXPECT_EQ(payloadOf(scripts.at(i)),
                      c.enabled ? "{\"enable\":true}" : "{\"enable\":false}");
        for (int i : {1, 3}) {
            const QJsonObject mask =
                QJsonDocument::fromJson(payloadOf(scripts.at(i)).toUtf8()).object();
            // The hint is compared after parsing, so it does not matter how the script escapes it.
            EXPECT_EQ(mask.value("mask").toString(), c.mask);
        }
        EXPECT_EQ(view->ask("document.getElementById('input').disabled"),
                  c.enabled ? "false" : "true");
        const QString placeholder = view->ask("document.getElementById('input').placeholder");
        // A bare JSON string cannot be parsed as a document here, so it is wrapped in brackets and
        // read as the first element.
        EXPECT_EQ(
            QJsonDocument::fromJson(("[" + placeholder + "]").toUtf8()).array().at(0).toString(),
            c.mask);
    }
}

TEST_F(ChatPanelsTest, AnEnterThatFailedConnectsNothing) {
    enter(1001);
    RecordingPageView* view = sendBox();
    ASSERT_TRUE(view->waitReady());
    view->clearScripts();
    // This and the next three steps each touch another source of news: the lines, the member's
    // permission, the room's status and the member list. The box must react to none of them.
    logic.add({chatLine(1, "hi")});
    chatAuthority.set("me", false, true);
    world.roomStatus->setAllowChat(false);
    emit world.members->initFinished(true, false);
    EXPECT_TRUE(view->scriptsRun().isEmpty());
    // The page itself still loads after a failed enter; only the connections are missing, so the
    // next line added never reaches it.
    ASSERT_TRUE(messageList()->waitReady());
    messageList()->clearScripts();
    logic.add({chatLine(2, "more")});
    EXPECT_TRUE(messageList()->scriptsFor("/InsertMessage").isEmpty());

    // A later enter that succeeds makes the connections, so the failed one blocks nothing.
    enter(0);
    chatAuthority.set("me", true, true);
    EXPECT_EQ(pathsOf(view->scriptsRun()), (QStringList{"/EnableSendIM", "/SetSendIMMask"}));
}

TEST_F(ChatPanelsTest, TheSendBoxSendsTypedTextAndFoldsTheListWithItsArrow) {
    enter();
    RecordingPageView* view = sendBox();
    RecordingPageView* list = messageList();
    list->show();
    ASSERT_TRUE(view->waitReady());
    // The list loads its page only once it has a line, so it needs this one before it can get
    // ready.
    logic.add({chatLine(6, "before")});
    ASSERT_TRUE(list->waitReady());

    // The same text is written three ways: plain as the chat logic gets it, as the JSON the page
    // answers with, and escaped inside the script that types it. The quotes of both kinds would
    // show any step that escapes wrongly.
    const QString typed = "it's \"me\"";
    const QString shown = "\"it's \\\"me\\\"\"";
    const QString sendTyped =
        "var box = document.getElementById('input'); box.value = 'it\\'s \"me\"';"
        "box.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter'}));";
    const QString input = "document.getElementById('input').value";
    click(view, sendTyped);
    EXPECT_EQ(logic.sent, QStringList{typed});
    EXPECT_EQ(view->ask(input), "\"\"") << "Return empties the box at once";
    // Refused: it comes back to be sent again or shortened; another member's
    // line of the same text took nothing, and another box's refusal is not
    // this box's.
    logic.add({chatLine(8, typed)});
    // The text is not one this box sent, so the refusal must pass it by. The next one names its
    // text and brings it back.
    emit logic.sendTextRefused("sent from the pop-up");
    emit logic.sendTextRefused(typed);
    // Exactly one script, although two refusals came: the other text left no trace in this page.
    EXPECT_EQ(view->scriptsFor("/SendIMRefused"),
              QStringList{"hallaJS.receiveOperateData('/SendIMRefused', 'it\\'s \"me\"')"});
    EXPECT_TRUE(waitUntil([&] { return view->ask(input) == shown; }));
    click(view, sendTyped);
    EXPECT_EQ(logic.sent, (QStringList{typed, typed}));
    // The user's own line with this text means that the chat took it. The box forgets it, and the
    // late refusal below finds nothing to give back.
    logic.add({ownLine(9, typed)});
    emit logic.sendTextRefused(typed);
    EXPECT_EQ(view->scriptsFor("/SendIMRefused").size(), 1) << "taken, it is no longer the box's";
    EXPECT_EQ(view->ask(input), "\"\"");

    view->clearScripts();
    click(view, "document.getElementById('arrow').click()");
    EXPECT_TRUE(bottom->isArrowUp());
    EXPECT_TRUE(list->isHidden()) << "arrow up folds the list away";
    // Folding sends the arrow alone. The mark is not touched, since nothing new has come while the
    // list was folded.
    EXPECT_EQ(payloadsOf(view->scriptsFor("/SetSendIMArrow")), QStringList{"{\"is_up\":true}"});
    EXPECT_TRUE(view->scriptsFor("/SetSendIMNewStauts").isEmpty());

    view->clearScripts();
    // The mark comes up because the arrow is up when the line arrives.
    logic.add({chatLine(7, "while folded")});
    EXPECT_EQ(payloadsOf(view->scriptsFor("/SetSendIMNewStauts")),
              QStringList{"{\"is_show\":true}"});
    EXPECT_EQ(view->ask("document.getElementById('new_flag').className"), "\"new_flag shown\"");

    view->clearScripts();
    click(view, "document.getElementById('arrow').click()");
    EXPECT_FALSE(bottom->isArrowUp());
    EXPECT_FALSE(list->isHidden());
    // Unfolding turns the arrow first and then takes the mark away, as the lines can be seen
    // again.
    EXPECT_EQ(payloadsOf(view->scriptsRun()),
              (QStringList{"{\"is_up\":false}", "{\"is_show\":false}"}));
    EXPECT_EQ(view->ask("document.getElementById('new_flag').className"), "\"new_flag\"");
}

// The list and the pop-up are made when first shown: whatever came before
// (lines, a withdrawal, the unread mark, the room's ban on chat) is what they
// show then.
TEST_F(ChatPanelsTest, PagesShownLateShowTheHistoryTheUnreadMarkAndTheChatBanOfBefore) {
    enter();
    RecordingPageView* view = sendBox();
    RecordingPageView* list = messageList();
    RecordingPageView* window = popupWindow();
    ASSERT_TRUE(view->waitReady());
    // Folds the list before it has had a page, so that everything below happens while there is
    // nowhere to show it.
    click(view, "document.getElementById('arrow').click()");
    ASSERT_TRUE(list->isHidden());

    logic.add({chatLine(1, "one"), chatLine(2, "two"), chatLine(3, "three")});
    logic.lines.removeAt(1);
    emit logic.deleteMessageNotify({2});
    logic.lines[1] = chatLine(3, "three, corrected");
    emit logic.updateMessageNotify({logic.lines[1]});
    world.grant({});
    world.roomStatus->setAllowChat(false);
    // None of the news made a page, so showing them late costs just one load each.
    EXPECT_TRUE(list->loads.isEmpty() && window->loads.isEmpty()) << "not shown: no page yet";
    EXPECT_EQ(view->ask("document.getElementById('new_flag').className"), "\"new_flag shown\"");
    EXPECT_EQ(view->ask("document.getElementById('input').disabled"), "true");

    // The arrow brings the list up for the first time, then the pop-up opens.
    click(view, "document.getElementById('arrow').click()");
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(view->ask("document.getElementById('new_flag').className"), "\"new_flag\"");
    // The pop-up loads by being shown; the list got its page from the arrow, as it already had
    // lines.
    popup->showView();
    const QString texts =
        "Array.from(document.querySelectorAll('.context')).map(function (e)"
        " { return e.textContent; })";
    for (RecordingPageView* page : {list, window}) {
        ASSERT_EQ(page->loads.size(), 1);
        ASSERT_TRUE(page->waitReady());
        // The withdrawn line is missing and the changed one has its last text: the pages get the
        // history as it stands, not the steps that led to it.
        EXPECT_EQ(page->ask(texts), "[\"one\",\"three, corrected\"]");
    }
    EXPECT_EQ(window->ask("document.getElementById('input').disabled"), "true");
    EXPECT_EQ(QJsonDocument::fromJson(
                  ("[" + window->ask("document.getElementById('input').placeholder") + "]")
                      .toUtf8())
                  .array()
                  .at(0)
                  .toString(),
              KivoWordings::m_chat_disabled_by_host_tips);
}

// Until its page has loaded the send box is a native face that starts no
// browser, shows the rights, the arrow and the mark, and does what the page
// does; a draft typed while the page loads stays until it is sent.
TEST_F(ChatPanelsTest, TheSendBoxsFaceWorksUntilThePageHasLoadedAndKeepsADraftTillItIsSent) {
    enter();
    RecordingPageView* view = sendBox();
    RecordingPageView* list = messageList();
    view->show();
    list->show();
    // Guarded, because the face may be deleted once the page takes over, and the end of the test
    // has to be able to ask.
    QPointer<ChatSendBoxFace> face = view->findChild<ChatSendBoxFace*>();
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->isVisible());
    EXPECT_EQ(face->geometry(), view->rect());
    EXPECT_TRUE(view->loads.isEmpty()) << "shown, not touched: no page";
    EXPECT_TRUE(face->input()->isEnabled());
    EXPECT_EQ(face->input()->placeholderText(), KivoWordings::m_send_message_placeholder);

    // Right and room status change together, and the native controls have to follow them without
    // any page.
    world.grant({});
    world.roomStatus->setAllowChat(false);
    EXPECT_FALSE(face->input()->isEnabled());
    EXPECT_FALSE(face->findChild<QPushButton*>("send")->isEnabled());
    EXPECT_EQ(face->input()->placeholderText(), KivoWordings::m_chat_disabled_by_host_tips);
    world.grant({ITAuthorityMgr::kAuthorityChat});
    world.roomStatus->setAllowChat(true);
    EXPECT_TRUE(face->input()->isEnabled());
    EXPECT_TRUE(view->loads.isEmpty()) << "state changes load nothing";
    {
        // Lives only in this block. Arrow and mark are set before it has a view, so the face can
        // only have them from what the manager kept.
        TChatBottomUIMgr later;
        later.setArrowIsUp(true);
        later.setShowNewFlag(true);
        auto* laterFace = later.getView()->findChild<ChatSendBoxFace*>();
        ASSERT_NE(laterFace, nullptr);
        EXPECT_TRUE(laterFace->isArrowUp() && laterFace->isNewFlagShown())
            << "a face made late shows the arrow and the mark of before";
    }

    // The first press asks for the page, which starts once the user's keys
    // pause: its start holds the thread the keys are read on. The face goes
    // on working meanwhile.
    QTest::mouseClick(face->findChild<QToolButton*>("arrow"), Qt::LeftButton);
    EXPECT_TRUE(view->loads.isEmpty());
    // The press takes effect at once though the page has not even started: manager, list and face
    // all agree on the arrow.
    EXPECT_TRUE(bottom->isArrowUp());
    EXPECT_TRUE(list->isHidden());
    EXPECT_TRUE(face->isArrowUp());
    logic.add({chatLine(3, "while folded")});
    EXPECT_TRUE(face->isNewFlagShown());
    QTest::mouseClick(face->findChild<QToolButton*>("menu"), Qt::LeftButton);
    KivoMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr) << "the options menu";
    menu->close();
    QTest::keyClicks(face->input(), "sent from the face");
    QTest::keyClick(face->input(), Qt::Key_Return);
    EXPECT_EQ(logic.sent, QStringList{"sent from the face"});
    EXPECT_TRUE(face->draft().isEmpty()) << "Return empties the box at once";
    // The chat took the line, so it is no longer one that a refusal could bring back over the
    // draft typed next.
    logic.add({ownLine(4, "sent from the face")});
    QTest::keyClicks(face->input(), "a draft");
    // Started after the last key, so the time read below is how long the page waited once the
    // typing stopped.
    QElapsedTimer sinceLastKey;
    sinceLastKey.start();
    EXPECT_TRUE(view->loads.isEmpty()) << "no page start while keys come";
    ASSERT_TRUE(waitUntil([&] { return !view->loads.isEmpty(); }));
    EXPECT_GE(sinceLastKey.elapsed(), typing_pause::kQuietMs);

    ASSERT_TRUE(view->waitReady());
    // The first press, the keys and the show together brought one load.
    EXPECT_EQ(view->loads.size(), 1);
    // The page is ready, but the face still holds a draft. Removing it now would lose text that
    // the user sees in front of them.
    ASSERT_FALSE(face.isNull());
    EXPECT_TRUE(face->isVisible()) << "the draft stays where it is typed";
    EXPECT_EQ(view->ask("document.getElementById('arrow').textContent"), "\"\u25B4\"")
        << "the page starts as the face was";
    EXPECT_EQ(view->ask("document.getElementById('new_flag').className"), "\"new_flag shown\"");
    EXPECT_EQ(view->ask("document.getElementById('input').placeholder"), "\"\"")
        << "the page under the face shows no placeholder through the text typed";
    // Return still goes through the face after the page is ready, as that is where the draft was
    // typed.
    QTest::keyClick(face->input(), Qt::Key_Return);
    EXPECT_EQ(logic.sent, (QStringList{"sent from the face", "a draft"}));
    // Restarted at the last key, since the hand-over below has to wait for a pause as well.
    sinceLastKey.start();
    emit logic.sendTextRefused("a draft");
    ASSERT_FALSE(face.isNull());
    EXPECT_TRUE(face->isVisible()) << "a refused line comes back where it was typed";
    // The line was sent from the face, so the refusal puts it back there and not into the page's
    // input.
    ASSERT_TRUE(waitUntil([&] { return face->draft() == "a draft"; }));
    face->input()->clear();
    // Gone or merely hidden, either counts as handed over. The guarded pointer has to be asked
    // first, as the second test would use a deleted face.
    ASSERT_TRUE(waitUntil([&] { return face.isNull() || face->isHidden(); }))
        << "the page takes over once the face holds nothing";
    EXPECT_GE(sinceLastKey.elapsed(), typing_pause::kQuietMs) << "and the keys paused";
    EXPECT_TRUE(waitUntil([&] {
        return view->ask("document.getElementById('input').placeholder") ==
               QJsonDocument(QJsonArray{KivoWordings::m_send_message_placeholder})
                   .toJson(QJsonDocument::Compact)
                   .mid(1)
                   .chopped(1);
    })) << "and shows the placeholder of the face";
}

// The pointer passing over the send box asks for its page; but a pop-up the
// user has open (the pen's colours) would close as the page's view is
// made, so the page starts once no pop-up is open.
TEST_F(ChatPanelsTest, ThePageThePointerAskedForWaitsWhileAPopUpIsOpen) {
    enter();
    RecordingPageView* view = sendBox();
    view->show();
    QMenu open;
    open.addAction(QStringLiteral("item"));
    // The wish is there before the pop-up opens, so what holds the page back afterwards is the
    // pop-up and not a missing wish.
    view->pointAtFace();
    open.popup(QPoint(40, 40));
    ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == &open; }));
    // Timers fire in the order they fall due: the pause's looks came first.
    ASSERT_TRUE(kivo_testing::checkAfter(3 * typing_pause::kQuietMs, [&] {
        EXPECT_TRUE(view->loads.isEmpty()) << "held while the pop-up is open";
    }));
    // Shows that the pop-up was not closed in the meantime; otherwise the check before would say
    // nothing.
    EXPECT_TRUE(open.isVisible());
    open.close();
    // No second wish is made: the one from before the pop-up is kept and carried out.
    EXPECT_TRUE(waitUntil([&] { return view->loads.size() == 1; })) << "and started once it closed";
}

TEST_F(ChatPanelsTest, TheOptionsMenuOffersTheChatSwitchToHostsAndAdministratorsOnly) {
    enter();
    RecordingPageView* view = sendBox();
    // Leaves room above the box, since the menu opens upwards and would be moved if it did not fit
    // on the screen.
    view->move(300, 500);
    view->show();
    ASSERT_TRUE(view->waitReady());
    const QString pop = KivoWordings::m_live_im_window_pop_p.arg(KivoWordings::m_chat);
    const struct {
        TMemberRole role;
        bool allowed;
        QStringList texts;
        bool checked;
        int sentNumber;
    } cases[] = {
        {kMemberRoleHost,
         false,
         {KivoWordings::m_live_member_list_allow_audience_chat, pop},
         false,
         2},
        {kMemberRoleAdmin,
         false,
         {KivoWordings::m_live_member_list_allow_audience_chat, pop},
         false,
         2},
        {kMemberRoleHost,
         true,
         {KivoWordings::m_live_member_list_allow_audience_chat, pop},
         true,
         1},
        {kMemberRoleAssistantHost, false, {pop}, false, 0},
        {kMemberRoleAttendee, true, {pop}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.role));
        // The role changes between two clicks without a new enter, so the menu has to be built
        // from the role at the moment it opens.
        self->setRole(c.role);
        world.roomStatus->allowChat = c.allowed;
        world.roomStatus->statusUpdates.clear();
        click(view, "document.getElementById('menu').click()");
        KivoMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(actionTexts(menu), c.texts);
        // bottom() is the last row inside the menu, so one more is the row where the box begins:
        // the menu stands right on top of it, left edges in line.
        EXPECT_EQ(menu->geometry().bottom() + 1, view->mapToGlobal(QPoint(0, 0)).y());
        EXPECT_EQ(menu->geometry().left(), view->mapToGlobal(QPoint(0, 0)).x());
        // Without the switch there is only the pop-up entry, and nothing to trigger.
        if (c.texts.size() == 2) {
            QAction* control = menu->actions().first();
            EXPECT_TRUE(control->isCheckable());
            EXPECT_EQ(control->isChecked(), c.checked);
            control->trigger();
            // The switch asks for the opposite of its state: unchecked, it sends the pair 0 and 2;
            // checked, 0 and 1. One click makes one request.
            EXPECT_EQ(world.roomStatus->statusUpdates,
                      (QVector<QPair<int, int>>{{0, c.sentNumber}}));
        }
        // The menu is made anew for each click. Waiting for the old one to be deleted shows that
        // closed menus do not pile up.
        QPointer<KivoMenu> closing = menu;
        menu->close();
        ASSERT_TRUE(waitUntil([&] { return closing.isNull(); })) << "deleted once closed";
    }
}

TEST_F(ChatPanelsTest, ThePopUpTakesOverFromTheDockedPanelsAndGivesThemBack) {
    QWidget mainWindow;
    mainWindow.setAttribute(Qt::WA_DontShowOnScreen);
    // Inside the off-screen display's 800 x 600, so that no menu is moved.
    mainWindow.setGeometry(20, 10, 760, 580);
    // The pop-up takes its place from this window, so it has to be known before the pop-up opens.
    windows.primary = &mainWindow;
    enter();
    RecordingPageView* view = sendBox();
    RecordingPageView* list = messageList();
    view->show();
    list->show();
    ASSERT_TRUE(view->waitReady());
    QSignalSpy closed(popup.get(), &TChatPopupUIMgr::popupChatClosed);

    click(view, "document.getElementById('menu').click()");
    KivoMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    menu->actions().last()->trigger();
    menu->close();
    RecordingPageView* window = popupWindow();
    EXPECT_TRUE(window->isVisible());
    // 16 pixels in from the window's left edge, so x is 36. The window's last row is 10 + 580 - 1
    // = 589; less the pop-up's height of 418 and a gap of 80 this gives y = 91.
    EXPECT_EQ(window->pos(), QPoint(20 + 16, 10 + 580 - 1 - 418 - 80));
    EXPECT_TRUE(view->isHidden());
    EXPECT_TRUE(list->isHidden());
    ASSERT_TRUE(window->waitReady());
    // A line it sends leaves its input at once and, refused, comes back
    // there, not to the docked box.
    const QString input = "document.getElementById('input').value";
    click(window,
          "document.getElementById('input').value = 'from the window';"
          "document.getElementById('send').click()");
    EXPECT_EQ(logic.sent, QStringList{"from the window"});
    EXPECT_EQ(window->ask(input), "\"\"");
    emit logic.sendTextRefused("from the window");
    EXPECT_TRUE(waitUntil([&] { return window->ask(input) == "\"from the window\""; }));
    // Both panels hear the refusal, but only the one that sent the text takes it back.
    EXPECT_TRUE(view->scriptsFor("/SendIMRefused").isEmpty());
    click(window, "document.getElementById('send').click()");
    // Taken by the chat: the pop-up gives up its claim on the text just as the docked box does,
    // and the next refusal adds no second script.
    logic.add({ownLine(10, "from the window")});
    emit logic.sendTextRefused("from the window");
    EXPECT_EQ(window->scriptsFor("/SendIMRefused").size(), 1) << "taken, it is the window's no more";

    // The pop-up's own menu brings the chat back to the main window.
    click(window, "document.getElementById('menu').click()");
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(actionTexts(menu).last(),
              KivoWordings::m_live_im_window_restore_p.arg(KivoWordings::m_chat));
    // The pop-up's input strip takes its lowest 38 pixels, so the menu ends right above row 380 of
    // the window instead of above its top edge.
    EXPECT_EQ(menu->geometry().bottom() + 1, window->mapToGlobal(QPoint(0, 418 - 38)).y());
    menu->actions().last()->trigger();
    menu->close();
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(closed.count(), 1);
    // The docked panels come back by themselves, the list too, since the arrow was down.
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(list->isVisible());

    // Closed by its page with the arrow up: the list stays folded.
    bottom->setArrowIsUp(true);
    list->hide();
    popup->showView();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(view->isHidden());
    // The page's own close button does the same as the menu entry, signal included. The box
    // returns, but the list follows the arrow.
    click(window, "document.getElementById('close').click()");
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(closed.count(), 2);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(list->isHidden());
}

// In each language the pop-up chat names itself: its title bar shows the
// chat's name whole, and the window's title is the same.
TEST_F(ChatPanelsTest, ThePopUpChatNamesItselfInItsTitleBarAndItsWindowTitle) {
    for (const char* language : {"zh_CN", "zh_TW", "en", "ja", "ko"}) {
        sorvel_test::LanguageWordings wordings(language);
        ASSERT_TRUE(wordings.loaded()) << language;
        // A new manager for each language: its view is made while these wordings are loaded, and
        // no name is left over from the language before.
        TChatPopupUIMgr manager;
        auto* window = viewOf(manager.getView());
        window->show();
        ASSERT_TRUE(window->waitReady()) << language;
        // The page starts with a title of its own and gets the name by script. Reading earlier
        // would compare the name with that first title.
        ASSERT_TRUE(waitUntil([&] { return window->ask("document.title") != "\"chat\""; }))
            << language;
        const QString name = KivoWordings::m_chat;
        EXPECT_FALSE(name.isEmpty()) << language;
        EXPECT_EQ(window->windowTitle(), name) << language;
        EXPECT_EQ(window->ask("document.getElementById('title').textContent"),
                  '"' + name + '"')
            << language;
        // The name is whole when its text is no wider than its element, so nothing is cut off, and
        // when it ends before the close button begins.
        EXPECT_EQ(window->ask("(function () { var t = document.getElementById('title');"
                              " var r = t.getBoundingClientRect();"
                              " return r.width > 0 && t.scrollWidth <= t.clientWidth &&"
                              " r.right <= document.getElementById('close')"
                              ".getBoundingClientRect().left; })()"),
                  "true")
            << language;
        sorvel_test::keepShot(window->grab().toImage(),
                              QStringLiteral("chat_popup_%1.png").arg(language));
        window->hide();
    }
}

// The areas the list is told: a marked widget that shows, cut to the list;
// one under half of the list or more leaves no place for a line and is left
// out, one a row of pixels smaller is kept.
TEST(ChatClearAreaTest, AnAreaUnderHalfTheListOrMoreIsLeftOut) {
    // A plain room with a list of 100 by 100 at (50, 50) and one marked area, so that the results
    // can be worked out by hand.
    QWidget room;
    room.resize(300, 300);
    auto* list = new QWidget(&room);
    list->setGeometry(50, 50, 100, 100);
    auto* area = new QWidget(&room);
    chat_clear_area::mark(area);
    room.show();
    // The expected areas count from the list's own corner. The second reaches from x 40 to beyond
    // the list and from y 140, and is cut to the list's last ten rows: (0, 90, 100, 10). The third
    // covers 49 of the 100 rows and stays; the fourth covers 50, which is half, and falls out. The
    // last one lies outside the list and gives nothing.
    const struct {
        QRect geometry;
        QVector<QRect> told;
    } cases[] = {
        {QRect(60, 60, 8, 4), {QRect(10, 10, 8, 4)}},
        {QRect(40, 140, 200, 30), {QRect(0, 90, 100, 10)}},
        {QRect(50, 101, 100, 49), {QRect(0, 51, 100, 49)}},
        {QRect(50, 100, 100, 50), {}},
        {QRect(0, 0, 300, 300), {}},
        {QRect(200, 200, 20, 20), {}},
    };
    for (const auto& c : cases) {
        area->setGeometry(c.geometry);
        EXPECT_EQ(chat_clear_area::under(list), c.told) << c.geometry.x() << "," << c.geometry.y()
                                                        << " " << c.geometry.width() << "x"
                                                        << c.geometry.height();
    }
    // Back to the first case, which was told before, so that only the hiding can empty the answer.
    area->setGeometry(QRect(60, 60, 8, 4));
    area->hide();
    EXPECT_TRUE(chat_clear_area::under(list).isEmpty()) << "a hidden one";
}

// A line over a widget the room keeps clear (a tile's badge or button, a
// shared page) hides wherever that lies under the list, and shows again once
// it moved away; the others show. A page under most of the list hides none.
TEST_F(ChatPanelsTest, TheListHidesTheLinesOverWhatTheRoomKeepsClear) {
    enter();
    QWidget room;
    room.resize(600, 400);
    RecordingPageView* list = messageList();
    // List and marked widgets need a common window for one to lie over the other. Setting a parent
    // also hides the widget, so the list is shown again further down.
    list->setParent(&room);
    list->move(10, 20);
    auto* badge = new QWidget(&room);
    chat_clear_area::mark(badge);
    badge->hide();
    room.show();
    list->show();
    logic.add({chatLine(1, "one"), chatLine(2, "two"), chatLine(3, "three")});
    ASSERT_TRUE(list->waitReady());
    // Gives one value for each line, in page order. The style is the computed one, so it does not
    // matter which rule hides the line.
    const auto hidden = [&] {
        return list->ask("Array.from(document.querySelectorAll('.message')).map(function (m)"
                         " { return getComputedStyle(m).visibility === 'hidden'; })");
    };
    // Gives the page time, since areas and layout reach it only after some turns of the event
    // loop. The list must start with all lines shown, or the hiding below would prove nothing.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return hidden() == "[false,false,false]"; }, 5000))
        << hidden().toStdString();
    // The second line's place is asked of the page, as it depends on fonts and wrapping. It can be
    // used for widgets too because the page is laid out at the view's size.
    const QJsonArray box = QJsonDocument::fromJson(
                               list->ask("(function () { var r = document.querySelectorAll("
                                         "'.message')[1].getBoundingClientRect();"
                                         " return [r.left, r.top, r.width, r.height]; })()")
                                   .toUtf8())
                               .array();
    ASSERT_EQ(box.size(), 4);
    // Over the second line's middle only, in the room's frame.
    const QRect second(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt());
    // An 8 by 4 badge centred on the line: half its size is taken off the centre to get the
    // corner, and the list's position is added to get from the list's frame into the room's. A
    // centre at (100, 50) would give (96, 48) and then (106, 68).
    badge->setGeometry(QRect(second.center() - QPoint(4, 2), QSize(8, 4)).translated(list->pos()));
    badge->show();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return hidden() == "[false,true,false]"; }, 5000))
        << hidden().toStdString();
    // 20 pixels beyond the list's right edge, so no part of the badge lies under it.
    badge->move(list->geometry().right() + 20, 0);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return hidden() == "[false,false,false]"; }, 5000))
        << "clear of the list again: " << hidden().toStdString();
    // A page under the whole list, as a shared one in the strip layout,
    // leaves every line shown; the badge over the second line hides it again.
    auto* page = new QWidget(&room);
    chat_clear_area::mark(page);
    page->setGeometry(list->geometry());
    page->show();
    badge->setGeometry(QRect(second.center() - QPoint(4, 2), QSize(8, 4)).translated(list->pos()));
    // Goes beneath its siblings, so that the list lies over it as over a shared page. It covers
    // the whole list and therefore hides no line by itself.
    page->lower();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return hidden() == "[false,true,false]"; }, 5000))
        << "under a page: " << hidden().toStdString();
    badge->move(list->geometry().right() + 20, 0);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return hidden() == "[false,false,false]"; }, 5000))
        << "over the page alone: " << hidden().toStdString();
    // The room is a local object and would delete the list as its child, while the manager still
    // holds it. Taking it out first leaves the view with its manager.
    list->setParent(nullptr);
}

TEST_F(ChatPanelsTest, TheListGetsEachLineOnceFromTheLoadEndOn) {
    sorvel_test::LogCapture log;
    // Counts only warnings that carry both the panel's tag and the text of a dropped call, so
    // other warnings do not disturb the number.
    const auto dropped = [&] {
        int count = 0;
        for (const std::string& line : log.lines(sorvel_test::LogChannel::kWarn))
            count += line.find("[ChatFrame]") != std::string::npos &&
                     line.find("not laod") != std::string::npos;
        return count;
    };
    enter();
    logic.lines = {chatLine(1, "one"), chatLine(2, "two")};
    emit logic.insertMessageNotify(logic.lines);
    // The lines are announced while the manager has no view at all; that is logged and goes no
    // further.
    EXPECT_EQ(dropped(), 1) << "no view yet";
    RecordingPageView* list = messageList();
    // Now there is a view but no loaded page. The three calls are dropped one by one, which makes
    // four warnings with the first.
    emit logic.insertMessageNotify(logic.lines);
    emit logic.updateMessageNotify(logic.lines);
    emit logic.deleteMessageNotify({1});
    EXPECT_EQ(dropped(), 4);
    ASSERT_TRUE(list->waitReady());
    ASSERT_EQ(list->scriptsFor("/InsertMessage").size(), 1);
    EXPECT_EQ(list->ask("Array.from(document.querySelectorAll('.context')).map(function (e)"
                        " { return e.textContent; })"),
              "[\"one\",\"two\"]");

    list->clearScripts();
    logic.add({chatLine(2, "two")});
    logic.add({chatLine(1, "one"), chatLine(2, "two")});
    EXPECT_TRUE(list->scriptsRun().isEmpty()) << "known IDs only: no script";
    // Of these three only one is sent: 2 is already in the page, and the second 3 repeats an ID
    // from the same batch.
    logic.add({chatLine(2, "two"), chatLine(3, "three"), chatLine(3, "three")});
    ASSERT_EQ(list->scriptsRun().size(), 1);
    const QJsonArray sent =
        QJsonDocument::fromJson(payloadOf(list->scriptsRun().first()).toUtf8()).array();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).toObject().value("message_id").toInt(), 3);
    // Three rows after all that was added: no ID stands in the page twice.
    EXPECT_EQ(list->ask("document.querySelectorAll('.message').length"), "3");
}

// The lines of the history read on entering were sent before the user
// came: the docked list holds them but never shows them over the room, and
// the folded list's mark does not come up for them; the pop-up lists them.
// A line that arrives after them shows as before.
TEST_F(ChatPanelsTest, EarlierLinesAreListedButNeitherShowOverTheRoomNorMarkTheFoldedList) {
    enter();
    RecordingPageView* view = sendBox();
    RecordingPageView* list = messageList();
    list->show();
    ASSERT_TRUE(view->waitReady());
    const QString arrow = "document.getElementById('arrow').click()";
    const QString mark = "document.getElementById('new_flag').className";
    // Folds the list, the state in which a new line would bring up the mark.
    click(view, arrow);
    view->clearScripts();
    TChatMessageModel one = chatLine(1, "one");
    TChatMessageModel two = chatLine(2, "two");
    // This flag alone sets the two apart from lines that have just arrived.
    one.earlier = two.earlier = true;
    logic.add({one, two});
    EXPECT_TRUE(view->scriptsFor("/SetSendIMNewStauts").isEmpty()) << "nothing new";
    EXPECT_EQ(view->ask(mark), "\"new_flag\"");

    click(view, arrow);
    ASSERT_TRUE(list->waitReady());
    const QString listed =
        "Array.from(document.querySelectorAll('.context')).map(function (e)"
        " { return e.textContent; })";
    // Keeps the rows that are not hidden by style, so it can differ from the list of all rows read
    // above.
    const QString shown =
        "Array.from(document.querySelectorAll('.message')).filter(function (row)"
        " { return getComputedStyle(row).visibility !== 'hidden'; })"
        ".map(function (row) { return row.querySelector('.context').textContent; })";
    EXPECT_EQ(list->ask(listed), "[\"one\",\"two\"]");
    EXPECT_EQ(list->ask(shown), "[]");
    logic.add({chatLine(3, "three")});
    // The new line shows and does not bring the two earlier ones with it.
    EXPECT_EQ(list->ask(shown), "[\"three\"]");

    popup->showView();
    RecordingPageView* window = popupWindow();
    ASSERT_TRUE(window->waitReady());
    EXPECT_EQ(window->ask(listed), "[\"one\",\"two\",\"three\"]");
    // Here the two answers are the same: the pop-up hides no line for being early.
    EXPECT_EQ(window->ask(shown), "[\"one\",\"two\",\"three\"]");
}

TEST_F(ChatPanelsTest, AWithdrawnLineLeavesThePageAndMayComeAgain) {
    enter();
    const auto rows = [](RecordingPageView* page) {
        return page->ask("document.querySelectorAll('.message').length");
    };
    RecordingPageView* list = messageList();
    RecordingPageView* window = popupWindow();
    ASSERT_TRUE(window->waitReady());
    logic.add({chatLine(42, "first"), chatLine(43, "second"), chatLine(44, "third")});
    ASSERT_TRUE(list->waitReady());
    for (RecordingPageView* page : {list, window})
        page->clearScripts();
    // Only the signal is sent, and both panels act on it, each in its own page.
    emit logic.deleteMessageNotify({42});
    for (RecordingPageView* page : {list, window}) {
        EXPECT_EQ(pathsOf(page->scriptsRun()), QStringList{"/deleteMessage"});
        // The ID travels as text inside the array, unlike the number in an inserted line.
        EXPECT_EQ(payloadOf(page->scriptsRun().first()), "[\"42\"]");
        EXPECT_EQ(rows(page), "2");
        page->clearScripts();
    }
    // The withdrawal made both panels forget 42, so it counts as new again. 43 is still known and
    // is left out of the same script.
    logic.add({chatLine(42, "again"), chatLine(43, "second")});
    for (RecordingPageView* page : {list, window}) {
        ASSERT_EQ(page->scriptsFor("/InsertMessage").size(), 1);
        EXPECT_TRUE(payloadOf(page->scriptsRun().first()).contains("\"again\""));
        EXPECT_FALSE(payloadOf(page->scriptsRun().first()).contains("\"second\""));
        EXPECT_EQ(rows(page), "3");
    }
    // Withdrawals named by their decimal texts work the same.
    frame->onDeleteMessageNotify({"44", "not a number"});
    // These calls go to one manager at a time, so the pop-up needs its own. The text that is no
    // number, given to the list along with 44, takes no line.
    popup->onDeleteMessageNotify({"44"});
    EXPECT_EQ(rows(list), "2");
    EXPECT_EQ(rows(window), "2");
    // The ID given as text was forgotten as well, so the line can return and the list is back at
    // three rows.
    logic.add({chatLine(44, "third again")});
    EXPECT_EQ(rows(list), "3");
}

// Nobody scrolls the docked list (the pointer passes through it): it keeps
// its last 50 lines, the oldest let go. The pop-up, which a person scrolls,
// keeps the whole chat.
TEST_F(ChatPanelsTest, TheDockedListKeepsItsLastFiftyLinesAndThePopUpTheWholeChat) {
    enter();
    RecordingPageView* list = messageList();
    RecordingPageView* window = popupWindow();
    ASSERT_TRUE(window->waitReady());
    const auto texts = [](RecordingPageView* page) {
        return page->ask("Array.from(document.querySelectorAll('.context')).map(function (e)"
                         " { return e.textContent; }).join('|')");
    };
    const auto rows = [](RecordingPageView* page) {
        return page->ask("document.querySelectorAll('.message').length");
    };
    // A batch larger than the list, then lines one by one.
    QVector<TChatMessageModel> batch;
    for (int id = 1; id <= 60; ++id)
        batch.append(chatLine(id, QStringLiteral("line %1").arg(id)));
    logic.add(batch);
    ASSERT_TRUE(list->waitReady());
    // Of the 60 lines waiting at the load end only the last 50 are kept, so the limit holds for
    // one large batch too.
    EXPECT_EQ(rows(list), "50");
    for (int id = 61; id <= 120; ++id)
        logic.add({chatLine(id, QStringLiteral("line %1").arg(id))});
    QStringList last;
    // 120 lines less 50 kept makes 71 the oldest one left.
    for (int id = 71; id <= 120; ++id)
        last << QStringLiteral("line %1").arg(id);
    EXPECT_EQ(texts(list), '"' + last.join('|') + '"');
    // The same lines went to the pop-up, which let none of them go.
    EXPECT_EQ(rows(window), "120");

    // A withdrawal among the kept lines takes its line; a change of a line
    // let go brings nothing back.
    emit logic.deleteMessageNotify({120});
    emit logic.updateMessageNotify({chatLine(3, "changed")});
    EXPECT_EQ(rows(list), "49");
    EXPECT_FALSE(texts(list).contains("changed"));
    EXPECT_EQ(rows(window), "119");
    EXPECT_TRUE(texts(window).contains("changed"));
}

// The docked list lets every press through, so it draws no button that a
// press could never reach; the pop-up offers a line's translation.
TEST_F(ChatPanelsTest, OnlyThePopUpOffersALinesTranslation) {
    enter();
    RecordingPageView* list = messageList();
    RecordingPageView* window = popupWindow();
    ASSERT_TRUE(window->waitReady());
    TChatMessageModel line = chatLine(9, "bonjour");
    // The line itself asks for the button, so its absence from the list is the page's decision and
    // not the data's.
    line.showTranslateButton = true;
    logic.add({line});
    ASSERT_TRUE(list->waitReady());
    const QString buttons = QStringLiteral("document.querySelectorAll('.message .translate').length");
    EXPECT_EQ(list->ask(buttons), "0");
    EXPECT_EQ(window->ask(buttons), "1");
    // The line did arrive in the list; otherwise a count of no buttons would mean nothing.
    EXPECT_EQ(list->ask("document.querySelectorAll('.message .context').length"), "1");
}

TEST_F(ChatPanelsTest, AFailedTranslationShowsOneTooltipAndResetsTheLineOnBothPages) {
    enter();
    RecordingPageView* list = messageList();
    RecordingPageView* window = popupWindow();
    ASSERT_TRUE(window->waitReady());
    logic.add({chatLine(9, "bonjour")});
    ASSERT_TRUE(list->waitReady());
    // The tooltip comes for both codes, but only one other than zero sends the line to the pages
    // again.
    for (int error : {0, 1005}) {
        SCOPED_TRACE(error);
        tooltips.shown.clear();
        list->clearScripts();
        window->clearScripts();
        emit logic.translateFailed(chatLine(9, "bonjour"), error);
        // Both panels are open, yet the failure is reported once and not once for each.
        ASSERT_EQ(tooltips.shown.size(), 1);
        EXPECT_EQ(tooltips.shown.first().text, KivoWordings::m_translate_failed);
        EXPECT_EQ(tooltips.shown.first().type, ITTooltipUIMgr::kTooltipError);
        for (RecordingPageView* page : {list, window}) {
            const QStringList updates = page->scriptsFor("/UpdateMessage");
            ASSERT_EQ(updates.size(), error != 0 ? 1 : 0);
            if (error != 0) {
                EXPECT_TRUE(payloadOf(updates.first()).contains("\"message_id\":9"));
            }
        }
    }
}

TEST_F(ChatPanelsTest, ATranslateButtonAsksTheChatLogicForThatLine) {
    enter();
    // Only the pop-up draws the button (the docked list lets presses through).
    for (RecordingPageView* page : {popupWindow()}) {
        logic.translated.clear();
        // The ID is 2^53, the end of the range in which a JavaScript number holds every whole
        // number exactly. It has to come back from the page unchanged, as does the accented letter
        // in the name.
        TChatMessageModel line = chatLine(9007199254740992ull, "hallo", "Cé");
        line.role = 32;
        line.messageType = 1;
        line.isSelfMessage = true;
        logic.add({line});
        ASSERT_TRUE(page->waitReady());
        click(page, "document.querySelector('.translate').click()");
        ASSERT_EQ(logic.translated.size(), 1);
        // The logic gets a whole line back from the page and not just an ID, so each field that
        // made the round trip is checked.
        const TChatMessageModel& asked = logic.translated.first();
        EXPECT_EQ(asked.messageId, 9007199254740992ull);
        EXPECT_EQ(asked.role, 32);
        EXPECT_EQ(asked.messageType, 1);
        EXPECT_EQ(asked.nickName, "Cé");
        EXPECT_EQ(asked.context, "hallo");
        EXPECT_EQ(asked.textColor, "#e6e6e6");
        EXPECT_EQ(asked.nickNameColor, "#1084fe");
        EXPECT_TRUE(asked.showTranslateButton);
        EXPECT_TRUE(asked.isSelfMessage);
    }
}

TEST_F(ChatPanelsTest, TextsThatAreNoCallbackOrNotThisPanelsAreLoggedAndIgnored) {
    enter();
    RecordingPageView* view = sendBox();
    RecordingPageView* list = messageList();
    ASSERT_TRUE(view->waitReady());
    logic.add({chatLine(1, "a line")});
    ASSERT_TRUE(list->waitReady());
    // Starts after the pages are ready, so that what was logged while they loaded is not counted.
    sorvel_test::LogCapture log;
    view->clearScripts();
    // Four ways to fail: no JSON at all, no type, a type given as text where a number is needed,
    // and a number that is not known.
    bottom->onWebViewCallback("not json");
    bottom->onWebViewCallback("{\"data\":\"no type\"}");
    bottom->onWebViewCallback("{\"type\":\"1000\",\"data\":\"text type\"}");
    bottom->onWebViewCallback("{\"type\":4711,\"data\":\"unknown\"}");
    // The message list takes no send, arrow or menu.
    frame->onWebViewCallback("{\"type\":1000,\"data\":\"hi\"}");
    frame->onWebViewCallback("{\"type\":1104,\"data\":{\"is_up\":true}}");
    frame->onWebViewCallback("{\"type\":1105}");
    EXPECT_TRUE(logic.sent.isEmpty());
    EXPECT_TRUE(view->scriptsRun().isEmpty());
    // The arrow text went to the list, which does not know it, so the send box's state is
    // untouched.
    EXPECT_FALSE(bottom->isArrowUp());
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kWarn, "can not parse web json:not json"), 1);
    // One for the missing type and one for the type given as text. The unknown number does have a
    // type and is not counted here.
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kWarn, "can not type:"), 2);
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kNotice, "unknown"), 1) << "received: logged";
}

TEST_F(ChatPanelsTest, APopUpNeverOpenedRunsNoStatusAndGetsItAtItsLoadEnd) {
    enter();
    // Right now the pop-up has no view, and neither change makes one.
    world.roomStatus->setAllowChat(false);
    chatAuthority.set("me", false, true);
    RecordingPageView* window = popupWindow();
    EXPECT_TRUE(window->scriptsRun().isEmpty());
    // Two changes came before, but the page gets one status with the final state, not one for each
    // change.
    ASSERT_TRUE(window->waitReady());
    // Its name first, then the status.
    EXPECT_EQ(pathsOf(window->scriptsRun()),
              (QStringList{"/setTitle", "/EnableSendIM", "/SetSendIMMask"}));
    // Lifts the page's own block by script, to see what happens when a text comes despite the ban:
    // the panel passes it on and does not judge it.
    click(window,
          "var box = document.getElementById('input'); box.disabled = false;"
          "box.value = 'sent anyway'; document.getElementById('send').disabled = false;"
          "document.getElementById('send').click();");
    EXPECT_EQ(logic.sent, QStringList{"sent anyway"}) << "the chat logic decides";
}

TEST_F(ChatPanelsTest, TheBottomToolbarAndTheMainWindowCarryTheRealPanels) {
    sorvel::export_impl::mgr::TExportCustomizedBottomToolbarController exported;
    // A local object stands in the context from here on, so it has to be removed at the end,
    // before it goes out of scope.
    TContextEngine::context(TContextEngine::kContextTypeExportImpl)
        ->addInterface("Sorvel.ITExportCustomizedBottomToolbarController", &exported);
    world.setRoom(1, "r1");
    world.entrance->inRoom = true;
    sorvel::global::ui::TMainWindow window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1280, 840);
    windows.primary = &window;
    enter();
    sorvel::inroom::mgr::TBottomToolbarUIMgr toolbar;
    QWidget* container = toolbar.createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    window.setBottomToolbar(container);
    // Only now does the send box move into the toolbar; making the toolbar alone does not put it
    // there.
    toolbar.setChatViewInBottomType(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    window.setInFrameChatView(frame->getView());
    window.show();
    // Wide enough for the chat box beside the tools (the window is fitted
    // to the screen when shown; in a narrow one the box gives way).
    window.resize(1280, 840);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return container->width() == 1280; }))
        << container->width();

    RecordingPageView* box = sendBox();
    RecordingPageView* list = messageList();
    // Each panel has become a child of the place that shows it: the box of the toolbar, the list
    // of the window itself.
    EXPECT_EQ(box->parentWidget(), container);
    EXPECT_EQ(list->parentWidget(), &window);
    ASSERT_TRUE(box->waitReady());
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(list->isHidden()) << "an empty list has no page yet";
    click(box,
          "var box = document.getElementById('input'); box.value = 'from the toolbar';"
          "document.getElementById('send').click();");
    EXPECT_EQ(logic.sent, QStringList{"from the toolbar"});
    // The first line is what makes the list load, and nobody calls show on it here: it appears by
    // itself.
    logic.add({chatLine(5, "shown in the window")});
    ASSERT_TRUE(list->waitReady());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->ask("document.querySelector('.context').textContent"),
              "\"shown in the window\"");

    // While the pop-up is open the toolbar does not bring the box back.
    popup->showView();
    EXPECT_TRUE(box->isHidden());
    EXPECT_TRUE(list->isHidden());
    // Repeats the call that placed the box at first. While the pop-up holds the chat it must not
    // show the box a second time.
    toolbar.setChatViewInBottomType(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    EXPECT_TRUE(box->isHidden());
    // Closing the pop-up gives the chat back, and both docked panels appear without another call
    // to the toolbar.
    popup->hideView();
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(list->isVisible());
    TContextEngine::context(TContextEngine::kContextTypeExportImpl)
        ->removeInterface("Sorvel.ITExportCustomizedBottomToolbarController");
}

TEST_F(ChatPanelsTest, AChangedLineShowsItsTranslationUnderTheText) {
    enter();
    RecordingPageView* list = messageList();
    logic.add({chatLine(9, "bonjour")});
    ASSERT_TRUE(list->waitReady());
    TChatMessageModel translated = chatLine(9, "bonjour");
    translated.targetText = "hello";
    // The line is sent again under its old ID, now with a translation, and the page changes the
    // row it has.
    emit logic.updateMessageNotify({translated});
    EXPECT_EQ(list->ask("document.querySelector('.message .target_text').textContent"),
              "\"hello\"");
    // The same line without a translation takes the translated text away again, so an update
    // replaces the row's content and does not add to it. The row count stays at one.
    emit logic.updateMessageNotify({chatLine(9, "bonjour")});
    EXPECT_EQ(list->ask("document.querySelectorAll('.target_text').length"), "0");
    EXPECT_EQ(list->ask("document.querySelectorAll('.message').length"), "1");
}

TEST_F(ChatPanelsTest, TheHostApplicationDecidesWhetherTheDockedPanelsShow) {
    sorvel::export_impl::mgr::TExportCustomizedBottomToolbarController exported;
    // Set before the views are made. The show calls below are then overruled as soon as each page
    // has loaded.
    exported.setMessageBoxVisible(false);
    TContextEngine::context(TContextEngine::kContextTypeExportImpl)
        ->addInterface("Sorvel.ITExportCustomizedBottomToolbarController", &exported);
    logic.add({chatLine(1, "a line")});
    RecordingPageView* box = sendBox();
    RecordingPageView* list = messageList();
    box->show();
    list->show();
    ASSERT_TRUE(box->waitReady());
    ASSERT_TRUE(list->waitReady());
    EXPECT_TRUE(box->isHidden()) << "hidden at the load end";
    EXPECT_TRUE(list->isHidden());
    // Allowed again before the enter, which is the moment the managers look at the setting and
    // bring the panels back.
    exported.setMessageBoxVisible(true);
    enter();
    EXPECT_TRUE(box->isVisible()) << "shown at the enter";
    EXPECT_TRUE(list->isVisible());
    // The controller is local to this test, and the context must not keep a pointer to it.
    TContextEngine::context(TContextEngine::kContextTypeExportImpl)
        ->removeInterface("Sorvel.ITExportCustomizedBottomToolbarController");
}

TEST_F(ChatPanelsTest, EachPageIsLaidOutAtItsViewsSize) {
    // Shown at once, before the browser exists, as the toolbar does.
    logic.add({chatLine(1, "a line")});
    // The three are shown with no page behind them yet, so a page that kept some first size of its
    // own would be found out.
    for (RecordingPageView* view : {sendBox(), messageList(), popupWindow()}) {
        view->show();
        ASSERT_TRUE(view->waitReady());
        const QString size = QStringLiteral("\"%1x%2\"").arg(view->width()).arg(view->height());
        // The answer is a JSON string and therefore expected with its quotes, "240x34" for the
        // send box.
        EXPECT_EQ(view->ask("window.innerWidth + 'x' + window.innerHeight"), size);
    }
    // The send box's buttons fit in its 240 pixels.
    EXPECT_EQ(sendBox()->ask("['arrow', 'input', 'menu', 'send'].every(function (id) {"
                             " var r = document.getElementById(id).getBoundingClientRect();"
                             " return r.width > 0 && r.right <= 240 && r.bottom <= 34; })"),
              "true");
}

}  // namespace
