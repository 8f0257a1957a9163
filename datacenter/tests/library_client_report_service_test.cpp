// The singleton's client report against the fake room service: the report
// goes out through the library's own transport with the user id, and its
// reply is read by the library's rules.
#include <string>

#include <gtest/gtest.h>

#include "datacenter/tests/library_log_capture.h"
#include "datacenter/tests/room_fake_support.h"

namespace {

using room_test::ReceivedRequest;

class LibraryClientReportServiceTest : public room_test::RoomServiceTest {};

TEST_F(LibraryClientReportServiceTest, AReportReachesTheServiceWithTheUserId) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    Identity identity;
    identity.uid = 4321;
    SetIdentity(identity);
    ASSERT_TRUE(fake().Script("/misc/client_report", {"{\"code\":17}"}));

    const uint32_t seq = Impl().ClientReport("{\"event\":\"x\"}");
    ASSERT_NE(seq, 0u);
    ASSERT_TRUE(log.WaitFor("ClientReport, uSeq: " + std::to_string(seq) + ", net seq: ", 20000));
    const ReceivedRequest sent = fake().LastTo("/misc/client_report");
    ASSERT_EQ(sent.path, "/misc/client_report");
    EXPECT_EQ(sent.keys.front(), "event");
    EXPECT_EQ(sent.Text("event"), "x");
    EXPECT_EQ(sent.Text("tmp_uid"), "4321");
    EXPECT_TRUE(sent.Has("common_data"));
    // 17 is an accepted code: received content, at info level.
    EXPECT_EQ(log.CountAt(2, "ClientReport, uSeq: " + std::to_string(seq) + ", net seq: "), 1);
}

}  // namespace
