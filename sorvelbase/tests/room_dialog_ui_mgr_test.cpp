// The room dialog manager over the real dialog and tooltip managers: the
// leave dialog's variants and answers, the end result and the kick-out
// confirmation.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_record_mgr.h"
#include "interfaces/managers/it_share_media_mgr.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"
#include "managers/in_room/ui/room_dialog/t_room_dialog_ui_mgr.h"
#include "support/in_room_fixture.h"
#include "support/recording_doubles.h"
#include "support/share_media_double.h"
#include "support/shown_dialog.h"
#include "support/tooltip_recorder.h"
#include "testing/qt_wait.h"

namespace {

using sorvel::global::mgr::TDialogUIMgr;
using sorvel::inroom::mgr::TRoomDialogUIMgr;
using sorvel_test::FakeRecordMgr;
using sorvel_test::FakeShareMediaMgr;
using sorvel_test::InRoomFixture;

class RoomDialogUIMgrTest : public ::testing::Test {
  protected:
    // The wordings are translated first, since the tests find titles and buttons by these texts.
    // The dialog manager goes into the global context, the record and media managers into the
    // meeting's. The window is added under the primary main type, which the tests name when they
    // ask for a dialog.
    void SetUp() override {
        KivoWordings::translate();
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface("Sorvel.ITDialogUIMgr", &dialogs);
        auto* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        meeting->addInterface("Sorvel.ITRecordMgr", &record);
        meeting->addInterface("Sorvel.ITShareMediaMgr", &media);
        window.resize(800, 600);
        window.show();
        dialogs.addWindow(&window, ITDialogUIMgr::kWindowPrimaryMain);
    }

    TMessageDialog* shown() const { return dialog.get(); }
    QString shownTitle() const { return dialog.title(); }
    QStringList buttonTexts() const { return dialog.buttonTexts(); }
    // Answers the open dialog through the button with this text; a missing button fails the test
    // without ending it.
    void press(const QString& text) {
        EXPECT_TRUE(dialog.press(text)) << "no button " << text.toStdString();
    }
    // Shows the leave dialog, recording the answers.
    void showLeave() {
        // The callback only appends, so the list also shows an answer given twice or not at all.
        manager.showLeaveRoomDialog(
            ITDialogUIMgr::kWindowPrimaryMain,
            [this](ITRoomDialogUIMgr::ButtonType answer) { answers << int(answer); });
    }

    // Members are destroyed in reverse order, so this world outlives all that is declared below
    // it. The dialog helper refers to the dialog manager and must therefore come after it.
    InRoomFixture world;
    TDialogUIMgr dialogs;
    sorvel_test::ShownDialog dialog{dialogs};
    sorvel_test::TooltipRecorder tooltips;
    FakeRecordMgr record;
    FakeShareMediaMgr media;
    QWidget window;
    TRoomDialogUIMgr manager;
    QList<int> answers;
};

TEST_F(RoomDialogUIMgrTest, HostAndMemberSeeTheirVariants) {
    // The fixture's user starts with the host's rights. While a recording runs, the host's dialog
    // has three buttons, one of them to end the room for all.
    record.recordState = ITRecordMgr::kRecordStateRecording;
    showLeave();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shownTitle(), KivoWordings::m_conference_end);
    EXPECT_EQ(buttonTexts().size(), 3);
    EXPECT_TRUE(buttonTexts().contains(KivoWordings::m_after_the_end_of_title));
    showLeave();  // open: nothing more
    QPointer<TMessageDialog> first = shown();
    press(KivoWordings::m_cancel);
    // One answer only, although the dialog was asked for twice: the second request neither opened
    // another dialog nor added a second callback.
    EXPECT_EQ(answers, QList<int>({ITRoomDialogUIMgr::kButtonCancel}));
    // Cancelling must leave the user's own media playing; only leaving pauses it.
    EXPECT_EQ(media.count("pauseLocalMedia"), 0);

