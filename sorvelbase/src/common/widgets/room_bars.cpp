/*
 * Works out the part of a room that its shown bars leave free, puts panels there and signals when
 * such a panel changes. Bars and panels sit in two static lists of weak pointers, so a destroyed
 * widget leaves a null entry that readers skip and the next registration removes. A place from
 * panelPlace or a caller's rule goes to putPanel, which registers the panel; ResizeFollower
 * repeats that after a resize of the room.
 */
#include "common/widgets/room_bars.h"

#include <algorithm>

#include <QEvent>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace room_bars {

namespace {

constexpr char kPanelHeight[] = "room_panel_height";
constexpr char kResizeFollower[] = "room_panel_resize_follower";
constexpr char kPanelMarker[] = "room_panel_marker";

QList<QPointer<QWidget>>& bars() {
    static QList<QPointer<QWidget>> marked;
    return marked;
}

// A child of its panel, so it ends with it.
class ResizeFollower : public QObject {
  public:
    ResizeFollower(QWidget* panel, QWidget* room, PanelRule rule)
        : QObject(panel), m_panel(panel), m_room(room), m_rule(std::move(rule)) {
        setObjectName(QString::fromLatin1(kResizeFollower));
        room->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_room && event->type() == QEvent::Resize)
            QMetaObject::invokeMethod(this, [this] { place(); }, Qt::QueuedConnection);
        return false;
    }

  private:
    void place() {
        // Checked when the queued call runs, as the panel may have been hidden or given another
        // parent since the resize.
        if (m_room != nullptr && m_panel->parentWidget() == m_room && m_panel->isVisible())
            putPanel(m_panel, m_rule(m_panel, m_room));
    }

    QWidget* m_panel;
    QPointer<QWidget> m_room;
    PanelRule m_rule;
};

QList<QPointer<QWidget>>& panels() {
    static QList<QPointer<QWidget>> marked;
    return marked;
}

// A child of its panel: tells the watch of each change of its place.
class PanelMarker : public QObject {
  public:
    explicit PanelMarker(QWidget* panel) : QObject(panel) {
        setObjectName(QString::fromLatin1(kPanelMarker));
        panel->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange:
            emit PanelWatch::instance()->panelsMoved();
            break;
        default:
            break;
        }
        return false;
    }
};

void markPanel(QWidget* panel) {
    // The marker child, found by its name, doubles as the sign that the panel is already listed,
    // so it is listed and watched only once.
    if (panel->findChild<QObject*>(QString::fromLatin1(kPanelMarker), Qt::FindDirectChildrenOnly))
        return;
    QList<QPointer<QWidget>>& marked = panels();
    marked.removeAll(QPointer<QWidget>());
    marked.append(panel);
    new PanelMarker(panel);
}

}  // namespace

PanelWatch* PanelWatch::instance() {
    static PanelWatch* watch = new PanelWatch;
    return watch;
}

void mark(QWidget* bar) {
    QList<QPointer<QWidget>>& marked = bars();
    marked.removeAll(QPointer<QWidget>());
    if (bar != nullptr && !marked.contains(bar))
        marked.append(bar);
}

QRect clearArea(const QWidget* widget) {
    QRect clear = widget->rect();
    const QWidget* window = widget->window();
    const QPoint origin = widget->mapTo(window, QPoint(0, 0));
    for (const QPointer<QWidget>& bar : bars()) {
        if (bar == nullptr || bar == widget || bar->window() != window || !bar->isVisible())
            continue;
        const QRect over =
            QRect(bar->mapTo(window, QPoint(0, 0)) - origin, bar->size()).intersected(widget->rect());
        if (over.isEmpty())
            continue;
        // In a widget 600 high, a bar over rows 0 to 49 has its centre above row 299 and moves the
        // top to 50; one over rows 560 to 599 moves the bottom to 559.
        if (over.center().y() < widget->rect().center().y())
            clear.setTop(qMax(clear.top(), over.bottom() + 1));
        else
            clear.setBottom(qMin(clear.bottom(), over.top() - 1));
    }
    return clear;
}

QRect panelPlace(QWidget* panel, const QWidget* room, int margin) {
    // putPanel changes the panel's real height, so reading that each time would keep a shrunken
    // panel from growing back in a larger room.
    if (!panel->property(kPanelHeight).isValid())
        panel->setProperty(kPanelHeight, panel->height());
    const QRect area = clearArea(room);
    const int height =
        std::min(panel->property(kPanelHeight).toInt(), std::max(0, area.height() - 2 * margin));
    const QSize size(panel->width(), height);
    const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area);
    // For a clear area of 800 by 500 at (0, 50), a margin of 10 and a panel 300 wide and at first
    // 600 high, the height is 480 and the top left corner (489, 60).
    return QRect(QPoint(std::max(0, area.right() - size.width() - margin),
                        std::max(area.top(), centred.top())),
                 size);
}

void putPanel(QWidget* panel, const QRect& place) {
    // Marked before it is moved, so that the watch reports this first placement too.
    markPanel(panel);
    if (place.height() != panel->height())
        panel->setFixedHeight(place.height());
    panel->move(place.topLeft());
}

namespace {

// The open panels shown in `window` other than the window itself.
QVector<const QWidget*> panelsShownIn(const QWidget* window) {
    QVector<const QWidget*> shown;
    for (const QPointer<QWidget>& panel : panels()) {
        if (panel != nullptr && panel->window() == window && panel != window &&
            panel->isVisible())
            shown.append(panel);
    }
    return shown;
}

QRect placeIn(const QWidget* window, const QWidget* widget) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

}  // namespace

QVector<QRect> shownPanels(const QWidget* window) {
    QVector<QRect> shown;
    for (const QWidget* panel : panelsShownIn(window))
        shown.append(placeIn(window, panel));
    return shown;
}

int widthLeftOfPanels(const QWidget* widget, int gap) {
    int clear = widget->width();
    const QWidget* window = widget->window();
    const QRect own = placeIn(window, widget);
    for (const QWidget* panel : panelsShownIn(window)) {
        if (panel->isAncestorOf(widget))
            continue;
        const QRect over = placeIn(window, panel);
        // A widget from x 100 under a panel from x 700 keeps 590 with a gap of 10; a panel that
        // starts at or left of the widget's edge leaves 0.
        if (over.intersects(own))
            clear = std::min(clear, std::max(0, over.left() - own.left() - gap));
    }
    return clear;
}

void followResizes(QWidget* panel, QWidget* room, PanelRule rule) {
    // The filter on an earlier room goes with the object that set it.
    delete panel->findChild<QObject*>(QString::fromLatin1(kResizeFollower),
                                      Qt::FindDirectChildrenOnly);
    // The panel is not placed here; the follower first acts on the room's next resize.
    new ResizeFollower(panel, room, std::move(rule));
}

}  // namespace room_bars
