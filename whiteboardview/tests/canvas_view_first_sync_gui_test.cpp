// The first content resize in the process with sync signals on asks to sync
// the enabled orientations, vertical first; later ones ask nothing. One
// process-wide flag, so this program holds this test alone.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

using KIVOWHITEBOARDVIEW::KivoWhiteboardCanvasView;

TEST(CanvasViewFirstSync, OnlyTheFirstResizeInTheProcessAsksToSync) {
    KivoWhiteboardCanvasView first;
    first.enableScrollBar(Qt::Horizontal, true, 0, 0, 0);
    first.enableScrollBar(Qt::Vertical, true, 0, 0, 0);
    QSignalSpy firstRequests(&first, &KivoWhiteboardCanvasView::scrollValueSyncRequest);
    first.resizeInner(false);
    EXPECT_EQ(firstRequests.count(), 0) << "sync signals are off";
    first.enableScrollValueSyncSignal(true);
    first.resizeInner(true);
    EXPECT_EQ(firstRequests.count(), 0) << "told to skip it";

    first.adjustContentSize();
    ASSERT_EQ(firstRequests.count(), 2);
    EXPECT_EQ(firstRequests.at(0).at(0).value<Qt::Orientation>(), Qt::Vertical);
    EXPECT_EQ(firstRequests.at(1).at(0).value<Qt::Orientation>(), Qt::Horizontal);
    first.adjustContentSize();
    EXPECT_EQ(firstRequests.count(), 2);

    KivoWhiteboardCanvasView second;
    second.enableScrollValueSyncSignal(true);
    second.enableScrollBar(Qt::Vertical, true, 0, 0, 0);
    QSignalSpy secondRequests(&second, &KivoWhiteboardCanvasView::scrollValueSyncRequest);
    second.adjustContentSize();
    EXPECT_EQ(secondRequests.count(), 0) << "once per process, not per view";
}
