// Where teaching-tool panels go and by what strip they can be dragged: the
// re-placement after the host area's size changes (the centre kept in
// proportion, else the nearer edges), centring, and the strip by role and
// tool kind.
#include <gtest/gtest.h>

#include <cmath>

#include "common/context/context_engine.h"
#include "managers/in_room/ui/teaching_tool_plugin/t_teaching_tool_web_view_plugin_model.h"
#include "managers/in_room/ui/teaching_tool_plugin/teaching_tool_placement.h"
#include "support/in_room_fixture.h"

namespace {

using sorvel::inroom::mgr::TTeachingToolWebViewPluginModel;
namespace placement = sorvel::inroom::mgr::teaching_tool_placement;

TEST(TeachingToolPlacementTest, APanelKeepsItsPlaceInProportionOrItsNearerEdges) {
    struct Case {
        const char* what;
        QSize newSize, oldSize;
        QPoint pos;
        QSize size;
        QPoint expected;
    } cases[] = {
        {"grown: the scaled centre fits", {2000, 1200}, {1000, 600}, {100, 100}, {300, 236}, {350, 318}},
        {"shrunk: anchored on the right and bottom edges", {500, 300}, {1000, 600}, {600, 300}, {300, 236},
         {149, 31}},
        {"shrunk: anchored on the left and top edges", {500, 300}, {1000, 600}, {100, 20}, {200, 100},
         {50, 10}},
        // Right and bottom are the last pixels the panel covers.
        {"anchors on pixel 900 and 536", {500, 300}, {1000, 600}, {601, 301}, {300, 236}, {150, 32}},
        // Equally near both edges: the far one wins.
        {"horizontal tie: the right edge", {500, 300}, {1000, 600}, {350, 100}, {301, 236}, {24, 50}},
        {"vertical tie: the bottom edge", {500, 300}, {1000, 600}, {100, 182}, {300, 237}, {50, 0}},
        {"a candidate on the top edge fits", {2000, 1200}, {1000, 600}, {100, -59}, {200, 236},
         {300, 0}},
        {"unchanged area", {1000, 600}, {1000, 600}, {37, 41}, {300, 236}, {37, 41}},
        {"outside its old area: anchored, then kept inside", {800, 600}, {400, 300}, {500, 364},
         {300, 236}, {500, 364}},
        {"touching the far edges fits", {500, 300}, {1000, 600}, {550, 246}, {300, 236}, {200, 64}},
        // An old size without area has no proportion: only clamped.
        {"zero old width", {800, 600}, {0, 600}, {100, 50}, {300, 236}, {100, 50}},
        {"zero old height, clamped", {400, 300}, {1000, 0}, {900, 500}, {300, 236}, {100, 64}},
        {"zero old size, panel larger than the area", {200, 100}, {0, 0}, {50, 50}, {300, 236}, {0, 0}},
        {"negative position clamped", {800, 600}, {0, 0}, {-40, -7}, {300, 236}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(placement::posAfterResize(c.newSize, c.oldSize, c.pos, c.size), c.expected);
    }
}

TEST(TeachingToolPlacementTest, ExtremeRatesStayIntegers) {
    // A tiny old area makes the rates huge: the result saturates, never wraps.
    const QPoint far = placement::posAfterResize({2000000000, 2000000000}, {1, 1}, {0, 0}, {2, 2});
    EXPECT_GE(far.x(), 0);
    EXPECT_GE(far.y(), 0);
    const QPoint none = placement::posAfterResize({0, 0}, {1000, 600}, {100, 100}, {300, 236});
    EXPECT_EQ(none, QPoint(0, 0));
}

TEST(TeachingToolPlacementTest, CentringTruncatesTowardZero) {
    EXPECT_EQ(placement::centred({1000, 600}, {300, 237}), QPoint(350, 181));
    EXPECT_EQ(placement::centred({200, 100}, {301, 236}), QPoint(-50, -68));
}

TEST(TeachingToolPlacementTest, TheDragStripFollowsTheLocalRoleAndTheToolKind) {
    sorvel_test::InRoomFixture room;
    TTeachingToolWebViewPluginModel record;
    record.setWidth(300);
    record.setHeight(236);
    struct Case {
        int role;  // -1: no member list service
        TTeachingToolWebViewPluginModel::PluginType type;
        QRect strip;
    } cases[] = {
        {1, TTeachingToolWebViewPluginModel::kPluginTypeTimer, {0, 0, 220, 42}},
        {1, TTeachingToolWebViewPluginModel::kPluginTypeClicker, {140, 0, 120, 42}},
        {2, TTeachingToolWebViewPluginModel::kPluginTypeTimer, {0, 0, 300, 236}},
        {2, TTeachingToolWebViewPluginModel::kPluginTypeClicker, {0, 0, 300, 42}},
        {4, TTeachingToolWebViewPluginModel::kPluginTypeClicker, {0, 0, 300, 42}},
        {32, TTeachingToolWebViewPluginModel::kPluginTypeTimer, {0, 0, 300, 236}},
        {1, TTeachingToolWebViewPluginModel::PluginType(3), {}},
        {0, TTeachingToolWebViewPluginModel::kPluginTypeTimer, {}},
        {0, TTeachingToolWebViewPluginModel::kPluginTypeClicker, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "role " << c.role << " type " << int(c.type));
        auto self = TMemberModelSharedPointer::create();
        self->setRole(TMemberRole(c.role));
        room.members->member = self;
        record.setType(c.type);
        EXPECT_EQ(record.getViewMovableRegion(), c.strip);
    }
    room.members->member.reset();
    record.setType(TTeachingToolWebViewPluginModel::kPluginTypeTimer);
    EXPECT_TRUE(record.getViewMovableRegion().isEmpty());
}

TEST(TeachingToolPlacementTest, NobodyDragsAPanelWithoutTheMemberListService) {
    TTeachingToolWebViewPluginModel record;
    record.setWidth(300);
    record.setHeight(236);
    record.setType(TTeachingToolWebViewPluginModel::kPluginTypeClicker);
    ASSERT_EQ(TContextEngine::context(TContextEngine::kContextTypeServices), nullptr);
    EXPECT_TRUE(record.getViewMovableRegion().isEmpty());
}

}  // namespace
