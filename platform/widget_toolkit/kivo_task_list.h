// Windows a task bar or window list leaves out: a program's own tool windows
// (a floating bar, a frame drawn around a shared area). On X11 the window
// carries _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER from each
// map on (a window manager drops a withdrawn window's state, so it is set
// again before every map); elsewhere nothing changes. Call before the window
// first shows. Main thread; the mark goes with the window.
#pragma once

class QWidget;

namespace kivo_task_list {

void keepOut(QWidget* window);

}  // namespace kivo_task_list
