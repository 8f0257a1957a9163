// The "/share" module against the fake room service: the rewritten requests,
// reads from the cache or after a fetch, the share broadcasts with their
// notifications, heartbeat and gap fetches, and the room-mode hand-over.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/modules/share/kivo_halla_share.h"
#include "datacenter/tests/library_log_capture.h"
#include "datacenter/tests/room_fake_support.h"

namespace {

using room_test::ReceivedRequest;

// Answer texts are compared whole, character for character, so the key order in these constants is
// part of what the tests check.
const char kOk[] = R"({"ret":{"code":0,"message":"succeed"}})";

// One share as the service sends it, and as the library writes it.
const char kShareA[] =
    R"({"id":"a1","title":"Deck","type":2,"meta_data":"{\"p\":1}","creator_id":7,)"
    R"("creator_name":"ann","create_time":100,"sheet_index":3})";
// Keys come out sorted by name, and "video_play_state", which kShareA does not carry, is written
// with its default 0.
const char kShareAJson[] =
    R"({"create_time":100,"creator_id":7,"creator_name":"ann","id":"a1","meta_data":"{\"p\":1}",)"
    R"("sheet_index":3,"title":"Deck","type":2,"video_play_state":0})";
const char kShareB[] = R"({"id":"b2","title":"Board","type":1})";
// kShareB gives three fields only, so the rest show a new record's defaults: "sheet_index" is 1,
// the other numbers are 0 and the texts are empty.
const char kShareBJson[] =
    R"({"create_time":0,"creator_id":0,"creator_name":"","id":"b2","meta_data":"",)"
    R"("sheet_index":1,"title":"Board","type":1,"video_play_state":0})";

// Runs the share module against the fake service. The tests reach one module through Impl(), so
// SetUp has to put the identity, the cache and the recorder into a known state before each test.
// Cache and serializers are touched on the main task through OnMain, while Call goes through the
// router like an application request and returns the answer text.
class ShareTest : public room_test::RoomServiceTest {
  protected:
    void SetUp() override {
        RoomServiceTest::SetUp();
        Identity identity;
        identity.conference = "555";
        identity.name = "Bea";
        // Type 4 maps to "/meeting_room", which is why tests that set no type of their own script
        // paths of that family.
        identity.meeting_type = 4;
        identity.login_seq = 0;
        SetIdentity(identity);
        Settings()->SetSDKToken("");
        RecordResets();
        // Brings both local sequences back to 0 and empties the share list, so the first read of a
        // test fetches. The recorder is cleared after it, so nothing recorded during the set-up
        // shows up in a test's log.
        OnMain([] { Share()->CleanCache(); });
        recorder().Clear();
    }

    static std::shared_ptr<KIVO::KivoHallaShare> Share() { return Impl().GetShareModule(); }

    // Runs `job` on "halladc_mt" and waits for it; also a barrier behind
    // every job queued before.
    static void OnMain(const std::function<void()>& job) {
        // A failed ASSERT leaves only this helper, not the calling test, so a test goes on after a
        // job that could not be run.
        ASSERT_TRUE(dc_startup::RunOnMainTask(job));
    }

    // A share broadcast; its answer is always code 0.
    void Broadcast(const std::string& api, const std::string& params) {
        // Passing `params` to the failure message shows which broadcast failed in tests that send
        // several.
        EXPECT_EQ(Call(api, params), kOk) << params;
        // The empty job waits behind whatever the broadcast queued, so the cache and the
        // notifications can be checked as soon as this returns.
        OnMain([] {});
    }

    // A share-list reply of the service.
    static std::string ListReply(unsigned seq, const std::vector<std::string>& shares) {
        std::string list;
        for (const std::string& share : shares)
            list += (list.empty() ? "" : ",") + share;
        // ListReply(4, {b, a}) gives {"code":0,"data":{"seq":4,"share_list":[b,a]}}. With seq 0
        // the library still holds no sequence after the fetch, so the next read asks again.
        return R"({"code":0,"data":{"seq":)" + std::to_string(seq) + R"(,"share_list":[)" + list +
               "]}}";
    }
    // Expected answer of a list read. It has no "seq", and the shares must be given in the order
    // of their ids, since the cache answers in that order whatever order the service used.
    static std::string ListAnswer(const std::vector<std::string>& shares) {
        std::string list;
        for (const std::string& share : shares)
            list += (list.empty() ? "" : ",") + share;
        return R"({"data":{"share_list":[)" + list + R"(]},"ret":{"code":0,"message":"succeed"}})";
    }

