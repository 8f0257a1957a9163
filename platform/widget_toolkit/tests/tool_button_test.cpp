// The tool button on real widgets offscreen: the action it follows and the
// one a click triggers as actions come and go, the check state set
// silently, its icon and text layout, the mask, hovering, tooltips, and what
// it paints: the picture, overlays while their guards live, the menu arrow.
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

QPixmap filled(const QColor& colour, int side = 20) {
    QPixmap pixmap(side, side);
    pixmap.fill(colour);
    return pixmap;
}

QStyleOptionToolButton optionOf(KivoToolButton& button) {
    QStyleOptionToolButton option;
    option.initFrom(&button);
    option.rect = button.rect();
    option.iconSize = button.iconSize();
    option.toolButtonStyle = button.toolButtonStyle();
    option.text = button.text();
    return option;
}

TEST(ToolButtonTest, AClickTriggersOnlyTheActionAttachedNow) {
    KivoToolButton button("tool");
    button.resize(60, 40);
    button.show();
    QAction first(QStringLiteral("first"));
    QAction second(QStringLiteral("second"));
    first.setCheckable(true);
    QSignalSpy firstTriggered(&first, &QAction::triggered);
    QSignalSpy secondTriggered(&second, &QAction::triggered);

    struct Step {
        QAction* attached;
        int first;  // triggers of each action after one click
        int second;
    };
    const Step steps[] = {
        {&first, 1, 0},  {&second, 1, 1},  // replaced: the first is no longer triggered
        {nullptr, 1, 1},                   // detached: a click triggers nothing
        {&first, 2, 1},                    // attached again: triggered once per click, not twice
        {&first, 3, 1},
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        button.attachAction(step.attached);
        button.click();
        EXPECT_EQ(firstTriggered.count(), step.first);
        EXPECT_EQ(secondTriggered.count(), step.second);
    }
}

TEST(ToolButtonTest, AnOverlayPaintsOnlyWhileItsGuardLives) {
    KivoToolButton button("tool");
    button.setIconName(Theme::Icon::kSeatMic);
    button.resize(60, 60);
    const QColor magenta(255, 0, 255);
    auto guard = std::make_unique<QObject>();
    int painted = 0;
    button.addOverlayPainter(guard.get(), [&](QPainter* painter, const QSize& size, QIcon::Mode) {
        ++painted;
        painter->fillRect(QRect(QPoint(0, 0), size), magenta);
    });
    const QPoint probe = button.iconGeometry(optionOf(button)).center();

    EXPECT_EQ(button.grab().toImage().pixelColor(probe), magenta);
    EXPECT_EQ(painted, 1);
    guard.reset();
    EXPECT_NE(button.grab().toImage().pixelColor(probe), magenta);
    EXPECT_EQ(painted, 1) << "a painter whose guard is gone must not run";
}

// A replaced action that goes away later leaves the new one attached.
TEST(ToolButtonTest, AReplacedActionDestroyedLaterLeavesTheNewOneAttached) {
    KivoToolButton button("tool");
    button.resize(60, 40);
    button.show();
    auto old = std::make_unique<QAction>(QStringLiteral("old"));
    QAction current(QStringLiteral("current"));
    QSignalSpy triggered(&current, &QAction::triggered);
    button.attachAction(old.get());
    button.attachAction(&current);
    old.reset();
    EXPECT_EQ(button.attachedAction(), &current);
    button.click();
    EXPECT_EQ(triggered.count(), 1);
}

// A text button shows its text; once it has a picture, the picture at its
// own size, with the text under it unless there is none or the button is
// icon-only.
TEST(ToolButtonTest, TheIconComesAtItsOwnSizeWithTheTextUnderItWhenThereIsText) {
    struct Case {
        const char* text;
        bool iconOnly;
        Qt::ToolButtonStyle style;
        int iconTop;  // in a 60 x 60 button
    };
    const Case cases[] = {
        {"", false, Qt::ToolButtonIconOnly, 20},
        {"Mic", false, Qt::ToolButtonTextUnderIcon, 2},
        {"Mic", true, Qt::ToolButtonIconOnly, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" icon only " << c.iconOnly);
        KivoToolButton button("tool");
        button.resize(60, 60);
        button.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonTextOnly);
        button.setIconOnly(c.iconOnly);
        button.setNormalIcon(filled(Qt::red));
        EXPECT_EQ(button.iconSize(), QSize(20, 20));
        EXPECT_EQ(button.toolButtonStyle(), c.style);
        EXPECT_EQ(button.iconGeometry(optionOf(button)), QRect(20, c.iconTop, 20, 20));
    }
}

