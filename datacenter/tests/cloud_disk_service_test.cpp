// The "/cloud_disk" module against the fake room service: the seven plain
// operations (paths, bodies, token rule, answers) and the folder-tree walk.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/tests/library_log_capture.h"
#include "datacenter/tests/room_fake_support.h"

namespace {

using room_test::KivoJsonParser;
using room_test::ReceivedRequest;

// Entry splices this text into the JSON without quotes, so the service sends the type as a number.
// Only entries of this type are requested in turn and get a "list" in the answer; the types 1, 2
// and 5 used below do neither.
const char kFolder[] = "268435456";
// Both a plain operation of its own and the request the tree walk repeats for each folder. A
// listing started as get_folder_content is answered under this name once it has got as far as a
// request.
const char kListFolder[] = "/cloud_disk/list_folder";

// One "data"."list" element.
std::string Entry(const std::string& id, const std::string& type, const std::string& more = "") {
    // Nothing is escaped here. The type goes in raw, and "more" must be finished members without a
    // leading comma: Entry("b", "2", "\"status\":3") gives
    // {"file_id":"b","file_type":2,"status":3}.
    return "{\"file_id\":\"" + id + "\",\"file_type\":" + type + (more.empty() ? "" : ",") + more +
           "}";
}

// A list_folder reply with these entries.
std::string Listing(const std::vector<std::string>& entries) {
    std::string list;
    // The comma depends on the text gathered so far, so an empty vector gives "list":[] with no
    // stray separator.
    for (const std::string& entry : entries)
        list += (list.empty() ? "" : ",") + entry;
    return "{\"code\":0,\"data\":{\"list\":[" + list + "],\"has_more\":false}}";
}

// Each test starts with conference "987", no room login and an empty record of resets. A test that
// needs a login replaces the identity itself.
class CloudDiskTest : public room_test::RoomServiceTest {
  protected:
    void SetUp() override {
        RoomServiceTest::SetUp();
        Identity identity;
        identity.conference = "987";
        // Zero means no room login, which decides how a session code such as 19 is answered.
        identity.login_seq = 0;
        SetIdentity(identity);
        Settings()->SetSDKToken("");
        // From here on the module resets a test provokes are gathered in resets_, so a test can
        // also prove that there were none.
        RecordResets();
    }

