// The share record: reading it from the service's JSON and writing it back.
#include <string>

#include <gtest/gtest.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/modules/share/kivo_halla_share_cache.h"
#include "datacenter/kernel/request/kivo_request_builder.h"

namespace {

using KIVO::KivoHallaShareCache;
using KIVO::UTILS::KivoJsonParser;

std::string Written(const KivoHallaShareCache::Share& share) {
    KIVO::VariantMap map = KIVO::GenerateShareJson(share);
    kivo::strutf8 text = KIVO::ConvertVariantMapToJSON(map);
    return std::string(text.c_str(), text.size());
}

TEST(ShareCacheTest, ANewRecordIsWrittenWithAllItsKeysInKeyOrder) {
    EXPECT_EQ(Written(KivoHallaShareCache::Share()),
              R"({"create_time":0,"creator_id":0,"creator_name":"","id":"","meta_data":"",)"
              R"("sheet_index":1,"title":"","type":0,"video_play_state":0})");
}

TEST(ShareCacheTest, UpdateConvertsValuesAndReportsOnlyRealChanges) {
    KivoHallaShareCache::Share share;
    // Numbers may come as decimal texts; non-text values read as empty texts.
    EXPECT_TRUE(KIVO::UpdateShareFromJson(
        share,
        KivoJsonParser(R"({"id":"s1","title":5,"type":"3","creator_id":"18446744073709551615",)"
                       R"("create_time":12,"sheet_index":"x","meta_data":"{\"a\":1}"})")));
    EXPECT_EQ(Written(share),
              R"({"create_time":12,"creator_id":18446744073709551615,"creator_name":"","id":"s1",)"
              R"("meta_data":"{\"a\":1}","sheet_index":0,"title":"","type":3,"video_play_state":0})");

    // The same values again, or keys it lacks: nothing changes.
    EXPECT_FALSE(KIVO::UpdateShareFromJson(share, KivoJsonParser(R"({"id":"s1","type":3})")));
    EXPECT_FALSE(KIVO::UpdateShareFromJson(share, KivoJsonParser("{}")));
    EXPECT_FALSE(KIVO::UpdateShareFromJson(share, KivoJsonParser("not json")));
    EXPECT_TRUE(KIVO::UpdateShareFromJson(share, KivoJsonParser(R"({"creator_name":"Zoë"})")));
    EXPECT_EQ(share.creator_name, "Zoë");
    EXPECT_EQ(share.create_time, 12u);

    // The play state of a media share is kept beside the sheet index.
    EXPECT_TRUE(KIVO::UpdateShareFromJson(share, KivoJsonParser(R"({"video_play_state":3})")));
    EXPECT_EQ(share.video_play_state, 3);
    EXPECT_FALSE(KIVO::UpdateShareFromJson(share, KivoJsonParser(R"({"sheet_index":0})")));
    EXPECT_EQ(share.video_play_state, 3);
}

}  // namespace
