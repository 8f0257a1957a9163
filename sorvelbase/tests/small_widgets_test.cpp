// The courseware sync tip, the test log window and the nested-scene fix.
#include <gtest/gtest.h>

#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QToolButton>

#include "common/widgets/kivo_courseware_sync_tip.h"
#include "common/widgets/kivo_test_logger_output_window.h"
#include "common/widgets/qt_bug_nested_scene_input_method.h"
#include "common/wordings/kivo_wordings.h"
#include "testing/qt_wait.h"

namespace {

TEST(CoursewareSyncTipTest, CountsFollowTheDocumentAndCloseHides) {
    KivoWordings::translate();
    // The wording is a static shared by the whole process, so it is set before the tip is built
    // and stays set afterwards. The label comes out as "Opened:", so the blank before %1 goes
    // along with the placeholder.
    KivoWordings::m_file_opened_count_tips_p = "Opened: %1";
    KivoCoursewareSyncTip tip;
    tip.show();
    // The counts take the placeholder's place, after the text.
    QStringList texts;
    for (const QLabel* label : tip.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Opened:")) << texts.join('|').toStdString();
    auto* step = tip.findChild<QLabel*>("label_open_step");
    auto* total = tip.findChild<QLabel*>("label_open_total");
    ASSERT_NE(step, nullptr);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(step->text(), "0");
    tip.onOpenSyncChanged(3, 10);
    EXPECT_EQ(step->text(), "3");
    EXPECT_EQ(total->text(), "10");
    // The width is taken while the step shows one digit. At 10 of 10 both labels hold the same
    // text, so their widths must match, and the step must have grown from its width at "3".
    const int narrow = step->width();
    tip.onOpenSyncChanged(10, 10);
    EXPECT_EQ(step->width(), total->width());
    EXPECT_GT(step->width(), narrow);
    EXPECT_GE(tip.width(), 314);
    EXPECT_LE(tip.width(), 346);

    // One spy covers both ways of closing: closeTip() hides without a stop request, while the
    // button hides and emits exactly one. The tip is shown again in between so that the second
    // hide is a real change.
    QSignalSpy stop(&tip, &KivoCoursewareSyncTip::stopSyncOpenStateRequest);
    tip.closeTip();
    EXPECT_TRUE(tip.isHidden());
    EXPECT_EQ(stop.count(), 0);
    tip.show();
    tip.findChild<QToolButton*>("button_open_sync_close")->click();
    EXPECT_EQ(stop.count(), 1);
    EXPECT_TRUE(tip.isHidden());
}

TEST(TestLoggerWindowTest, MessagesSearchAndANewWindowAfterClose) {
    KivoTestLoggerOutputer* outputer = KivoTestLoggerOutputer::instance();
    outputer->addMessage("dropped");  // no window yet
    outputer->showWindow(true);
    // A QPointer turns null by itself when the window is destroyed, which is how the wait after
    // close() notices the deletion.
    QPointer<KivoTestLoggerOutputWindow> window = outputer->window();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->geometry(), QRect(0, 0, 1280, 640));
    EXPECT_EQ(window->windowTitle(), "Test Logger Output");
    outputer->addMessage("first alpha");
    outputer->addMessage("second ALPHA");
    auto* area = window->findChild<QPlainTextEdit*>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->toPlainText(), "first alpha\nsecond ALPHA");

    window->findChild<QLineEdit*>()->setText("alpha");
    // A search runs from the cursor, so this one finds nothing and only moves to position 0. The
    // next two select characters 6 to 11 and 19 to 24; the second match, "ALPHA", shows that case
    // is ignored.
    window->findNext();  // the cursor stands after the last message
    EXPECT_EQ(area->textCursor().position(), 0);
    window->findNext();
    EXPECT_EQ(area->textCursor().selectedText(), "alpha");
    window->findNext();
    EXPECT_EQ(area->textCursor().selectedText(), "ALPHA");
    window->findNext();  // no further match: back to the start
    EXPECT_FALSE(area->textCursor().hasSelection());
    EXPECT_EQ(area->textCursor().position(), 0);
    window->findChild<QLineEdit*>()->setText("");
    window->findNext();
    EXPECT_FALSE(area->textCursor().hasSelection());