class HighlightedButton : public KivoToolButton {
  public:
    HighlightedButton() : KivoToolButton("highlighted") {}
    QPixmap highlightPixmap() const override { return filled(Qt::green); }
};

TEST(ToolButtonTest, HighlightShowsTheHighlightedPictureUntilSwitchedOff) {
    HighlightedButton button;
    button.setNormalIcon(filled(Qt::red));
    const auto shown = [&button] {
        return button.icon().pixmap(QSize(20, 20)).toImage().pixelColor(10, 10);
    };
    EXPECT_EQ(shown(), QColor(Qt::red));
    button.enableHighlight(true);
    EXPECT_EQ(shown(), QColor(Qt::green));
    button.setNormalIcon(filled(Qt::blue));
    EXPECT_EQ(shown(), QColor(Qt::green)) << "a new normal picture waits for the highlight to end";
    button.enableHighlight(false);
    EXPECT_EQ(shown(), QColor(Qt::blue));
}

// The check state set silently: both the action and the button take it,
// neither says so, and both speak again afterwards.
TEST(ToolButtonTest, ACheckStateSetSilentlyReachesActionAndButtonWithoutASignal) {
    EXPECT_EQ(KivoToolButton::actionOf(nullptr), nullptr);
    KivoToolButton::setActionCheckedSilently(nullptr, true);  // nothing to do
    QToolButton bare;
    EXPECT_EQ(KivoToolButton::actionOf(&bare), nullptr);
    KivoToolButton::setActionCheckedSilently(&bare, true);
    EXPECT_FALSE(bare.isChecked());

    KivoToolButton ours("ours");
    QToolButton plain;
    for (QToolButton* button : {static_cast<QToolButton*>(&ours), &plain}) {
        SCOPED_TRACE(button == &ours ? "attached action" : "default action");
        QAction action(QStringLiteral("camera"));
        action.setCheckable(true);
        if (button == &ours)
            ours.attachAction(&action);
        else
            plain.setDefaultAction(&action);
        EXPECT_EQ(KivoToolButton::actionOf(button), &action);
        QSignalSpy actionToggled(&action, &QAction::toggled);
        QSignalSpy actionTriggered(&action, &QAction::triggered);
        QSignalSpy buttonToggled(button, &QAbstractButton::toggled);

        KivoToolButton::setActionCheckedSilently(button, true);
        EXPECT_TRUE(action.isChecked());
        EXPECT_TRUE(button->isChecked());
        KivoToolButton::setActionCheckedSilently(button, true);
        EXPECT_TRUE(action.isChecked());
        EXPECT_EQ(actionToggled.count() + actionTriggered.count() + buttonToggled.count(), 0);

        EXPECT_FALSE(action.signalsBlocked());
        EXPECT_FALSE(button->signalsBlocked());
        action.setChecked(false);
        EXPECT_EQ(actionToggled.count(), 1);
        EXPECT_FALSE(button->isChecked());
        EXPECT_EQ(buttonToggled.count(), 1);
    }
}

