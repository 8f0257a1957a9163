// The older "/room" operations that answer locally, and the two delivery
// paths of their result notifications (router and callback-bridge slots).
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_task.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/modules/room/room_older_callback_forms.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/tests/dc_startup_support.h"
#include "datacenter/tests/library_log_capture.h"

namespace {

using KIVO::KivoHallaConference;
using KIVO::UTILS::KivoJsonParser;

// One instance serves the whole process, so slots, pending entries and the selection carry over
// from test to test unless they are cleared.
KIVO::KivoHallaDCImpl& Impl() {
    return KIVO::KivoHallaDCImpl::Instance();
}

// Fills only the fields the selection tests compare. Uid 0 makes the record an unregistered
// member, the kind that CheckAndRemoveUnregisterUser may take out of the selection.
KivoHallaUserInfo Member(unsigned long long uid, const char* email) {
    KivoHallaUserInfo info = KIVO::ZeroUserInfo();
    info.uid = uid;
    KIVO::CopyUserText(info.email, email);
    info.is_user = true;
    return info;
}

// Runs fn on the main task and waits for it.
void OnMainTask(const std::function<void()>& fn) {
    // A failed ASSERT leaves just this helper; the failure is recorded and the calling test goes
    // on. Because the call waits, fn may capture the caller's locals by reference.
    ASSERT_TRUE(dc_startup::RunOnMainTask(fn));
}

// What the slot functions received.
struct SlotCall {
    unsigned seq = 0;
    int code = 0;
    // A copy of the records, since the array handed to the slot function is freed once the
    // notification is over.
    std::vector<KivoHallaUserInfo> members;
    std::string text;
    std::vector<unsigned long long> stamps;
    int status = 0;
    int lock = 0;
    void* context = nullptr;
    // Tells a delivery whose values are all zero from no delivery, and shows when a result arrives
    // twice.
    int calls = 0;
};
// Needs no lock, unlike the record in the conference service tests: the tests here call the Notify
// functions themselves, and the slot function has run by the time such a call returns.
SlotCall g_slot;

// Serves as the slot function for results that carry just a code, and as the common part of the
// forms below, so one delivery raises calls by exactly one.
void OnCode(unsigned seq, int code, void* context) {
    g_slot.seq = seq;
    g_slot.code = code;
    g_slot.context = context;
    ++g_slot.calls;
}
void OnMembers(unsigned seq,
               int code,
               const KivoHallaUserInfo* members,
               unsigned count,
               void* context) {
    OnCode(seq, code, context);
    // With a null array and count 0 this is an empty range, so the error results that have no
    // members pass through here as well.
    g_slot.members.assign(members, members + count);
}
void OnText(unsigned seq, int code, const char* text, void* context) {
    OnCode(seq, code, context);
    g_slot.text = text;
}
void OnStamps(unsigned seq,
              int code,
              const unsigned long long* stamps,
              unsigned count,
              void* context) {
    OnCode(seq, code, context);
    g_slot.stamps.assign(stamps, stamps + count);
}
void OnStatus(unsigned seq, int code, int status, int lock, void* context) {
    OnCode(seq, code, context);
    g_slot.status = status;
    g_slot.lock = lock;
}

// Tests use one of two routes. Execute goes through the router to the shared room module, which
// answers later on the main task; a test with its own KivoHallaConference calls the Notify
// functions directly and has a pending table and selection to itself. Results of both reach
// recorder_ or, through the shared bridge, g_slot.
class RoomOlderTest : public ::testing::Test {
  protected:
    // Whatever might be sent goes to a closed loopback port.
    static void SetUpTestSuite() { dc_startup::UseLoopbackBuiltins(0); }
    void SetUp() override {
        log_ = &dc_test::LibraryLogCapture::Install();
        // Without this, Contains could find a line that an earlier test wrote with the same seq.
        log_->Clear();
        g_slot = SlotCall();
        Impl().GetBridge().Clear();
    }
    // Registered slots hold the address of context_, which is destroyed with the fixture, so none
    // may stay behind for the next test.
    void TearDown() override { Impl().GetBridge().Clear(); }

