// The bottom toolbar manager's world: the in-room fixture with a chat box,
// a meeting member list window, a share manager, main windows, tooltips
// noted as texts ("error(<window>):" before error texts) and the host
// application's bottom toolbar controller, over a 1280 x 720 main window.
// Main thread; one world at a time.
#pragma once

#include <memory>

#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include "export_impl/customized_ui_inner/export_customized_bottom_toolbar_controller.h"
#include "interfaces/managers/it_chat_bottom_ui_mgr.h"
#include "interfaces/managers/it_meeting_member_list_ui_mgr.h"
#include "interfaces/managers/it_share_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "managers/in_room/ui/toolbar/t_bottom_toolbar_ui_mgr.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "support/in_room_fixture.h"
#include "support/service_doubles.h"
#include "ui/in_room/bottom_toolbar/t_room_bottom_central_page.h"

namespace sorvel_test {

// Hands out one widget as the chat box view. The double does not delete it;
// BottomToolbarWorld::TearDown does.
class ChatBottomDouble : public QObject, public ITChatBottomUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITChatBottomUIMgr)
  public:
    QWidget* getView() override { return view; }
    // A QPointer turns null when its widget is deleted, for example by a parent that took it over,
    // so the later delete in TearDown then does nothing.
    QPointer<QWidget> view = new QWidget;
};

// A member list window that is a bare 300 x 400 widget. Requests to show it do nothing, so a test
// that needs the list visible must show the widget itself; hideWindow() does hide it.
class MemberListWindowDouble : public QObject, public ITMeetingMemberListUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITMeetingMemberListUIMgr)
  public:
    MemberListWindowDouble() { list->resize(300, 400); }
    ~MemberListWindowDouble() override { delete list.data(); }
    // Re-parenting hides a widget: only a new parent is taken.
    void setWindowParent(QWidget* parent) override {
        if (list->parentWidget() != parent)
            list->setParent(parent, Qt::Widget);
    }
    QWidget* window() const override { return list; }
    void showWindow(bool, QScreen*) override {}
    void showWindowAt(const QPoint&) override {}
    void hideWindow() override { list->hide(); }
    QSharedPointer<TMemberModel> getHoverMember() const override { return {}; }
    QWidget* hoverWindow() const override { return nullptr; }
    QPointer<QWidget> list = new QWidget;
  signals:
    void closeButtonClicked();
};

// Mode changes and closing are only noted in `calls`, in the order they come; the current share
// stays whatever the test put in `share`, null by default.
class ShareMgrDouble : public QObject, public ITShareMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareMgr)
  public:
    QSharedPointer<TShareModel> currentShareModel() const override { return share; }
    void switchToVideoMode() override { calls << "video"; }
    void switchToShareMode() override { calls << "share"; }
    void closeSharingModel() override { calls << "close"; }
    QVector<QSharedPointer<TShareModel>> shareModelList() const override { return {}; }
    QSharedPointer<TShareModel> share;
    QStringList calls;
};

class TooltipTexts : public QObject, public ITTooltipUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITTooltipUIMgr)
  public:
    void addWindow(QPointer<QWidget>, WindowName) override {}
    void removeWindow(WindowName) override {}
    void showTooltip(const TooltipParam& param) override { shown << param.text; }
    void showNormalTooltip(const QString& text, WindowName) override { shown << text; }
    void showErrorTooltip(const QString& text, WindowName window) override {
        // The window goes in as its enum number: the text "busy" for a window with value 2 is
        // noted as "error(2):busy", which tells it from the bare texts the other methods note.
        shown << QStringLiteral("error(%1):").arg(int(window)) + text;
    }
    void showToolTipForAllMainWindow(const QString& text, bool) override { shown << text; }
    void clearTooltipParams(WindowName) override {}
    QStringList shown;
};

// The members are built before SetUp runs, so the manager already exists when the doubles are
// added to the contexts.
class BottomToolbarWorld : public ::testing::Test {
  protected:
    // The text table must be translated first (the test's own step: the
    // table is generated beside the library).
    void SetUp() override {
        world.setRoom(1, "r1");
        world.entrance->inRoom = true;
        world.entrance->config.recordToolEnabled = true;
        self = world.members->addMember("7", false, false, true);
        // The contexts fetched here and below must exist by now, since the returned pointers are
        // used without a check.
        auto* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        meeting->addInterface("Sorvel.ITChatBottomUIMgr", &chat);
        meeting->addInterface("Sorvel.ITMeetingMemberListUIMgr", &memberList);
        meeting->addInterface("Sorvel.ITShareMgr", &shares);
        auto* global = TContextEngine::context(TContextEngine::kContextTypeGlobal);
        global->addInterface("Sorvel.ITMainWindowUIMgr", &windows);
        global->addInterface("Sorvel.ITTooltipUIMgr", &tooltips);
        TContextEngine::context(TContextEngine::kContextTypeExportImpl)
            ->addInterface("Sorvel.ITExportCustomizedBottomToolbarController", &exported);
        mainWindow.resize(1280, 720);
        mainWindow.show();
        windows.primary = &mainWindow;
    }
    void TearDown() override { delete chat.view.data(); }

    // Finds the central page at any depth below the toolbar's container, since findChild searches
    // recursively. Null means either that there is no container for this type or that it holds no
    // such page.
    sorvel::inroom::ui::TRoomBottomCentralPage* central(
        ITBottomToolbarUIMgr::BottomToolbarType type) {
        QWidget* container = manager->getToolbar(type);
        return container != nullptr
                   ? container->findChild<sorvel::inroom::ui::TRoomBottomCentralPage*>()
                   : nullptr;
    }
    KivoToolElementList* centralList(ITBottomToolbarUIMgr::BottomToolbarType type) {
        sorvel::inroom::ui::TRoomBottomCentralPage* page = central(type);
        return page != nullptr ? page->currentToolElements() : nullptr;
    }
    // Asks for the page again: every page is refreshed and laid out.
    void relayout(QWidget* container) {
        // Only the video toolbar is asked for, so `container` must be the one created for that
        // type; the check fails when a different widget comes back.
        EXPECT_EQ(manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo), container);
    }

    InRoomFixture world;
    TMemberModelSharedPointer self;
    ChatBottomDouble chat;
    MemberListWindowDouble memberList;
    ShareMgrDouble shares;
    FakeMainWindowUIMgr windows;
    TooltipTexts tooltips;
    sorvel::export_impl::mgr::TExportCustomizedBottomToolbarController exported;
    // Declared after memberList and so destroyed before it: if the list was parented into this
    // window, it is deleted here, and the QPointer in memberList is null by the time that double's
    // destructor runs.
    QWidget mainWindow;
    // The last member, so it is destroyed first, while the doubles, `world` and the main window
    // still exist.
    std::unique_ptr<sorvel::inroom::mgr::TBottomToolbarUIMgr> manager =
        std::make_unique<sorvel::inroom::mgr::TBottomToolbarUIMgr>();
};

}  // namespace sorvel_test