// As a default action's button does, it follows what is set on its action
// with the action's signals blocked (models write their numbers that way),
// and no longer once the action is detached or replaced.
TEST(ToolButtonTest, TheButtonFollowsChangesMadeWhileItsActionsSignalsAreBlocked) {
    KivoToolButton ours("ours");
    QAction tool(QStringLiteral("tool"));
    QToolButton plain;
    for (QToolButton* button : {static_cast<QToolButton*>(&ours), &plain}) {
        SCOPED_TRACE(button == &ours ? "attached action" : "default action");
        QAction action(QStringLiteral("0"));
        action.setCheckable(true);
        if (button == &ours)
            ours.attachAction(&action);
        else
            plain.setDefaultAction(&action);
        const bool blocked = action.blockSignals(true);
        action.setText(QStringLiteral("5"));
        action.setChecked(true);
        action.setEnabled(false);
        action.blockSignals(blocked);
        EXPECT_EQ(button->text(), "5");
        EXPECT_TRUE(button->isChecked());
        EXPECT_FALSE(button->isEnabled());
    }

    // What it follows through stays out of sight and out of the way.
    QSignalSpy triggered(&tool, &QAction::triggered);
    ours.attachAction(&tool);
    ours.resize(60, 60);
    ours.show();
    QTest::mouseClick(&ours, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(ours.childAt(QPoint(2, 2)), nullptr);

    QAction first(QStringLiteral("first"));
    QAction second(QStringLiteral("second"));
    ours.attachAction(&first);
    ours.attachAction(&second);
    first.blockSignals(true);
    first.setText(QStringLiteral("first again"));
    EXPECT_EQ(ours.text(), "second");
    ours.attachAction(nullptr);
    second.blockSignals(true);
    second.setText(QStringLiteral("second again"));
    EXPECT_EQ(ours.text(), "second");
}

// The button follows its action: text (switching an icon button to text
// under the icon), tooltip, check state and enabled state.
TEST(ToolButtonTest, TheButtonFollowsItsActionAfterAttaching) {
    KivoToolButton button("tool");
    button.setNormalIcon(filled(Qt::red));
    ASSERT_EQ(button.toolButtonStyle(), Qt::ToolButtonIconOnly);
    QAction action(QStringLiteral("Camera"));
    action.setToolTip(QStringLiteral("Turn the camera on"));
    action.setCheckable(true);
    button.attachAction(&action);
    EXPECT_EQ(button.text(), "Camera");
    EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(button.toolTip(), "Turn the camera on");

    action.setText(QStringLiteral("Camera off"));
    action.setToolTip(QStringLiteral("Turn the camera off"));
    action.setChecked(true);
    EXPECT_EQ(button.text(), "Camera off");
    EXPECT_EQ(button.toolTip(), "Turn the camera off");
    EXPECT_TRUE(button.isChecked());
    action.setEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    action.setEnabled(true);
    action.setChecked(false);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_FALSE(button.isChecked());

    // An action without text leaves the button's own.
    KivoToolButton labelled("labelled");
    labelled.setText(QStringLiteral("Record"));
    QAction textless;
    labelled.attachAction(&textless);
    EXPECT_EQ(labelled.text(), "Record");

    // Without an action a checkable button toggles on a click as any does.
    KivoToolButton own("own");
    own.setCheckable(true);
    own.resize(40, 40);
    own.click();
    EXPECT_TRUE(own.isChecked());
}

// The mask covers the whole button, whatever its size, without changing
// its look; a click on it reaches neither the button nor its action.
TEST(ToolButtonTest, AMaskSwallowsClicksUntilRemoved) {
    KivoToolButton button("tool");
    button.enableMask(false);  // never masked: nothing to remove
    QAction action;
    button.attachAction(&action);
    button.setNormalIcon(filled(Qt::red));
    button.resize(200, 100);
    button.show();
    QSignalSpy triggered(&action, &QAction::triggered);
    QSignalSpy masked(&button, &KivoToolButton::maskClicked);
    const QImage unmasked = button.grab().toImage();

    button.enableMask(true);
    EXPECT_TRUE(button.isMaskEnabled());
    EXPECT_EQ(button.grab().toImage(), unmasked);
    for (const QSize& size : {QSize(200, 100), QSize(260, 120)}) {
        SCOPED_TRACE(size.width());
        button.resize(size);
        auto* hit =
            qobject_cast<QAbstractButton*>(button.childAt(size.width() - 5, size.height() - 5));
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->objectName(), "mask_button");
        hit->click();
    }
    EXPECT_EQ(masked.count(), 2);
    EXPECT_EQ(triggered.count(), 0);
    // Nor under a sheet that styles push buttons, pressed or not.
    button.resize(200, 100);
    button.setStyleSheet("QPushButton { background: red; border: 3px solid blue; }");
    EXPECT_EQ(button.grab().toImage(), unmasked);
    auto* mask = button.findChild<QPushButton*>("mask_button");
    ASSERT_NE(mask, nullptr);
    mask->setDown(true);
    EXPECT_EQ(button.grab().toImage(), unmasked);
    mask->setDown(false);
    button.setStyleSheet(QString());

    button.enableMask(false);
    EXPECT_FALSE(button.isMaskEnabled());
    EXPECT_EQ(button.childAt(255, 115), nullptr);
    button.click();
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(masked.count(), 2);
}