    // Name and text of every share notification, in order (the library's own
    // background notifications are left out).
    std::vector<std::string> NotificationLog() {
        std::vector<std::string> out;
        for (const dc_startup::Message& m : recorder().All()) {
            // Seq 0 marks messages that answer no call, and 7 is the length of "/share/". A failed
            // heartbeat fetch also comes under seq 0, but with a room family name such as
            // "/large_room/", so it is left out here.
            if (m.seq == 0 && m.api.compare(0, 7, "/share/") == 0)
                out.push_back(m.api + " " + m.json);
        }
        return out;
    }
};

// Each row sets a meeting type and expects its path family: 1 and 4 give "/meeting_room", 2
// "/live_room", 3 "/edu_1v1_room" and 5 "/large_room". Type 0 has no family, so the called name
// goes out as it is.
TEST_F(ShareTest, RequestsGoUnderTheRoomFamilyNameAndAnswerUnderIt) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    Settings()->SetSDKToken("stored-tok-z9");
    const struct {
        const char* api;
        int meeting_type;
        const char* path;
        const char* label;
    } cases[] = {
        {"/share/create_share", 4, "/meeting_room/create_share", "share_CreateShare"},
        {"/share/switch_share", 1, "/meeting_room/switch_share", "share_SwitchShare"},
        {"/share/close_share", 5, "/large_room/close_share", "share_CloseShare"},
        {"/share/set_share_state", 2, "/live_room/set_share_state", "share_SetShareState"},
        {"/share/create_share", 3, "/edu_1v1_room/create_share", "share_CreateShare"},
        {"/share/close_share", 0, "/share/close_share", "share_CloseShare"},
    };
    for (const auto& c : cases) {
        // Drops the requests of the row before, so that Last() below can only return this row's
        // request.
        ASSERT_TRUE(fake().Reset());
        recorder().Clear();
        // Has to be set before the call, because the path is chosen from the current meeting type
        // when the request is made.
        Settings()->SetCurrentMeetingType(c.meeting_type);
        ASSERT_TRUE(fake().Script(c.path, {R"({"code":0,"data":{"share_id":"n1"}})"}));
        uint32_t seq = 0;
        // `seq` receives the number of this call, which the log line checked below must carry. The
        // answer is rebuilt with "ret" first and the service's "data" after it.
        EXPECT_EQ(Call(c.api, R"({"title":"t","sdk_token":"caller-tok"})", &seq),
                  R"({"ret":{"code":0,"message":"succeed"},"data":{"share_id":"n1"}})")
            << c.path;
        EXPECT_EQ(LastAnswerApi(), c.path);
        EXPECT_TRUE(log.Contains(std::string(c.label) + ", uSeq: " + std::to_string(seq)))
            << c.label;
        ReceivedRequest sent = fake().Last();
        ASSERT_EQ(sent.error, "") << c.path;
        EXPECT_EQ(sent.path, c.path);
        EXPECT_EQ(sent.Text("title"), "t");
        EXPECT_EQ(sent.Text("nick_name"), "Bea");
        EXPECT_EQ(sent.Raw("verify_type"), "4");  // the settings' value, not 3
        // Raw keeps the JSON quotes, so these lines also check the types: both room ids go out as
        // texts, the uid as a number.
        EXPECT_EQ(sent.Raw("meeting_id"), "\"555\"");
        EXPECT_EQ(sent.Raw("room_id"), "\"555\"");
        EXPECT_EQ(sent.Raw("uid"), "1234");
        EXPECT_EQ(sent.Text("device_id"), Impl().GetDeviceIdText());
        // The stored token goes out whether or not the caller sent one.
        EXPECT_EQ(sent.Count("sdk_token"), 2u);
        // The same key is in the body twice, so the order counts: the caller's value comes first
        // and the stored one last.
        EXPECT_EQ(sent.Text("sdk_token", 0), "caller-tok");
        EXPECT_EQ(sent.Text("sdk_token", 1), "stored-tok-z9");
    }
    // The plain body of a share request is never logged.
    EXPECT_FALSE(log.Contains("caller-tok"));
    // Checked after the loop, so it covers the requests of every row. The nickname stands for the
    // fields the library adds, the token above for those of the caller.
    EXPECT_FALSE(log.Contains("\"nick_name\":\"Bea\""));
}

// The name of an answer tells how far a call got. Once a request has gone out, its answer carries
// the rewritten path, while params that cannot be read are refused earlier, under the name the
// caller used.
TEST_F(ShareTest, RequestFailuresAnswerUnderTheRewrittenNameAndBadParamsUnderTheCalledOne) {
    ASSERT_TRUE(fake().Script("/meeting_room/close_share", {R"({"code":5,"message":"no share"})"}));
    EXPECT_EQ(Call("/share/close_share", R"({"id":"x"})"),
              R"({"ret":{"code":5,"message":"no share"}})");
    EXPECT_EQ(LastAnswerApi(), "/meeting_room/close_share");

    // Forgets the request made above, so the check for no requests after the loop counts only the
    // bad params.
    ASSERT_TRUE(fake().Reset());
    // The first text is not JSON at all; the second is valid JSON but an array, and params must be
    // an object.
    for (const char* bad : {"{", "[1,2]"}) {
        recorder().Clear();
        EXPECT_EQ(Call("/share/close_share", bad),
                  R"({"ret":{"code":-2,"message":"invalid params"}})");
        EXPECT_EQ(LastAnswerApi(), "/share/close_share");
    }
    EXPECT_TRUE(fake().Received().empty());

    // An empty text is accepted: only the library's fields go out.
    Call("/share/set_share_state", "");
    ReceivedRequest sent = fake().Last();
    EXPECT_EQ(sent.path, "/meeting_room/set_share_state");
    // (The settings keep a token once one is set, so "sdk_token" is left out.)
    std::vector<std::string> keys;
    // Compares the whole set of keys instead of looking for single ones, so a field added to or
    // lost from the common request body fails here.
    for (const std::string& key : sent.keys) {
        if (key != "sdk_token")
            keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"app_id", "common_data", "device_id", "meeting_id",
                                              "nick_name", "pid", "room_id", "secret_id", "uid",
                                              "verify_type"}));
}

