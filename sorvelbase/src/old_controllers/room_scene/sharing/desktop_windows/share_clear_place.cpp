/*
 * Computes positions for windows near a screen share. clearOfShare() tries a fixed list of places
 * in order of preference, and clearOfQuestions() moves a wanted rectangle off the question
 * rectangles it meets. Both clamp their candidates to the available area with inside().
 */
#include "old_controllers/room_scene/sharing/desktop_windows/share_clear_place.h"

#include <algorithm>
#include <vector>

namespace share_clear_place {

namespace {

constexpr int kGap = 10;

// `place` moved inside `available` as far as it fits.
QRect inside(QRect place, const QRect& available) {
    // The outer max wins when the window is too large, so its left edge stays visible. With
    // columns 0 to 999 and width 200, a left of 900 becomes 800.
    place.moveLeft(std::max(available.left(), std::min(place.left(), available.right() + 1 - place.width())));
    place.moveTop(std::max(available.top(), std::min(place.top(), available.bottom() + 1 - place.height())));
    return place;
}

int covered(const QRect& place, const QRect& shared) {
    const QRect common = place.intersected(shared);
    return common.isEmpty() ? 0 : common.width() * common.height();
}

}  // namespace

QPoint clearOfShare(const QSize& size, const QRect& shared, const QRect& bar, const QRect& available) {
    // Without a bar, a zero-size anchor at the top middle takes its place: in an area 1000 wide
    // from 0, a window 200 wide lands at x = 400, y = 10.
    const QRect anchor =
        bar.isEmpty() ? QRect(available.left() + available.width() / 2, available.top(), 0, 0) : bar;
    const int w = size.width();
    const int h = size.height();
    const std::vector<QPoint> corners = {
        {anchor.left() + (anchor.width() - w) / 2, anchor.bottom() + 1 + kGap},  // below the bar
        {anchor.right() + 1 + kGap, anchor.top()},                   // right of it
        {anchor.left() - kGap - w, anchor.top()},                    // left of it
        {shared.right() + 1 + kGap, shared.top()},                   // right of the share
        {shared.left() - kGap - w, shared.top()},                    // left of it
        {shared.left(), shared.bottom() + 1 + kGap},                 // below it
        {shared.left(), shared.top() - kGap - h},                    // above it
        {available.left() + kGap, available.bottom() + 1 - kGap - h},
        {available.right() + 1 - kGap - w, available.bottom() + 1 - kGap - h},
    };
    // The fallback if no candidate is better, even where it touches the bar.
    QRect best = inside(QRect(corners.front(), size), available);
    int least = covered(best, shared);
    for (const QPoint& corner : corners) {
        const QRect place = inside(QRect(corner, size), available);
        if (place.intersects(bar))
            continue;
        const int cover = covered(place, shared);
        if (cover == 0)
            return place.topLeft();
        // Strictly less, so the earlier candidate wins a tie.
        if (cover < least) {
            least = cover;
            best = place;
        }
    }
    return best.topLeft();
}

QRect clearOfQuestions(const QRect& wanted, const QVector<QRect>& questions, const QRect& available) {
    QRect met;
    for (const QRect& question : questions) {
        // Joined into one rectangle, so a single move clears them together.
        if (question.intersects(wanted))
            met |= question;
    }
    if (met.isEmpty())
        return wanted;
    QRect place = wanted;
    place.moveBottom(met.top() - kGap);
    // Above is preferred. A question at rows 150 to 249 moves a window 100 high to top 41; if the
    // area starts at 50, it goes below, to 260.
    if (place.top() < available.top())
        place.moveTop(met.bottom() + 1 + kGap);
    return inside(place, available);
}

}  // namespace share_clear_place
