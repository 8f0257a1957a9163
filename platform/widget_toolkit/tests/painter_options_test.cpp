// Painter option models read from a toolbar configuration (refused sections
// included), their pop-up content on real widgets, the exclusive widget
// group, and what the canvas column asks of the tool bar and element list:
// a vertical layout, a tool disabled, a collapse to one tool.
#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QTemporaryFile>

#include "platform/widget_toolkit/kivo_exclusive_widget_group.h"
#include "platform/widget_toolkit/kivo_painter_option_model.h"
#include "platform/widget_toolkit/kivo_painter_option_widget.h"
#include "platform/widget_toolkit/kivo_tool_bar.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"

namespace {

// Writes one JSON configuration to a temporary file and checks what the option models and the tool
// list make of it. The path to the file is static state of KivoToolElementList that the option
// models depend on too, so it is set before a model or list is built and reset afterwards. Choices
// then go into the models by direct calls or by clicks on real widgets, and QSignalSpy counts what
// is announced.
constexpr char kConfiguration[] = R"({
  "tools": [
    {"name": "a", "icon": "general_close", "checkable": true, "condition": "c"},
    {"name": "b", "icon": "general_close", "checkable": true, "condition": "c"},
    {"name": "c", "icon": "general_close", "checkable": true}
  ],
  "pen": {"sections": [
    {"name": "color", "kind": "color", "items": [{"data": "#ff0000"}, {"data": "#00ff00"}]},
    {"name": "style", "kind": "check", "items": [{"data": "bold", "icon": "general_close"},
                                                 {"data": "italic"}]},
    {"name": "color", "kind": "size", "items": [{"data": 1}]},
    {"name": "odd", "kind": "sparkle", "items": [{"data": 1}]},
    {"name": "empty", "kind": "size", "items": []},
    {"name": "", "kind": "size", "items": [{"data": 1}]},
    {"name": "size", "kind": "size", "items": [{"data": 2}, {"data": 8}]}
  ]},
  "listed": [{"data": 1}]
})";

class PainterOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(file.open());
        file.write(kConfiguration);
        // The models open the file by its name, so bytes still held in this object's buffer would
        // be missing from what they read.
        file.flush();
        KivoToolElementList::setConfigurationPath(file.fileName());
    }
    void TearDown() override { KivoToolElementList::setConfigurationPath(QString()); }

    // Lives as long as the fixture; the file on disk is removed when this object is destroyed.
    QTemporaryFile file;
};

TEST_F(PainterOptionsTest, SectionsComeFromTheConfigurationAndBrokenOnesAreRefused) {
    KivoPainterOptionModel model(QStringLiteral("pen"));
    // Order follows the configuration. The second "color" is dropped as a duplicate while the
    // first stays, and "odd" falls out for its unknown kind, "empty" for having no items and the
    // last one for its blank name.
    EXPECT_EQ(model.sectionNames(), QStringList({"color", "style", "size"}));
    // A fresh model has the first item of a section selected, so "size" starts with the data 2. An
    // unknown section gives -1 and an invalid QVariant instead.
    EXPECT_EQ(model.currentSelectIndex("color"), 0);
    EXPECT_EQ(model.curSelUserData("size").toInt(), 2);
    EXPECT_EQ(model.currentSelectIndex("nothing"), -1);
    EXPECT_FALSE(model.curSelUserData("nothing").isValid());
    // One name is not in the configuration, one leads to a plain array without sections, and one
    // is empty; each gives a model with no sections.
    for (const char* name : {"missing", "listed", ""})
        EXPECT_TRUE(KivoPainterOptionModel(QString::fromLatin1(name)).sections().isEmpty()) << name;
}

