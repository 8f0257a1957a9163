/*
 * Finds the bar by scanning the application's top-level widgets for a visible TScreenShareToolBar,
 * so no pointer to it has to be kept.
 */
#include "old_controllers/room_scene/sharing/desktop_windows/floating_bar_window.h"

#include <QApplication>

#include "ui/in_room/screen_share/t_screen_share_tool_bar.h"

namespace floating_bar_window {

QWidget* shown() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<sorvel::inroom::ui::TScreenShareToolBar*>(window))
            return window;
    }
    return nullptr;
}

}  // namespace floating_bar_window