// The list and the current share each have a serializer with its own sequence, here 4 and 2. A
// read asks the service while its sequence is 0 and answers from the cache after that, so each of
// the two needs one fetch.
TEST_F(ShareTest, ReadsFetchUntilASequenceIsHeldThenAnswerFromTheCache) {
    ASSERT_TRUE(fake().Script("/meeting_room/get_share_list", {ListReply(4, {kShareB, kShareA})}));
    ASSERT_TRUE(fake().Script("/meeting_room/get_current_share",
                              {R"({"code":0,"data":{"seq":2,"id":"a1"}})"}));
    // The service lists b2 before a1, yet the answer has a1 first, because the cache is ordered by
    // id.
    const std::string list = ListAnswer({kShareAJson, kShareBJson});
    EXPECT_EQ(Call("/share/get_share_list", ""), list);
    EXPECT_EQ(LastAnswerApi(), "/share/get_share_list");
    EXPECT_EQ(Call("/share/get_current_share", "{}"),
              R"({"data":{"id":"a1"},"ret":{"code":0,"message":"succeed"}})");
    EXPECT_EQ(fake().Received().size(), 2u);
    // LastTo picks the request by path, since the last request overall is the one for the current
    // share.
    ReceivedRequest sent = fake().LastTo("/meeting_room/get_share_list");
    EXPECT_TRUE(sent.Has("nick_name"));
    EXPECT_EQ(sent.Count("common_data"), 1u);

    // In step now: no further requests.
    EXPECT_EQ(Call("/share/get_share_list", "{}"), list);
    EXPECT_EQ(Call("/share/get_current_share", ""),
              R"({"data":{"id":"a1"},"ret":{"code":0,"message":"succeed"}})");
    // Still the two requests from before: both repeated reads were answered from the cache.
    EXPECT_EQ(fake().Received().size(), 2u);
    // A fetch for a caller notifies nothing.
    EXPECT_TRUE(NotificationLog().empty());

    // A new room starts from an empty cache and asks again.
    OnMain([] { Share()->CleanCache(); });
    ASSERT_TRUE(fake().Script("/meeting_room/get_share_list", {ListReply(0, {})}));
    // A reply without "seq" and "id" is accepted and read as no current share, which is answered
    // as an empty id.
    ASSERT_TRUE(fake().Script("/meeting_room/get_current_share", {R"({"code":0,"data":{}})"}));
    EXPECT_EQ(Call("/share/get_share_list", ""), ListAnswer({}));
    EXPECT_EQ(Call("/share/get_current_share", ""),
              R"({"data":{"id":""},"ret":{"code":0,"message":"succeed"}})");
    // Two requests from before the clean-up and two after it.
    EXPECT_EQ(fake().Received().size(), 4u);

    EXPECT_EQ(Call("/share/get_share_list", "{"),
              R"({"ret":{"code":-2,"message":"invalid params"}})");
    // The list reply above had seq 0, so a valid read would fetch here. The count staying at 4
    // shows that bad params are refused before the service is asked.
    EXPECT_EQ(fake().Received().size(), 4u);
}

// While no sequence is held every read fetches, and each fetched list is the
// whole list: what an earlier one brought does not stay.
TEST_F(ShareTest, AFetchWhileNoSequenceIsHeldReplacesTheCachedList) {
    // The two replies are served in turn, and both have seq 0, so the second read fetches as well.
    // It lists only b2, so a1 must be gone from the second answer.
    ASSERT_TRUE(fake().Script("/meeting_room/get_share_list",
                              {ListReply(0, {kShareA, kShareB}), ListReply(0, {kShareB})}));
    EXPECT_EQ(Call("/share/get_share_list", ""), ListAnswer({kShareAJson, kShareBJson}));
    EXPECT_EQ(Call("/share/get_share_list", ""), ListAnswer({kShareBJson}));
    EXPECT_EQ(fake().SentTo("/meeting_room/get_share_list").size(), 2u);
}

TEST_F(ShareTest, AFetchedListOlderThanTheLocalSequenceIsDroppedButTheCallerIsAnswered) {
    // The reply waits; a broadcast moves the local sequence meanwhile.
    ASSERT_TRUE(fake().Script("/meeting_room/get_share_list",
                              {R"({"code":0,"hold":true,"data":{"seq":0,"share_list":[)" +
                               std::string(kShareB) + "]}}"}));
    // Call would block until the answer comes, but the reply is held until Release, so the request
    // is sent directly and only its number is kept.
    const uint32_t seq = Impl().GetRouter()->RouteExecute("/share/get_share_list", "");
    // The broadcast may be sent only after the fetch has reached the service. Otherwise the local
    // sequence would already be 1 and the read could be answered without a fetch.
    ASSERT_TRUE(dc_startup::RouterRecorder::WaitFor(
        [&] { return fake().SentTo("/meeting_room/get_share_list").size() == 1; }, 10000));
    // Moves the local sequence to 1 and caches a1, so the held reply with seq 0 is now behind.
    Broadcast("/share/set_share_list",
              R"({"seq":1,"delta":1,"change_list":[)" + std::string(kShareA) + "]}");
    ASSERT_TRUE(fake().Release());
    // The waiting caller gets the cached a1, not the b2 of the dropped reply.
    EXPECT_EQ(recorder().AnswerOf(seq), ListAnswer({kShareAJson}));
}