TEST(ToolButtonTest, HoveringIsReportedOnlyWhenAskedFor) {
    KivoToolButton button("tool");
    QSignalSpy hovered(&button, &KivoToolButton::hoverDetected);
    const auto hoverInAndOut = [&button] {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&button, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
    };
    hoverInAndOut();
    EXPECT_EQ(hovered.count(), 0);
    button.enableHoverDetected(true);
    EXPECT_TRUE(button.testAttribute(Qt::WA_Hover));
    hoverInAndOut();
    ASSERT_EQ(hovered.count(), 2);
    EXPECT_TRUE(hovered.at(0).at(0).toBool());
    EXPECT_FALSE(hovered.at(1).at(0).toBool());
}

// Tooltips show as plain text, a custom one in place of the action's, and
// the button's own in place of the bar's around it.
TEST(ToolButtonTest, TooltipsShowAsPlainText) {
    QWidget bar;
    bar.setToolTip(QStringLiteral("the bar"));
    KivoToolButton button("tool", &bar);
    button.resize(40, 40);
    bar.show();
    const auto shownTip = [&button] {
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&button, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    button.setToolTip(QStringLiteral("<b>Ann</b>"));
    EXPECT_EQ(shownTip(), "&lt;b&gt;Ann&lt;/b&gt;");
    button.setCustomToolTip(QStringLiteral("mine & yours"));
    EXPECT_EQ(button.toolTip(), QString());
    EXPECT_EQ(shownTip(), "mine &amp; yours");
    QToolTip::hideText();
}

// The picture, then each overlay at the icon's corner (the painter's state
// does not carry from one to the next), also over a button its style draws;
// the menu arrow in the button's text colour at the right.
TEST(ToolButtonTest, ThePictureThenEachOverlayThenTheArrowArePainted) {
    KivoToolButton button("tool");
    button.resize(60, 60);
    button.setNormalIcon(filled(Qt::red));  // at (20, 20), 20 x 20
    QObject guard;
    for (const QColor& colour : {QColor(Qt::magenta), QColor(Qt::cyan)}) {
        const int offset = colour == QColor(Qt::magenta) ? 0 : 10;
        button.addOverlayPainter(&guard,
                                 [colour, offset](QPainter* painter, const QSize&, QIcon::Mode) {
                                     painter->translate(offset, offset);
                                     painter->fillRect(QRect(0, 0, 10, 10), colour);
                                 });
    }
    const auto pixel = [&button](int x, int y) { return button.grab().toImage().pixelColor(x, y); };
    EXPECT_EQ(pixel(25, 25), QColor(Qt::magenta));
    EXPECT_EQ(pixel(35, 35), QColor(Qt::cyan));
    EXPECT_EQ(pixel(35, 25), QColor(Qt::red)) << "the picture under the overlays";

    const QColor arrowColour = button.palette().color(QPalette::ButtonText);
    EXPECT_NE(pixel(54, 29), arrowColour);
    button.enableMenuArrow(true);
    EXPECT_EQ(pixel(54, 29), arrowColour);

    button.buttonStyle()->registerDrawFunc(
        [](const QStyleOptionToolButton*, QPainter* painter, QWidget* drawn) {
            painter->fillRect(drawn->rect(), Qt::yellow);
            return true;
        });
    EXPECT_EQ(pixel(35, 25), QColor(Qt::yellow));
    EXPECT_EQ(pixel(25, 25), QColor(Qt::magenta));
    EXPECT_EQ(pixel(54, 29), arrowColour);
}

// A named arrow is the theme's picture at the right edge, placed by the
// spacing and offset; the button's own icon stays as it was.
TEST(ToolButtonTest, ANamedMenuArrowIsTheThemesPictureAtTheRightEdge) {
    KivoToolButton button("tool");
    button.resize(58, 32);
    button.setIconName(QString::fromLatin1(Theme::Icon::kZoomIn));
    EXPECT_TRUE(button.menuArrowRect().isEmpty()) << "no arrow while it is off";
    button.enableMenuArrow(true);
    button.setMenuArrowSpacing(4);
    button.setMenuArrowOffset(QPoint(2, 1));
    // The drawn triangle first: 2 from the edge, its own size.
    EXPECT_EQ(button.menuArrowRect().right(), 57 - 2 + 2);

    button.setMenuArrowIconName(QString::fromLatin1(Theme::Icon::kListShow));
    const QRect arrow = button.menuArrowRect();
    EXPECT_EQ(arrow.size(), QSize(12, 12));
    EXPECT_EQ(arrow.right(), 57 - 4 + 2);
    EXPECT_EQ(arrow.center().y(), 15 + 1);
    EXPECT_EQ(button.iconName(), Theme::Icon::kZoomIn);
    // On a black panel the picture's light stroke shows in the arrow's place.
    button.buttonStyle()->registerDrawFunc(
        [](const QStyleOptionToolButton*, QPainter* painter, QWidget* drawn) {
            painter->fillRect(drawn->rect(), Qt::black);
            return true;
        });
    const QImage image = button.grab().toImage();
    bool stroke = false;
    for (int y = arrow.top(); y <= arrow.bottom(); ++y) {
        for (int x = arrow.left(); x <= arrow.right(); ++x)
            stroke = stroke || image.pixelColor(x, y).lightness() > 160;
    }
    EXPECT_TRUE(stroke);

    button.setMenuArrowIconName(QString());
    EXPECT_EQ(button.menuArrowRect().size(), QSize(6, 4)) << "back to the triangle";
}

}  // namespace

