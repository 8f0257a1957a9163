/*
 * Checks that the plug-in record starts with fixed defaults and hands back unchanged what its
 * setters were given.
 */
#include <gtest/gtest.h>

#include "common/models/teaching_tool_web_plugin_model.h"

namespace {

TEST(WebPluginModelTest, DefaultRecord) {
    const TeachingToolWebPluginModel model;
    EXPECT_EQ(model.type(), TeachingToolWebPluginModel::kPluginTypeTimer);
    EXPECT_EQ(model.width(), 0);
    EXPECT_EQ(model.height(), 0);
    // (-1, -1) is the default position, so it can be told from a record placed at (0, 0).
    EXPECT_EQ(model.pos(), QPoint(-1, -1));
    EXPECT_TRUE(model.url().isEmpty());
    EXPECT_EQ(model.pluginId(), 0u);
}

TEST(WebPluginModelTest, SettersStoreUnchanged) {
    TeachingToolWebPluginModel model;
    model.setType(TeachingToolWebPluginModel::kPluginTypeClicker);
    model.setWidth(-5);  // nothing is validated
    model.setHeight(240);
    model.setPos(QPoint(10, 20));
    model.setUrl("qrc:/plugins/clicker.html");
    // All 64 bits set: a narrower or signed step on the way would change it.
    model.setPluginId(0xFFFFFFFFFFFFFFFFull);
    // Read back through a copy, so a field the copy dropped would fail too.
    const TeachingToolWebPluginModel copy = model;
    EXPECT_EQ(copy.type(), TeachingToolWebPluginModel::kPluginTypeClicker);
    EXPECT_EQ(copy.width(), -5);
    EXPECT_EQ(copy.height(), 240);
    EXPECT_EQ(copy.pos(), QPoint(10, 20));
    EXPECT_EQ(copy.url(), "qrc:/plugins/clicker.html");
    EXPECT_EQ(copy.pluginId(), 0xFFFFFFFFFFFFFFFFull);
}

}  // namespace