TEST_F(ShareTest, FailedFetchesAnswerUnderTheRewrittenName) {
    ASSERT_TRUE(fake().Script("/large_room/get_share_list", {R"({"code":8,"message":"busy"})"}));
    Settings()->SetCurrentMeetingType(5);
    EXPECT_EQ(Call("/share/get_share_list", ""), R"({"ret":{"code":8,"message":"busy"}})");
    EXPECT_EQ(LastAnswerApi(), "/large_room/get_share_list");

    // A heartbeat fetch that fails is still answered, under seq 0.
    recorder().Clear();
    bool fetched = false;
    // Reports 3 while the local sequence is 0, so a fetch starts and the call returns true.
    // `fetched` can be captured by reference because OnMain waits for the job.
    OnMain([&] { fetched = Share()->GetListSerializer()->RemoteHeartBeat(3); });
    EXPECT_TRUE(fetched);
    ASSERT_TRUE(recorder().WaitForNotification("/large_room/get_share_list"));
    EXPECT_EQ(recorder().Notifications("/large_room/get_share_list"),
              (std::vector<std::string>{R"({"ret":{"code":8,"message":"busy"}})"}));
    // A failed fetch must not take over the heartbeat's 3. If it did, the list would count as in
    // step and reads would answer from an empty cache.
    EXPECT_EQ(Share()->GetListSerializer()->LocalSeq(), 0u);
}

TEST_F(ShareTest, HeartbeatAheadFetchesAndNotifiesEveryListedShareAsCreated) {
    // Created shares are notified in the service's order.
    ASSERT_TRUE(fake().Script("/meeting_room/get_share_list", {ListReply(6, {kShareB, kShareA})}));
    ASSERT_TRUE(fake().Script("/meeting_room/get_current_share",
                              {R"({"code":0,"data":{"seq":9,"id":"b2"}})"}));
    // The heartbeat's number only decides whether to fetch. The shares and the new local sequence
    // come from the scripted reply.
    OnMain([] {
        EXPECT_TRUE(Share()->GetListSerializer()->RemoteHeartBeat(6));
        EXPECT_TRUE(Share()->GetCurrentSerializer()->RemoteHeartBeat(9));
    });
    ASSERT_TRUE(recorder().WaitForNotification("/share/notify_share_list"));
    ASSERT_TRUE(recorder().WaitForNotification("/share/notify_share_switch"));
    // The change is worked out by comparing the reply with the empty cache, so both shares are new
    // and "delta" is 2. No operator is known for such a change: the name stays empty, the uid 0
    // and the reason -1.
    EXPECT_EQ(recorder().Notifications("/share/notify_share_list"),
              (std::vector<std::string>{
                  R"({"data":{"change_list":[)" + std::string(kShareBJson) + "," + kShareAJson +
                  R"(],"delta":2,"operator_name":"","operator_uid":0,"reason":-1}})"}));
    // A compare fetch of the current share is notified as a switch by "system".
    EXPECT_EQ(recorder().Notifications("/share/notify_share_switch"),
              (std::vector<std::string>{
                  R"({"data":{"operator_name":"system","operator_uid":0,"id":"b2"}})"}));
    // With the sequence now at 6, the same heartbeat further down is no longer ahead and must not
    // start another fetch.
    EXPECT_EQ(Share()->GetListSerializer()->LocalSeq(), 6u);
    // Nobody waited: no answers besides the notifications.
    EXPECT_EQ(LastAnswerApi(), "");

    // Not ahead: nothing asked.
    OnMain([] { EXPECT_FALSE(Share()->GetListSerializer()->RemoteHeartBeat(6)); });
}