    // The file_id of every list_folder request, in order.
    std::vector<std::string> ListedFolders() {
        // Reads all that the fake has received since its last Reset and checks it on the way: a
        // request to another path, or one with file_id missing or doubled, fails the calling test
        // even if the returned order is right.
        std::vector<std::string> out;
        for (const ReceivedRequest& r : fake().Received()) {
            EXPECT_EQ(r.path, kListFolder);
            // A caller's own file_id has to be replaced for the folders further down, not joined
            // by a second one, so the count is checked before the text is read.
            EXPECT_EQ(r.Count("file_id"), 1u);
            out.push_back(r.Text("file_id"));
        }
        return out;
    }
};

TEST_F(CloudDiskTest, EachOperationPostsToItsNameAndPassesTheReplyOnWhole) {
    // Installed before the first call, because the log lines checked below are written while the
    // calls run.
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    const struct {
        const char* api;
        const char* label;
    } cases[] = {
        {"/cloud_disk/bind_file", "CloudDisk_bind_file"},
        {"/cloud_disk/create_folder", "CloudDisk_create_folder"},
        {"/cloud_disk/delete", "CloudDisk_delete"},
        {"/cloud_disk/get_info", "CloudDisk_get_info"},
        {"/cloud_disk/list_folder", "CloudDisk_list_folder"},
        {"/cloud_disk/move", "CloudDisk_move"},
        {"/cloud_disk/rename", "CloudDisk_rename"},
    };
    for (const auto& c : cases) {
        // Reset and Clear come before the new script, so that the last request and the last answer
        // can only belong to this round's operation.
        ASSERT_TRUE(fake().Reset());
        recorder().Clear();
        // The space in "[1, 2]" is deliberate input: the answer holds "[1,2]", which shows that
        // "data" is parsed and written anew rather than copied as text. The bare "code":0 of the
        // script comes back as a "ret" object with the message "succeed".
        ASSERT_TRUE(fake().Script(
            c.api, {"{\"code\":0,\"data\":{\"op\":\"" + std::string(c.api) + "\",\"n\":[1, 2]}}"}));
        // One number ties the round together: the call returns it, the log line names it and the
        // request carries it in common_data.
        uint32_t seq = 0;
        EXPECT_EQ(Call(c.api, "{\"file_id\":\"f1\",\"name\":\"a b\",\"n\":2}", &seq),
                  "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"op\":\"" +
                      std::string(c.api) + "\",\"n\":[1,2]}}")
            << c.api;
        EXPECT_EQ(LastAnswerApi(), c.api);
        EXPECT_TRUE(
            log.Contains(std::string(c.label) + ", uSeq: " + std::to_string(seq) + ", net seq: "))
            << c.label;
        ReceivedRequest sent = fake().Last();
        // An ASSERT, since the checks below read fields of the parsed body and mean nothing if it
        // could not be parsed.
        ASSERT_EQ(sent.error, "") << c.api;
        EXPECT_EQ(sent.path, c.api);
        // The order matters: the caller's three members come first as they were given, then the
        // added ones in alphabetical order.
        EXPECT_EQ(sent.keys,
                  (std::vector<std::string>{"file_id", "name", "n", "app_id", "common_data",
                                            "device_id", "meeting_id", "pid", "room_id",
                                            "secret_id", "uid", "verify_type"}))
            << c.api;
        EXPECT_EQ(sent.Text("file_id"), "f1");
        // Raw compares the JSON text, so it tells a number from a string: 3 has no quotes here,
        // while the conference below must be sent as "987" with quotes.
        EXPECT_EQ(sent.Raw("verify_type"), "3");
        // The single conference set in SetUp goes out twice, as meeting_id and as room_id.
        EXPECT_EQ(sent.Raw("meeting_id"), "\"987\"");
        EXPECT_EQ(sent.Raw("room_id"), "\"987\"");
        EXPECT_EQ(sent.Raw("uid"), "1234");
        EXPECT_EQ(sent.Raw("pid"), "33");
        EXPECT_EQ(sent.Raw("secret_id"), "22");
        EXPECT_EQ(sent.Raw("app_id"), "11");
        EXPECT_EQ(sent.Text("device_id"), Impl().GetDeviceIdText());
        EXPECT_EQ(static_cast<unsigned>(sent.Value("common_data")["seq"]), seq);
    }
}

TEST_F(CloudDiskTest, EmptyParametersAndTheTokenRule) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    Settings()->SetSDKToken("settings-tok-q1");
    // Parameters of no text at all are accepted and count as an object without members, unlike the
    // broken texts that are answered with -2. The request then holds the added members alone.
    Call("/cloud_disk/get_info", "");
    ReceivedRequest sent = fake().Last();
    ASSERT_EQ(sent.error, "");
    // With a token in the settings, sdk_token joins the added members at its alphabetical place,
    // between room_id and secret_id.
    EXPECT_EQ(sent.keys, (std::vector<std::string>{"app_id", "common_data", "device_id",
                                                   "meeting_id", "pid", "room_id", "sdk_token",
                                                   "secret_id", "uid", "verify_type"}));
    EXPECT_EQ(sent.Text("sdk_token"), "settings-tok-q1");

    const struct {
        const char* params;
        // A list, because the body can hold the key twice: for {"sdk_token":7} the caller's 7
        // stays in place and the settings' token follows it.
        std::vector<std::string> sent_tokens;  // raw JSON, in body order
    } cases[] = {
        // A caller's own token is the only one sent.
        {"{\"sdk_token\":\"caller-tok-q2\"}", {"\"caller-tok-q2\""}},
        // An empty or non-text one is followed by the settings' token.
        {"{\"sdk_token\":\"\"}", {"\"\"", "\"settings-tok-q1\""}},
        {"{\"sdk_token\":7}", {"7", "\"settings-tok-q1\""}},
    };
    for (const auto& c : cases) {
        Call("/cloud_disk/move", c.params);
        sent = fake().Last();
        std::vector<std::string> tokens;
        // The index picks one occurrence of the repeated key; reading by name alone could not show
        // that both are there, or in which order.
        for (size_t i = 0; i < sent.Count("sdk_token"); ++i)
            tokens.push_back(sent.Raw("sdk_token", i));
        EXPECT_EQ(tokens, c.sent_tokens) << c.params;
    }
    // The plain body is logged, its tokens blanked.
    EXPECT_TRUE(log.Contains("BuildReqFromJson"));
    // Checked after all the requests, so it covers the settings' token as well as the caller's.
    // The BuildReqFromJson line found above shows that the bodies did reach the log, so the
    // absence is not that of an empty log.
    EXPECT_FALSE(log.Contains("settings-tok-q1"));
    EXPECT_FALSE(log.Contains("caller-tok-q2"));
}