    // Showing again while a window exists reuses it: the same object returns to the origin with
    // its messages kept.
    window->move(50, 50);
    outputer->showWindow(false);
    EXPECT_EQ(outputer->window(), window.data());
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    EXPECT_EQ(area->toPlainText(), "first alpha\nsecond ALPHA");
    window->findChild<QToolButton*>("clear_button")->click();
    EXPECT_TRUE(area->toPlainText().isEmpty());

    window->close();
    // The deletion may come only once events are processed, so the test waits for it before asking
    // the outputer for its window.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return window.isNull(); }));
    EXPECT_EQ(outputer->window(), nullptr);
    outputer->showWindow(true);
    ASSERT_NE(outputer->window(), nullptr);
    EXPECT_TRUE(outputer->window()->findChild<QPlainTextEdit*>()->toPlainText().isEmpty());
    outputer->window()->close();
}

// Records the activation events its scene hands it.
class ActivationItem : public QGraphicsRectItem {
  public:
    ActivationItem() : QGraphicsRectItem(0, 0, 10, 10) {}
    int activations = 0;
    bool sceneEvent(QEvent* event) override {
        if (event->type() == QEvent::WindowActivate)
            ++activations;
        return QGraphicsRectItem::sceneEvent(event);
    }
};

// Counts the activations that reach the scene itself, then lets the base class handle them as
// usual.
class ActivationScene : public QGraphicsScene {
  public:
    int activations = 0;
    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowActivate)
            ++activations;
        return QGraphicsScene::event(event);
    }
};

TEST(NestedSceneInputTest, ActivationReachesTopItemsAndNestedScenes) {
    ActivationScene outer;
    QGraphicsView view(&outer);
    // The outer scene owns the items added to it, and the holder through its proxy, so nothing
    // here is deleted by hand.
    auto* top = new ActivationItem;
    outer.addItem(top);
    auto* child = new ActivationItem;
    child->setParentItem(top);
    auto* hidden = new ActivationItem;
    hidden->hide();
    outer.addItem(hidden);

    ActivationScene inner;
    auto* holder = new QWidget;
    auto* innerView = new QGraphicsView(&inner, holder);
    Q_UNUSED(innerView);
    QGraphicsProxyWidget* proxy = outer.addWidget(holder);
    proxy->hide();  // hidden proxies still pass the activation on
    ActivationScene other;
    outer.addWidget(new QGraphicsView);  // an embedded view without a scene is skipped

    // The test installs no event filter itself: the sendEvent() below relies on what this
    // constructor set up.
    QtBugNestedSceneInputMethod fix(&view, nullptr);
    QEvent unrelated(QEvent::FocusIn);
    // The filter returns false so that the event still reaches its target. Neither another event
    // type nor another watched object may activate the items.
    EXPECT_FALSE(fix.eventFilter(&view, &unrelated));
    QEvent activate(QEvent::WindowActivate);
    EXPECT_FALSE(fix.eventFilter(&other, &activate));
    EXPECT_EQ(top->activations, 0);

    const int before = outer.activations;
    QCoreApplication::sendEvent(&view, &activate);
    EXPECT_GE(top->activations, 1);
    // Being hidden counts differently by kind: a hidden plain item gets nothing, while the scene
    // inside the hidden proxy is activated exactly once. The scene that no view shows stays at 0.
    EXPECT_EQ(hidden->activations, 0);
    EXPECT_EQ(inner.activations, 1);
    EXPECT_EQ(other.activations, 0);
    EXPECT_GE(outer.activations, before);
}

}  // namespace
