#include "platform/widget_toolkit/kivo_task_list.h"

#include <xcb/xcb.h>

#include <cstdlib>

#include <QEvent>
#include <QVector>
#include <QWidget>
#include <QWindow>
#include <QX11Info>

#include "platform/widget_toolkit/kivo_x11_atom.h"

namespace kivo_task_list {

namespace {

const char kMarkName[] = "kivo_task_list_mark";

// Before the map the state is the window's own property, which the toolkit
// merges its own states into. The window's own X window is its handle's: the
// toolkit may have made the handle's anew since the widget last told its own.
void markSkipped(QWidget* window) {
    xcb_connection_t* connection = QX11Info::connection();
    window->winId();
    if (connection == nullptr || window->windowHandle() == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window->windowHandle()->winId());
    const xcb_atom_t state = kivo_x11::internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipped[] = {kivo_x11::internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                  kivo_x11::internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    QVector<xcb_atom_t> states;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply != nullptr && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* held = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            states << held[i];
    }
    std::free(reply);
    for (xcb_atom_t skip : skipped) {
        if (!states.contains(skip))
            states << skip;
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.constData());
    xcb_flush(connection);
}

// A child of the window; the show event comes before each map.
class Mark : public QObject {
  public:
    explicit Mark(QWidget* window) : QObject(window) {
        setObjectName(QLatin1String(kMarkName));
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent())
            markSkipped(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void keepOut(QWidget* window) {
    if (window == nullptr || !QX11Info::isPlatformX11() ||
        window->findChild<QObject*>(QLatin1String(kMarkName), Qt::FindDirectChildrenOnly) != nullptr)
        return;
    new Mark(window);
}

}  // namespace kivo_task_list
