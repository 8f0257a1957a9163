// The cloud disk end to end: the cloud-disk manager and service over the
// gateway manager and the real gateway and data-centre libraries with their
// own "/cloud_disk" module, the fake room service on loopback answering
// each page of a folder as the room service would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "managers/global/logic/cloud_disk/t_cloud_disk_cpp_mgr.h"
#include "services/cloud_disk/t_cloud_disk_service.h"
#include "support/program_world.h"
#include "support/qt_print.h"
#include "support/room_services_world.h"
#include "testing/qt_wait.h"

using sorvel::global::mgr::TCloudDiskCppMgr;
using sorvel::services::TCloudDiskService;

namespace {

struct World : sorvel_test::RoomServicesWorld {
    bool start() { return RoomServicesWorld::start("sorvel_cloud_disk_integration"); }
};

World& world() {
    return sorvel_test::programWorld<World>();
}

// A list_folder reply entry of the fake with `count` entries from `first`.
std::string pageReply(int first, int count) {
    std::string list;
    for (int i = first; i < first + count; ++i) {
        list += (list.empty() ? "" : ",") + std::string("{\"file_id\":\"e") + std::to_string(i) +
                "\",\"file_name\":\"n" + std::to_string(i) +
                ".pdf\",\"file_type\":8,\"status\":16,\"file_size\":" + std::to_string(1000 + i) +
                "}";
    }
    return "{\"code\":0,\"data\":{\"list\":[" + list + "],\"has_more\":false}}";
}

class CloudDiskIntegrationTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_FALSE(world().initResults.isEmpty()); }
    void SetUp() override {
        ASSERT_TRUE(world().room->Reset());
        world().services->addInterface("Sorvel.ITCloudDiskService", &service);
    }
    void TearDown() override { world().services->removeInterface("Sorvel.ITCloudDiskService"); }

    TCloudDiskService service;
    TCloudDiskCppMgr manager;
};

TEST_F(CloudDiskIntegrationTest, AFolderOfFortyFiveEntriesArrivesWhole) {
    room_test::RoomFake& room = *world().room;
    ASSERT_TRUE(room.Script("/cloud_disk/list_folder?page=0", {pageReply(0, 20)}));
    ASSERT_TRUE(room.Script("/cloud_disk/list_folder?page=1", {pageReply(20, 20)}));
    ASSERT_TRUE(room.Script("/cloud_disk/list_folder?page=2", {pageReply(40, 5)}));
    ASSERT_TRUE(room.Script("/cloud_disk/list_folder", {"{\"code\":3}"}));

    bool answered = false;
    int code = -1;
    QVector<ITCloudDiskCppMgr::Model> models;
    manager.listFiles("d1", kCloudDiskZoomTypeRoom,
                      [&](const QVector<ITCloudDiskCppMgr::Model>& got, int err) {
                          answered = true;
                          models = got;
                          code = err;
                      });
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return answered; }));
    EXPECT_EQ(code, 0);
    ASSERT_EQ(models.size(), 45);
    for (int i = 0; i < 45; ++i) {
        EXPECT_EQ(models[i]->id(), QString("e%1").arg(i));
        EXPECT_EQ(models[i]->fileSize(), 1000u + i);
    }
    EXPECT_EQ(models[44]->title(), "n44.pdf");

    const std::vector<room_test::ReceivedRequest> sent = room.SentTo("/cloud_disk/list_folder");
    ASSERT_EQ(sent.size(), 3u);
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].error, "");
        EXPECT_EQ(sent[i].Raw("page"), std::to_string(i));
        EXPECT_EQ(sent[i].Raw("page_size"), "20");
        EXPECT_EQ(sent[i].Text("file_id"), "d1");
        EXPECT_EQ(sent[i].Raw("zoom_type"), "1");
        // The module's own fields, one token rule: no empty token of ours.
        EXPECT_EQ(sent[i].Raw("verify_type"), "3");
        EXPECT_EQ(sent[i].Count("sdk_token"), 0u);
    }
}

}  // namespace
