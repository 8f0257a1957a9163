// A window kept out of screen captures: marked with the capture library for
// the widget's life, across a new native window, and never by clearing the
// capture's excluded windows; its floats with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "platform/screen_capture/kivo_screen_capture.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/widget_toolkit/kivo_mac_utils.h"

namespace {

// A window whose native window a test can drop and make again.
struct Recreatable : QWidget {
    using QWidget::create;
    using QWidget::destroy;
};

// A window that counts the events it is given.
struct Counting : QWidget {
    int events = 0;
    bool event(QEvent* event) override {
        ++events;
        return QWidget::event(event);
    }
};

std::vector<KivoWindowHandle> marked() {
    std::vector<KivoWindowHandle> windows(8);
    windows.resize(kivo_screencapture_fake_private_windows(windows.data(), 8));
    return windows;
}

TEST(CaptureExclusionTest, AWindowStaysMarkedUntilItGoesAndANewNativeWindowIsMarkedInstead) {
    kivo_screencapture_fake_reset();
    KivoMacUtils::setSharingTypeNone(nullptr);
    auto window = std::make_unique<Recreatable>();
    auto* child = new QWidget(window.get());
    KivoMacUtils::setSharingTypeNone(child);  // its window's native window
    const KivoWindowHandle first = static_cast<KivoWindowHandle>(window->winId());
    ASSERT_NE(first, 0u);
    EXPECT_EQ(marked(), std::vector<KivoWindowHandle>{first});
    kivo_screencapture_fake_clear_call_log();
    KivoMacUtils::setSharingTypeNone(window.get());
    EXPECT_EQ(marked().size(), 1u) << "a second call adds nothing";
    EXPECT_EQ(kivo_screencapture_fake_call_count("kivo_screencapture_set_private_window"), 0)
        << "nor marks it again";

    kivo_screencapture_set_excluded_windows(nullptr, 0, false);
    EXPECT_EQ(marked(), std::vector<KivoWindowHandle>{first}) << "clearing the excluded set keeps it";

    window->destroy();
    EXPECT_TRUE(marked().empty()) << "no native window, no mark";
    window->create();
    const KivoWindowHandle second = static_cast<KivoWindowHandle>(window->winId());
    ASSERT_NE(second, first);
    EXPECT_EQ(marked(), std::vector<KivoWindowHandle>{second});

    window.reset();
    EXPECT_TRUE(marked().empty());
}

// A window's floats (a hover bar on a list inside it) go with it as they
// show: those it has when it is kept out, and one made since at the next
// call; not its pop-ups, and no widget inside the window becomes a native
// window of its own for it.
TEST(CaptureExclusionTest, AWindowsFloatsAreKeptOutWithIt) {
    kivo_screencapture_fake_reset();
    Counting window;
    auto* list = new QWidget(&window);
    auto* hoverBar = new QWidget(list, Qt::Tool | Qt::FramelessWindowHint);
    auto* row = new QWidget(list);
    auto* menu = new QWidget(list, Qt::Popup);  // a pop-up is no float
    const auto handle = [](QWidget* widget) { return static_cast<KivoWindowHandle>(widget->winId()); };
    const auto sorted = [](std::vector<KivoWindowHandle> windows) {
        std::sort(windows.begin(), windows.end());
        return windows;
    };
    handle(&window);  // a list shown has its native window already
    KivoMacUtils::setSharingTypeNone(list);
    EXPECT_EQ(marked(), std::vector<KivoWindowHandle>{handle(&window)});
    EXPECT_FALSE(hoverBar->internalWinId()) << "no native window made for the float";
    hoverBar->show();
    ASSERT_TRUE(hoverBar->internalWinId());
    EXPECT_EQ(sorted(marked()), sorted({handle(&window), handle(hoverBar)})) << "marked as it shows";
    for (QWidget* inside : {list, row, menu})
        EXPECT_FALSE(inside->internalWinId()) << inside->windowType();
    const int before = window.events;
    QEvent nudge(QEvent::User);
    QCoreApplication::sendEvent(&window, &nudge);
    EXPECT_EQ(window.events, before + 1) << "the mark takes none of the window's events";

    auto* notice = new QWidget(&window, Qt::Tool);
    notice->show();
    EXPECT_EQ(marked().size(), 2u) << "a float made later waits for the next call";
    KivoMacUtils::setSharingTypeNone(&window);
    EXPECT_EQ(sorted(marked()), sorted({handle(&window), handle(hoverBar), handle(notice)}));
}

}  // namespace