TEST(PainterOptionsLimitTest, ASectionOfMoreItemsThanAPopupHoldsIsRefused) {
    // Builds the inside of a JSON array: items(3) gives three objects whose data are 0, 1 and 2,
    // joined by commas.
    const auto items = [](int count) {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << QStringLiteral("{\"data\": %1}").arg(i);
        return list.join(',');
    };
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(QStringLiteral(R"({"m": {"sections": [
        {"name": "most", "kind": "size", "items": [%1]},
        {"name": "over", "kind": "size", "items": [%2]}]}})")
                   .arg(items(64), items(65))
                   .toUtf8());
    file.flush();
    KivoToolElementList::setConfigurationPath(file.fileName());
    KivoPainterOptionModel model(QStringLiteral("m"));
    // The model keeps what it read when it was built, so the path can go back at once. This test
    // has no fixture to reset it.
    KivoToolElementList::setConfigurationPath(QString());
    // 64 items are accepted and 65 are not. The longer section is refused whole, not cut down to
    // 64.
    EXPECT_EQ(model.sectionNames(), QStringList({"most"}));
}

TEST_F(PainterOptionsTest, SettersAreSilentAndUserChoicesAnnounceRealChangesOnly) {
    KivoPainterOptionModel model(QStringLiteral("pen"));
    QSignalSpy selected(&model, &KivoPainterOptionModel::sigCurSelUserDataChanged);
    QSignalSpy checked(&model, &KivoPainterOptionModel::sigCurCheckedChanged);
    model.setCurrentSelectIndex("size", 1);
    model.setItemChecked("style", 0, true);
    EXPECT_EQ(model.curSelUserData("size").toInt(), 8);
    EXPECT_TRUE(model.isItemChecked("style", 0));
    EXPECT_EQ(selected.count() + checked.count(), 0);

    // Index 1 is current already through the silent setter, 2 is one past the two items, and -1 is
    // below the range; none of them may emit.
    model.selectByUser("size", 1);
    model.selectByUser("size", 2);
    model.selectByUser("size", -1);
    EXPECT_EQ(selected.count(), 0) << "the same item or one out of range";
    model.selectByUser("size", 0);
    ASSERT_EQ(selected.count(), 1);
    // The selection signal carries the section's name and the item's data, not its index: index 0
    // arrives as 2.
    EXPECT_EQ(selected.at(0).at(0).toString(), "size");
    EXPECT_EQ(selected.at(0).at(1).toInt(), 2);

    // Item 0 was checked by the silent setter above, so checking it again changes nothing and
    // stays unannounced.
    model.setItemCheckedByUser("style", 0, true);
    EXPECT_EQ(checked.count(), 0);
    model.setItemCheckedByUser("style", 1, true);
    ASSERT_EQ(checked.count(), 1);
    // Unlike a selection, a check is announced with the item's index and its new state.
    EXPECT_EQ(checked.at(0), QVariantList({"style", 1, true}));
}

TEST_F(PainterOptionsTest, TheOptionWidgetsItemsChooseThroughTheModel) {
    KivoPainterOptionModel model(QStringLiteral("pen"));
    KivoPainterOptionWidget widget;
    widget.setOptionModel(&model);
    widget.resize(232, 170);
    widget.show();
    QSignalSpy selected(&model, &KivoPainterOptionModel::sigCurSelUserDataChanged);
    QSignalSpy checked(&model, &KivoPainterOptionModel::sigCurCheckedChanged);
    ASSERT_NE(widget.item("color", 1), nullptr);
    // The section has two items, so index 2 yields null and not a widget.
    EXPECT_EQ(widget.item("color", 2), nullptr);
    widget.item("color", 1)->click();
    EXPECT_EQ(model.currentSelectIndex("color"), 1);
    EXPECT_TRUE(widget.item("color", 1)->isCurrent());
    EXPECT_FALSE(widget.item("color", 0)->isCurrent());
    widget.item("style", 1)->click();
    widget.item("style", 1)->click();
    EXPECT_EQ(selected.count(), 1);
    ASSERT_EQ(checked.count(), 2) << "a check item switches on, then off";
    EXPECT_EQ(checked.at(1), QVariantList({"style", 1, false}));

    const QImage picture = widget.grab().toImage();
    // The item's centre is mapped into the option widget's coordinates because the grabbed picture
    // starts at that widget's corner.
    const QPoint centre = widget.item("color", 1)->mapTo(&widget, widget.item("color", 1)->rect().center());
    EXPECT_EQ(picture.pixelColor(centre), QColor("#00ff00"));

    // A null model detaches the widget from the one it showed.
    widget.setOptionModel(nullptr);
    EXPECT_EQ(widget.optionModel(), nullptr);
}