TEST_F(CloudDiskTest, RefusedParametersAreAnsweredMinus2UnderTheNameAsCalled) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    // One plain operation and the tree walk. When refused at this point, the walk is answered
    // under its own name, not under list_folder as it is after its first request.
    for (const char* api : {"/cloud_disk/rename", "/cloud_disk/get_folder_content"}) {
        // The first two are not JSON; the last two are valid JSON but no object, and are refused
        // just the same.
        for (const char* params : {"{", "not json", "[1]", "5"}) {
            recorder().Clear();
            // A refused call still gets its own sequence number, and the log line must name it.
            uint32_t seq = 0;
            EXPECT_EQ(Call(api, params, &seq), KIVO::BuildRetJsonStr(-2)) << params;
            EXPECT_EQ(LastAnswerApi(), api);
            EXPECT_TRUE(log.Contains("API ERROR Invalid Params, seq: " + std::to_string(seq)));
        }
    }
    // Looked at once after all eight calls: the refusal comes before anything is sent.
    EXPECT_TRUE(fake().Received().empty());
}

TEST_F(CloudDiskTest, RepliesAndTheirAnswers) {
    const struct {
        // What the fake is scripted to do for one request: a reply body, a status or a dropped
        // connection.
        const char* entry;
        // The whole answer expected. Code 5 without a message gives "error", but with the number 7
        // as message it gives an empty one. A reply that is no JSON, or has neither "ret" nor
        // "code", becomes -103, and a 502 or a dropped connection becomes -101.
        std::string answer;
    } cases[] = {
        // "ret" without a code, or with "0" as text, is success.
        {"{\"json\":{\"ret\":{}}}", "{\"ret\":{}}"},
        {"{\"json\":{\"ret\":{\"code\":\"0\"},\"data\":3}}",
         "{\"ret\":{\"code\":\"0\"},\"data\":3}"},
        {"{\"plain\":true,\"data\":{\"p\":1}}",
         "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"p\":1}}"},
        {"{\"json\":{\"ret\":{\"code\":5}}}", KIVO::BuildRetJsonStr(5, "error")},
        {"{\"json\":{\"ret\":{\"code\":5,\"message\":7}}}", KIVO::BuildRetJsonStr(5, "")},
        {"{\"code\":20075,\"message\":\"a \\\"q\\\"\"}", KIVO::BuildRetJsonStr(20075, "a \"q\"")},
        {"{\"raw\":\"<p class=\\\"e\\\">\\ndown</p>\"}",
         KIVO::BuildRetJsonStr(-103, "<p class=\"e\">down</p>")},
        {"{\"json\":{\"data\":1}}", KIVO::BuildRetJsonStr(-103, "error")},
        {"{\"status\":502,\"raw\":\"bad gateway\"}", KIVO::BuildRetJsonStr(-101)},
        {"{\"drop\":true}", KIVO::BuildRetJsonStr(-101)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fake().Script("/cloud_disk/delete", {c.entry}));
        EXPECT_EQ(Call("/cloud_disk/delete", "{}"), c.answer) << c.entry;
    }
    // None of these codes, 5 and 20075 included, may reset a module; that is left to session
    // codes, tested next.
    EXPECT_TRUE(resets_.empty());
}

