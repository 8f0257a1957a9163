// Where a short notice over a window goes so that it hides nothing a person
// reads or works there: a heading, a field, a button, a list's rows.
// Header-only, so that the demo's tips and the room's notices keep clear
// alike. Main thread.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QVector>
#include <QWidget>

namespace kivo_notice_placement {

// The space a notice keeps from what it passes.
constexpr int kClearance = 6;

// A visible text, picture, field or button, on screen (not scrolled or cut
// away by its parents).
inline bool isControl(const QWidget* widget) {
    if (!widget->isVisible() || widget->visibleRegion().isEmpty())
        return false;
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return !label->text().trimmed().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return !button->text().isEmpty() || !button->icon().isNull();
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr;
}

// The rows of a list or table, as far as its viewport shows them, in
// `window`'s coordinates; a header whole.
inline void addRowsOf(const QAbstractItemView* view, const QWidget* window, QVector<QRect>* out) {
    if (!view->isVisible() || view->visibleRegion().isEmpty())
        return;
    if (qobject_cast<const QHeaderView*>(view) != nullptr) {
        out->append(QRect(view->mapTo(window, QPoint(0, 0)), view->size()));
        return;
    }
    const QAbstractItemModel* model = view->model();
    const QWidget* viewport = view->viewport();
    if (model == nullptr)
        return;
    const QPoint origin = viewport->mapTo(window, QPoint(0, 0));
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        // Delegates may draw a row's text from any role: every row counts.
        QRect line;
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column)
            line |= view->visualRect(model->index(row, column, view->rootIndex()));
        line &= viewport->rect();
        if (!line.isEmpty())
            out->append(line.translated(origin));
    }
}

// The controls of `window`'s own widgets (not of windows over it), in its
// coordinates, leaving out `notice` and what lies inside it.
inline QVector<QRect> controlsOf(const QWidget* window, const QWidget* notice) {
    QVector<QRect> controls;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || widget == notice ||
            (notice != nullptr && notice->isAncestorOf(widget)))
            continue;
        if (auto* view = qobject_cast<const QAbstractItemView*>(widget))
            addRowsOf(view, window, &controls);
        else if (isControl(widget))
            controls.append(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
    }
    return controls;
}

// What a notice keeps clear of: an area and the gap it keeps from it.
struct Obstacle {
    QRect area;
    int clearance = kClearance;
};

inline bool meets(const QRect& place, const QVector<Obstacle>& obstacles) {
    for (const Obstacle& obstacle : obstacles) {
        const int gap = obstacle.clearance;
        if (obstacle.area.adjusted(0, -gap, 0, gap).intersects(place))
            return true;
    }
    return false;
}

// How much of what it should keep clear of a notice at `place` hides.
inline qint64 coveredArea(const QRect& place, const QVector<Obstacle>& obstacles) {
    qint64 covered = 0;
    for (const Obstacle& obstacle : obstacles) {
        const QRect hidden = obstacle.area & place;
        covered += qint64(hidden.width()) * hidden.height();
    }
    return covered;
}

// The top, in `window`'s coordinates, for a notice that would lie at
// `wanted`: the nearest at or below it at which the notice meets no control
// of the window (`notice` itself left out) nor any of `more` (bars, tiles
// of a strip: areas its caller knows of), the gaps kept; else the nearest
// such place above it; else, where nothing is clear inside the window, the
// place inside it that hides the least of them.
inline int clearTop(const QWidget* window,
                    const QRect& wanted,
                    const QWidget* notice,
                    const QVector<Obstacle>& more = {}) {
    QVector<Obstacle> obstacles = more;
    for (const QRect& control : controlsOf(window, notice))
        obstacles.append({control, kClearance});
    // Every place worth trying: the one asked for, and edge to edge (the
    // gap kept) with each obstacle, above and below it.
    const int lowest = window->height() - wanted.height();
    QVector<int> tops{wanted.top()};
    for (const Obstacle& obstacle : qAsConst(obstacles)) {
        tops.append(obstacle.area.bottom() + 1 + obstacle.clearance);
        tops.append(obstacle.area.top() - obstacle.clearance - wanted.height());
    }
    const auto placeAt = [&wanted](int top) { return QRect(QPoint(wanted.left(), top), wanted.size()); };
    int below = -1;
    int above = -1;
    int leastCovering = wanted.top();
    qint64 least = -1;
    for (int top : qAsConst(tops)) {
        if (top < 0 || top > lowest)
            continue;
        const QRect place = placeAt(top);
        if (!meets(place, obstacles)) {
            if (top >= wanted.top() && (below < 0 || top < below))
                below = top;
            if (top < wanted.top() && (above < 0 || top > above))
                above = top;
            continue;
        }
        const qint64 covered = coveredArea(place, obstacles);
        if (least < 0 || covered < least ||
            (covered == least && qAbs(top - wanted.top()) < qAbs(leastCovering - wanted.top()))) {
            least = covered;
            leastCovering = top;
        }
    }
    if (below >= 0)
        return below;
    if (above >= 0)
        return above;
    return leastCovering;
}

}  // namespace kivo_notice_placement