TEST_F(PainterOptionsTest, AnExclusiveGroupShowsOneWidgetAtATime) {
    QWidget host;
    KivoExclusiveWidgetGroup group;
    auto* first = new QWidget(&host);
    auto* second = new QWidget(&host);
    group.addWidget(first);
    group.addWidget(second);
    group.addWidget(nullptr);
    host.show();
    second->hide();
    EXPECT_EQ(group.visibleWidget(), first);
    second->show();
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(group.visibleWidget(), second);
    // The group must forget a deleted member, as showing the first widget again would otherwise
    // reach a dangling pointer.
    delete second;
    first->show();
    EXPECT_EQ(group.visibleWidget(), first);
}

TEST_F(PainterOptionsTest, TheToolBarCollapsesToOneToolAndDisablesOne) {
    KivoToolElementList list(QStringLiteral("tools"));
    // The interpreter captures this flag by reference. Tools "a" and "b" carry a condition and "c"
    // has none, so while the flag is true "b" passes and "a" does not, and "c" is left to the
    // bar's own collapse.
    bool collapsedOnly = false;
    list.attachEvalInterpreter(
        [&](const QString& name, const QString&) { return !collapsedOnly || name == "b"; });
    KivoToolBar bar;
    bar.setToolLayout(Qt::Vertical, 16, QMargins(0, 16, 0, 14));
    bar.setToolElements(&list);
    bar.show();
    EXPECT_GT(bar.toToolButton("b")->y(), bar.toToolButton("a")->y()) << "a column";

    list.setToolChecked("b", true, false, false);
    list.setToolChecked("c", true, false, false);
    EXPECT_TRUE(list.isToolChecked("b"));
    EXPECT_FALSE(list.isToolChecked("a"));
    EXPECT_FALSE(list.isToolChecked("nothing"));
    // Two tools can be checked at the same time; checking "c" does not release "b".
    EXPECT_EQ(list.currentCheckedTool(), QStringList({"b", "c"}));

    // Set before the collapse, because that call evaluates the conditions again and would
    // otherwise still find "a" visible. The expansion below needs the same order.
    collapsedOnly = true;
    bar.setToolElementCollapse("b");
    EXPECT_EQ(bar.collapsedTool(), "b");
    EXPECT_FALSE(list.isToolVisible("a")) << "the list's conditions are decided again";
    EXPECT_TRUE(bar.toToolButton("a")->isHidden());
    EXPECT_FALSE(bar.toToolButton("b")->isHidden());
    EXPECT_TRUE(bar.toToolButton("c")->isHidden()) << "unconditioned, still not the one";
    collapsedOnly = false;
    bar.setToolElementExpand();
    for (const char* name : {"a", "b", "c"})
        EXPECT_FALSE(bar.toToolButton(name)->isHidden()) << name;

    // Visibility set on the list reaches the bar's button without a further call to the bar.
    list.setVisible("c", false);
    EXPECT_TRUE(bar.toToolButton("c")->isHidden());
    list.setVisible("c", true);
    EXPECT_FALSE(bar.toToolButton("c")->isHidden());

    QSignalSpy triggered(&list, &KivoToolElementList::triggered);
    bar.setToolBarEnabled("a", false);
    // Qt ignores click() on a disabled button, so nothing reaches the list's triggered signal
    // until the tool is enabled again.
    bar.toToolButton("a")->click();
    EXPECT_EQ(triggered.count(), 0);
    bar.setToolBarEnabled("a", true);
    bar.toToolButton("a")->click();
    EXPECT_EQ(triggered.count(), 1);
}

}  // namespace
