// The recording indicator manager over the real indicator: shown and
// counting exactly while the room is recorded, whenever the view is made.
#include <gtest/gtest.h>

#include <memory>

#include <QPointer>

#include "managers/in_room/ui/record/t_record_ui_mgr.h"
#include "support/in_room_fixture.h"
#include "support/recording_doubles.h"
#include "ui/in_room/t_record_view.h"

namespace {

using sorvel::inroom::mgr::TRecordUIMgr;
using sorvel::inroom::ui::TRecordView;
using sorvel_test::FakeRecordMgr;
using sorvel_test::InRoomFixture;

class RecordUIMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The manager was built as a member before SetUp runs, so it can find this fake only
        // later, not in its constructor.
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface("Sorvel.ITRecordMgr", &record);
    }
    TRecordView* view() { return qobject_cast<TRecordView*>(manager->getView()); }

    InRoomFixture world;
    FakeRecordMgr record;
    // Declared last and so destroyed first, while the fake it uses still exists.
    std::unique_ptr<TRecordUIMgr> manager = std::make_unique<TRecordUIMgr>();
};

TEST_F(RecordUIMgrTest, StateBeforeTheViewIsAppliedWhenItIsMade) {
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult);
    record.setState(ITRecordMgr::kRecordStateRecording);
    EXPECT_EQ(manager->getView(), nullptr) << "a change before the view makes nothing";

    QWidget* made = manager->createView();
    ASSERT_NE(made, nullptr);
    // Without a parent no widget frees the view, so the manager has to.
    EXPECT_EQ(made->parent(), nullptr);
    EXPECT_EQ(made->objectName(), "record_view");
    EXPECT_EQ(manager->createView(), made);
    EXPECT_FALSE(made->isHidden());
    EXPECT_TRUE(view()->isRunning());

    QPointer<QWidget> guard(made);
    manager.reset();
    EXPECT_TRUE(guard.isNull()) << "the view goes with the manager";
}

TEST_F(RecordUIMgrTest, NotRecordingAtCreationStaysHidden) {
    // Setting the field sends no change, so createView() must read the state itself.
    record.recordState = ITRecordMgr::kRecordStateStarting;
    manager->createView();
    EXPECT_TRUE(view()->isHidden());
    EXPECT_FALSE(view()->isRunning());
}

TEST_F(RecordUIMgrTest, RecordingTwiceKeepsOneRunAndAnyOtherStateStopsIt) {
    manager->createView();
    qint64 now = 0;
    view()->setClock([&] { return now; });
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult);
    // Whatever is not the recording state stops the view, even 77, a bare number cast to the type.
    for (int other : {0, 2, 77}) {
        SCOPED_TRACE(other);
        record.setState(ITRecordMgr::kRecordStateRecording);
        ASSERT_TRUE(view()->isRunning());
        // The clock moves only by hand. The repeated state arrives at 2000 ms, so a restart there
        // would show 00:00 instead of 00:02. Each round begins a new run and counts from zero
        // again.
        now += 2000;
        record.setState(ITRecordMgr::kRecordStateRecording);
        EXPECT_FALSE(view()->isHidden());
        view()->onTimeOut();
        EXPECT_EQ(view()->timeText(), "00:02") << "the running time is not restarted";

        record.setState(static_cast<ITRecordMgr::RecordState>(other));
        EXPECT_TRUE(view()->isHidden());
        EXPECT_FALSE(view()->isRunning());
    }
}

TEST_F(RecordUIMgrTest, EnteringTakesOverARecordingAlreadyRunning) {
    manager->createView();
    record.recordState = ITRecordMgr::kRecordStateRecording;
    // Still hidden, because the manager has not been told of the recording; the enter event makes
    // it look.
    EXPECT_TRUE(view()->isHidden());
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult, 3);
    EXPECT_FALSE(view()->isHidden()) << "the result code is not tested";
    EXPECT_TRUE(view()->isRunning());
}

}  // namespace