// The broadcasts are numbered 1 to 4 without a gap, so each is applied at once. The sign of
// "delta" picks the path: positive creates or updates shares, negative closes them and 0 does
// nothing.
TEST_F(ShareTest, ListBroadcastsUpdateTheCacheAndNotifyInOrder) {
    const std::string switch_text =
        R"({"data":{"operator_name":"kim","operator_uid":42,"id":"a1"}})";
    // Created, with the current share: the list goes out first.
    Broadcast("/share/set_share_list",
              R"({"seq":1,"delta":1,"operator_uid":42,"operator_name":"kim","reason":3,)"
              R"("change_list":[)" +
                  std::string(kShareA) + R"(],"cur_share":{"seq":1,"id":"a1"}})");
    // The list has to come first, so that the application knows share a1 before it is told to
    // switch to it. The records in it are the full cached ones.
    EXPECT_EQ(
        NotificationLog(),
        (std::vector<std::string>{
            "/share/notify_share_list {\"data\":{\"change_list\":[" + std::string(kShareAJson) +
                R"(],"delta":1,"operator_name":"kim","operator_uid":42,"reason":3}})",
            "/share/notify_share_switch " + switch_text}));
    EXPECT_EQ(Share()->GetShareCache()->m_currentShareID, "a1");

    // One known share that changed and one new: status first, then the new one
    // alone with the count of new records as delta; no operator means "system".
    recorder().Clear();
    // The a1 entry carries only an id and a title, so the other fields must keep their cached
    // values, such as "create_time" 100. The broadcast's delta is 2, but only b2 is new, so the
    // list notification says 1.
    Broadcast("/share/set_share_list",
              R"({"seq":2,"delta":2,"change_list":[{"id":"a1","title":"Deck 2"},)" +
                  std::string(kShareB) + "]}");
    const std::string changed_a =
        R"({"create_time":100,"creator_id":7,"creator_name":"ann","id":"a1","meta_data":"{\"p\":1}",)"
        R"("sheet_index":3,"title":"Deck 2","type":2,"video_play_state":0})";
    EXPECT_EQ(
        NotificationLog(),
        (std::vector<std::string>{
            "/share/notify_share_status {\"data\":" + changed_a + "}",
            "/share/notify_share_list {\"data\":{\"change_list\":[" + std::string(kShareBJson) +
                R"(],"delta":1,"operator_name":"system","operator_uid":0,"reason":-1}})"}));

    // Closed, with the current share: the switch goes out first; the list
    // notification is the service's object without "cur_share".
    recorder().Clear();
    // On a close the order is turned round: the application moves to b2 before a1 goes away. The
    // list text keeps the service's key order and its "seq", since it is passed on and not built
    // from records.
    Broadcast("/share/set_share_list",
              R"({"seq":3,"delta":-1,"operator_uid":5,"operator_name":"lee",)"
              R"("cur_share":{"seq":2,"id":"b2"},"change_list":[{"id":"a1"}],"reason":0})");
    EXPECT_EQ(
        NotificationLog(),
        (std::vector<std::string>{
            R"(/share/notify_share_switch {"data":{"operator_name":"lee","operator_uid":5,"id":"b2"}})",
            R"(/share/notify_share_list {"data":{"seq":3,"delta":-1,"operator_uid":5,)"
            R"("operator_name":"lee","change_list":[{"id":"a1"}],"reason":0}})"}));
    // Answered from the cache, as the broadcasts have set the sequence. No reply is scripted, and
    // the last check of the test confirms that no request went out.
    EXPECT_EQ(Call("/share/get_share_list", ""), ListAnswer({kShareBJson}));

    // delta 0 (or absent): nothing changes, nothing is sent.
    recorder().Clear();
    Broadcast("/share/set_share_list", R"({"seq":4,"delta":0,"change_list":[{"id":"b2"}]})");
    EXPECT_TRUE(NotificationLog().empty());
    // The sequence moves on to 4, but b2 is still cached.
    EXPECT_EQ(Share()->GetShareCache()->m_shares.size(), 1u);
    EXPECT_TRUE(fake().Received().empty());
}

// The switch that comes with a list change names that change's operator
// ("system" when it has none), whatever the current share carried and
// whoever made the change before.
TEST_F(ShareTest, ASwitchWithAListChangeNamesThatChangesOperator) {
    // The rows share one cache and carry the sequences 1 to 4, so they must run in this order; a
    // missing row would leave the later ones waiting for the gap. In the first three, "cur_share"
    // names an operator "old" that must not show up in the notification.
    const struct {
        const char* notice;
        const char* operator_part;
    } cases[] = {
        {R"({"seq":1,"delta":1,"operator_uid":42,"operator_name":"kim","change_list":[)"
         R"({"id":"a1"}],"cur_share":{"seq":1,"id":"a1","operator_uid":9,"operator_name":"old"}})",
         R"("operator_name":"kim","operator_uid":42,"id":"a1")"},
        {R"({"seq":2,"delta":1,"change_list":[{"id":"b2"}],)"
         R"("cur_share":{"seq":2,"id":"b2","operator_uid":9,"operator_name":"old"}})",
         R"("operator_name":"system","operator_uid":0,"id":"b2")"},
        {R"({"seq":3,"delta":-1,"operator_uid":5,"operator_name":"lee","change_list":[)"
         R"({"id":"b2"}],"cur_share":{"seq":3,"id":"a1","operator_name":"old"}})",
         R"("operator_name":"lee","operator_uid":5,"id":"a1")"},
        {R"({"seq":4,"delta":-1,"change_list":[{"id":"a1"}],"cur_share":{"seq":4,"id":""}})",
         R"("operator_name":"system","operator_uid":0,"id":"")"},
    };
    for (const auto& c : cases) {
        recorder().Clear();
        Broadcast("/share/set_share_list", c.notice);
        EXPECT_EQ(recorder().Notifications("/share/notify_share_switch"),
                  std::vector<std::string>{std::string(R"({"data":{)") + c.operator_part + "}}"})
            << c.notice;
    }
}