TEST_F(CloudDiskTest, SessionCodesGoThroughTheApplicationErrorRule) {
    SetIdentity([] {
        Identity identity;
        identity.meeting_type = 3;
        // A login other than 0 makes the session code count as current.
        identity.login_seq = 1;
        return identity;
    }());
    // Scripted once but used by both calls of this test: the reply stays in force, so the second
    // call gets code 19 again and only the login has changed.
    ASSERT_TRUE(fake().Script("/cloud_disk/bind_file", {"{\"code\":19,\"message\":\"other\"}"}));
    EXPECT_EQ(Call("/cloud_disk/bind_file", "{}"), KIVO::BuildRetJsonStr(19, "other"));
    // The module to reset follows from the identity, here meeting_type 3, and is reset exactly
    // once.
    EXPECT_EQ(resets_, (std::vector<KIVO::RoomModule>{KIVO::RoomModule::Edu1v1Room}));
    ASSERT_TRUE(recorder().WaitForNotification("/base/notify_error"));

    // Without a room login the same code is stale: -101, no reset.
    Settings()->SetLoginSeq(0);
    // resets_ keeps growing through a test, so the entry from the first call has to go before the
    // second can be shown to add none.
    resets_.clear();
    // Only the code is replaced; the service's message "other" still reaches the caller.
    EXPECT_EQ(Call("/cloud_disk/bind_file", "{}"), KIVO::BuildRetJsonStr(-101, "other"));
    EXPECT_TRUE(resets_.empty());
}

// ---- the folder tree

TEST_F(CloudDiskTest, AnEmptyRootIsOneRequestAndAnEmptyList) {
    ASSERT_TRUE(fake().Script(kListFolder, {Listing({})}));
    for (const char* params : {"", "{\"order\":1}"}) {
        // Reset comes first in each round, so the script has to be given again after it and
        // ListedFolders sees one round's requests.
        ASSERT_TRUE(fake().Reset());
        ASSERT_TRUE(fake().Script(kListFolder, {Listing({})}));
        recorder().Clear();
        // The tree answer is built by the module itself, with its keys in alphabetical order, so
        // "data" precedes "ret". The plain operations answer with "ret" first.
        EXPECT_EQ(
            Call("/cloud_disk/get_folder_content", params),
            "{\"data\":{\"count\":0,\"list\":[]},\"ret\":{\"code\":0,\"message\":\"succeed\"}}")
            << params;
        EXPECT_EQ(LastAnswerApi(), kListFolder);
        EXPECT_EQ(ListedFolders(), (std::vector<std::string>{""}));
    }
    // Last is the request of the second round: members of the caller's parameters other than
    // file_id are passed on to the service.
    EXPECT_EQ(fake().Last().Raw("order"), "1");
}

