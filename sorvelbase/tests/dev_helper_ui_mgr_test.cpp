// The developers' links manager: one hidden window per manager, shown on
// request and released with the manager.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QPointer>

#include "managers/in_room/ui/dev_helper/t_dev_helper_ui_mgr.h"
#include "testing/qt_wait.h"
#include "ui/in_room/dev_helper/t_dev_helper_window.h"

namespace {

using sorvel::inroom::mgr::TDevHelperUIMgr;
using sorvel::inroom::ui::TDevHelperWindow;

// Goes through the application's top-level widgets, hidden ones included, so a window that has
// been built but never shown is still counted.
QList<TDevHelperWindow*> devWindows() {
    QList<TDevHelperWindow*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<TDevHelperWindow*>(widget))
            found << window;
    }
    return found;
}

TEST(DevHelperUIMgrTest, OneHiddenWindowShownOnRequestAndReleasedWithTheManager) {
    auto manager = std::make_unique<TDevHelperUIMgr>();
    // Fatal on purpose: with an empty list, first() on the next line would be undefined behaviour.
    ASSERT_EQ(devWindows().size(), 1);
    QPointer<TDevHelperWindow> window = devWindows().first();
    EXPECT_TRUE(window->isHidden());

    manager->showDevHelperWindow();
    EXPECT_TRUE(window->isVisible());
    // A second request must reuse the window, so the count below stays at 1.
    manager->showDevHelperWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(devWindows().size(), 1);

    manager.reset();
    kivo_testing::drainEvents();
    // QPointer turns null when its object is destroyed, so this reads the window's fate without
    // touching freed memory.
    EXPECT_TRUE(window.isNull());
}

}  // namespace