    KivoHallaConference& Room() { return *Impl().GetRoomModule(); }
    // Returns the seq at once; the operation and its answer follow on the main task, so read the
    // answer through SettledAnswers.
    uint32_t Execute(const std::string& api, const std::string& params) {
        return Impl().GetRouter()->RouteExecute(api, params);
    }
    // The answers of seq once the main task ran everything queued so far.
    std::vector<std::string> SettledAnswers(uint32_t seq) {
        // Two rounds, because a task that runs during the first may queue its answer behind it,
        // and the second waits for that one. An operation that queued a third step would need
        // another round.
        dc_startup::DrainMainTask();
        dc_startup::DrainMainTask();
        std::vector<std::string> out;
        // The recorder sees the messages of other calls too, hence the filter. The full list is
        // returned so that callers can tell one answer from two.
        for (const dc_startup::Message& m : recorder_.All()) {
            if (m.seq == seq)
                out.push_back(m.json);
        }
        return out;
    }
    // The function travels as void*, so a signature that does not fit the slot compiles without
    // complaint and fails when called. Take the On function with the parameters of that operation.
    void Register(int slot, void* function) {
        Impl().GetBridge().RegisterCallback(slot, function, &context_);
    }

    dc_test::LibraryLogCapture* log_ = nullptr;
    dc_startup::RouterRecorder recorder_;
    int context_ = 0;
};

TEST_F(RoomOlderTest, WellFormedCallsOnlyLogAndStayPending) {
    // These calls get no answer: they write their line and keep their pending entry. Empty
    // parameters count as well formed. The room type is 0 when missing, may be text, as "3" gives
    // 3, and is logged signed, as -1 shows.
    struct {
        std::string api;
        std::string params;
        std::string line;  // with %u for the seq
    } cases[] = {
        {"/room/create_context", "", "CreateContext, uSeq = %u, type = 0"},
        {"/room/free_context", "{\"room_type\":\"3\"}", "FreeContext, uSeq = %u, type = 3"},
        {"/room/switch_context", "{\"room_type\":-1}", "SwitchContext, uSeq = %u, type = -1"},
        {"/room/add_department", "{\"department_id\":4}", "AddDepartment, uSeq = %u"},
        {"/room/remove_department", "{}", "RemoveDepartment, uSeq = %u"},
        {"/room/add_member", "{\"uid\":1}", "AddUser, uSeq = %u"},
        {"/room/remove_member", "{\"uid\":1}", "RemoveUser, uSeq = %u"},
        {"/room/get_selected_members", "{}", "GetSelectedMembers, uSeq = %u"},
        {"/room/save_selected_members", "{}", "SaveSelectedMembers, uSeq = %u"},
        {"/room/restore_selected_members", "", "RestoreSelectedMembers, uSeq = %u"},
        {"/room/get_department_members", "{\"department_id\":2}",
         "GetDepartmentMembers, uSeq = %u"},
    };
    for (const auto& c : cases) {
        const uint32_t seq = Execute(c.api, c.params);
        EXPECT_NE(seq, 0u);
        EXPECT_TRUE(SettledAnswers(seq).empty()) << c.api;
        char line[160];
        // The table text is itself the format, so a row must hold exactly one %u and no other
        // percent sign. A line too long for the buffer would be cut and then not be found in the
        // log.
        snprintf(line, sizeof(line), c.line.c_str(), seq);
        EXPECT_TRUE(log_->Contains(line)) << line;
        EXPECT_TRUE(Room().IsPendingRequest(seq)) << c.api;
        // The shared module would keep the unanswered entry for later tests, so it is taken out by
        // hand.
        Room().TakePendingRequest(seq, nullptr);
    }
}

TEST_F(RoomOlderTest, MalformedParametersAnswerMinusTwo) {
    // The text x is no JSON, and that is refused before the operation starts. So the member-list
    // call also gets the bare ret object here, not the form with an empty member list that it
    // gives for JSON lacking members.
    for (const char* api : {"/room/add_department", "/room/get_attendees", "/room/create_context",
                            "/room/get_selected_members_from_given_users"}) {
        const uint32_t seq = Execute(api, "x");
        std::vector<std::string> answers = SettledAnswers(seq);
        ASSERT_EQ(answers.size(), 1u) << api;
        EXPECT_EQ(answers[0], "{\"ret\":{\"code\":-2,\"message\":\"invalid params\"}}");
        EXPECT_FALSE(Room().IsPendingRequest(seq));
        // The answer has to carry the name of the operation that was called, since one seq table
        // serves them all.
        bool named = false;
        for (const dc_startup::Message& m : recorder_.All())
            named |= m.seq == seq && m.api == api;
        EXPECT_TRUE(named) << api;
        EXPECT_TRUE(log_->Contains("API ERROR Invalid Params, seq: " + std::to_string(seq) +
                                   ", api: " + api + ", params: x"));
    }
    EXPECT_TRUE(log_->Contains("[AddDepartment_Execute:"));
}

// Once the library's tasks refuse work (the process exits), a call still
// gets its seq and the error answer, and nothing stays pending.
TEST_F(RoomOlderTest, CallsRefusedAtTheExitAnswerMinusSixAndLeaveNothingPending) {
    // In this style the child process starts the test program afresh instead of continuing from a
    // fork, which matters because the library has threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, so stopping the tasks there does not disturb the other
    // tests. It ends with _Exit, which skips destructors and exit handlers that might still expect
    // working tasks.
    EXPECT_EXIT(
        {
            CKIVOTaskBase::StopAll();
            int faults = 0;
            for (const char* api : {"/room/create_context", "/room/disable_chat"}) {
                const uint32_t seq = Execute(api, "{}");
                const std::string answer =
                    "answer not queued, seq: " + std::to_string(seq) + ", api: " + api;
                // Failed checks inside the child would not count for the parent, so each operation
                // adds 1 when something is wrong and the sum becomes the exit code. Two good calls
                // give 0, the value expected below.
                faults += seq == 0 || Room().IsPendingRequest(seq) || !log_->Contains(answer);
            }
            std::_Exit(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(RoomOlderTest, SeqsAreFreshAndReturnedFirst) {
    const uint32_t a = Execute("/room/get_selected_members", "");
    const uint32_t b = Execute("/room/get_selected_members", "");
    EXPECT_NE(a, b);
    // Lets both operations finish before their entries are removed underneath them.
    dc_startup::DrainMainTask();
    Room().TakePendingRequest(a, nullptr);
    Room().TakePendingRequest(b, nullptr);
}

TEST_F(RoomOlderTest, MemberListMissingOrEmptyAnswersMinusTwo) {
    const std::string expected =
        "{\"member_count\":0,\"member_list\":[],"
        "\"ret\":{\"code\":-2,\"message\":\"invalid params\"}}";
    // The count and the list are both required: a count of 0 hides the member in the list, and a
    // count of 2 without a list has nothing to read. Empty parameters behave like {}.
    for (const char* params :
         {"{}", "{\"member_count\":0,\"member_list\":[{\"uid\":1}]}", "{\"member_count\":2}", ""}) {
        const uint32_t seq = Execute("/room/get_selected_members_from_given_users", params);
        std::vector<std::string> answers = SettledAnswers(seq);
        ASSERT_EQ(answers.size(), 1u) << params;
        EXPECT_EQ(answers[0], expected) << params;
        EXPECT_FALSE(Room().IsPendingRequest(seq));
        // The line is written for refused calls too, so the refusal comes from the operation
        // itself and not from the parameter parsing.
        EXPECT_TRUE(log_->Contains("GetSelectedMembersFrom, uSeq = " + std::to_string(seq)));
    }
}

TEST_F(RoomOlderTest, MemberListGivenHasNoAnswer) {
    const char* cases[] = {
        "{\"member_count\":2,\"member_list\":[{\"uid\":1},{\"uid\":\"2\",\"email\":\"e\"}]}",
        // A count far above the list, and a list element that is no object.
        "{\"member_count\":4000000000,\"member_list\":[{\"uid\":1},7]}",
    };
    for (const char* params : cases) {
        // In the second case a reader that relied on the count of 4000000000 would run far past
        // the two elements, so the list's own size has to set the limit.
        const uint32_t seq = Execute("/room/get_selected_members_from_given_users", params);
        EXPECT_TRUE(SettledAnswers(seq).empty()) << params;
        EXPECT_TRUE(log_->Contains("GetSelectedMembersFrom, uSeq = " + std::to_string(seq)));
        Room().TakePendingRequest(seq, nullptr);
    }
}

TEST_F(RoomOlderTest, AttendeesOfTheSelection) {
    uint32_t seq = Execute("/room/get_attendees", "");
    std::vector<std::string> answers = SettledAnswers(seq);
    ASSERT_EQ(answers.size(), 1u);
    // An empty selection gives a plain success with no attendees key, while a filled one, further
    // down, gives attendees and no ret.
    EXPECT_EQ(answers[0], "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    EXPECT_FALSE(Room().IsPendingRequest(seq));
    EXPECT_TRUE(log_->Contains("GetAttendUser, uSeq = " + std::to_string(seq)));

    OnMainTask([&] {
        // Set on the main task because the routed operation reads the selection there. The first
        // uid is 2^63, one above the largest signed value, so it prints as -2^63; the quote in the
        // second address checks the escaping.
        Room().SelectedMembers() = {Member(9223372036854775808ull, "a@x"), Member(0, "b\"q")};
    });
    seq = Execute("/room/get_attendees", "{}");
    answers = SettledAnswers(seq);
    // Cleared before the ASSERT, which would leave the test on failure and hand the two members to
    // whichever test runs next.
    OnMainTask([&] { Room().SelectedMembers().clear(); });
    ASSERT_EQ(answers.size(), 1u);
    // The user ID is written signed, as the older clients read it.
    EXPECT_EQ(answers[0],
              "{\"attendees\":[{\"uid\":-9223372036854775808,\"email\":\"a@x\"},"
              "{\"uid\":0,\"email\":\"b\\\"q\"}]}");
}

TEST_F(RoomOlderTest, GetConfigLeavesNothingPending) {
    const uint32_t seq = Execute("/room/get_config", "{}");
    EXPECT_FALSE(Room().IsPendingRequest(seq));
    // The answer's content is not checked. Waiting for it lets it arrive while this test's
    // recorder still exists.
    recorder_.AnswersOf(seq, 20000);
}

TEST_F(RoomOlderTest, RouterPathThenDirectPath) {
    KivoHallaConference room;
    room.AddPendingRequest(41, "/room/some_name");
    // The slot is filled although the seq is pending, to show that the pending entry wins: calls
    // is still 0 after the first notification.
    Register(kKivoHallaCallbackGetSelectedMembersFrom, reinterpret_cast<void*>(&OnMembers));
    room.NotifyGetSelectedMembersFromCallback(41, -2, nullptr, 0);
    std::vector<std::string> answers = recorder_.AnswersOf(41, 10);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0],
              "{\"member_count\":0,\"member_list\":[],"
              "\"ret\":{\"code\":-2,\"message\":\"invalid params\"}}");
    EXPECT_EQ(recorder_.ApiOf(41), "/room/some_name");
    EXPECT_FALSE(room.IsPendingRequest(41));
    EXPECT_EQ(g_slot.calls, 0);

    // The same seq again: the slot gets it, with the members and context.
    KivoHallaUserInfo* members = new KivoHallaUserInfo[2]{Member(1, "p@x"), Member(2, "q@x")};
    // The first delivery used up the pending entry, so the same seq now takes the slot path.
    room.NotifyGetSelectedMembersFromCallback(41, 3, members, 2);
    // Still the one answer from before; the second result was not routed as well.
    EXPECT_EQ(recorder_.AnswersOf(41, 10).size(), 1u);
    EXPECT_EQ(g_slot.calls, 1);
    EXPECT_EQ(g_slot.seq, 41u);
    EXPECT_EQ(g_slot.code, 3);
    EXPECT_EQ(g_slot.context, &context_);
    ASSERT_EQ(g_slot.members.size(), 2u);
    EXPECT_STREQ(g_slot.members[1].email, "q@x");
    EXPECT_TRUE(
        log_->Contains("[callback] NotifyGetSelectedMembersFromCallback, seq: 41, "
                       "error code: 3"));
    EXPECT_TRUE(
        log_->Contains("[callback] NotifyGetSelectedMembersFromCallback, call back "
                       "complete"));
}

TEST_F(RoomOlderTest, EmptySlotDropsSilently) {
    KivoHallaConference room;
    // The array is still freed (the sanitizer runs catch a leak).
    room.NotifyAddUserCallback(77, 0, new KivoHallaUserInfo[3](), 3);
    room.NotifyCreateContextCallback(77, 0);
    room.NotifyGetAttendeesCallback(77, 0, "{}");
    room.NotifyQueryStatusCallback(77, 0, 1, 1);
    EXPECT_TRUE(recorder_.AnswersOf(77, 10).empty());
    // The callback lines are written when a slot function is called, so a dropped result leaves no
    // trace in the log.
    EXPECT_FALSE(log_->Contains("[callback]"));
}

TEST_F(RoomOlderTest, RoutedResultTexts) {
    KivoHallaConference room;
    // A stack array, so the schedule notification must not free its stamps, unlike the members of
    // the other notifications.
    const unsigned long long stamps[] = {7, 8};
    // A result that brings its own text is routed unchanged, even if it has no ret, as {"x":1}
    // shows. An empty text is replaced by a ret object made from the code: 0 gives succeed and 22
    // gives error.
    struct {
        std::function<void(unsigned)> notify;
        std::string text;
    } cases[] = {
        {[&](unsigned s) { room.NotifyGetAttendeesCallback(s, 0, "{\"x\":1}"); }, "{\"x\":1}"},
        {[&](unsigned s) { room.NotifyGetAttendeesCallback(s, 0, ""); },
         "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}"},
        {[&](unsigned s) { room.NotifySaveSelectedMembersCallback(s, -106); },
         "{\"ret\":{\"code\":-106,\"message\":\"native buffer empty\"}}"},
        {[&](unsigned s) { room.NotifyQueryStatusCallback(s, 17, 3, 1); },
         "{\"conStatus\":3,\"lockStatus\":1,\"ret\":{\"code\":17,\"message\":\"error\"}}"},
        {[&](unsigned s) { room.NotifyGetScheduleCallback(s, 0, stamps, 2); },
         "{\"conference_day_timestamps\":[7,8],\"ret\":{\"code\":0,\"message\":\"succeed\"}}"},
        {[&](unsigned s) { room.NotifyGetScheduleCallback(s, -102, nullptr, 0); },
         "{\"conference_day_timestamps\":[],"
         "\"ret\":{\"code\":-102,\"message\":\"network timeout\"}}"},
        {[&](unsigned s) { room.NotifyGetAssistantsCallback(s, 22, ""); },
         "{\"ret\":{\"code\":22,\"message\":\"error\"}}"},
        {[&](unsigned s) { room.NotifyOverClassCallback(s, 0); },
         "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}"},
        {[&](unsigned s) { room.NotifyGetConferencePasswordCallback(s, 0, "{\"p\":2}"); },
         "{\"p\":2}"},
    };
    unsigned seq = 500;
    for (const auto& c : cases) {
        // The seq is raised first, so rows use 501 and up, and the answers of one row cannot be
        // mistaken for those of another.
        room.AddPendingRequest(++seq, "/room/x");
        c.notify(seq);
        std::vector<std::string> answers = recorder_.AnswersOf(seq, 10);
        ASSERT_EQ(answers.size(), 1u) << c.text;
        EXPECT_EQ(answers[0], c.text);
        EXPECT_FALSE(room.IsPendingRequest(seq));
    }
}

TEST_F(RoomOlderTest, DirectForms) {
    KivoHallaConference room;
    Register(kKivoHallaCallbackQueryStatus, reinterpret_cast<void*>(&OnStatus));
    // The slot receives the three numbers separately and no JSON: 17 is the code, 4 the status and
    // 5 the lock status.
    room.NotifyQueryStatusCallback(8, 17, 4, 5);
    EXPECT_EQ(g_slot.calls, 1);
    EXPECT_EQ(g_slot.status, 4);
    EXPECT_EQ(g_slot.lock, 5);
    EXPECT_TRUE(log_->Contains("[callback] NotifyQueryStatusCallback, seq: 8, error code: 17"));

    const unsigned long long stamps[] = {11, 12, 13};
    Register(kKivoHallaCallbackGetSchedule, reinterpret_cast<void*>(&OnStamps));
    room.NotifyGetScheduleCallback(9, 0, stamps, 3);
    EXPECT_EQ(g_slot.stamps, (std::vector<unsigned long long>{11, 12, 13}));

    Register(kKivoHallaCallbackGetAttendStatus, reinterpret_cast<void*>(&OnText));
    room.NotifyGetAttendStatusCallback(10, 0, "{\"a\":1}");
    EXPECT_EQ(g_slot.text, "{\"a\":1}");

    Register(kKivoHallaCallbackLockConference, reinterpret_cast<void*>(&OnCode));
    room.NotifyLockConferenceCallback(11, -100);
    EXPECT_EQ(g_slot.seq, 11u);
    EXPECT_EQ(g_slot.code, -100);
    // One delivery for each of the four forms so far: status, stamps, text and bare code.
    EXPECT_EQ(g_slot.calls, 4);
    // Another slot's operation does not reach it.
    room.NotifyUnlockConferenceCallback(12, 0);
    EXPECT_EQ(g_slot.calls, 4);
}

// The call sorts a removal request by uid. A registered member is left to the caller, who gets the
// uid through the pointer; an unregistered one is looked up by address in the selection and
// answered at once through NotifyRemoveUser's slot or the router.
TEST_F(RoomOlderTest, CheckAndRemoveUnregisterUser) {
    KivoHallaConference room;
    Register(kKivoHallaCallbackRemoveUser, reinterpret_cast<void*>(&OnMembers));
    // Starts at a value that none of the inputs contain, so the 7 below must have been written by
    // the call.
    unsigned long long uid = 99;

    room.CheckAndRemoveUnregisterUser(1, "{\"uid\":7,\"email\":\"a@x\"}", &uid);
    EXPECT_EQ(uid, 7u);
    // No notification for uid 7, although an address was given as well: a non-zero uid ends the
    // call's part.
    EXPECT_EQ(g_slot.calls, 0);

    // With neither uid nor address there is nobody to look for, which is answered with -2 and no
    // members, the same as for text that is no JSON.
    room.CheckAndRemoveUnregisterUser(2, "{\"email\":\"\"}", &uid);
    EXPECT_EQ(g_slot.calls, 1);
    EXPECT_EQ(g_slot.code, -2);
    EXPECT_TRUE(g_slot.members.empty());

    room.CheckAndRemoveUnregisterUser(3, "not json", &uid);
    EXPECT_EQ(g_slot.calls, 2);
    EXPECT_EQ(g_slot.code, -2);

    // Set directly and not on the main task, because this room is local to the test and no other
    // thread knows it.
    room.SelectedMembers() = {Member(5, "r@x"), Member(0, "u@x"), Member(0, "v@x")};
    uid = 0;
    // The selection shrinks from three to two and v@x moves to index 1. The notified record
    // carries the address as nick_name too, although the stored one had no name, and its status is
    // unselected.
    room.CheckAndRemoveUnregisterUser(4, "{\"uid\":0,\"email\":\"u@x\"}", &uid);
    EXPECT_EQ(g_slot.calls, 3);
    EXPECT_EQ(g_slot.code, 0);
    ASSERT_EQ(g_slot.members.size(), 1u);
    EXPECT_EQ(g_slot.members[0].uid, 0u);
    EXPECT_STREQ(g_slot.members[0].email, "u@x");
    EXPECT_STREQ(g_slot.members[0].nick_name, "u@x");
    EXPECT_TRUE(g_slot.members[0].is_user);
    EXPECT_EQ(g_slot.members[0].selected_status, kKivoHallaDCUserUnselected);
    ASSERT_EQ(room.SelectedMembers().size(), 2u);
    EXPECT_STREQ(room.SelectedMembers()[1].email, "v@x");

    // The selection now holds r@x and v@x, so nothing matches. Removing an absent address still
    // counts as success: code 0, an empty member list and a log line instead of an error.
    room.CheckAndRemoveUnregisterUser(5, "{\"email\":\"U@x\"}", &uid);
    EXPECT_EQ(g_slot.calls, 4);
    EXPECT_EQ(g_slot.code, 0);
    EXPECT_TRUE(g_slot.members.empty());
    EXPECT_EQ(room.SelectedMembers().size(), 2u);
    EXPECT_TRUE(
        log_->Contains("CheckAndRemoveUnregisterUser, the user email has already remove, "
                       "user ID:0, itself user ID:"));
    EXPECT_TRUE(log_->Contains("CheckAndRemoveUnregisterUser, uSeq = 5"));

    // Routed when pending.
    room.AddPendingRequest(6, "/room/remove_member");
    // A null uid pointer is accepted here. Since seq 6 is pending, the -2 result goes to the
    // router as JSON and not to the registered slot.
    room.CheckAndRemoveUnregisterUser(6, "{}", nullptr);
    std::vector<std::string> answers = recorder_.AnswersOf(6, 10);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0],
              "{\"member_count\":0,\"member_list\":[],"
              "\"ret\":{\"code\":-2,\"message\":\"invalid params\"}}");
}

}  // namespace
