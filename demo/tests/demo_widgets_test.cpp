/*
 * Drives the demo's small widgets directly: the spinner, the sliding switch, the tips, the window
 * dragger and the login button's style. Each test builds its own windows, sends events or calls
 * setters, then checks geometry, state or the colours of a grabbed picture. Mouse events go
 * through sendEvent(), which handles them before it returns, while slides and a tip's end need the
 * event loop and are waited for with waitUntil(). Tips are found again by their object name, since
 * showTopTip() is not asked for a pointer.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>

#include "fixtures/colour_contrast.h"
#include "resources/demo_resources.h"
#include "testing/qt_wait.h"
#include "widgets/kivo_move_widget.h"
#include "widgets/kivo_slider_button.h"
#include "widgets/kivo_spinner.h"
#include "widgets/kivo_tip_item.h"

using kivo_halla_demo::KivoSpinner;

namespace {

TEST(DemoSpinnerTest, DefaultsSizeTimingAndFade) {
    QWidget parent;
    parent.resize(300, 200);
    KivoSpinner spinner(&parent, true, true);
    EXPECT_EQ(spinner.size(), QSize(24, 24));
    EXPECT_EQ(spinner.timerInterval(), 79);
    EXPECT_FALSE(spinner.isVisible());
    // Opacity falls by 0.225 a line, 1.0, 0.775, 0.55, 0.325, and then stays at 0.1, the 10.0
    // given below read as a percentage. The tolerance is there because QColor keeps alpha in whole
    // steps.
    const double expected[] = {1.0, 0.775, 0.55, 0.325, 0.1, 0.1, 0.1, 0.1};
    for (int d = 0; d < 8; ++d)
        EXPECT_NEAR(KivoSpinner::currentLineColor(d, 8, 30.0, 10.0, QColor("#0a84fe")).alphaF(),
                    expected[d], 0.002)
            << d;
    // Values out of range are clamped to 0 to 100, not refused.
    spinner.setRoundness(150);
    EXPECT_EQ(spinner.roundness(), 100);
    spinner.setRoundness(-5);
    EXPECT_EQ(spinner.roundness(), 0);
    // The spinner resizes itself when its lines grow, and its timer below runs faster when there
    // are more of them.
    spinner.setLineLength(10);
    EXPECT_EQ(spinner.size(), QSize(32, 32));
    spinner.setNumberOfLines(10);
    EXPECT_EQ(spinner.timerInterval(), 63);
}

TEST(DemoSpinnerTest, CentredWithHalfTheOffsetAndItsParentDisabledWhileSpinning) {
    QWidget parent;
    parent.resize(300, 200);
    parent.show();
    KivoSpinner spinner(&parent, true, true);
    spinner.setOffset(QPoint(10, 7));
    spinner.start();
    // Across, (300 - 24) / 2 = 138 plus half of 10 is 143; down, (200 - 24) / 2 = 88 plus half of
    // 7, rounded down to 3, is 91.
    EXPECT_EQ(spinner.pos(), QPoint(143, 91));
    EXPECT_TRUE(spinner.isSpinning());
    EXPECT_FALSE(parent.isEnabled());
    // Starts are not counted: after two of them a single stop() must hide the spinner and enable
    // the parent again.
    spinner.start();
    spinner.stop();
    EXPECT_FALSE(spinner.isVisible());
    EXPECT_TRUE(parent.isEnabled());

    // With no parent there is nothing to centre on, so start() leaves the position alone.
    KivoSpinner alone(nullptr, true, true);
    alone.move(5, 6);
    alone.start();
    EXPECT_EQ(alone.pos(), QPoint(5, 6));
    alone.stop();
}

TEST(DemoSwitchTest, APressSignalsBeforeTheSlideAndPressesDuringItAreIgnored) {
    KivoSliderButton button;
    button.setSliderBtnSize(16, 12);
    button.resize(120, 30);
    button.show();
    QList<bool> states;
    // Runs inside sendEvent(), so it sees the knob as it is at the moment of the signal.
    QObject::connect(&button, &KivoSliderButton::signal_switch_on, [&](bool on) {
        states << on;
        EXPECT_EQ(button.knobOffset(), 0);  // the knob has not moved yet
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 15), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &press);
    // No event loop runs between the two presses, so the slide is still under way and the second
    // must not switch back.
    QCoreApplication::sendEvent(&button, &press);  // while sliding
    EXPECT_EQ(states, QList<bool>{true});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !button.isSliding(); }));
    // The first number given to setSliderBtnSize() is the distance the knob travels.
    EXPECT_EQ(button.knobOffset(), 16);
    EXPECT_TRUE(button.isButtonStatusOn());

    // Set from code, the switch jumps to its place without a slide and sends no signal, so the
    // list still holds the one press.
    button.setButtonStatusOn(false);
    EXPECT_EQ(button.knobOffset(), 0);
    EXPECT_EQ(states.size(), 1);
}

using demo_test::contrast;

// On a white page, a switch's track stands out in both states (3:1, what a
// control needs to be seen) and its knob stands out from the track.
TEST(DemoSwitchTest, BothStatesStandOutOnWhite) {
    QWidget page;
    page.setStyleSheet("background: white;");
    page.resize(200, 40);
    KivoSliderButton button(&page);
    button.setSliderBtnSize(16, 20);
    button.setGeometry(0, 0, 200, 40);
    page.show();
    for (const bool on : {false, true}) {
        button.setButtonStatusOn(on);
        const QImage picture = page.grab().toImage();
        // The track's far end from the knob, and the knob's middle.
        const int trackLeft = 200 - 16 - 20;
        // The track starts at 164. On, the knob's middle is at 190 and the track is sampled at
        // 168; off, they are at 174 and 196. Sampling the track near the knob would read the
        // knob's white instead.
        const QPoint trackEnd(on ? trackLeft + 4 : 200 - 4, 20);
        const QPoint knob(trackLeft + (on ? 16 : 0) + 10, 20);
        const QColor track = picture.pixelColor(trackEnd);
        EXPECT_GE(contrast(track, Qt::white), 3.0) << on << " " << track.name().toStdString();
        EXPECT_GE(contrast(picture.pixelColor(knob), track), 3.0) << on;
        EXPECT_EQ(picture.pixelColor(knob), QColor(Qt::white)) << on;
    }
}

TEST(DemoTipTest, DelayDefaultsAndTheTipDeletesItself) {
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    KivoTipItem::showTopTip(&parent, "hello", 200, 16);
    auto* tip = dynamic_cast<KivoTipItem*>(parent.findChild<QWidget*>("SvTipItem"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->delay(), 200);
    EXPECT_EQ(tip->tip(), "hello");
    EXPECT_EQ(tip->objectName(), "SvTipItem");
    EXPECT_EQ(tip->height(), 36);
    // A QPointer turns null when its object is deleted; the plain pointer must not be used after
    // the wait below.
    const QPointer<KivoTipItem> watched(tip);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return watched.isNull(); }));

    KivoTipItem defaulted(nullptr);
    // Zero and negative delays both fall back to 3000 ms.
    defaulted.setDelay(0);
    EXPECT_EQ(defaulted.delay(), 3000);
    defaulted.setDelay(-4);
    EXPECT_EQ(defaulted.delay(), 3000);
}

// Over a light window a tip shows the notices' dark plate, its text white
// on it: not the window's grey, which reads as one more field.
TEST(DemoTipTest, ATipShowsTheNoticesDarkPlate) {
    QWidget parent;
    parent.setStyleSheet(QStringLiteral("background: white;"));
    parent.resize(400, 300);
    parent.show();
    // A minute's delay keeps the tip up through the checks, so the test closes it itself.
    KivoTipItem::showTopTip(&parent, "课程已结束", 60000, 16);
    auto* tip = dynamic_cast<KivoTipItem*>(parent.findChild<QWidget*>("SvTipItem"));
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return tip->isVisible(); }));
    const QImage face = tip->grab().toImage();
    // Beside the text, inside the tip's side margin.
    const QColor plate = face.pixelColor(12, face.height() / 2);
    EXPECT_LT(plate.lightness(), 100) << plate.name().toStdString();
    EXPECT_GE(contrast(plate, Qt::white), 4.5);
    auto* text = tip->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    // The text's colour comes from the palette, because the edges of drawn letters blend with the
    // plate.
    EXPECT_GE(contrast(text->palette().color(text->foregroundRole()), plate), 4.5);
    tip->close();
}

TEST(DemoTipTest, TipsStackCentredBelowTheTopBarOfTheirWindow) {
    // As in the demo's windows: the top bar on a page that fills the window.
    QWidget parent;
    parent.setGeometry(100, 100, 600, 400);
    // The bar is a grandchild of the window, so a search of the window's direct children alone
    // would miss it.
    QWidget page(&parent);
    page.setGeometry(0, 0, 600, 400);
    QWidget bar(&page);
    bar.setGeometry(0, 0, 600, 52);
    parent.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return parent.isVisible(); }));
    KivoTipItem::showTopTip(&parent, "first", 60000, 16);
    KivoTipItem::showTopTip(&parent, "a second, longer tip", 60000, 16);
    const QList<QWidget*> tips =
        parent.findChildren<QWidget*>("SvTipItem", Qt::FindDirectChildrenOnly);
    ASSERT_EQ(tips.size(), 2);
    // Tips belong to the window but are placed in screen coordinates, so the bar's area is mapped
    // there before they are compared.
    const QRect barArea(parent.mapToGlobal(QPoint(0, 0)), bar.size());
    for (const QWidget* tip : tips) {
        EXPECT_FALSE(tip->geometry().intersects(barArea));
        EXPECT_TRUE(parent.geometry().contains(tip->geometry()));
        // One pixel is allowed for rounding, as odd and even widths have no common middle pixel.
        EXPECT_LE(std::abs(tip->geometry().center().x() - parent.geometry().center().x()), 1);
    }
    EXPECT_FALSE(tips.at(0)->geometry().intersects(tips.at(1)->geometry()));
    EXPECT_GT(tips.at(1)->geometry().top(), tips.at(0)->geometry().top());
    // Once the first has gone, a new tip takes its place.
    tips.at(0)->close();
    KivoTipItem::showTopTip(&parent, "third", 60000, 16);
    // A closed tip stays among the children until the event loop runs, hence three here, and the
    // older pointers are still valid. Placing the new tip must pass over the closed one, or it
    // would land below the second.
    const QList<QWidget*> now =
        parent.findChildren<QWidget*>("SvTipItem", Qt::FindDirectChildrenOnly);
    ASSERT_EQ(now.size(), 3);
    EXPECT_EQ(dynamic_cast<KivoTipItem*>(now.back())->tip(), "third");
    EXPECT_LT(now.back()->geometry().top(), tips.at(1)->geometry().top());
}

// A window of the client's that stays on top (the settings window, still
// open after feedback was sent) would hide the answer's tip under it.
TEST(DemoTipTest, ATipKeepsClearOfAWindowThatStaysOverItsWindow) {
    QWidget parent;
    parent.setGeometry(100, 100, 600, 400);
    QWidget bar(&parent);
    bar.setGeometry(0, 0, 600, 52);
    // It has no parent, so it can't be found among the window's children. It is centred on the
    // same x of 400, and only 8 pixels lie between the bar's end at 152 and its top at 160, too
    // few for a tip 36 high.
    QWidget settings(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    settings.setGeometry(250, 160, 300, 240);
    parent.show();
    settings.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return parent.isVisible() && settings.isVisible(); }));
    KivoTipItem::showTopTip(&parent, "uploaded", 60000, 16);
    const QWidget* tip = parent.findChild<QWidget*>("SvTipItem", Qt::FindDirectChildrenOnly);
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return tip->isVisible(); }));
    EXPECT_FALSE(tip->geometry().intersects(settings.frameGeometry()));
    EXPECT_TRUE(parent.geometry().contains(tip->geometry()));
}

TEST(DemoMoveTest, DraggingTheWatchedWidgetMovesTheWindow) {
    QWidget window;
    window.resize(200, 100);
    window.move(50, 60);
    QWidget bar(&window);
    KivoMoveWidget mover(&bar, &window, &window);
    // The local position stays at (1, 1) and only the global one changes, so the drag must be
    // worked out from global positions.
    auto mouse = [&](QEvent::Type type, QPoint global) {
        QMouseEvent event(type, QPointF(1, 1), QPointF(1, 1), QPointF(global), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        return QCoreApplication::sendEvent(&bar, &event);
    };
    mouse(QEvent::MouseMove, QPoint(500, 500));  // no press: nothing
    EXPECT_EQ(window.pos(), QPoint(50, 60));
    mouse(QEvent::MouseButtonPress, QPoint(100, 100));
    mouse(QEvent::MouseMove, QPoint(130, 90));
    // The pointer went 30 right and 10 up from the press, so (50, 60) becomes (80, 50).
    EXPECT_EQ(window.pos(), QPoint(80, 50));
    // Leaving the bar ends the drag even without a release; the move after it must change nothing.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&bar, &leave);
    mouse(QEvent::MouseMove, QPoint(200, 200));
    EXPECT_EQ(window.pos(), QPoint(80, 50));
}

TEST(DemoStylesheetTest, ADisabledLoginButtonShowsItsPaleBlue) {
    kivo_halla_demo::initDemoResources();
    QFile sheet(QStringLiteral(":/resource/HallaDemo.qss"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    QWidget window;
    window.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    QPushButton button(&window);
    // The style is chosen by this object name, and the sheet set on the window reaches the button
    // as its child.
    button.setObjectName(QStringLiteral("LoginBtn"));
    button.resize(120, 40);
    button.setEnabled(false);
    window.show();
    const QImage image = button.grab().toImage();
    // The middle of a 120 by 40 button; it has no text, so the pixel is plain fill.
    EXPECT_EQ(image.pixelColor(60, 20).name(), QStringLiteral("#b1c9ff"));
    // The change of state alone must bring the other colour, without the sheet being set again.
    button.setEnabled(true);
    EXPECT_EQ(button.grab().toImage().pixelColor(60, 20).name(), QStringLiteral("#2953ff"));
}

}  // namespace