// A fetch whose transfer fails answers the transport's code under the
// rewritten name and leaves the cache unfetched.
TEST_F(ShareTest, AFetchWhoseTransferFailsIsAnsweredWithTheTransportError) {
    // The fake's own address, needed to point the settings back at it after each row that was sent
    // elsewhere.
    const std::string host = "http://127.0.0.1:" + std::to_string(fake().port()) + "/";
    const struct {
        const char* api;
        const char* path;
        bool refused;  // else the service answers HTTP 500
        const char* answer;
    } cases[] = {
        {"/share/get_share_list", "/meeting_room/get_share_list", true,
         R"({"ret":{"code":-102,"message":"network timeout"}})"},
        {"/share/get_current_share", "/meeting_room/get_current_share", true,
         R"({"ret":{"code":-102,"message":"network timeout"}})"},
        {"/share/get_share_list", "/meeting_room/get_share_list", false,
         R"({"ret":{"code":-101,"message":"respond failed"}})"},
        {"/share/get_current_share", "/meeting_room/get_current_share", false,
         R"({"ret":{"code":-101,"message":"respond failed"}})"},
    };
    // Both reads are tried with both kinds of failure. A refused connection gives -102, and an
    // HTTP 500 from the service gives -101.
    for (const auto& c : cases) {
        recorder().Clear();
        // Counts only for the rows with `refused` false, because the others never reach the fake.
        ASSERT_TRUE(fake().Script(c.path, {R"({"status":500})"}));
        if (c.refused)
            Settings()->SetHostConfig(0, "http://127.0.0.1:9/", "", "", "http://127.0.0.1");
        EXPECT_EQ(Call(c.api, ""), c.answer) << c.path;
        // Restored in every row, so that the next one starts from a working host.
        Settings()->SetHostConfig(0, host, host + "check_update", host, "http://127.0.0.1");
        EXPECT_EQ(LastAnswerApi(), c.path);
        // Both sequences must stay at 0. A held one would make the next row answer from the cache,
        // and its failure would never be seen.
        EXPECT_EQ(Share()->GetListSerializer()->LocalSeq(), 0u);
        EXPECT_EQ(Share()->GetCurrentSerializer()->LocalSeq(), 0u);
    }
}

// A fetch refused with a session code takes the application-error step: a
// current request resets the room service and tells the application; one
// older than the room login is answered -101 and tells nobody.
TEST_F(ShareTest, AFetchRefusedWithASessionCodeTakesTheApplicationErrorStep) {
    Settings()->SetCurrentMeetingType(5);
    ASSERT_TRUE(fake().Script("/large_room/get_share_list", {R"({"code":13,"message":"gone"})"}));
    // With a login sequence of 1 the request made next is not older than the login, so its code 13
    // counts for the present session.
    Settings()->SetLoginSeq(1);
    // The caller still gets the service's code and text, while the notification checked below
    // carries the code with an empty message.
    EXPECT_EQ(Call("/share/get_share_list", ""), R"({"ret":{"code":13,"message":"gone"}})");
    // Type 5 is the large room, so that module alone is reset, and only once.
    EXPECT_EQ(resets_, std::vector<KIVO::RoomModule>{KIVO::RoomModule::LargeRoom});
    ASSERT_TRUE(recorder().WaitForNotification("/base/notify_error"));
    EXPECT_EQ(recorder().Notifications("/base/notify_error"),
              std::vector<std::string>{R"({"data":{"code":13,"message":""}})"});

    recorder().Clear();
    // Empties what the first half recorded, so the checks below show only what the second refusal
    // does.
    resets_.clear();
    ASSERT_TRUE(fake().Script("/large_room/get_current_share", {R"({"code":1,"message":"old"})"}));
    // A value near the top of the 32-bit range makes the next request's number lie below the
    // login's, so the request counts as made before it.
    Settings()->SetLoginSeq(0xFFFFFFF0u);
    // The service's code 1 is replaced by -101, but its message is kept.
    EXPECT_EQ(Call("/share/get_current_share", ""), R"({"ret":{"code":-101,"message":"old"}})");
    EXPECT_TRUE(resets_.empty());
    EXPECT_TRUE(recorder().Notifications("/base/notify_error").empty());
    Settings()->SetLoginSeq(0);
}

// A close that names several shares takes every one of them out.
TEST_F(ShareTest, ClosingSeveralSharesAtOnceTakesThemAllOut) {
    Broadcast("/share/set_share_list", R"({"seq":1,"delta":3,"change_list":[)" +
                                           std::string(kShareA) + "," + kShareB +
                                           R"(,{"id":"c3","title":"Clip","type":3}]})");
    ASSERT_EQ(Share()->GetShareCache()->m_shares.size(), 3u);
    // Both listed ids must go, not only the first: of a1, b2 and c3 only b2 is left.
    Broadcast("/share/set_share_list",
              R"({"seq":2,"delta":-2,"change_list":[{"id":"a1"},{"id":"c3"}]})");
    EXPECT_EQ(Call("/share/get_share_list", ""), ListAnswer({kShareBJson}));
}

