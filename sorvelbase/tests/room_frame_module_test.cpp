// The room frame's managers as the real in-room module makes them on a
// successful enter: found by interface ID, they hand out their views.
#include <gtest/gtest.h>

#include <memory>

#include "common/context/context_helper.h"
#include "interfaces/managers/it_bottom_toolbar_ui_mgr.h"
#include "interfaces/managers/it_invite_ui_mgr.h"
#include "interfaces/managers/it_large_wait_ui_mgr.h"
#include "interfaces/managers/it_record_ui_mgr.h"
#include "interfaces/managers/it_top_toolbar_sharing_ui_mgr.h"
#include "interfaces/managers/it_top_toolbar_ui_mgr.h"
#include "interfaces/managers/it_room_content_frame_ui_mgr.h"
#include "interfaces/managers/it_room_dialog_ui_mgr.h"
#include "interfaces/managers/it_video_seat_ui_mgr.h"
#include "interfaces/managers/it_waiting_view_ui_mgr.h"
#include "managers/in_room/in_room_catalogue.h"
#include "managers/in_room/t_in_room_module.h"
#include "managers/in_room/ui/content_frame/t_room_content_frame_ui_mgr.h"
#include "managers/in_room/ui/room_dialog/t_room_dialog_ui_mgr.h"
#include "managers/in_room/ui/video_seat/t_video_seat_ui_mgr.h"
#include "support/catalogue_stand_ins.h"
#include "support/room_events.h"
#include "support/room_frame_widgets.h"
#include "testing/qt_wait.h"
#include "ui/in_room/waiting/t_room_waiting_view.h"

namespace {

namespace catalogue = sorvel::inroom::mgr::in_room_catalogue;
using sorvel::inroom::mgr::TInRoomModule;

TEST(RoomFrameModuleTest, EnteredManagersHandOutTheirViews) {
    const QList<QString> names = catalogue::classes().values();
    const QStringList standIns =
        sorvel_test::registerStandInsFor(QStringList(names.begin(), names.end()));
    for (const char* real :
         {"sorvel::inroom::mgr::TRoomContentFrameUIMgr", "sorvel::inroom::mgr::TVideoSeatUIMgr",
          "sorvel::inroom::mgr::TRoomDialogUIMgr", "sorvel::inroom::mgr::TInviteUIMgr",
          "sorvel::inroom::mgr::TWaitingViewUIMgr", "sorvel::inroom::mgr::TLargeWaitUIMgr",
          "sorvel::inroom::mgr::TBottomToolbarUIMgr", "sorvel::inroom::mgr::TRecordUIMgr",
          "sorvel::inroom::mgr::TTopToolbarUIMgr", "sorvel::inroom::mgr::TDevHelperUIMgr",
          "sorvel::inroom::mgr::TToolbarCtrlButtonsUIMgr"})
        EXPECT_FALSE(standIns.contains(real)) << real;

    // Overrides the factory so that the waiting view is a real TRoomWaitingView. The object is
    // declared before the module, so it is destroyed after it, also when an ASSERT leaves the test
    // early.
    struct Neighbours : sorvel_test::RoomFrameNeighbours {
        sorvel::inroom::ui::ITRoomWaitingView* createRoomWaitingView(QWidget* parent) override {
            return new sorvel::inroom::ui::TRoomWaitingView(parent);
        }
    } neighbours;
    // Held by pointer so that the module can be destroyed in the middle of the test, while the
    // QPointers declared below are still in scope to watch what goes with it.
    auto module = std::make_unique<TInRoomModule>();
    // The attend event comes before the enter result, and the queue is drained before the first
    // lookup, so work that either event posts has run by then.
    module->roomEvent(sorvel_test::attendEvent(1));
    module->roomEvent(sorvel_test::roomEvent(TInRoomEvent::kEnterRoomResult));
    kivo_testing::drainEvents();

    // Each lookup names only the interface type. Where the result is dereferenced it is checked
    // with ASSERT, which ends the test instead of following a null pointer.
    auto* frame = context_helper::inMeetingInstance<ITRoomContentFrameUIMgr>();
    ASSERT_NE(frame, nullptr);
    // The test owns this page and the seat page below. Both are still alive when the module is
    // reset and are deleted at the end of the test.
    std::unique_ptr<QWidget> page(frame->getView(ITRoomContentFrameUIMgr::kRoomContentFrameVideo));
    ASSERT_NE(page, nullptr);
    // Exactly one page must have been recorded before at(0) is used, because indexing an empty
    // list is not allowed.
    ASSERT_EQ(neighbours.pureVideoPages.size(), 1);
    EXPECT_EQ(neighbours.pureVideoPages.at(0)->modes.size(), 1)
        << "the real layout manager gave its mode";

    auto* seats = context_helper::inMeetingInstance<ITVideoSeatUIMgr>();
    ASSERT_NE(seats, nullptr);
    std::unique_ptr<QWidget> seatPage(seats->getVideoSeatPage(1));
    EXPECT_NE(seatPage, nullptr);
    EXPECT_NE(context_helper::inMeetingInstance<ITRoomDialogUIMgr>(), nullptr);
    auto* invite = context_helper::inMeetingInstance<ITInviteUIMgr>();
    ASSERT_NE(invite, nullptr);
    EXPECT_NE(invite->createView(), nullptr);
    auto* bottom = context_helper::inMeetingInstance<ITBottomToolbarUIMgr>();
    ASSERT_NE(bottom, nullptr);
    // A QPointer does not own the widget, it only turns null when the widget is destroyed. That is
    // how the checks after the reset see the deletion without the test deleting anything.
    QPointer<QWidget> toolbar = bottom->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    EXPECT_NE(toolbar, nullptr);
    // Asking for the same kind again must give the very widget that was created, not a second one.
    EXPECT_EQ(bottom->getToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo), toolbar.data());
    auto* waiting = context_helper::inMeetingInstance<ITWaitingViewUIMgr>();
    ASSERT_NE(waiting, nullptr);
    QPointer<QWidget> waitingView = waiting->createView(ITWaitingViewUIMgr::kWaitViewPrimary);
    EXPECT_NE(waitingView, nullptr);
    EXPECT_NE(context_helper::inMeetingInstance<ITLargeWaitUIMgr>(), nullptr);
    auto* record = context_helper::inMeetingInstance<ITRecordUIMgr>();
    ASSERT_NE(record, nullptr);
    QPointer<QWidget> recordView = record->createView();
    EXPECT_NE(recordView, nullptr);
    auto* top = context_helper::inMeetingInstance<ITTopToolbarUIMgr>();
    ASSERT_NE(top, nullptr);
    EXPECT_NE(context_helper::inMeetingInstance<ITTopToolBarSharingUIMgr>(), nullptr);
    QPointer<QWidget> topToolbar = top->createToolbar(ITTopToolbarUIMgr::kTopToolbarSharing);
    EXPECT_NE(topToolbar, nullptr);

    // Widgets released through deleteLater() live on until their deferred delete is handled, so
    // the queue is drained between the reset and the null checks. A widget that was merely hidden
    // or detached would still leave its QPointer set and fail them.
    module.reset();
    kivo_testing::drainEvents();
    EXPECT_TRUE(toolbar.isNull()) << "left with the room";
    EXPECT_TRUE(waitingView.isNull());
    EXPECT_TRUE(recordView.isNull());
    EXPECT_TRUE(topToolbar.isNull());
}

}  // namespace
