// The "/base" module through the router: parameter checks, the build control
// mask, local data in a real database and the gateway version.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/storage/kivo_halla_dc_data_operation.h"
#include "datacenter/tests/dc_startup_support.h"
#include "testing/fake_service.h"

namespace {

KIVO::KivoHallaDCImpl& Impl() {
    return KIVO::KivoHallaDCImpl::Instance();
}

// Settings and database live in the library singleton and persist from test to test, while the
// recorder is new for each one. Order in the file therefore matters: once a test has opened the
// database, the state without one cannot be observed.
class BaseModuleTest : public ::testing::Test {
  protected:
    // Sends a request through the router and finds its answer by the returned seq. Exactly one
    // answer is expected; if none came, the check fails and an empty string is returned, so the
    // caller does not index an empty list.
    std::string Call(const std::string& api, const std::string& params) {
        uint32_t seq = Impl().GetRouter()->RouteExecute(api, params);
        std::vector<std::string> answers = recorder_.AnswersOf(seq);
        EXPECT_EQ(answers.size(), 1u) << api << " " << params;
        return answers.empty() ? std::string() : answers[0];
    }
    static int Code(const std::string& json) {
        return static_cast<int>(KIVO::UTILS::KivoJsonParser(json.c_str())["ret"]["code"]);
    }
    // The folder is a static local, so it is created once and each caller opens the same path.
    // Stored keys can thus be seen by later tests, which is why the tests use different ones, such
    // as "token" and "blank".
    static void OpenDatabase() {
        static const std::string folder = kivo::testing::MakeTempDirectory("base_module");
        Impl().GetDataOperation()->Init("Halla", folder + "/db");
    }