// List and status broadcasts are numbered together: the list takes 1 here and the two status
// changes 2 and 3. A status text is passed on as received, and a share the cache lacks is logged
// but not added.
TEST_F(ShareTest, StatusBroadcastsAreNotifiedAlsoForUnknownShares) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    Broadcast("/share/set_share_list",
              R"({"seq":1,"delta":1,"change_list":[)" + std::string(kShareA) + "]}");
    recorder().Clear();
    Broadcast("/share/set_share_status",
              R"({"seq":2,"id":"a1","sheet_index":9,"video_play_state":3})");
    Broadcast("/share/set_share_status", R"({"seq":3,"id":"zz","title":"?"})");
    EXPECT_EQ(NotificationLog(),
              (std::vector<std::string>{
                  R"(/share/notify_share_status {"data":{"seq":2,"id":"a1","sheet_index":9,)"
                  R"("video_play_state":3}})",
                  R"(/share/notify_share_status {"data":{"seq":3,"id":"zz","title":"?"}})"}));
    // The change named only two fields, and they were merged into the cached record, whose
    // "sheet_index" was 3 before.
    EXPECT_EQ(Share()->GetShareCache()->m_shares.at("a1")->sheet_index, 9);
    // Kept beside the sheet index, so a later read still has it.
    EXPECT_EQ(Share()->GetShareCache()->m_shares.at("a1")->video_play_state, 3);
    EXPECT_EQ(Share()->GetShareCache()->m_shares.count("zz"), 0u);
    EXPECT_TRUE(log.Contains("local cache does not have the share zz"));

    // Behind: still answered 0, nothing notified.
    recorder().Clear();
    // Sequence 1 lies behind the local 3, so the change is dropped: the cached "sheet_index" stays
    // 9 and does not become 4.
    Broadcast("/share/set_share_status", R"({"seq":1,"id":"a1","sheet_index":4})");
    EXPECT_TRUE(NotificationLog().empty());
    EXPECT_EQ(Share()->GetShareCache()->m_shares.at("a1")->sheet_index, 9);

    // Not JSON is refused; an empty text is a status change without an id.
    EXPECT_EQ(Call("/share/set_share_status", "{"),
              R"({"ret":{"code":-2,"message":"invalid params"}})");
    // Takes the local sequence from 3 back to 0, so the empty text, which has no "seq", is not
    // measured against the broadcasts before it.
    OnMain([] { Share()->CleanCache(); });
    recorder().Clear();
    Broadcast("/share/set_share_status", "");
    // The blank at the end is the separator that NotificationLog puts between the name and the
    // text; the text itself is empty.
    EXPECT_EQ(NotificationLog(), (std::vector<std::string>{"/share/notify_share_status "}));
}

// Broadcasts arrive as 1, 3, 2 and are notified as 1, 2, 3. The arrival of 2 fills the gap and
// lets the held 3 follow at once.
TEST_F(ShareTest, SwitchBroadcastsAreOrderedAndWrittenAsReceived) {
    Broadcast("/share/set_share_switch",
              R"({"seq":1,"id":"a1","operator_uid":3,"operator_name":"x"})");
    Broadcast("/share/set_share_switch", R"({"seq":3,"id":"c3"})");  // held: 2 is missing
    // The escaped quote becomes a real one when the name is read, which spoils the JSON text built
    // with it. The broadcast still counts as 2, or the held 3 could not follow.
    Broadcast("/share/set_share_switch", R"({"seq":2,"id":"b2","operator_name":"a\"b"})");
    EXPECT_EQ(
        NotificationLog(),
        (std::vector<std::string>{
            R"(/share/notify_share_switch {"data":{"operator_name":"x","operator_uid":3,"id":"a1"}})",
            // A name that breaks the format makes the text empty.
            "/share/notify_share_switch ",
            R"(/share/notify_share_switch {"data":{"operator_name":"system","operator_uid":0,"id":"c3"}})"}));
    EXPECT_EQ(Share()->GetShareCache()->m_currentShareID, "c3");
    EXPECT_EQ(Share()->GetCurrentSerializer()->LocalSeq(), 3u);
}

TEST_F(ShareTest, AnUnfilledGapIsAppliedAfterItsWaitAndFollowedByACompareFetch) {
    Broadcast("/share/set_share_list", R"({"seq":1,"delta":2,"change_list":[)" +
                                           std::string(kShareA) + "," + kShareB + "]}");
    // 2 never comes; 3 closes b2 after the wait.
    Broadcast("/share/set_share_list", R"({"seq":3,"delta":-1,"change_list":[{"id":"b2"}]})");
    // The fetch no longer lists a1 either.
    ASSERT_TRUE(fake().Script("/meeting_room/get_share_list", {ListReply(3, {})}));
    // Drops the notification of the first broadcast, so the wait below counts only the two that
    // are still to come. It must run before the wait for the gap is over, or it would drop the
    // first of those too.
    recorder().Clear();
    // The first notification comes when the wait for 2 ends and 3 is applied, the second when the
    // fetch that follows has been compared with the cache. The long limit leaves room for both.
    ASSERT_TRUE(recorder().WaitForNotification("/share/notify_share_list", 2, 15000));
    OnMain([] {});
    // The two texts differ in origin. The first passes on the service's broadcast with its "seq";
    // the second is built from the comparison and gives a removed share by its id alone.
    EXPECT_EQ(
        recorder().Notifications("/share/notify_share_list"),
        (std::vector<std::string>{
            R"({"data":{"seq":3,"delta":-1,"change_list":[{"id":"b2"}]}})",
            R"({"data":{"change_list":[{"id":"a1"}],"delta":-1,"operator_name":"","operator_uid":0,"reason":-1}})"}));
    EXPECT_EQ(fake().SentTo("/meeting_room/get_share_list").size(), 1u);
    // b2 was closed by the broadcast and a1 by the fetch, whose empty list is taken as the whole
    // list.
    EXPECT_TRUE(Share()->GetShareCache()->m_shares.empty());
}