    // Not recording: the host is asked about the room by its subject.
    record.recordState = ITRecordMgr::kRecordStateIdle;
    // The wording is a static that all tests share, so its text is kept here and put back after
    // the check. The short pattern makes the expected message plain: "End %1?" with the subject
    // "Review" gives "End Review?".
    const QString endQuestion = KivoWordings::m_end_of_conference_p;
    KivoWordings::m_end_of_conference_p = "End %1?";
    world.entrance->config.subject = "Review";
    // An answered dialog lives on for a moment. Waiting until it is destroyed makes sure that the
    // next one found is the new one.
    ASSERT_TRUE(kivo_testing::waitUntil([&first] { return first.isNull(); }));
    showLeave();
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return shown() != nullptr; }));
    EXPECT_EQ(dialog.message(), "End Review?");
    first = shown();
    press(KivoWordings::m_cancel);
    KivoWordings::m_end_of_conference_p = endQuestion;

    // Takes all rights away, which turns the user into a plain member: the dialog then offers only
    // two buttons and asks about leaving.
    world.grant({});
    ASSERT_TRUE(kivo_testing::waitUntil([&first] { return first.isNull(); }));
    showLeave();
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return shown() != nullptr; }));
    EXPECT_EQ(shownTitle(), KivoWordings::m_conference_leave);
    EXPECT_EQ(dialog.message(), KivoWordings::m_exit_conference_alert_tips);
    EXPECT_EQ(buttonTexts().size(), 2);
    // Closes the dialog from code instead of by a button; the manager must count it as closed at
    // once.
    manager.closeLeaveRoomDialog();
    EXPECT_FALSE(manager.isLeaveDialogOpen());
}

TEST_F(RoomDialogUIMgrTest, LeaveClosesTheWindowsAtOnce) {
    QSignalSpy close(&manager, &TRoomDialogUIMgr::closeMainWindowRequest);
    showLeave();
    // All effects are checked without a wait: the answer, the single pause of local media, the
    // leave call and the request to close the main window follow from the press itself. No result
    // of the leave is awaited.
    press(KivoWordings::m_conference_leave);
    EXPECT_EQ(answers, QList<int>({ITRoomDialogUIMgr::kButtonLeave}));
    EXPECT_EQ(media.count("pauseLocalMedia"), 1);
    EXPECT_TRUE(world.journal.calls().contains("leave"));
    EXPECT_EQ(close.count(), 1);
}

TEST_F(RoomDialogUIMgrTest, EndWaitsForItsResultAndReportsAFailure) {
    QSignalSpy close(&manager, &TRoomDialogUIMgr::closeMainWindowRequest);
    showLeave();
    press(KivoWordings::m_after_the_end_of_title);
    EXPECT_EQ(answers, QList<int>({ITRoomDialogUIMgr::kButtonEnd}));
    EXPECT_TRUE(world.journal.calls().contains("end"));
    // The request to end is out, but the window must stay until the result arrives, since the room
    // may still be running.
    EXPECT_EQ(close.count(), 0);
    // A result other than 0 means the room was not ended: the user gets a tooltip and keeps the
    // window.
    emit world.entrance->endResult(3);
    EXPECT_EQ(close.count(), 0);
    EXPECT_EQ(tooltips.take(), QStringList({KivoWordings::m_failure_to_close_the_conference}));
    // The failure before did not use up the wait: a later result of 0 still closes the window, and
    // only once.
    emit world.entrance->endResult(0);
    EXPECT_EQ(close.count(), 1);
}

TEST_F(RoomDialogUIMgrTest, KickOutConfirmationCallsBackOnConfirmOnly) {
    QList<QPair<bool, bool>> calls;
    // Keeps both flags of each call, so a cancel reported as false would show up as an entry too.
    auto callback = [&calls](bool confirmed, bool allow) { calls << qMakePair(confirmed, allow); };
    manager.showKickOutUserDialog(ITDialogUIMgr::kWindowPrimaryMain, "remove <b>x</b>?", true,
                                  callback);
    ASSERT_NE(shown(), nullptr);
    QPointer<TMessageDialog> first = shown();
    press(KivoWordings::m_cancel);
    // Cancel must not call back at all, not even with false.
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_TRUE(kivo_testing::waitUntil([&first] { return first.isNull(); }));
    manager.showKickOutUserDialog(ITDialogUIMgr::kWindowPrimaryMain, "remove?", true, callback);
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return shown() != nullptr; }));
    press(KivoWordings::m_confirm);
    ASSERT_EQ(calls.size(), 1);
    // The pair is the confirmation and the allow flag, both true here.
    EXPECT_EQ(calls.at(0), qMakePair(true, true));
}

}  // namespace

