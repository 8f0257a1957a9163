/*
 * Exercises a list that reads named tools from a JSON file and a bar that shows them as buttons
 * with drop-downs. The configuration path is shared by the lists, so it is set before a list is
 * built and cleared afterwards. A click runs from button to action to the list's validation, and
 * comes out as the triggered signal unless refused. Visibility runs the other way: conditions and
 * control flags take effect when updateByEvalInterpreter is called, and the bar's buttons follow.
 * Menu and painter functions are registered on the bar before it receives its list, because it
 * builds its buttons at that point.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleOptionToolButton>
#include <QTemporaryFile>
#include <QTranslator>
#include <QtTest>

#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_bar.h"
#include "platform/widget_toolkit/kivo_tool_bar_widget_action.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "testing/qt_wait.h"

namespace {

// Each top-level key is one list. "nested" holds the awkward cases: "plain" appears again under
// "share", a separator stands among the children, and l0 to l4 nest five levels deep. "broken" is
// an object where an array is expected.
constexpr char kConfiguration[] = R"({
  "tools": [
    {"name": "a", "text": "A", "tooltip": "Tip <a>", "icon": "general_close"},
    {"name": "b", "text": "B", "condition": "role:host"},
    {"name": "c", "text": "C", "checkable": true, "menu_type": "console"},
    {"name": "rec", "text": "Rec", "checkable": true}
  ],
  "nested": [
    {"name": "plain", "text": "Plain"},
    {"name": "share", "text": "Share", "menu_type": "console", "children": [
      {"name": "share__one", "text": "One"},
      {"name": "share__line", "separator": true},
      {"name": "share__gated", "text": "Gated", "condition": "role:host"},
      {"name": "plain", "text": "Again"},
      {"name": "share__sub", "text": "Sub", "menu_type": "console"},
      {"name": "share__deep", "text": "Deep", "children": [
        {"name": "share__deep__leaf", "text": "Leaf"}
      ]}
    ]},
    {"name": "l0", "children": [{"name": "l1", "children": [{"name": "l2", "children": [
      {"name": "l3", "children": [{"name": "l4"}]}]}]}]}
  ],
  "captions": [
    {"name": "long", "text": "A rather long caption", "tooltip": "Opens the long one", "icon": "general_close"},
    {"name": "short", "text": "Hi", "tooltip": "Hi", "icon": "general_close"},
    {"name": "medium", "text": "Medium", "tooltip": "Middling", "icon": "general_close"},
    {"name": "other", "text": "Another long caption here", "icon": "general_close"}
  ],
  "broken": {"name": "x"}
})";

// Points the lists at a configuration of this test for its lifetime.
class ToolBarTest : public ::testing::Test {
  protected:
    // The write is buffered, so it is flushed before a list opens the file by its name. The path
    // must be in place before a test builds its list.
    void SetUp() override {
        ASSERT_TRUE(m_file.open());
        m_file.write(kConfiguration);
        m_file.flush();
        KivoToolElementList::setConfigurationPath(m_file.fileName());
    }
    // Clears the shared path, which would otherwise still name this test's file after its removal.
    void TearDown() override { KivoToolElementList::setConfigurationPath(QString()); }

    // The file is deleted together with this object, so it is a member and lasts for the whole
    // test.
    QTemporaryFile m_file;
};

// Sends press and release straight to the widget, with no window system or hit testing between.
// The handlers have run by the time it returns, though work they queue has not. The release
// reports no button held, since the left one is already up.
void click(QWidget* target) {
    const QPoint centre = target->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, target->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, target->mapToGlobal(centre),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

TEST_F(ToolBarTest, ReadsElementsWithTheirActionsAndAnswersNothingForUnknownLists) {
    KivoToolElementList list("tools");
    EXPECT_EQ(list.toolNames(), QStringList({"a", "b", "c", "rec"}));
    ASSERT_NE(list.action("c"), nullptr);
    EXPECT_EQ(list.action("c")->objectName(), "c");
    EXPECT_TRUE(list.action("c")->isCheckable());
    EXPECT_EQ(list.action("c")->text(), "C");
    // The angle brackets must come through as written in the configuration.
    EXPECT_EQ(list.action("a")->toolTip(), "Tip <a>");
    EXPECT_EQ(list.action("missing"), nullptr);

    // Three ways to have no list: a name the file lacks, an empty name, and a value that is not an
    // array. Each gives a list without elements.
    for (const char* name : {"unknown", "", "broken"}) {
        KivoToolElementList empty(name);
        EXPECT_TRUE(empty.elements().isEmpty()) << name;
    }
    EXPECT_TRUE(KivoThemer::instance()->truncateIcon("no_such_icon").isNull());
}

// A translator that knows two texts of one context.
class TwoTexts : public QTranslator {
  public:
    // The base class counts as empty until a catalogue is loaded, and Qt announces no language
    // change for an empty translator. This one loads none, so it says for itself that it has
    // texts.
    bool isEmpty() const override { return false; }
    // A null string tells Qt that this translator has no answer, so the search goes on and ends
    // with the source text itself.
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "room") != 0)
            return QString();
        if (qstrcmp(source, "tool_camera") == 0)
            return QStringLiteral("Camera");
        if (qstrcmp(source, "tool_camera_tip") == 0)
            return QStringLiteral("Turn the camera on or off");
        return QString();
    }
};

// The same two tools are read once with a translation context and once without. Only the first
// round may turn "tool_camera" into "Camera"; the second shows the text as written.
TEST(ToolElementTextsTest, ATranslationContextLooksTheTextsUpAsSourceTexts) {
    TwoTexts translator;
    QCoreApplication::installTranslator(&translator);
    for (const bool withContext : {true, false}) {
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        // Only the start of the JSON differs between the rounds: the first puts a
        // "translation_context" key before the list.
        file.write(QByteArray(withContext ? R"({"translation_context": "room", )" : "{") +
                   R"("tools": [{"name": "camera", "text": "tool_camera",
                       "tooltip": "tool_camera_tip"},
                      {"name": "mic", "text": "tool_mic", "tooltip": ""}]})");
        file.flush();
        KivoToolElementList::setConfigurationPath(file.fileName());
        KivoToolElementList list("tools");
        ASSERT_EQ(list.toolNames(), QStringList({"camera", "mic"}));
        EXPECT_EQ(list.action("camera")->text(), withContext ? "Camera" : "tool_camera");
        EXPECT_EQ(list.action("camera")->toolTip(),
                  withContext ? "Turn the camera on or off" : "tool_camera_tip");
        // A text the translators lack stands for itself.
        EXPECT_EQ(list.action("mic")->text(), "tool_mic");
    }
    // This test has no fixture to clear the path, so it does so itself.
    KivoToolElementList::setConfigurationPath(QString());
    QCoreApplication::removeTranslator(&translator);
}

// Two sources decide whether a tool shows: its own condition, put to the interpreter, and a
// control flag set by the caller. Both must allow it, and a change counts only after the next
// update.
TEST_F(ToolBarTest, InterpreterAndControlFlagsDecideVisibility) {
    KivoToolElementList list("tools");
    QStringList asked;
    list.attachEvalInterpreter([&asked](const QString& name, const QString& condition) {
        asked << name + "=" + condition;
        return name != "b";
    });
    // Listens before the first update, so the change that hides b is counted.
    QSignalSpy changed(&list, &KivoToolElementList::visibleChanged);
    list.updateByEvalInterpreter();
    EXPECT_FALSE(list.isToolVisible("b"));
    EXPECT_FALSE(list.action("b")->isVisible());
    EXPECT_TRUE(list.isToolVisible("a"));
    EXPECT_EQ(asked, QStringList({"b=role:host"}));  // no condition: nothing to ask
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(0).toBool()) << "some element still shows";
    list.updateByEvalInterpreter();
    EXPECT_EQ(changed.count(), 1) << "nothing changed, nothing announced";
    // This interpreter says no to whatever it is asked, yet the three hide flags with "true" must
    // still work. A flag's literal "true" therefore does not depend on the interpreter's answer.
    list.attachEvalInterpreter([](const QString&, const QString&) { return false; });
    list.updateToolVisibleControlFlag("a", KivoToolElementList::kToolVisibleHide, "true");
    list.updateToolVisibleControlFlag("c", KivoToolElementList::kToolVisibleHide, "true");
    list.updateToolVisibleControlFlag("rec", KivoToolElementList::kToolVisibleHide, "true");
    list.updateByEvalInterpreter();
    ASSERT_EQ(changed.count(), 2);
    EXPECT_FALSE(changed.at(1).at(0).toBool()) << "none shows";
    // Refuses only b again, so that for a the flags alone decide in the cases below.
    list.attachEvalInterpreter([&asked](const QString& name, const QString& condition) {
        asked << name + "=" + condition;
        return name != "b";
    });

    struct Case {
        KivoToolElementList::ToolVisibleControlFlag flag;
        QString condition;
        bool visible;
    };
    // Hide with "true" hides the tool; Show follows its condition. In the second row the
    // interpreter would answer yes for a, but the literal "false" still hides it.
    const Case cases[] = {
        {KivoToolElementList::kToolVisibleHide, "true", false},
        {KivoToolElementList::kToolVisibleShow, "false", false},
        {KivoToolElementList::kToolVisibleShow, "true", true},
    };
    for (const Case& c : cases) {
        list.updateToolVisibleControlFlag("a", c.flag, c.condition);
        list.updateByEvalInterpreter();
        EXPECT_EQ(list.isToolVisible("a"), c.visible) << c.flag << " " << c.condition.toStdString();
    }
    // With the control showing, the element's own condition still decides.
    list.updateToolVisibleControlFlag("b", KivoToolElementList::kToolVisibleShow, "true");
    // The flag now lets b show, but the interpreter still refuses its "role:host", so b stays
    // hidden.
    list.updateByEvalInterpreter();
    EXPECT_FALSE(list.isToolVisible("b"));
}

TEST_F(ToolBarTest, AllowUseAndValidationStopTriggers) {
    KivoToolElementList list("tools");
    QSignalSpy triggered(&list, &KivoToolElementList::triggered);
    // The property is set before the action is registered, so registering must apply it at once.
    // Later the property change alone has to enable the action again.
    list.action("rec")->setProperty("allow_use", false);
    list.addNeedJudgeAllowUseAction("rec");
    EXPECT_FALSE(list.action("rec")->isEnabled());
    // Qt ignores trigger() on a disabled action, so the list hears nothing.
    list.action("rec")->trigger();
    EXPECT_EQ(triggered.count(), 0);
    list.action("rec")->setProperty("allow_use", true);
    EXPECT_TRUE(list.action("rec")->isEnabled());
    list.action("rec")->trigger();
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered.at(0).at(0).toString(), "rec");
    // The second argument is the new checked state: "rec" starts unchecked and this trigger turns
    // it on.
    EXPECT_TRUE(triggered.at(0).at(1).toBool());

    // A checkable action flips its state before it reports the trigger. When validation refuses,
    // the list has to flip it back, and that is what the unchecked state below shows.
    list.setTriggerValidate([](const QString& name, bool) { return name != "c"; });
    list.action("c")->trigger();
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_FALSE(list.action("c")->isChecked()) << "a cancelled trigger keeps the old state";

    // The third argument decides whether triggered is sent: false leaves the count at 1, true
    // raises it to 2. Validation still refuses c at this point, yet both calls take effect.
    list.setToolChecked("c", true, false, true);
    EXPECT_TRUE(list.action("c")->isChecked());
    EXPECT_EQ(triggered.count(), 1);
    list.setToolChecked("c", false, true, true);
    EXPECT_EQ(triggered.count(), 2);
}

// Follows one bar through its life: building, hiding from two sides, opening and removing a menu,
// and taking a second list.
TEST_F(ToolBarTest, BarBuildsButtonsMenusInsideAndFollowsVisibility) {
    QWidget host;
    auto* bar = new KivoToolBar(&host);
    EXPECT_FALSE(bar->isWindow());
    auto* list = new KivoToolElementList("tools", bar);
    int built = 0;
    // Registered before the bar gets its list, since menu content is built then. Only c has the
    // menu type "console", so the function runs once.
    bar->registerCustomMenuWidgetFunc(
        "console", [&built, bar](QAction* action, QAction*, const QSize&) {
            ++built;
            auto* menuAction = new KivoToolBarWidgetAction(bar);
            menuAction->setDefaultWidget(new QLabel(action->objectName()));
            return menuAction;
        });
    list->attachEvalInterpreter([](const QString& name, const QString&) { return name != "b"; });
    // Conditions are worked out before the bar sees the list, so b's button must be hidden from
    // the start.
    list->updateByEvalInterpreter();
    bar->setToolElements(list);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(bar->currentToolElements(), list);
    ASSERT_NE(bar->toToolButton("c"), nullptr);
    EXPECT_NE(bar->toToolElementMenuAction("c"), nullptr);
    EXPECT_EQ(bar->toToolElementMenuAction("a"), nullptr);
    EXPECT_TRUE(bar->toToolButton("b")->isHidden());
    EXPECT_FALSE(bar->toToolButton("a")->isHidden());

    // The bar remembers the caller's hiding apart from the list's conditions. When the interpreter
    // later allows everything, b appears but a stays hidden.
    bar->setToolElementVisible("a", false);
    EXPECT_TRUE(bar->toToolButton("a")->isHidden());
    list->attachEvalInterpreter([](const QString&, const QString&) { return true; });
    list->updateByEvalInterpreter();
    EXPECT_FALSE(bar->toToolButton("b")->isHidden());
    EXPECT_TRUE(bar->toToolButton("a")->isHidden()) << "the caller's hiding wins";

    host.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&host] { return host.isVisible(); }));
    // One click does two things: it triggers the action, which checks c, and it opens the menu.
    // The opening may come later, so it is waited for.
    bar->toToolButton("c")->click();
    ASSERT_TRUE(kivo_testing::waitUntil([bar] { return bar->isMenuVisible("c"); }));
    EXPECT_TRUE(list->action("c")->isChecked()) << "the click also triggered the action";
    bar->hideMenu();
    EXPECT_FALSE(bar->isMenuVisible("c"));
    EXPECT_TRUE(bar->toToolButton("c")->isMenuArrowEnabled());
    EXPECT_FALSE(bar->toToolButton("a")->isMenuArrowEnabled());

    // The buttons sit side by side in the bar.
    kivo_testing::drainEvents();
    // right() is the last column inside a rectangle, so touching buttons may have 99 and 100, and
    // 99 < 101 holds. The extra 1 tolerates a single shared column.
    EXPECT_LT(bar->toToolButton("c")->geometry().right(),
              bar->toToolButton("rec")->geometry().left() + 1);

    QPointer<KivoToolBarWidgetAction> menuAction = bar->toToolElementMenuAction("c");
    // Without its menu, c loses the arrow and a click opens nothing. Queued work is run before the
    // check, so a delayed opening would be noticed.
    bar->removeToolElementMenuAction("c");
    EXPECT_EQ(bar->toToolElementMenuAction("c"), nullptr);
    EXPECT_FALSE(bar->toToolButton("c")->isMenuArrowEnabled());
    bar->toToolButton("c")->click();
    kivo_testing::drainQueued();
    EXPECT_FALSE(bar->isMenuVisible("c"));

    // The old button may outlive the switch for a moment, so the bar must already answer with a
    // different one while this pointer waits to clear.
    QPointer<KivoToolButton> old = bar->toToolButton("a");
    auto* other = new KivoToolElementList("tools", bar);
    bar->setToolElements(other);
    EXPECT_NE(bar->toToolButton("a"), old.data());
    EXPECT_TRUE(kivo_testing::waitUntil([&old] { return old.isNull(); })) << "replaced buttons go";
    // The registered menu function stays with the bar across lists, so the second list's c makes
    // the count 2.
    EXPECT_EQ(built, 2);
}

// While masked, a button has a child laid over it that takes the click. The bar then reports the
// tool's name and the list's triggered signal stays silent.
TEST_F(ToolBarTest, AMaskedButtonReportsTheClickInsteadOfTriggering) {
    QWidget host;
    auto* bar = new KivoToolBar(&host);
    auto* list = new KivoToolElementList("tools", bar);
    bar->setToolElements(list);
    host.resize(400, 60);
    host.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&host] { return host.isVisible(); }));
    QSignalSpy triggered(list, &KivoToolElementList::triggered);
    QSignalSpy masked(bar, &KivoToolBar::buttonMaskClicked);
    bar->enabledAllButtonMaster(true);
    KivoToolButton* rec = bar->toToolButton("rec");
    auto* mask = rec->findChild<QWidget*>("mask_button");
    ASSERT_NE(mask, nullptr);
    // The click helper does no hit testing, so the mask has to be addressed directly.
    click(mask);
    EXPECT_EQ(triggered.count(), 0);
    ASSERT_EQ(masked.count(), 1);
    EXPECT_EQ(masked.at(0).at(0).toString(), "rec");

    // With the masks off, the same button must trigger again.
    bar->enabledAllButtonMaster(false);
    click(rec);
    EXPECT_EQ(triggered.count(), 1);
}

TEST_F(ToolBarTest, PainterDrawsOverTheIcon) {
    QWidget host;
    auto* bar = new KivoToolBar(&host);
    auto* list = new KivoToolElementList("tools", bar);
    QObject guard;
    // Starts as a mode the test does not expect, so reading Normal at the end proves that the
    // painter function ran.
    QIcon::Mode seen = QIcon::Disabled;
    bar->registerPainterFunc(
        "a", &guard, [&seen](QPainter* painter, const QSize& size, QIcon::Mode mode) {
            seen = mode;
            // Half the width and half the height: only the top left quarter of the icon is filled,
            // in a colour easy to tell apart.
            painter->fillRect(QRect(QPoint(0, 0), size / 2), QColor(255, 0, 255));
        });
    bar->setToolElements(list);
    KivoToolButton* a = bar->toToolButton("a");
    a->resize(60, 60);
    // grab() renders the button without its window being shown.
    const QPixmap shot = a->grab();
    // iconGeometry needs the same style, size and text the button paints with, so the option is
    // filled from the button itself.
    QStyleOptionToolButton option;
    option.initFrom(a);
    option.rect = a->rect();
    option.iconSize = a->iconSize();
    option.toolButtonStyle = a->toolButtonStyle();
    option.text = a->text();
    const QRect icon = a->iconGeometry(option);
    // Two pixels in from the icon's corner lies within the filled quarter: for an icon of 20 by
    // 20, the fill covers 0 to 9 on both axes.
    const QColor probe = shot.toImage().pixelColor(icon.topLeft() + QPoint(2, 2));
    EXPECT_EQ(probe, QColor(255, 0, 255));
    EXPECT_EQ(seen, QIcon::Normal);
}

// The room's bottom bar fits its tools again whenever its container is
// asked for a layout. A bar shrunk to its icons or with its captions
// shortened, whose captions did not change, leaves its buttons as they are,
// so that request is not asked again and again; a new caption is measured
// again.
TEST_F(ToolBarTest, AShrunkBarAsksForNoLayoutUntilACaptionChanges) {
    // Acts as the container: each layout request that reaches it makes the bar fit again, and is
    // counted. If fitting led to a new request without need, the two would chase each other and
    // the count would keep rising.
    class Container : public QWidget {
      public:
        bool event(QEvent* event) override {
            if (event->type() == QEvent::LayoutRequest && bar != nullptr) {
                ++requests;
                if (iconsOnly)
                    bar->shrinkControls(width);
                else
                    bar->fitCaptions(width);
            }
            return QWidget::event(event);
        }
        // While null, requests are neither counted nor answered, which keeps the set-up and the
        // last part of the test out of the loop.
        KivoToolBar* bar = nullptr;
        bool iconsOnly = true;
        // The room offered to the bar, not the container's own width.
        int width = 0;
        int requests = 0;
    };
    const QString caption = QStringLiteral("A caption wider than its icon");
    for (const bool iconsOnly : {true, false}) {
        SCOPED_TRACE(iconsOnly ? "icons only" : "shortened");
        Container host;
        // Qt treats the widget as shown without putting a window on the screen, so no window
        // manager adds layout events of its own.
        host.setAttribute(Qt::WA_DontShowOnScreen);
        host.iconsOnly = iconsOnly;
        auto* bar = new KivoToolBar(&host);
        auto* list = new KivoToolElementList("tools", bar);
        bar->setToolElements(list);
        list->action("a")->setText(caption);
        KivoToolButton* a = bar->toToolButton("a");
        ASSERT_TRUE(a->isIconVaild());
        host.resize(600, 60);
        host.show();
        ASSERT_TRUE(kivo_testing::waitUntil([&host] { return host.isVisible(); }));
        // The largest width Qt allows stands for no limit, so the captions are whole when they are
        // measured.
        bar->shrinkControls(QWIDGETSIZE_MAX);
        kivo_testing::drainEvents();
        const int captioned = bar->sizeHint().width();
        EXPECT_EQ(bar->wholeCaptionsWidth(), captioned);
        // Exactly the needed width must leave the captions alone; the loop below starts one pixel
        // lower, where the bar has to give way.
        bar->shrinkControls(captioned);
        EXPECT_EQ(a->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << "just wide enough";
        bar->fitCaptions(captioned);
        EXPECT_EQ(a->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_EQ(a->text(), caption);

        host.bar = bar;
        host.width = captioned - 1;
        // The two modes look different when shrunk: either the caption is dropped altogether, or
        // it stays under the icon and ends in an ellipsis.
        const auto shrunk = [&] {
            return iconsOnly ? a->toolButtonStyle() == Qt::ToolButtonIconOnly
                             : a->toolButtonStyle() == Qt::ToolButtonTextUnderIcon &&
                                   a->text().endsWith(QChar(0x2026));
        };
        if (iconsOnly)
            bar->shrinkControls(host.width);
        else
            bar->fitCaptions(host.width);
        EXPECT_TRUE(shrunk()) << a->text().toStdString();
        const QString shown = a->text();
        kivo_testing::drainEvents();
        // The first shrink must reach the container at least once, or the zero expected next would
        // prove nothing. After the reset, further rounds of events may bring no more requests.
        ASSERT_GT(host.requests, 0);
        host.requests = 0;
        kivo_testing::drainEvents();
        kivo_testing::drainQueued();
        EXPECT_EQ(host.requests, 0) << "a layout request answered by another";
        EXPECT_TRUE(shrunk());
        EXPECT_EQ(a->text(), shown);
        EXPECT_LE(bar->sizeHint().width(), host.width);
        // Asked for the widths of both looks, it measures nothing again.
        EXPECT_EQ(bar->wholeCaptionsWidth(), captioned);
        EXPECT_LT(bar->shortestCaptionsWidth(), captioned);
        kivo_testing::drainEvents();
        EXPECT_EQ(host.requests, 0);
        EXPECT_EQ(a->text(), shown);

        // A shorter caption fits the same width: the captions come back.
        list->action("a")->setText(QStringLiteral("A"));
        // The new caption has to reach the container as a layout request, whose handler fits the
        // bar again. Nothing here calls the fitting directly.
        ASSERT_TRUE(kivo_testing::waitUntil([a] {
            return a->toolButtonStyle() == Qt::ToolButtonTextUnderIcon && a->text() == "A";
        }));
        kivo_testing::drainEvents();
        EXPECT_EQ(a->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_EQ(a->text(), "A");
        EXPECT_LE(bar->sizeHint().width(), host.width);
        // Measuring another caption leaves the bar as it was.
        host.bar = nullptr;
        // The container no longer answers, so the bar shows the long caption whole although it is
        // wider than the last room given. The text equals the first one, so its width must be the
        // same.
        list->action("a")->setText(caption);
        EXPECT_EQ(bar->wholeCaptionsWidth(), captioned);
        EXPECT_EQ(a->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_EQ(a->text(), caption);
    }
}

// Children share one set of names with the top level, so they can be looked up, flagged and asked
// for their action like any other element.
TEST_F(ToolBarTest, ChildrenAreElementsUnderTheirParent) {
    KivoToolElementList list("nested");
    EXPECT_EQ(list.topLevelNames(), QStringList({"plain", "share", "l0"}));
    // Six children are configured and five remain: "plain" is already taken by a top-level tool.
    // The separator counts as a child too.
    EXPECT_EQ(
        list.element("share")->children,
        QStringList({"share__one", "share__line", "share__gated", "share__sub", "share__deep"}))
        << "a name repeated under a parent is refused";
    EXPECT_EQ(list.element("share__deep__leaf")->parent, "share__deep");
    EXPECT_TRUE(list.element("share__line")->separator);
    ASSERT_NE(list.action("share__one"), nullptr);
    EXPECT_EQ(list.action("share__one")->objectName(), "share__one");
    // l0 to l3 make four levels and are kept; l4 would be a fifth.
    EXPECT_TRUE(list.contains("l3"));
    EXPECT_FALSE(list.contains("l4")) << "nested too deep";

    // Conditions and control flags hold for children.
    list.attachEvalInterpreter(
        [](const QString& name, const QString&) { return name != "share__gated"; });
    list.updateToolVisibleControlFlag("share__one", KivoToolElementList::kToolVisibleHide, "true");
    QSignalSpy changed(&list, &KivoToolElementList::visibleChanged);
    list.updateByEvalInterpreter();
    EXPECT_FALSE(list.isToolVisible("share__gated"));
    EXPECT_FALSE(list.isToolVisible("share__one"));
    EXPECT_TRUE(list.isToolVisible("share__sub"));
    // Hides the three top-level tools. share__sub passes its own check, yet the signal says that
    // none shows, because only the row counts.
    list.updateToolVisibleControlFlag("plain", KivoToolElementList::kToolVisibleHide, "true");
    list.updateToolVisibleControlFlag("share", KivoToolElementList::kToolVisibleHide, "true");
    list.updateToolVisibleControlFlag("l0", KivoToolElementList::kToolVisibleHide, "true");
    list.updateByEvalInterpreter();
    ASSERT_EQ(changed.count(), 2);
    EXPECT_FALSE(changed.at(1).at(0).toBool()) << "children do not count as shown in the row";
}

// Validation runs from the outermost ancestor inwards and stops at the first refusal. Only after
// the last yes come the two signals, triggerAccepted before triggered.
TEST_F(ToolBarTest, AChildsTriggerPassesItsAncestorsValidationFirst) {
    KivoToolElementList list("nested");
    QStringList asked;
    QString refuse;
    // The name to refuse is read at each call, so the test changes the answer later without
    // setting a new function.
    list.setTriggerValidate([&](const QString& name, bool) {
        asked << name;
        return name != refuse;
    });
    QStringList heard;
    QObject::connect(&list, &KivoToolElementList::triggerAccepted, &list,
                     [&heard](const QString& name) { heard << "accepted " + name; });
    QObject::connect(&list, &KivoToolElementList::triggered, &list,
                     [&heard](const QString& name) { heard << "triggered " + name; });

    list.action("share__deep__leaf")->trigger();
    EXPECT_EQ(asked, QStringList({"share", "share__deep", "share__deep__leaf"}));
    EXPECT_EQ(heard, QStringList({"accepted share__deep__leaf", "triggered share__deep__leaf"}));

    asked.clear();
    heard.clear();
    refuse = "share";
    // The refusal of share ends the matter: neither the inner parent nor the leaf is asked, and no
    // signal is sent.
    list.action("share__deep__leaf")->trigger();
    EXPECT_EQ(asked, QStringList({"share"}));
    EXPECT_TRUE(heard.isEmpty());
    // A state set by code can still announce triggered, even with share refused, but it never
    // counts as accepted.
    list.setToolChecked("share__one", false, true, true);
    EXPECT_EQ(heard, QStringList({"triggered share__one"})) << "no acceptance without a trigger";
}

// Captions too long for the room they are given lose their ends alike, the
// whole text joining the tool tip, never below the icons' width; given room
// again, or a new caption, they are whole.
TEST_F(ToolBarTest, CaptionsAreShortenedOnlyWhereTheBarIsGivenTooLittleRoom) {
    QWidget host;
    auto* bar = new KivoToolBar(&host);
    auto* list = new KivoToolElementList("captions", bar);
    bar->setToolElements(list);
    host.show();
    kivo_testing::drainEvents();
    KivoToolButton* longer = bar->toToolButton("long");
    KivoToolButton* shorter = bar->toToolButton("short");
    KivoToolButton* other = bar->toToolButton("other");
    ASSERT_TRUE(longer->isIconVaild());
    // The measured width equals the size hint while nothing is shortened, which makes it the exact
    // limit for fitting without loss.
    const int whole = bar->wholeCaptionsWidth();
    EXPECT_EQ(whole, bar->sizeHint().width());
    bar->fitCaptions(whole);
    EXPECT_EQ(longer->text(), "A rather long caption");
    EXPECT_EQ(longer->toolTip(), "Opens the long one");

    // 100 pixels too few, enough to cut the two long captions but not the two short ones.
    const int room = whole - 100;
    bar->fitCaptions(room);
    kivo_testing::drainEvents();
    EXPECT_LE(bar->sizeHint().width(), room);
    // The result must lie within 12 pixels below the room. With whole at 400, room is 300 and the
    // bar ends up between 289 and 300 wide.
    EXPECT_GT(bar->sizeHint().width(), room - 12) << "no narrower than it must";
    EXPECT_TRUE(longer->text().endsWith(QChar(0x2026))) << longer->text().toStdString();
    // The tip gains the lost caption as its first line. For "other", which has no tip of its own,
    // the caption stands there once and is not repeated.
    EXPECT_EQ(longer->toolTip(), "A rather long caption\nOpens the long one");
    EXPECT_TRUE(other->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(other->toolTip(), "Another long caption here") << "its tip was its caption";
    EXPECT_EQ(shorter->text(), "Hi");
    EXPECT_EQ(shorter->toolTip(), "Hi");
    // Shortened while the limit was sought, whole at the limit found.
    EXPECT_EQ(bar->toToolButton("medium")->text(), "Medium");
    EXPECT_EQ(bar->toToolButton("medium")->toolTip(), "Middling");
    const QString shortened = longer->text();
    // Fitting again starts from the whole captions, not from the shortened ones, so the result
    // does not shrink step by step.
    bar->fitCaptions(room);
    EXPECT_EQ(longer->text(), shortened) << "the same room, the same captions";
    EXPECT_EQ(bar->wholeCaptionsWidth(), whole);

    // No room: as narrow as the icons, the captions still under them.
    bar->fitCaptions(0);
    kivo_testing::drainEvents();
    EXPECT_EQ(bar->sizeHint().width(), bar->shortestCaptionsWidth());
    EXPECT_LT(bar->shortestCaptionsWidth(), room);
    EXPECT_EQ(longer->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_FALSE(longer->text().isEmpty());
    // Even with no room, each caption keeps something readable: at most the icon's width, or that
    // of one wide letter with an ellipsis if that is larger.
    EXPECT_LE(longer->fontMetrics().horizontalAdvance(longer->text()),
              qMax(longer->iconSize().width(),
                   longer->fontMetrics().horizontalAdvance(QStringLiteral("W\u2026"))));

    // A new caption while shortened is the whole one.
    list->action("long")->setText(QStringLiteral("Stop this long recording now"));
    // The new caption replaced the shortened one as the whole text. Fitting cuts it again, and the
    // tip carries the new text in full above the old tip.
    bar->fitCaptions(room);
    EXPECT_TRUE(longer->text().startsWith("Stop")) << longer->text().toStdString();
    EXPECT_TRUE(longer->toolTip().startsWith("Stop this long recording now\n"));
    EXPECT_GT(bar->wholeCaptionsWidth(), whole);
    // With unlimited room the captions return whole and the tips lose the added line.
    bar->fitCaptions(QWIDGETSIZE_MAX);
    EXPECT_EQ(longer->text(), "Stop this long recording now");
    EXPECT_EQ(longer->toolTip(), "Opens the long one");
    EXPECT_EQ(other->text(), "Another long caption here");
}

// A shown bar with the "nested" list, one refused child and a record of which elements had menu
// content built. The host owns the bar and the bar owns the list, so nothing is deleted by hand.
class NestedBarTest : public ToolBarTest {
  protected:
    // The base must run first, as it sets the configuration path that the list reads. The menu
    // function, the interpreter and a first update follow before the bar builds its buttons.
    void SetUp() override {
        ToolBarTest::SetUp();
        bar = new KivoToolBar(&host);
        list = new KivoToolElementList("nested", bar);
        bar->registerCustomMenuWidgetFunc(
            "console", [this](QAction* action, QAction*, const QSize&) {
                built << action->objectName();
                auto* content = new KivoToolBarWidgetAction(bar);
                content->setDefaultWidget(new QLabel(action->objectName()));
                return content;
            });
        // Reads the member at each call, so a test can let the gated child show by changing the
        // name and updating the list.
        list->attachEvalInterpreter(
            [this](const QString& name, const QString&) { return name != gated; });
        list->updateByEvalInterpreter();
        bar->setToolElements(list);
        host.resize(600, 80);
        // Room above and below for the drop-downs.
        host.move(0, host.screen()->availableGeometry().center().y());
        host.show();
        ASSERT_TRUE(kivo_testing::waitUntil([this] { return host.isVisible(); }));
    }
    // Opens the share drop-down by a click, as a user does.
    bool openShare() {
        // The drop-down may open after the click has returned, so the result is true once it shows
        // and false if it does not in time.
        click(bar->toToolButton("share"));
        return kivo_testing::waitUntil([this] { return bar->isMenuVisible("share"); });
    }

    QWidget host;
    KivoToolBar* bar = nullptr;
    KivoToolElementList* list = nullptr;
    QStringList built;
    // The one name the interpreter refuses.
    QString gated = "share__gated";
};

TEST_F(NestedBarTest, AParentsClickOpensItsChildrenWhichTriggerAndClose) {
    // share has both children and a menu type, and its children win: content is built only for
    // share__sub.
    EXPECT_EQ(built, QStringList({"share__sub"})) << "a parent's own menu type is ignored";
    KivoToolButton* one = bar->toToolButton("share__one");
    ASSERT_NE(one, nullptr);
    EXPECT_NE(one->parentWidget(), bar->toToolButton("plain")->parentWidget())
        << "children are not in the row";
    // A separator becomes a plain horizontal line that carries the element's name, not a button.
    EXPECT_EQ(bar->toToolButton("share__line"), nullptr);
    auto* line = bar->findChild<QFrame*>("share__line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->frameShape(), QFrame::HLine);
    EXPECT_TRUE(bar->toToolButton("share")->isMenuArrowEnabled());
    EXPECT_FALSE(bar->isMenuVisible("share"));

    ASSERT_TRUE(openShare());
    EXPECT_TRUE(one->isVisible());
    EXPECT_TRUE(line->isVisible());
    EXPECT_FALSE(bar->toToolButton("share__gated")->isVisible()) << "its condition fails";
    // By default the drop-down opens upwards, so its top lies higher on the screen than the
    // button's.
    EXPECT_GT(bar->toToolButton("share")->mapToGlobal(QPoint(0, 0)).y(),
              bar->findChild<QMenu*>("share_menu")->geometry().top())
        << "above the button";

    QSignalSpy triggered(list, &KivoToolElementList::triggered);
    click(one);
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered.at(0).at(0).toString(), "share__one");
    EXPECT_FALSE(bar->isMenuVisible("share")) << "a plain child closes the drop-down";

    // A child with a menu type opens its own drop-down beside it; hiding
    // the parent's closes both.
    ASSERT_TRUE(openShare());
    // Unlike a plain child, one with its own menu leaves the parent's drop-down open. Hiding the
    // parent's then has to take the inner one along.
    click(bar->toToolButton("share__sub"));
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return bar->isMenuVisible("share__sub"); }));
    EXPECT_TRUE(bar->isMenuVisible("share"));
    EXPECT_NE(bar->findChild<QLabel*>(), nullptr);
    bar->hideMenu("share");
    EXPECT_FALSE(bar->isMenuVisible("share__sub"));
    EXPECT_FALSE(bar->isMenuVisible("share"));

    // A child whose menu is off acts as a plain child.
    bar->toToolButton("share__deep")->enableMenu(false);
    // With its menu off, share__deep no longer opens its children: the click triggers it and
    // closes the parent's drop-down.
    ASSERT_TRUE(openShare());
    click(bar->toToolButton("share__deep"));
    EXPECT_EQ(triggered.last().at(0).toString(), "share__deep");
    EXPECT_FALSE(bar->isMenuVisible("share__deep"));
    EXPECT_FALSE(bar->isMenuVisible("share"));
}

// With a child's drop-down open beside the parent's, one press on another
// child of the parent's picks it: the press is not spent on closing the
// open drop-down alone.
TEST_F(NestedBarTest, OnePressOnTheParentsDropDownPicksItsChildWhileASubDropDownIsOpen) {
    QSignalSpy triggered(list, &KivoToolElementList::triggered);
    ASSERT_TRUE(openShare());
    click(bar->toToolButton("share__sub"));
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return bar->isMenuVisible("share__sub"); }));
    // Opening the two drop-downs may itself have triggered elements, so the count starts afresh
    // here.
    triggered.clear();
    auto* menu = bar->findChild<QMenu*>("share_menu");
    KivoToolButton* one = bar->toToolButton("share__one");
    // The press goes to the drop-down's window, so the button's centre is translated into that
    // window's coordinates.
    const QPoint at = one->mapTo(menu, one->rect().center());
    QTest::mouseMove(menu->windowHandle(), at);
    // Sent through the window, the press passes Qt's handling of open popups as a real one would.
    // The click helper goes straight to a widget and would skip the very step under test.
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    kivo_testing::drainEvents();
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered.at(0).at(0).toString(), "share__one");
    EXPECT_FALSE(bar->isMenuVisible("share__sub"));
    EXPECT_FALSE(bar->isMenuVisible("share"));

    // A press off every drop-down still only closes them.
    ASSERT_TRUE(openShare());
    click(bar->toToolButton("share__sub"));
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return bar->isMenuVisible("share__sub"); }));
    triggered.clear();
    auto* sub = bar->findChild<QMenu*>("share__sub_menu");
    // The point is relative to the inner drop-down and lies far above and to the left of it. The
    // press must close the drop-down and pick nothing.
    QTest::mouseClick(sub->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(-400, -400));
    kivo_testing::drainEvents();
    EXPECT_EQ(triggered.count(), 0);
    EXPECT_FALSE(bar->isMenuVisible("share__sub"));
}

// A top-level drop-down opens on its bar's side of the button where the
// screen has room there, on the other side where it has not.
TEST_F(NestedBarTest, ADropDownOpensOnItsSideWhereTheScreenHasRoomElseOnTheOther) {
    // The available area leaves out panels and task bars, so it is the room a drop-down really
    // has.
    const QRect screen = host.screen()->availableGeometry();
    struct Case {
        const char* where;
        bool menusBelow;
        int hostY;  // from the screen's top; negative: from its bottom
        bool opensBelow;
    };
    // The middle has room on both sides, so the asked side wins. At an edge the asked side has
    // none, and the drop-down goes to the other.
    const Case cases[] = {
        {"middle", false, screen.height() / 2, false},
        {"top edge", false, 0, true},
        {"middle, below asked", true, screen.height() / 2, true},
        {"bottom edge, below asked", true, -80, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        bar->setMenusBelow(c.menusBelow);
        // bottom() is the last row inside, hence the 1. On a screen from 0 with 1000 rows, -80
        // gives 999 + 1 - 80 = 920, leaving 80 rows for the bar.
        const int y = c.hostY >= 0 ? screen.top() + c.hostY : screen.bottom() + 1 + c.hostY;
        host.move(screen.left() + 50, y);
        // A window manager may carry out the move later, and the drop-down's side depends on where
        // the bar really is.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.frameGeometry().top() == y; }))
            << host.frameGeometry().top() << " " << host.geometry().top() << " " << y;
        ASSERT_TRUE(openShare());
        KivoToolButton* share = bar->toToolButton("share");
        // The button's position is relative to its parent, while the drop-down is a window of its
        // own, so both are compared in screen coordinates.
        const QRect button(share->mapToGlobal(QPoint(0, 0)), share->size());
        const QRect menu = bar->findChild<QMenu*>("share_menu")->geometry();
        if (c.opensBelow)
            EXPECT_GT(menu.top(), button.bottom());
        else
            EXPECT_LT(menu.bottom(), button.top());
        // Closed again so that the next round opens it anew, with its new position and side.
        bar->hideMenu("share");
    }
}

// Replacing the list must delete the old children's column, their buttons and the menu content
// built for them, while the same names lead to new ones.
TEST_F(NestedBarTest, ANewListTakesTheOldDropDownsWithTheirContent) {
    QPointer<QWidget> column = bar->findChild<QWidget*>("share_children");
    QPointer<KivoToolButton> child = bar->toToolButton("share__one");
    // The label made by the registered function for share__sub; it hides the fixture's list of the
    // same name here.
    QPointer<QLabel> built = bar->findChild<QLabel*>();
    ASSERT_FALSE(column.isNull());
    ASSERT_FALSE(built.isNull());
    bar->setToolElements(new KivoToolElementList("nested", bar));
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return column.isNull() && child.isNull() && built.isNull(); }));
    EXPECT_NE(bar->toToolButton("share__one"), nullptr);
}

TEST_F(NestedBarTest, RefusalsAndVisibilityKeepTheDropDownClosed) {
    // Refuses only the parent, so the click is heard but must not open its children.
    list->setTriggerValidate([](const QString& name, bool) { return name != "share"; });
    click(bar->toToolButton("share"));
    // An opening may be queued by the click, so queued work is run before looking.
    kivo_testing::drainQueued();
    EXPECT_FALSE(bar->isMenuVisible("share")) << "a refused trigger opens nothing";
    list->setTriggerValidate(nullptr);

    // The drop-down grows with a child that comes while it is open.
    ASSERT_TRUE(openShare());
    auto* menu = bar->findChild<QMenu*>("share_menu");
    const int before = menu->height();
    // No name is refused any more, so the update shows the gated child inside the open drop-down,
    // which must grow without being opened again.
    gated.clear();
    list->updateByEvalInterpreter();
    EXPECT_TRUE(bar->toToolButton("share__gated")->isVisible());
    EXPECT_GT(menu->height(), before);

    // It closes when its element stops showing.
    list->updateToolVisibleControlFlag("share", KivoToolElementList::kToolVisibleHide, "true");
    // Hiding the parent element has to close its open drop-down too. It is shown again afterwards
    // because the last step clicks its button.
    list->updateByEvalInterpreter();
    EXPECT_FALSE(bar->isMenuVisible("share"));
    list->updateToolVisibleControlFlag("share", KivoToolElementList::kToolVisibleShow, "true");
    list->updateByEvalInterpreter();

    // With no child showing there is nothing to open.
    for (const QString& child : list->element("share")->children)
        bar->setToolElementVisible(child, false);
    // The parent is visible and accepted, but its children have just been hidden through the bar,
    // so the click must not open an empty drop-down.
    click(bar->toToolButton("share"));
    kivo_testing::drainQueued();
    EXPECT_FALSE(bar->isMenuVisible("share"));
}

}  // namespace
