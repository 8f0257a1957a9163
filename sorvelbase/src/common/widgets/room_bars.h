// The bars of a room window (its top and bottom tool bars): in full screen
// they float over the content, and what a person reads or presses there (a
// tile's name badge, an open panel) keeps clear of them. A bar is marked
// once; the shown bars count, faded or not. Main thread.
#pragma once

#include <functional>

#include <QObject>
#include <QRect>
#include <QVector>

class QWidget;

namespace room_bars {

void mark(QWidget* bar);

// The part of `widget` (its own rectangle) that no shown bar of its window
// lies over: a bar over its upper half takes the part above the bar's
// bottom, one over its lower half the part below the bar's top.
QRect clearArea(const QWidget* widget);

// Where an open panel of `room` lies, in `room`'s coordinates: at its right,
// `margin` inside, centred down the clear area and within it, no taller
// than that area less the margins allows nor than the panel was when first
// placed (its content scrolls). The first call keeps that height on `panel`.
QRect panelPlace(QWidget* panel, const QWidget* room, int margin);

// Moves `panel` to `place`, fixing its height to the place's. From then on
// it counts as an open panel of its window while shown.
void putPanel(QWidget* panel, const QRect& place);

// The width from `widget`'s left edge that no shown open panel of its
// window lies over, less `gap` before the panel; the widget's own width
// where none does.
int widthLeftOfPanels(const QWidget* widget, int gap);

// Where the open panels shown in `window` lie, in its coordinates.
QVector<QRect> shownPanels(const QWidget* window);

// Tells whoever lays itself out beside open panels that one was shown,
// hidden, moved or resized.
class PanelWatch : public QObject {
    Q_OBJECT

  public:
    static PanelWatch* instance();

  signals:
    void panelsMoved();
};

// A panel's place in its room window's coordinates.
using PanelRule = std::function<QRect(QWidget* panel, const QWidget* room)>;

// From now on `panel` is put at `rule`'s place each time `room` (and no
// earlier room) is resized, on a later turn, once the window's layouts have
// moved its bars, while the panel is shown inside it. Ends with the panel.
void followResizes(QWidget* panel, QWidget* room, PanelRule rule);

}  // namespace room_bars
