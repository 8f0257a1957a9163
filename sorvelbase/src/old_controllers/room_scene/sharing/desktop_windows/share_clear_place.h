// Where a window the user opens during a local share goes so that the
// viewers do not read it: clear of the shared area, near the floating bar;
// and where a notice over the shared screen goes so that it hides no
// question the user is asked.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

namespace share_clear_place {

// The top-left corner for a window of `size` inside `available` (the
// sharing screen's area): just below `bar`, else beside it or against a side
// of `shared`, whichever first leaves `shared` and `bar` clear; where none
// does (the whole screen is shared), the place that covers least of
// `shared`, below the bar on a tie. An empty `bar` stands at the top centre.
QPoint clearOfShare(const QSize& size, const QRect& shared, const QRect& bar, const QRect& available);

// `wanted` where it covers none of `questions` (their frames); else moved
// straight above the questions it met, or below them where there is no room
// above, kept inside `available`.
QRect clearOfQuestions(const QRect& wanted, const QVector<QRect>& questions, const QRect& available);

}  // namespace share_clear_place
