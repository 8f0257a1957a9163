// The deployment's replacement of the built-in hosts through the exported C
// entry: every key reaches every environment's built-in, and a bad text
// changes nothing.
#include "datacenter/kernel/exports/halladc_exports_builtins.h"

#include <string>

#include <gtest/gtest.h>

#include "base/socket/kivo_nat64.h"
#include "datacenter/kernel/modules/room/room_attend_builtins.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"

namespace {

// Three process-wide states are changed by the exported entry: the general built-ins, the
// room-attend built-ins and the NAT64 switch. Restoring them in TearDown covers a test that an
// ASSERT ends early, since TearDown still runs then.
class BuiltinsExportTest : public ::testing::Test {
  protected:
    void TearDown() override {
        KIVO::SetBuiltins(KIVO::DefaultBuiltins());
        KIVO::SetRoomAttendBuiltins(KIVO::DefaultRoomAttendBuiltins());
        kivonet_setnat64enabled(true);
    }
};

// One text feeds several targets. A single URL is copied into the slots of all three environments,
// "feedback_url" fills both the release and the test address, and "stats_host" fills both
// room-attend hosts. The push addresses are one text joined by semicolons, whereas the backup
// addresses are a JSON array.
TEST_F(BuiltinsExportTest, EveryKeyReplacesTheBuiltInOfEveryEnvironment) {
    ASSERT_EQ(kivo_halladc_settings_set_builtins(
                  "{\"api_url\":\"https://127.0.0.1:1/\",\"update_url\":\"https://127.0.0.1:2/u\","
                  "\"report_url\":\"https://127.0.0.1:3/\",\"feedback_url\":\"https://127.0.0.1:4/\","
                  "\"storage_url\":\"https://127.0.0.1:5\",\"push_url\":\"http://127.0.0.1\","
                  "\"push_addresses\":\"127.0.0.1;::1\",\"root_cert_domain\":\"127.0.0.1:6\","
                  "\"net_agent_domain\":\"127.0.0.1\",\"net_agent_backup_addresses\":[\"::1\"],"
                  "\"root_ca\":\"PEM\",\"push_port\":7001,\"nat64\":false,"
                  "\"stats_host\":\"127.0.0.1:7\"}"),
              0);
    // Fetched after the replacement, so that it shows the new values.
    const auto b = KIVO::Builtins();
    for (int env = 0; env < 3; ++env) {
        EXPECT_EQ(b->main_api_url[env], "https://127.0.0.1:1/");
        EXPECT_EQ(b->update_url[env], "https://127.0.0.1:2/u");
        EXPECT_EQ(b->push_access_url[env], "http://127.0.0.1");
        EXPECT_EQ(b->push_addresses[env], "127.0.0.1;::1");
    }
    EXPECT_EQ(b->report_url, "https://127.0.0.1:3/");
    EXPECT_EQ(b->feedback_release_url, "https://127.0.0.1:4/");
    EXPECT_EQ(b->feedback_test_url, "https://127.0.0.1:4/");
    EXPECT_EQ(b->storage_host_url, "https://127.0.0.1:5");
    EXPECT_EQ(b->root_cert_domain, "127.0.0.1:6");
    EXPECT_EQ(b->net_agent_domain, "127.0.0.1");
    EXPECT_EQ(b->net_agent_backup_addresses, std::vector<std::string>({"::1"}));
    EXPECT_EQ(b->extra_root_ca_pem, "PEM");
    EXPECT_FALSE(kivonet_isnat64enabled());
    EXPECT_EQ(KIVO::GetRoomAttendBuiltins()->report_host_release, "127.0.0.1:7");
    EXPECT_EQ(KIVO::GetRoomAttendBuiltins()->report_host_test, "127.0.0.1:7");
    // Keys not named keep their built-in value.
    EXPECT_EQ(b->storage_hex_iv, KIVO::DefaultBuiltins().storage_hex_iv);
}

// The text is applied as a whole or not at all. Several rows put a good "api_url" before a bad
// key; storing keys while reading them would leave the new URL behind although -1 is returned.
// Types are strict: 0 is not accepted for false, nor "7777" for a port, and ports 0 and 65536 lie
// just outside the accepted range.
TEST_F(BuiltinsExportTest, ABadTextChangesNothing) {
    const char* const bad[] = {
        nullptr,
        "",
        "[]",
        "{\"api_url\":",
        "{\"api_url\":5}",
        "{\"api_url\":\"https://127.0.0.1:1/\",\"push_addresses\":[\"127.0.0.1\"]}",
        "{\"net_agent_backup_addresses\":[\"a\",1]}",
        "{\"push_port\":0}",
        "{\"push_port\":65536}",
        "{\"push_port\":\"7777\"}",
        "{\"api_url\":\"https://127.0.0.1:1/\",\"nat64\":0}",
        "{\"api_url\":\"https://127.0.0.1:1/\",\"stats_host\":1}",
    };
    for (const char* text : bad) {
        // The first row is a null pointer, which must not be streamed as a C string, so the
        // message prints a word in its place.
        EXPECT_EQ(kivo_halladc_settings_set_builtins(text), -1) << (text ? text : "null");
        EXPECT_EQ(KIVO::Builtins()->main_api_url[0], KIVO::DefaultBuiltins().main_api_url[0]);
        // Expects the switch to be on, which holds after the previous test because TearDown turned
        // it on again.
        EXPECT_TRUE(kivonet_isnat64enabled());
        EXPECT_EQ(KIVO::GetRoomAttendBuiltins()->report_host_release,
                  KIVO::DefaultRoomAttendBuiltins().report_host_release);
    }
}

}  // namespace