namespace {

// What a label function was given, by the last paint.
struct LabelCall {
    QRect contents;
    QIcon::Mode mode = QIcon::Normal;
    QString text;
    int calls = 0;
};

QImage paintedWith(KivoToolButton& button) {
    return button.grab().toImage();
}

// The style draws the panel (a sheet's fill here), the function only the
// label, in the mode of the button's state; a function that declines
// leaves the style's own label, and a whole-button function comes first.
TEST(ToolButtonTest, LabelFunctionsDrawOverTheStylesPanelInTheButtonsMode) {
    KivoToolButton button("tool");
    button.setStyleSheet("KivoToolButton { background-color: #123456; border: none; color: #000000; }");
    button.setText("Tab");
    button.resize(60, 30);
    LabelCall call;
    bool draws = true;
    button.buttonStyle()->registerDrawFunc(
        [&](QPainter* painter, const QRect& contents, QIcon::Mode mode, const QSize&, const QString& text,
            int, const QPalette&) {
            ++call.calls;
            call.contents = contents;
            call.mode = mode;
            call.text = text;
            if (draws)
                painter->fillRect(QRect(contents.center(), QSize(2, 2)), Qt::yellow);
            return draws;
        });

    QImage image = paintedWith(button);
    ASSERT_GE(call.calls, 1);
    EXPECT_EQ(call.mode, QIcon::Normal);
    EXPECT_EQ(call.text, "Tab");
    EXPECT_TRUE(button.rect().contains(call.contents));
    EXPECT_FALSE(call.contents.isEmpty());
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0x12, 0x34, 0x56)) << "the panel";
    EXPECT_EQ(image.pixelColor(call.contents.center()), QColor(Qt::yellow));

    struct Case {
        const char* state;
        bool checked, underMouse, enabled;
        QIcon::Mode mode;
    };
    button.setCheckable(true);
    for (const Case& c : {Case{"checked", true, false, true, QIcon::Selected},
                          Case{"under the pointer", false, true, true, QIcon::Active},
                          Case{"checked under the pointer", true, true, true, QIcon::Selected},
                          Case{"disabled and checked", true, false, false, QIcon::Disabled}}) {
        button.setChecked(c.checked);
        button.setAttribute(Qt::WA_UnderMouse, c.underMouse);
        button.setEnabled(c.enabled);
        paintedWith(button);
        EXPECT_EQ(call.mode, c.mode) << c.state;
    }
    button.setEnabled(true);
    button.setChecked(false);
    button.setAttribute(Qt::WA_UnderMouse, false);

    // Declined: the style writes the text itself (dark pixels on the fill).
    draws = false;
    image = paintedWith(button);
    int dark = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            dark += qGray(image.pixel(x, y)) < 20;
    EXPECT_GT(dark, 5);

    button.buttonStyle()->registerDrawFunc([](const QStyleOptionToolButton*, QPainter* painter, QWidget* drawn) {
        painter->fillRect(drawn->rect(), Qt::green);
        return true;
    });
    const int before = call.calls;
    image = paintedWith(button);
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::green));
    EXPECT_EQ(call.calls, before) << "the whole-button function drew it all";
}

}  // namespace
