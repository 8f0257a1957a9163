// The room window as it is seen: the demo's start-up over the real libraries
// and the local services, a quick join, then the pictures the window renders.
// Every tool of the bottom bar is an icon over a caption, both standing out
// from what they are drawn on, unchecked and checked, hovered (which shows)
// or not; the title reads on its bar whether the
// window is active or not, before and after a click on the members tool;
// every sheet a widget took parses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "fixtures/colour_contrast.h"
#include "fixtures/demo_session.h"
#include "fixtures/local_services_fixture.h"
#include "old_controllers/login_mask/kivo_login_mask_view.h"
#include "platform/widget_toolkit/kivo_title_bar.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "services/room_service_texts.h"
#include "testing/captured_qt_messages.h"
#include "testing/qt_wait.h"
#include "ui/global/t_main_window.h"
#include "ui/in_room/bottom_toolbar/t_room_bottom_central_page.h"

namespace {

using sorvel::global::ui::TMainWindow;
using sorvel::inroom::ui::TRoomBottomCentralPage;

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// Text a person reads: the usual floor for body text.
constexpr double kReadable = 4.5;
// Line icons and small antialiased captions, by their strongest pixel.
constexpr double kVisible = 3.0;

using demo_test::contrast;

// The strongest contrast of any pixel of `area` with `background`.
double strongest(const QImage& image, const QRect& area, QColor background) {
    double best = 1.0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), background));
    }
    return best;
}

// The colour most pixels of `image` have: what a button is drawn on.
QColor mostCommon(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb most = 0;
    int count = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > count) {
            count = it.value();
            most = it.key();
        }
    }
    return QColor::fromRgb(most);
}

// What the window shows of `widget`, in the widget's coordinates.
QImage seen(TMainWindow* window, QWidget* widget) {
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return window->grab(area).toImage().scaled(widget->size());
}

TMainWindow* roomWindow() {
    KivoAppMiscService* app = KivoCoreService::instance()->appMiscService();
    return app ? qobject_cast<TMainWindow*>(app->primaryRoomWindow()) : nullptr;
}

class RoomLookEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(services.running()) << services.error();
        ASSERT_TRUE(demo.start());
        ASSERT_TRUE(demo.waitForLoginDialog(kDeadlineMs));
        ASSERT_TRUE(services.scheduleClass(QStringLiteral("730012345")));
        demo.quickJoin(QStringLiteral("730012345"));
        ASSERT_TRUE(demo.waitForJoinOutcome(kDeadlineMs));
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                window = roomWindow();
                return window != nullptr && window->isVisible() && window->joinMask()->isHidden() &&
                       !window->joinMask()->isFading();
            },
            kDeadlineMs));
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                central = window->bottomContainer()->findChild<TRoomBottomCentralPage*>();
                return central != nullptr &&
                       central->toCentralToolButton(RoomService::kToolNameMember) != nullptr;
            },
            kDeadlineMs));
    }

    // Every sheet a widget of the run took was read whole.
    void TearDown() override { EXPECT_EQ(qtMessages.count("Could not parse"), 0); }

    // The title's colour against the bar it is drawn on, as the window
    // renders both.
    double titleContrast() {
        KivoTitleBar* bar = window->titleBar();
        auto* title = bar->findChild<QLabel*>(QStringLiteral("title_label"));
        if (title == nullptr || title->text().isEmpty() || !title->isVisible())
            return 0;
        const QColor background = seen(window, bar).pixelColor(2, 2);
        return contrast(title->palette().color(QPalette::WindowText), background);
    }

    // Each tool in its present check state, and hovered when `hovered`.
    void expectToolsStandOut(const char* state, bool hovered) {
        int seenTools = 0;
        for (QToolButton* button : central->findChildren<QToolButton*>()) {
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            ++seenTools;
            const std::string name = button->objectName().toStdString() + " " + state;
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << name;
            EXPECT_FALSE(button->icon().isNull()) << name;
            QImage picture = seen(window, button);
            // A disabled tool takes no hover.
            if (hovered && button->isEnabled()) {
                const QColor resting = mostCommon(picture);
                hover(button, true);
                picture = seen(window, button);
                hover(button, false);
                EXPECT_NE(mostCommon(picture), resting) << name << ": the hover";
            }
            const QColor background = mostCommon(picture);
            const int iconBottom = button->iconSize().height() + 4;
            EXPECT_GE(strongest(picture, QRect(0, 0, button->width(), iconBottom), background),
                      kVisible)
                << name << ": the icon";
            EXPECT_GE(
                strongest(picture,
                          QRect(0, iconBottom, button->width(), button->height() - iconBottom),
                          background),
                kVisible)
                << name << ": the caption";
        }
        EXPECT_GE(seenTools, 5) << state;
    }

    // What the pointer over a button does to it, without a pointer.
    static void hover(QToolButton* button, bool over) {
        button->setAttribute(Qt::WA_UnderMouse, over);
        QEvent event(over ? QEvent::Enter : QEvent::Leave);
        QApplication::sendEvent(button, &event);
    }

    kivo_testing::CapturedQtMessages qtMessages;
    demo_test::LocalServicesFixture services;
    demo_test::DemoSession demo;
    TMainWindow* window = nullptr;
    TRoomBottomCentralPage* central = nullptr;
};

// One room for both looks: the demo starts once a process.
TEST_F(RoomLookEndToEnd, TitleReadsOnItsBarAndToolsAreIconsOverCaptionsThatStandOut) {
    // A device arrow stands beside its own device's tool.
    int arrows = 0;
    for (QToolButton* button : central->findChildren<QToolButton*>()) {
        const QString name = button->objectName();
        if (!button->isVisible() || !name.endsWith(QLatin1String("_extern")))
            continue;
        ++arrows;
        QToolButton* device = central->toCentralToolButton(name.chopped(7));
        ASSERT_NE(device, nullptr) << name.toStdString();
        EXPECT_TRUE(device->isVisible()) << name.toStdString();
        EXPECT_EQ(device->geometry().right() + 1, button->geometry().left()) << name.toStdString();
    }
    EXPECT_EQ(arrows, 2);
    expectToolsStandOut("as joined", false);
    expectToolsStandOut("as joined, hovered", true);
    for (QToolButton* button : central->findChildren<QToolButton*>()) {
        if (button->isVisible() && button->isCheckable())
            KivoToolButton::setActionCheckedSilently(button, !button->isChecked());
    }
    expectToolsStandOut("toggled", false);
    expectToolsStandOut("toggled, hovered", true);

    QWidget other;
    other.show();
    const auto activate = [](QWidget* target) {
        QApplication::setActiveWindow(target);
        return kivo_testing::waitUntil([target] { return target->isActiveWindow(); },
                                       kivo_testing::kStepDeadlineMs);
    };
    ASSERT_TRUE(activate(window));
    EXPECT_GE(titleContrast(), kReadable) << "active";
    ASSERT_TRUE(activate(&other));
    EXPECT_GE(titleContrast(), kReadable) << "inactive";

    // The members tool, then the window active again; a re-polished bar
    // keeps the title's colours.
    QToolButton* members = central->toCentralToolButton(RoomService::kToolNameMember);
    members->click();
    ASSERT_TRUE(activate(window));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_GE(titleContrast(), kReadable) << "after the members tool";
    window->titleBar()->style()->unpolish(window->titleBar());
    window->titleBar()->style()->polish(window->titleBar());
    EXPECT_GE(titleContrast(), kReadable) << "re-polished";
    ASSERT_TRUE(activate(&other));
    EXPECT_GE(titleContrast(), kReadable) << "inactive after the members tool";
}

}  // namespace