    dc_startup::RouterRecorder recorder_;
};

// Runs first: the database task has not started yet.
TEST_F(BaseModuleTest, WriteWithoutDatabaseIsReportedAsFailed) {
    // A failed write is reported as -6, but a read without a database gives -5, the same code as
    // for a key that was not found.
    EXPECT_EQ(Code(Call("/base/set_local_data", "{\"key\":\"k\",\"value\":\"v\"}")), -6);
    EXPECT_EQ(Code(Call("/base/get_local_data", "{\"key\":\"k\"}")), -5);
}

TEST_F(BaseModuleTest, ParametersThatAreNotJsonAnswerMinus2OnEveryName) {
    for (const char* api :
         {"/base/init", "/base/test_build_control", "/base/set_local_data", "/base/get_local_data",
          "/base/set_default_user_info", "/base/set_app_info", "/base/set_gateway_version"}) {
        EXPECT_EQ(Call(api, "{not json"), KIVO::BuildRetJsonStr(-2)) << api;
    }
    // "/base/uninit" reads no parameters.
    EXPECT_EQ(Call("/base/uninit", "{not json"), KIVO::BuildRetJsonStr(0));
}

// Values up to 255 fit the mask, also when given as text. 257 has bit 0 in common with 1, which is
// valid, but its bit 8 lies outside, and one such bit is enough to refuse it. Empty text, an array
// or a missing member answer as target_bit 0 does.
TEST_F(BaseModuleTest, BuildControlMask) {
    const std::string valid =
        "{\"data\":{\"valid\":true},\"ret\":{\"code\":0,\"message\":\"succeed\"}}";
    const std::string invalid =
        "{\"data\":{\"valid\":false},\"ret\":{\"code\":0,\"message\":\"succeed\"}}";
    // The answer member is a reference, so the two strings above must outlive the table.
    struct {
        const char* params;
        const std::string& answer;
    } cases[] = {
        {"{\"target_bit\":0}", valid},
        {"{\"target_bit\":1}", valid},
        {"{\"target_bit\":255}", valid},
        {"{\"target_bit\":\"255\"}", valid},
        {"{\"target_bit\":256}", invalid},
        {"{\"target_bit\":4294967295}", invalid},
        {"{\"target_bit\":257}", invalid},
        {"", valid},
        {"[1,2]", valid},
        {"{}", valid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Call("/base/test_build_control", c.params), c.answer) << c.params;
}

// The stored value contains a double quote. It arrives escaped, is unescaped by the parser and
// must be escaped again in the answer, or the answer would no longer be valid JSON.
TEST_F(BaseModuleTest, LocalDataRoundTrip) {
    OpenDatabase();
    EXPECT_EQ(Call("/base/set_local_data", "{\"key\":\"token\",\"value\":\"s3cr\\\"et\"}"),
              KIVO::BuildRetJsonStr(0));
    EXPECT_EQ(Call("/base/get_local_data", "{\"key\":\"token\"}"),
              "{\"data\":{\"key\":\"token\",\"value\":\"s3cr\\\"et\"},"
              "\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    // Overwrite keeps the latest value.
    Call("/base/set_local_data", "{\"key\":\"token\",\"value\":\"2\"}");
    EXPECT_NE(Call("/base/get_local_data", "{\"key\":\"token\"}").find("\"value\":\"2\""),
              std::string::npos);
}

// A stored empty value cannot be told from a key that was never stored: both echo the key with an
// empty value and code -5. A missing key member is treated like an empty key.
TEST_F(BaseModuleTest, AbsentEmptyAndEmptyKeyReadAsNotFound) {
    OpenDatabase();
    Call("/base/set_local_data", "{\"key\":\"blank\",\"value\":\"\"}");
    // This tail starts inside the answer object, so its two closing braces end "ret" and then the
    // whole answer.
    const std::string not_found_tail =
        "\"ret\":{\"code\":-5,\"message\":\"" + KIVO::GetErrorCodeMessage(-5) + "\"}}";
    struct {
        const char* params;
        const char* key;
    } cases[] = {
        {"{\"key\":\"never-stored\"}", "never-stored"},
        {"{\"key\":\"blank\"}", "blank"},
        {"{\"key\":\"\"}", ""},
        {"{}", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            Call("/base/get_local_data", c.params),
            "{\"data\":{\"key\":\"" + std::string(c.key) + "\",\"value\":\"\"}," + not_found_tail)
            << c.params;
    }
    // Writing under an empty key must fail; the test leaves open which error code is given.
    EXPECT_NE(Code(Call("/base/set_local_data", "{\"key\":\"\",\"value\":\"x\"}")), 0);
}

// An empty text, a missing member and the number 7 are refused alike, so a number is not converted
// to text. Empty parameters, which the build control accepts, are refused here because the version
// has no default.
TEST_F(BaseModuleTest, GatewayVersionNeedsAText) {
    EXPECT_EQ(Call("/base/set_gateway_version", "{\"version\":\"\"}"), KIVO::BuildRetJsonStr(-2));
    EXPECT_EQ(Call("/base/set_gateway_version", ""), KIVO::BuildRetJsonStr(-2));
    EXPECT_EQ(Call("/base/set_gateway_version", "{\"version\":7}"), KIVO::BuildRetJsonStr(-2));
    EXPECT_EQ(Call("/base/set_gateway_version", "{\"version\":\"1.2.3\"}"),
              KIVO::BuildRetJsonStr(0));
    EXPECT_EQ(Impl().GetSettings()->GetExternVersion(), "1.2.3");
}

TEST_F(BaseModuleTest, UserNameAndAppInfoReachTheSettings) {
    EXPECT_EQ(Call("/base/set_default_user_info", "{\"name\":\"Ann\"}"), KIVO::BuildRetJsonStr(0));
    std::string id, name;
    int role = 0;
    // Fills all three variables, but the request named just the user, so the name alone is
    // compared.
    Impl().GetSettings()->GetDefaultUserInfo(id, name, role);
    EXPECT_EQ(name, "Ann");
    // The member name of the request becomes the lookup key of GetAppInfo.
    EXPECT_EQ(Call("/base/set_app_info", "{ \"device_name\" : \"box\" }"),
              KIVO::BuildRetJsonStr(0));
    EXPECT_EQ(Impl().GetSettings()->GetAppInfo("device_name"), "box");
}

TEST_F(BaseModuleTest, EveryAnswerComesFromTheLibraryTasks) {
    uint32_t seq = Impl().GetRouter()->RouteExecute("/base/test_build_control", "{}");
    ASSERT_EQ(recorder_.AnswersOf(seq).size(), 1u);
    // Each call takes its own seq.
    uint32_t next = Impl().GetRouter()->RouteExecute("/base/test_build_control", "{}");
    // Call depends on this: it picks out answers by seq alone, so two requests sharing one would
    // have their answers mixed up.
    EXPECT_NE(seq, next);
    recorder_.AnswersOf(next);
}

}  // namespace