TEST_F(CloudDiskTest, TheTreeIsWalkedDepthFirstAndAnsweredWhole) {
    // A script under this prefix plus an id answers only requests for that folder, so each folder
    // can have its own listing whatever the order of requests.
    const std::string list = std::string(kListFolder) + "?file_id=";
    ASSERT_TRUE(fake().Script(
        list + "root",
        {Listing({Entry("a", "1", "\"file_size\":\"1024\",\"parent_file_id\":\"root\""),
                  Entry("A", kFolder, "\"file_name\":\"Docs\""),
                  // Never requested: no id, and not a folder.
                  Entry("", kFolder), Entry("p", "5", "\"list\":[" + Entry("q", "1") + "]"),
                  Entry("B", kFolder)})}));
    // A1 exists only in this reply, so it can be requested only after A has been answered.
    ASSERT_TRUE(fake().Script(list + "A", {Listing({Entry("A1", kFolder)})}));
    ASSERT_TRUE(fake().Script(list + "A1", {Listing({})}));
    ASSERT_TRUE(fake().Script(
        list + "B", {Listing({Entry("b1", "2",
                                    "\"status\":3,\"is_ppt_animation\":true,\"creator_id\":9,"
                                    "\"create_timestamp\":10,\"update_timestamp\":\"11\","
                                    "\"kivodocs_file_id\":\"k\",\"extra\":1")})}));
    const std::string answer =
        Call("/cloud_disk/get_folder_content", "{\"file_id\":\"root\",\"page\":1}");
    // A1, the child of A, comes before B, the sibling of A: each new reply is merged before the
    // next folder is chosen.
    EXPECT_EQ(ListedFolders(), (std::vector<std::string>{"root", "A", "A1", "B"}));
    for (const ReceivedRequest& r : fake().Received())
        EXPECT_EQ(r.Raw("page"), "1");

    // A file has no "list" key at all. Members absent from the reply appear with 0, false or empty
    // text, and the size sent as text "1024" comes out as the number 1024.
    const std::string file_a =
        "{\"create_timestamp\":0,\"creator_id\":0,\"file_id\":\"a\",\"file_name\":\"\","
        "\"file_size\":1024,\"file_type\":1,\"is_ppt_animation\":false,\"kivodocs_file_id\":\"\","
        "\"parent_file_id\":\"root\",\"status\":0,\"update_timestamp\":0}";
    // A folder that was listed and found empty keeps its "list" as an empty array.
    const std::string folder_a1 =
        "{\"create_timestamp\":0,\"creator_id\":0,\"file_id\":\"A1\",\"file_name\":\"\","
        "\"file_size\":0,\"file_type\":268435456,\"is_ppt_animation\":false,"
        "\"kivodocs_file_id\":\"\",\"list\":[],\"parent_file_id\":\"\",\"status\":0,"
        "\"update_timestamp\":0}";
    const std::string folder_a =
        "{\"create_timestamp\":0,\"creator_id\":0,\"file_id\":\"A\",\"file_name\":\"Docs\","
        "\"file_size\":0,\"file_type\":268435456,\"is_ppt_animation\":false,"
        "\"kivodocs_file_id\":\"\",\"list\":[" +
        folder_a1 + "],\"parent_file_id\":\"\",\"status\":0,\"update_timestamp\":0}";
    // Kept in the answer although it cannot be requested for want of an id; it looks like an empty
    // folder.
    const std::string folder_no_id =
        "{\"create_timestamp\":0,\"creator_id\":0,\"file_id\":\"\",\"file_name\":\"\","
        "\"file_size\":0,\"file_type\":268435456,\"is_ppt_animation\":false,"
        "\"kivodocs_file_id\":\"\",\"list\":[],\"parent_file_id\":\"\",\"status\":0,"
        "\"update_timestamp\":0}";
    // The "list" the service sent inside this entry is dropped, so q appears nowhere. Children
    // come only from a folder's own listing.
    const std::string file_p =
        "{\"create_timestamp\":0,\"creator_id\":0,\"file_id\":\"p\",\"file_name\":\"\","
        "\"file_size\":0,\"file_type\":5,\"is_ppt_animation\":false,\"kivodocs_file_id\":\"\","
        "\"parent_file_id\":\"\",\"status\":0,\"update_timestamp\":0}";
    // The timestamp sent as text "11" becomes a number like the 10 beside it, and the unknown
    // member "extra" is left out.
    const std::string file_b1 =
        "{\"create_timestamp\":10,\"creator_id\":9,\"file_id\":\"b1\",\"file_name\":\"\","
        "\"file_size\":0,\"file_type\":2,\"is_ppt_animation\":true,\"kivodocs_file_id\":\"k\","
        "\"parent_file_id\":\"\",\"status\":3,\"update_timestamp\":11}";
    const std::string folder_b =
        "{\"create_timestamp\":0,\"creator_id\":0,\"file_id\":\"B\",\"file_name\":\"\","
        "\"file_size\":0,\"file_type\":268435456,\"is_ppt_animation\":false,"
        "\"kivodocs_file_id\":\"\",\"list\":[" +
        file_b1 + "],\"parent_file_id\":\"\",\"status\":0,\"update_timestamp\":0}";
    // The count covers the top level only: a, A, the folder without id, p and B make 5, although
    // A1 and b1 are in the tree too.
    EXPECT_EQ(answer, "{\"data\":{\"count\":5,\"list\":[" + file_a + "," + folder_a + "," +
                          folder_no_id + "," + file_p + "," + folder_b +
                          "]},\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    EXPECT_EQ(LastAnswerApi(), kListFolder);
}

TEST_F(CloudDiskTest, AFailedFolderRequestFailsTheWholeListingOnce) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    const std::string list = std::string(kListFolder) + "?file_id=";
    // Keyed by the path alone, this reply serves the root request, while the two scripts below
    // take over for A and B.
    ASSERT_TRUE(fake().Script(kListFolder, {Listing({Entry("A", kFolder), Entry("B", kFolder)})}));
    ASSERT_TRUE(fake().Script(list + "A", {Listing({})}));
    ASSERT_TRUE(fake().Script(list + "B", {"{\"code\":7,\"message\":\"no such\"}"}));
    uint32_t seq = 0;
    // A was listed successfully before B failed, yet no partial tree is returned: the answer is
    // the service's error and nothing else.
    EXPECT_EQ(Call("/cloud_disk/get_folder_content", "{}", &seq),
              KIVO::BuildRetJsonStr(7, "no such"));
    EXPECT_EQ(LastAnswerApi(), kListFolder);
    // All three requests were sent, so the failure is that of the last one.
    EXPECT_EQ(ListedFolders(), (std::vector<std::string>{"", "A", "B"}));
    EXPECT_TRUE(log.Contains("DoGetFileList request faild,remove m_request_list[" +
                             std::to_string(seq) + "]"));
    EXPECT_TRUE(log.Contains("CLOUD_DISK_get_folder_content, uSeq: " + std::to_string(seq) +
                             ", net seq: "));

    // A transport failure the same way; a new call starts from an empty tree.
    ASSERT_TRUE(fake().Script(list + "B", {"{\"status\":500,\"raw\":\"x\"}"}));
    uint32_t again = 0;
    EXPECT_EQ(Call("/cloud_disk/get_folder_content", "", &again), KIVO::BuildRetJsonStr(-101));
    EXPECT_NE(again, seq);
    // Settle: nothing more arrives for either listing.
    Call("/cloud_disk/get_info", "{}");
    // Each listing failed on its third request and must end in exactly one answer: zero would
    // leave the caller waiting, two would report the same call twice.
    EXPECT_EQ(recorder().AnswersOf(seq, 0).size(), 1u);
    EXPECT_EQ(recorder().AnswersOf(again, 0).size(), 1u);
}