TEST_F(ShareTest, CleanCacheDiscardsHeldNotificationsAndNoFetchFollows) {
    Broadcast("/share/set_share_list",
              R"({"seq":1,"delta":1,"change_list":[)" + std::string(kShareA) + "]}");
    // Sequence 5 follows 1, so the broadcast is held because 2 to 4 are missing. This is the entry
    // that the clean-up has to discard.
    Broadcast("/share/set_share_list",
              R"({"seq":5,"delta":1,"change_list":[)" + std::string(kShareB) + "]}");
    bool cleaned = false;
    KIVO::RoomServiceHooks hooks;
    hooks.clean_share_cache = [&] { cleaned = true; };
    KIVO::SetRoomServiceHooks(hooks);
    OnMain([] { Share()->CleanCache(); });
    // The flag is read as soon as OnMain returns, so the hook has to run inside CleanCache and not
    // in a job queued for later.
    EXPECT_TRUE(cleaned);
    EXPECT_TRUE(Share()->GetShareCache()->m_shares.empty());
    EXPECT_EQ(Share()->GetListSerializer()->LocalSeq(), 0u);
    // Removes the notification for a1, so whatever is recorded from here on can only come from the
    // discarded broadcast.
    recorder().Clear();
    // Well past the 3 s wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(4500));
    // Lets jobs still queued at the end of the sleep finish first, so that a late notification
    // would be seen.
    OnMain([] {});
    EXPECT_TRUE(fake().Received().empty());
    EXPECT_TRUE(NotificationLog().empty());
}

// Setting the room mode is handed to the module of the room type, and "/share" answers by itself
// only when it refuses the call. Live rooms use "set_room_mode", the others "set_room_info".
TEST_F(ShareTest, RoomModeGoesToTheModuleOfTheRoomType) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    const struct {
        int meeting_type;
        const char* api;
    } cases[] = {
        {1, "/meeting_room/set_room_info"}, {4, "/meeting_room/set_room_info"},
        {2, "/live_room/set_room_mode"},    {3, "/edu_1v1_room/set_room_info"},
        {5, "/large_room/set_room_info"},
    };
    for (const auto& c : cases) {
        recorder().Clear();
        // Sets the count of received requests back to zero, which the two size checks below rely
        // on.
        ASSERT_TRUE(fake().Reset());
        Settings()->SetCurrentMeetingType(c.meeting_type);
        // Answered as the room module answers its own request, after the
        // service was asked.
        const std::string answer = Call("/share/set_room_mode", R"({"room_mode":2})");
        EXPECT_EQ(LastAnswerApi(), c.api) << c.meeting_type;
        ASSERT_EQ(fake().Received().size(), 1u) << c.meeting_type;
        EXPECT_EQ(fake().Last().Raw("room_mode"), "2") << c.meeting_type;
        // Calls the room module's own API with the same params, so the hand-over is checked
        // against the real answer instead of a copied text. This is also the second request
        // counted on the next line.
        EXPECT_EQ(answer, Call(c.api, R"({"room_mode":2})")) << c.meeting_type;
        EXPECT_EQ(fake().Received().size(), 2u) << c.meeting_type;
    }

    // No module belongs to type 7. Both texts below are acceptable params, so the refusal comes
    // from the room type alone.
    Settings()->SetCurrentMeetingType(7);
    for (const char* params : {"{}", ""}) {
        uint32_t seq = 0;
        // The caller gets the same -2 as for broken params; only the log line tells the two cases
        // apart.
        EXPECT_EQ(Call("/share/set_room_mode", params, &seq),
                  R"({"ret":{"code":-2,"message":"invalid params"}})");
        EXPECT_EQ(LastAnswerApi(), "/share/set_room_mode");
        EXPECT_TRUE(log.Contains("API ERROR Invalid share type, seq: " + std::to_string(seq)));
    }
    uint32_t seq = 0;
    // The type is still 7, yet the log names the params, so the text is checked before the room
    // type.
    EXPECT_EQ(Call("/share/set_room_mode", "{", &seq),
              R"({"ret":{"code":-2,"message":"invalid params"}})");
    EXPECT_TRUE(log.Contains("API ERROR Invalid Params, seq: " + std::to_string(seq)));
}

}  // namespace
