// The folder-tree steps of the "/cloud_disk" module on their own: records
// from reply elements, the merge and the choice of the next folder.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/modules/cloud_disk/kivo_halla_cloud_disk.h"

namespace {

using File = KIVO::KivoHallaCloudDisk::file;
using KIVO::KivoHallaCloudDisk;
using KIVO::UTILS::KivoJsonParser;

KivoJsonParser Json(const char* text) {
    return KivoJsonParser(text);
}

TEST(CloudDiskTreeTest, RecordsTakeTheirKeysByTypeAndIgnoreTheRest) {
    // Conversion depends on the field: text "1024" is accepted for the size and 1 for the flag,
    // but text "x" gives type 0.
    File record = KivoHallaCloudDisk::FileFromJson(
        Json("{\"file_id\":7,\"file_name\":\"n\",\"file_size\":\"1024\",\"file_type\":\"x\","
             "\"status\":-3,\"is_ppt_animation\":1,\"list\":[{\"file_id\":\"c\"}]}"));
    EXPECT_EQ(record.file_id, "");  // a number is no text
    EXPECT_EQ(record.file_name, "n");
    EXPECT_EQ(record.file_size, 1024u);
    EXPECT_EQ(record.file_type, 0u);
    EXPECT_EQ(record.status, -3);
    EXPECT_TRUE(record.is_ppt_animation);
    // Nested entries are not read here; InsertToFileList is what adds children to a folder.
    EXPECT_TRUE(record.list.empty());
    // Not an object: a record of defaults.
    EXPECT_EQ(KivoHallaCloudDisk::FileFromJson(Json("5")).file_id, "");
}

TEST(CloudDiskTreeTest, EntriesGoToTheRootOrTheirFolderDepthFirst) {
    std::vector<File> tree;
    const std::string folders =
        "[{\"file_id\":\"A\",\"file_type\":268435456},{\"file_id\":\"f\",\"file_type\":1},"
        "{\"file_id\":\"B\",\"file_type\":268435456}]";
    // The second argument names the folder that was listed and the last one the root. When they
    // are equal, the entries go to the top level.
    ASSERT_TRUE(KivoHallaCloudDisk::InsertToFileList(tree, "root", Json(folders.c_str()), "root"));
    ASSERT_EQ(tree.size(), 3u);
    // The caller keeps this set. CheckFileList only consults it, so choosing a folder does not
    // mark it as requested.
    std::set<std::string> requested{"root"};
    EXPECT_EQ(KivoHallaCloudDisk::CheckFileList(tree, requested), "A");

    ASSERT_TRUE(KivoHallaCloudDisk::InsertToFileList(
        tree, "A", Json("[{\"file_id\":\"A1\",\"file_type\":268435456}]"), "root"));
    requested.insert("A");
    EXPECT_EQ(KivoHallaCloudDisk::CheckFileList(tree, requested), "A1");
    // An empty listing marks the folder listed.
    ASSERT_TRUE(KivoHallaCloudDisk::InsertToFileList(tree, "A1", Json("[]"), "root"));
    EXPECT_TRUE(tree[0].list[0].listed_empty);
    // A1 was not added to the set, so it is its empty listing alone that rules it out. Without
    // that mark it would be chosen again.
    EXPECT_EQ(KivoHallaCloudDisk::CheckFileList(tree, requested), "B");
    // "list" that is not an array counts as empty; an unknown folder takes nothing.
    ASSERT_TRUE(KivoHallaCloudDisk::InsertToFileList(tree, "B", Json("{\"a\":1}"), "root"));
    EXPECT_FALSE(KivoHallaCloudDisk::InsertToFileList(tree, "Z", Json("[{}]"), "root"));
    // Files never take entries.
    EXPECT_FALSE(KivoHallaCloudDisk::InsertToFileList(tree, "f", Json("[{}]"), "root"));
    // An empty id means that nothing is left to request. B is ruled out by its empty listing, and
    // the rejected inserts have added no folder.
    EXPECT_EQ(KivoHallaCloudDisk::CheckFileList(tree, requested), "");

    std::vector<KIVO::VariantMap> json;
    KivoHallaCloudDisk::GenerateFileJson(tree, json);
    ASSERT_EQ(json.size(), 3u);
    // Folders get a "list" key and files do not. The listed_empty mark serves the walk alone and
    // stays out of the JSON.
    EXPECT_EQ(json[0].count("list"), 1u);
    EXPECT_EQ(json[1].count("list"), 0u);
    EXPECT_EQ(json[0].count("listed_empty"), 0u);
}

TEST(CloudDiskTreeTest, FoldersAlreadyRequestedOrWithoutIdAreNotChosen) {
    std::vector<File> tree;
    KivoHallaCloudDisk::InsertToFileList(
        tree, "",
        Json("[{\"file_id\":\"\",\"file_type\":268435456},{\"file_id\":\"D\",\"file_type\":"
             "268435456},{\"file_id\":\"E\",\"file_type\":268435456}]"),
        "");
    // Being in the set is enough to pass a folder over, even while its own list is still unfilled:
    // D is skipped next, then E.
    EXPECT_EQ(KivoHallaCloudDisk::CheckFileList(tree, {""}), "D");
    EXPECT_EQ(KivoHallaCloudDisk::CheckFileList(tree, {"", "D"}), "E");
    EXPECT_EQ(KivoHallaCloudDisk::CheckFileList(tree, {"", "D", "E"}), "");
}

}  // namespace