TEST_F(CloudDiskTest, RepeatedFolderIdsAreListedOnce) {
    const std::string list = std::string(kListFolder) + "?file_id=";
    // The service names the root and a folder below it again.
    ASSERT_TRUE(fake().Script(list + "r", {Listing({Entry("r", kFolder), Entry("X", kFolder)})}));
    // X names itself as its own child. Without a record of the folders already requested, the walk
    // would ask for it without end.
    ASSERT_TRUE(fake().Script(list + "X", {Listing({Entry("X", kFolder), Entry("x1", "1")})}));
    const std::string answer = Call("/cloud_disk/get_folder_content", "{\"file_id\":\"r\"}");
    EXPECT_EQ(ListedFolders(), (std::vector<std::string>{"r", "X"}));
    KivoJsonParser tree(answer.c_str());
    // Only the requests are spared, not the entries: the repeated "r" still stands beside X at the
    // top level, which makes 2.
    EXPECT_EQ(static_cast<int>(tree["data"]["count"]), 2);
    // Index 1 is X, after the repeated "r". Its list holds the repeated X and the file x1.
    EXPECT_EQ(tree["data"]["list"][1]["list"].GetSize(), 2u);
}

TEST_F(CloudDiskTest, ListingsStartedTogetherEachGetTheirOwnTree) {
    const std::string list = std::string(kListFolder) + "?file_id=";
    ASSERT_TRUE(fake().Script(list + "one", {Listing({Entry("F1", kFolder)})}));
    ASSERT_TRUE(fake().Script(list + "F1", {Listing({Entry("f", "1")})}));
    ASSERT_TRUE(fake().Script(list + "two", {Listing({Entry("g", "1"), Entry("h", "1")})}));
    // The router is used directly because Call waits for its answer, and here the second listing
    // has to start without waiting for the first.
    auto router = Impl().GetRouter();
    const uint32_t one =
        router->RouteExecute("/cloud_disk/get_folder_content", "{\"file_id\":\"one\"}");
    const uint32_t two =
        router->RouteExecute("/cloud_disk/get_folder_content", "{\"file_id\":\"two\"}");
    // Answers are fetched by sequence number, so it does not matter which listing finishes first.
    std::vector<std::string> first = recorder().AnswersOf(one, 20000);
    std::vector<std::string> second = recorder().AnswersOf(two, 20000);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    KivoJsonParser tree_one(first[0].c_str());
    KivoJsonParser tree_two(second[0].c_str());
    // F1 is the only top-level entry of the first tree and f lies inside it; g and h make up the
    // second. An entry merged into the wrong tree would change these counts.
    EXPECT_EQ(static_cast<int>(tree_one["data"]["count"]), 1);
    EXPECT_EQ(static_cast<std::string>(tree_one["data"]["list"][0]["list"][0]["file_id"]), "f");
    EXPECT_EQ(static_cast<int>(tree_two["data"]["count"]), 2);
    // One request each for "one", "F1" and "two": neither listing repeats or takes over a folder
    // of the other.
    EXPECT_EQ(fake().Received().size(), 3u);
}

}  // namespace
