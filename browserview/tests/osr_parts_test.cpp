// Parts of off-screen rendering that need no page: frame comparison, frame
// pacing, the event translator's host calls, popup placement, error names and
// the bound on naming a failed load.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStringList>
#include <QWheelEvent>

#include "kivo_qcef_global.h"
#include "modules/handler/kivo_qcef_osr_handler.h"
#include "runtime/kivo_qcef_browser_host.h"
#include "runtime/kivo_qcef_cursor_type.h"
#include "runtime/kivo_qcef_frame_diff.h"
#include "runtime/kivo_qcef_frame_pacer.h"
#include "runtime/kivo_qcef_load_tracker.h"
#include "runtime/kivo_qcef_osr_input.h"
#include "testing/qt_wait.h"
#include <QWidget>
#include "view/kivo_qcef_osr_event_translator.h"
#include "view/kivo_qcef_osr_view_p.h"

namespace {

// Qt::white fills the pixels with opaque 0xffffffff, so a pixel differs from this frame only where
// a test has painted it.
QImage whiteFrame(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// QRect::bottom() and right() name the last row and column inside the rectangle, hence <=. With
// QRect(10, 10, 40, 40) the loops run from 10 to 49. The rectangle must lie inside the image,
// because setPixelColor does not write outside it.
void fillRect(QImage* image, const QRect& r, const QColor& color) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            image->setPixelColor(x, y, color);
}

TEST(FrameDiffTest, ChangedTilesBecomeFewRectanglesCoveringTheChange) {
    const QImage before = whiteFrame(1280, 720);
    EXPECT_TRUE(KivoQCefFrameDiff::dirtyRects(before, before).isEmpty());
    // With no earlier frame, or one of another size, there is nothing to compare tile by tile, so
    // the whole new frame counts as dirty.
    EXPECT_EQ(KivoQCefFrameDiff::dirtyRects(QImage(), before), QVector<QRect>{before.rect()});
    EXPECT_EQ(KivoQCefFrameDiff::dirtyRects(whiteFrame(640, 360), before),
              QVector<QRect>{before.rect()});

    // A box moving from (10, 10) to (100, 10): old and new place are covered, little else.
    QImage old = before;
    // QImage shares its pixels until a write. The first setPixelColor gives `old` its own copy, so
    // `before` stays white and can be the base of the later cases.
    fillRect(&old, QRect(10, 10, 40, 40), Qt::blue);
    QImage moved = before;
    fillRect(&moved, QRect(100, 10, 40, 40), Qt::blue);
    // Tiles are 64 pixels wide and high. The old box spans x 10 to 49, which is tile 0; the new
    // one spans 100 to 139, which is tiles 1 and 2. Both lie in tile row 0, so the three tiles
    // join into one rectangle of 192 by 64.
    const QVector<QRect> rects = KivoQCefFrameDiff::dirtyRects(old, moved);
    // A region unites the rectangles, so a pixel covered twice adds to the area below once.
    QRegion covered;
    for (const QRect& r : rects)
        covered += r;
    EXPECT_TRUE(covered.contains(QRect(10, 10, 40, 40)));
    EXPECT_TRUE(covered.contains(QRect(100, 10, 40, 40)));
    int area = 0;
    for (const QRect& r : covered)
        area += r.width() * r.height();
    // The merged rectangle has 192 * 64 = 12288 pixels, far below the bound of 230400. This guards
    // against an answer that covers the change by returning the whole frame.
    EXPECT_LT(area, 1280 * 720 / 4);
    // Neighbouring changed tiles of one row merge into one rectangle.
    EXPECT_EQ(rects, QVector<QRect>{QRect(0, 0, 192, 64)});

    // A change down one tile column merges down the rows; the last tiles are cut at the edge.
    QImage column = before;
    // x 1270 to 1274 lies in the tile column that starts at 19 * 64 = 1216. The height 720 takes
    // eleven full tile rows and one of 16 pixels, so the merged rectangle must end at 720 and not
    // at 768.
    fillRect(&column, QRect(1270, 0, 5, 720), Qt::red);
    EXPECT_EQ(KivoQCefFrameDiff::dirtyRects(before, column),
              QVector<QRect>{QRect(1216, 0, 64, 720)});

    // A frame whose width is no whole number of tiles: the last, narrow tile counts too.
    const QImage odd = whiteFrame(1300, 100);
    QImage oddChanged = odd;
    // 1300 is twenty tiles plus 20 pixels and 100 is one tile plus 36. The change at (1295, 90)
    // therefore falls in the tile at (1280, 64), cut to 20 by 36. A tile count rounded down would
    // miss it.
    fillRect(&oddChanged, QRect(1295, 90, 3, 3), Qt::red);
    EXPECT_EQ(KivoQCefFrameDiff::dirtyRects(odd, oddChanged),
              QVector<QRect>{QRect(1280, 64, 20, 36)});

    // Scattered changes beyond the limit become their bounding box.
    QImage scattered = before;
    // The first ten pixels go to y 0 at x 0, 128 and so on up to 1152, the other seven to y 128 at
    // x 0 to 768. Steps of 128 leave an unchanged tile between neighbours, so nothing merges and
    // seventeen separate rectangles would remain.
    for (int i = 0; i < 17; ++i)
        scattered.setPixelColor(i * 128 % 1280, (i / 10) * 128, Qt::black);
    const QVector<QRect> box = KivoQCefFrameDiff::dirtyRects(before, scattered);
    ASSERT_EQ(box.size(), 1);
    // The box is made of whole tiles: the last changed one in the top row ends at 1152 + 64 =
    // 1216, and the lower row ends at 128 + 64 = 192.
    EXPECT_EQ(box.first(), QRect(0, 0, 1216, 192));
}

// The pacer reads time through the lambda, which captures `now` by reference. Adding to `now` is
// all it takes to let time pass, so the test neither sleeps nor depends on the speed of the
// machine.
TEST(FramePacerTest, RendersWithinOneIntervalGiveOneGrab) {
    qint64 now = 1000;
    KivoQCefFramePacer pacer(60, [&] { return now; });
    // Whole milliseconds, rounded down: 1000 / 60 gives 16.
    EXPECT_EQ(pacer.intervalMs(), 16);
    EXPECT_EQ(pacer.rendered(), 0);  // the first frame goes at once
    // rendered() returns the delay until the grab in milliseconds, or -1 when a grab is already
    // pending. The caller then has nothing to schedule, and this render is covered by the pending
    // grab.
    EXPECT_EQ(pacer.rendered(), -1);
    // The grab is noted at time 1000, and the next interval is counted from here. At 1005 the
    // remaining wait is 16 - 5 = 11.
    pacer.grabbed();
    now += 5;
    EXPECT_EQ(pacer.rendered(), 11);  // waits out the rest of the interval
    now += 3;
    EXPECT_EQ(pacer.rendered(), -1);
    now += 20;
    // This grab happens at 1028. The render at 1068 comes 40 ms later, more than one interval, so
    // it need not wait.
    pacer.grabbed();
    now += 40;
    EXPECT_EQ(pacer.rendered(), 0);
    // The render just before left a grab due; cancel() withdraws it.
    pacer.cancel();
    EXPECT_FALSE(pacer.due());

    EXPECT_EQ(KivoQCefFramePacer(30).intervalMs(), 33);
    // Frame rates are held between 1 and 60, both in the constructor and in the setter.
    KivoQCefFramePacer clamped(500);
    EXPECT_EQ(clamped.frameRate(), 60);
    clamped.setFrameRate(0);
    EXPECT_EQ(clamped.frameRate(), 1);
}

// Writes down the host calls the translator makes.
class RecordingHost : public KivoQCefBrowserHost {
  public:
    // One string per call, in the order made. Tests compare the whole list, so an extra, missing
    // or reordered call fails as surely as a wrong argument.
    QStringList calls;

    void WasResized() override { calls << "resized"; }
    // A bool is written as 1 or 0 here and in the other records.
    void WasHidden(bool hidden) override { calls << QString("hidden %1").arg(hidden); }
    void Invalidate(KivoQCefRenderHandler::PaintElementType type) override {
        calls << QString("invalidate %1").arg(type);
    }
    void NotifyScreenInfoChanged() override { calls << "screen"; }
    // The character is written as its number, so a key without text shows as 0 and control
    // characters stay readable. The modifiers are not recorded.
    void SendKeyEvent(const KivoQCefKeyEvent& e) override {
        calls << QString("key %1 code %2 char %3").arg(e.type).arg(e.windows_key_code).arg(
                     int(e.character));
    }
    void SendMouseClickEvent(const KivoQCefMouseEvent& e,
                             KivoQCefMouseButtonType type,
                             bool up,
                             int count) override {
        calls << QString("click %1,%2 button %3 up %4 count %5")
                     .arg(e.x)
                     .arg(e.y)
                     .arg(type)
                     .arg(up)
                     .arg(count);
    }
    void SendMouseMoveEvent(const KivoQCefMouseEvent& e, bool leave) override {
        calls << QString("move %1,%2 leave %3").arg(e.x).arg(e.y).arg(leave);
    }
    // The position is left out, so the wheel cases check the deltas alone.
    void SendMouseWheelEvent(const KivoQCefMouseEvent&, int dx, int dy) override {
        calls << QString("wheel %1 %2").arg(dx).arg(dy);
    }
    void SendFocusEvent(bool on) override { calls << QString("focus event %1").arg(on); }
    void SetFocus(bool on) override { calls << QString("set focus %1").arg(on); }
    // The second value is 1 when the replacement range is the invalid one, meaning the commit
    // names no text to replace.
    void ImeCommitText(const QString& text, const KivoQCefRange& range, int pos) override {
        calls << QString("commit %1 %2 %3").arg(text).arg(range == KivoQCefRange::invalid()).arg(pos);
    }
    // The first underline stands for all of them, beside their count. The empty() checks are
    // needed because front() on an empty vector is undefined. The replacement range is not
    // recorded.
    void ImeSetComposition(const QString& text,
                           const std::vector<KivoQCefCompositionUnderline>& underlines,
                           const KivoQCefRange&,
                           const KivoQCefRange& selection) override {
        calls << QString("compose %1 underlines %2 to %3 color %4 selection %5-%6")
                     .arg(text)
                     .arg(underlines.size())
                     .arg(underlines.empty() ? 0 : underlines.front().range.to)
                     .arg(underlines.empty() ? 0 : underlines.front().color, 0, 16)
                     .arg(selection.from)
                     .arg(selection.to);
    }
};

// `send` builds the Qt events of one case and forwards them to the given host; `calls` is the
// complete list that host must have recorded afterwards.
struct TranslatorCase {
    const char* name;
    std::function<void(KivoQCefBrowserHost*)> send;
    QStringList calls;
};

TEST(OsrEventTranslatorTest, QtEventsBecomeTheHostCallsTheyStandFor) {
    // The lines per wheel notch are an application-wide setting that enters the wheel deltas, so
    // it is pinned here instead of taken from the desktop.
    QApplication::setWheelScrollLines(3);
    // `held` is the button state after the event, as Qt reports it: a press includes its own
    // button, a release no longer does.
    auto mouse = [](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        return QMouseEvent(type, QPointF(30, 40), QPointF(30, 40), QPointF(30, 40), button, held,
                           Qt::NoModifier);
    };
    auto forward = [](QEvent* e, KivoQCefBrowserHost* host) {
        KivoQCefOsrEventTranslator::forward(e, host);
    };
    const std::vector<TranslatorCase> cases = {
        {"double click",
         [&](KivoQCefBrowserHost* h) {
             // Qt's one double-click event yields both the down and the up call, each with count
             // 2.
             QMouseEvent e = mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
             forward(&e, h);
         },
         {"click 30,40 button 0 up 0 count 2", "click 30,40 button 0 up 1 count 2"}},
        {"right press and release",
         [&](KivoQCefBrowserHost* h) {
             QMouseEvent p = mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
             QMouseEvent r = mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
             forward(&p, h);
             forward(&r, h);
         },
         {"click 30,40 button 2 up 0 count 1", "click 30,40 button 2 up 1 count 1"}},
        {"other button goes by the buttons held",
         [&](KivoQCefBrowserHost* h) {
             // The back button has no number of its own among the host's buttons, so the
             // translator looks at the held ones and finds the middle button, number 1.
             QMouseEvent p = mouse(QEvent::MouseButtonPress, Qt::BackButton, Qt::MiddleButton);
             forward(&p, h);
         },
         {"click 30,40 button 1 up 0 count 1"}},
        {"letter a",
         [&](KivoQCefBrowserHost* h) {
             // A press with text becomes two calls: type 0 with the key's code 65, then type 3
             // whose code is the character itself, 97 for a lower-case a.
             QKeyEvent k(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
             forward(&k, h);
         },
         {"key 0 code 65 char 97", "key 3 code 97 char 97"}},
        {"F5 has no text",
         [&](KivoQCefBrowserHost* h) {
             // Without text there is no character to send, so the second call is left out.
             QKeyEvent k(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
             forward(&k, h);
         },
         {"key 0 code 116 char 0"}},
        {"key release",
         [&](KivoQCefBrowserHost* h) {
             // A release is one call even when the event carries text, and Qt::Key_Return, whose
             // own value is far larger, arrives as code 13.
             QKeyEvent k(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
             forward(&k, h);
         },
         {"key 2 code 13 char 13"}},
        {"wheel notch down and up",
         [&](KivoQCefBrowserHost* h) {
             // One notch is an angle of 120 and scrolls three lines of 20, so 120 becomes 60. The
             // sign is kept. The sideways event has two notches, -240, and becomes -120 on the x
             // axis.
             QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
             QWheelEvent side(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(-240, 0),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             forward(&down, h);
             forward(&up, h);
             forward(&side, h);
         },
         {"wheel 0 60", "wheel 0 -60", "wheel -120 0"}},
        {"commit with preedit commits only",
         [&](KivoQCefBrowserHost* h) {
             // The event holds both a preedit and a commit string. The commit wins, and no
             // composition call may follow it.
             QInputMethodEvent e("ni", {});
             e.setCommitString(QString::fromUtf8("你好"));
             forward(&e, h);
         },
         {QString::fromUtf8("commit 你好 1 0")}},
        {"preedit is underlined black",
         [&](KivoQCefBrowserHost* h) {
             // The underline reaches to 5, the length of the preedit, and its color is opaque
             // black.
             QInputMethodEvent e("nihao", {});
             forward(&e, h);
             // An event with neither preedit nor commit string makes no host call; the expected
             // list holds the first event's call alone.
             QInputMethodEvent empty;
             forward(&empty, h);
         },
         {"compose nihao underlines 1 to 5 color ff000000 selection 5-0"}},
        {"focus and visibility",
         [&](KivoQCefBrowserHost* h) {
             // A focus change makes two calls, set focus before the focus event. Hide and show
             // make one each, with hidden 1 and hidden 0.
             QFocusEvent in(QEvent::FocusIn);
             QFocusEvent out(QEvent::FocusOut);
             QEvent hide(QEvent::Hide);
             QEvent show(QEvent::Show);
             forward(&in, h);
             forward(&out, h);
             forward(&hide, h);
             forward(&show, h);
         },
         {"set focus 1", "focus event 1", "set focus 0", "focus event 0", "hidden 1",
          "hidden 0"}},
    };
    for (const TranslatorCase& c : cases) {
        // A new host for each case keeps the calls of one out of the next.
        RecordingHost host;
        c.send(&host);
        EXPECT_EQ(host.calls, c.calls) << c.name;
    }
}

// A page widget that writes down the Qt events it is sent.
class EventRecorder : public QWidget {
  public:
    QStringList events;

  protected:
    // Overriding event() catches the events before QWidget sorts them to its handlers. Returning
    // true marks them as handled. Types not listed go to QWidget and leave no record, so a
    // double-click event would be missing from the list.
    bool event(QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                auto* k = static_cast<QKeyEvent*>(e);
                // Key and modifiers are written in hexadecimal, as Qt's enums define them:
                // Qt::Key_Return reads 1000004 and Shift 2000000.
                events << QString("%1 %2 '%3' %4")
                              .arg(e->type() == QEvent::KeyPress ? "press" : "release")
                              .arg(k->key(), 0, 16)
                              .arg(k->text())
                              .arg(int(k->modifiers()), 0, 16);
                return true;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove: {
                auto* m = static_cast<QMouseEvent*>(e);
                // The first number is the QEvent type: 2 for a press, 3 for a release, 5 for a
                // move.
                events << QString("mouse %1 %2,%3 button %4 held %5")
                              .arg(int(e->type()))
                              .arg(m->pos().x())
                              .arg(m->pos().y())
                              .arg(int(m->button()))
                              .arg(int(m->buttons()));
                return true;
            }
            case QEvent::Wheel: {
                auto* w = static_cast<QWheelEvent*>(e);
                events << QString("wheel %1 %2 at %3,%4")
                              .arg(w->angleDelta().x())
                              .arg(w->angleDelta().y())
                              .arg(w->position().x())
                              .arg(w->position().y());
                return true;
            }
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                events << (e->type() == QEvent::FocusIn ? "focus in" : "focus out");
                return true;
            case QEvent::InputMethod: {
                auto* im = static_cast<QInputMethodEvent*>(e);
                events << QString("ime '%1' '%2'").arg(im->commitString(), im->preeditString());
                return true;
            }
            // Show, polish and the like must still reach QWidget, since the popup recorder is
            // really shown.
            default:
                return QWidget::event(e);
        }
    }
};

KivoQCefKeyEvent keyRecord(KivoQCefKeyEventType type, int code, char16_t character, int flags = 0) {
    KivoQCefKeyEvent e;
    e.type = type;
    e.windows_key_code = code;
    e.character = character;
    e.modifiers = flags;
    return e;
}

KivoQCefMouseEvent at(int x, int y, uint32_t flags = 0) {
    KivoQCefMouseEvent e;
    e.x = x;
    e.y = y;
    e.modifiers = flags;
    return e;
}

TEST(OsrInputTest, HostCallsBecomeTheQtEventsThePageWidgetTakes) {
    QApplication::setWheelScrollLines(3);
    // The three widgets are declared before `input`, so they are destroyed after it and the
    // pointers it was given stay valid for its whole life.
    QWidget view;
    EventRecorder page;
    EventRecorder popup;
    KivoQCefOsrInput input;
    // There is nothing to deliver to yet. The request is remembered, and setTargets() turns it
    // into the page's first event.
    input.focus(true);  // asked before the page has a widget
    input.setTargets(&view, &page);
    EXPECT_EQ(page.events, QStringList{"focus in"});
    // The page already has the focus, so this call must add no event.
    input.focus(true);  // no news
    page.events.clear();

    // A key-down with its character is one press with that text; a character
    // of its own is a press and a release; a key-down alone waits for the
    // next call or the next turn of the event loop.
    input.key(keyRecord(KEYEVENT_RAWKEYDOWN, 65, u'a'));
    // This character completes the key-down that was waiting, and the two reach the page as one
    // press of key 41 with the text a.
    input.key(keyRecord(KEYEVENT_CHAR, 97, u'a'));
    input.key(keyRecord(KEYEVENT_KEYUP, 65, u'a'));
    // The key comes from the character and not from code 49: the press arrives as key 21, the
    // exclamation mark, where the code would have given 31.
    input.key(keyRecord(KEYEVENT_RAWKEYDOWN, 49, u'!', EVENTFLAG_SHIFT_DOWN));
    input.key(keyRecord(KEYEVENT_CHAR, 33, u'!', EVENTFLAG_SHIFT_DOWN));
    // No key-down is waiting, so this character makes its own press and release. The key is the
    // upper-case form, c9, while the text keeps the lower-case letter.
    input.key(keyRecord(KEYEVENT_CHAR, 0xe9, u'\u00e9'));
    // No character follows this key-down. The next key-down shows that none will come and sends
    // this one out as a press with empty text.
    input.key(keyRecord(KEYEVENT_RAWKEYDOWN, 13, 0));
    input.key(keyRecord(KEYEVENT_RAWKEYDOWN, 116, 0));
    // The commit sends out the waiting key-down of code 116 first, so the page sees the key and
    // the text in the order they were sent.
    input.imeCommit(QString::fromUtf8("你"));
    input.key(keyRecord(KEYEVENT_RAWKEYDOWN, 101, 0, EVENTFLAG_IS_KEY_PAD));
    // Two for a, one for the exclamation mark, two for the accented letter, one each for codes 13
    // and 116, and the commit make eight.
    EXPECT_EQ(page.events.size(), 8);  // the key-pad key waits for the event loop
    // Running the event loop releases the last key-down, which no later call has pushed out. It
    // arrives as the ninth event, key 35 with the key-pad modifier.
    kivo_testing::drainEvents();
    EXPECT_EQ(page.events,
              QStringList({"press 41 'a' 0", "release 41 'a' 0", "press 21 '!' 2000000",
                           QString::fromUtf8("press c9 'é' 0"), QString::fromUtf8("release c9 'é' 0"),
                           "press 1000004 '' 0", "press 1000034 '' 0",
                           QString::fromUtf8("ime '你' ''"), "press 35 '' 20000000"}));
    page.events.clear();

    // Buttons: a release without its press is dropped; a second click is a plain press.
    input.mouseClick(at(5, 6), MBT_LEFT, true, 1);
    // The left release before this line leaves no trace, so the list starts with this press. Its
    // own release then reports 0 held, as Qt counts the buttons after the event.
    input.mouseClick(at(5, 6), MBT_RIGHT, false, 1);
    input.mouseClick(at(5, 6), MBT_RIGHT, true, 1);
    // A click count of 2 still arrives as type 2, an ordinary press, and not as a double-click
    // event.
    input.mouseClick(at(5, 6), MBT_LEFT, false, 2);
    // A move has no button of its own, hence button 0; the held one is reported as 1.
    input.mouseMove(at(7, 8, EVENTFLAG_LEFT_MOUSE_BUTTON), false);
    // The way back from the translator's wheel case: -60 is three lines of 20, one notch, so the
    // angle is -120.
    input.mouseWheel(at(9, 9), 0, -60);
    EXPECT_EQ(page.events, QStringList({"mouse 2 5,6 button 2 held 2", "mouse 3 5,6 button 2 held 0",
                                        "mouse 2 5,6 button 1 held 1", "mouse 5 7,8 button 0 held 1",
                                        "wheel 0 -120 at 9,9"}));
    page.events.clear();

    // Inside the popup's rectangle mouse and wheel go to the popup, at its own
    // coordinates; keys stay with the page.
    popup.show();
    // The rectangle covers x 100 to 299 and y 50 to 129. Events inside it are shifted by its
    // corner, so (110, 60) becomes (10, 10).
    input.setPopup(&popup, QRect(100, 50, 200, 80));
    input.mouseClick(at(110, 60), MBT_LEFT, false, 1);
    // The last pixel inside the popup on both axes; it arrives at (199, 79).
    input.mouseWheel(at(299, 129), 0, 60);
    // One pixel past the right edge, so the event belongs to the page, at unshifted coordinates.
    // The position decides, even though the press before it went to the popup, and the release is
    // not dropped because the left button was down.
    input.mouseClick(at(300, 60), MBT_LEFT, true, 1);
    // Unlike a button, a key release without its key-down is still delivered.
    input.key(keyRecord(KEYEVENT_KEYUP, 40, 0));
    EXPECT_EQ(popup.events,
              QStringList({"mouse 2 10,10 button 1 held 1", "wheel 0 120 at 199,79"}));
    EXPECT_EQ(page.events,
              QStringList({"mouse 3 300,60 button 1 held 0", "release 1000015 '' 0"}));

    input.focus(false);
    EXPECT_EQ(page.events.last(), "focus out");
}

TEST(OsrInputTest, WheelAngleIsTheRuntimeDeltaBackInNotches) {
    // With 20 per line, 60 over 3 lines is one notch, and a notch is an angle of 120. The sign
    // carries through.
    EXPECT_EQ(KivoQCefOsrInput::wheelAngle(60, 3), 120);
    EXPECT_EQ(KivoQCefOsrInput::wheelAngle(-60, 3), -120);
    EXPECT_EQ(KivoQCefOsrInput::wheelAngle(20, 1), 120);
    // Zero lines would otherwise leave nothing to divide by, so the result is the same as for one
    // line.
    EXPECT_EQ(KivoQCefOsrInput::wheelAngle(20, 0), 120);  // no lines set: one line
}

TEST(OsrHandlerTest, ViewRectangleDefaultsAndPopupPlacement) {
    // The counted reference owns the handler, so it must outlive the signal spy's use of the raw
    // pointer below.
    KivoQCefRefPtr<KivoQCefOsrHandler> handler(new KivoQCefOsrHandler());
    KivoQCefRect rect;
    // Until a rectangle is set the handler answers 1280 by 720.
    handler->GetViewRect(nullptr, rect);
    EXPECT_EQ(rect, KivoQCefRect(0, 0, 1280, 720));
    // An empty rectangle becomes 1 by 1, so the runtime is never told of a view without pixels.
    handler->setCefViewRect(QRect());
    handler->GetViewRect(nullptr, rect);
    EXPECT_EQ(rect, KivoQCefRect(0, 0, 1, 1));
    // One zero side is enough: the rectangle is replaced as a whole, and the width of 800 is not
    // kept.
    handler->setCefViewRect(QRect(0, 0, 800, 0));
    EXPECT_EQ(handler->viewRect(), QRect(0, 0, 1, 1));
    // The smallest width that is accepted as it is; the height stays 5.
    handler->setCefViewRect(QRect(0, 0, 1, 5));
    EXPECT_EQ(handler->viewRect(), QRect(0, 0, 1, 5));

    // Unregistered questions get no answer.
    KivoQCefScreenInfo info;
    int sx = 0, sy = 0;
    EXPECT_FALSE(handler->GetScreenInfo(nullptr, info));
    EXPECT_FALSE(handler->GetRootScreenRect(nullptr, rect));
    EXPECT_FALSE(handler->GetScreenPoint(nullptr, 1, 2, sx, sy));

    // This view frame must come before the placements. The view rectangle is still 1 by 5, so the
    // 800 pixels that popups are fitted into below come from the painted frame.
    std::vector<uint32_t> pixels(800 * 600, 0xffffffff);
    handler->OnPaint(nullptr, KivoQCefRenderHandler::PET_VIEW, {KivoQCefRect(0, 0, 800, 600)},
                     pixels.data(), 800, 600);
    struct Placement {
        KivoQCefRect reported;
        int placedX;
    };
    // A popup is moved and not resized. -20 is pushed to 0; 750 + 100 passes 800, so x becomes
    // 700; a popup of 900 is wider than the view and starts at 0; 300 already fits.
    for (const Placement& p : std::vector<Placement>{{{-20, 10, 100, 50}, 0},
                                                     {{750, 10, 100, 50}, 700},
                                                     {{10, 10, 900, 50}, 0},
                                                     {{300, 10, 100, 50}, 300}}) {
        handler->OnPopupSize(nullptr, p.reported);
        EXPECT_EQ(handler->popupRect().x, p.placedX) << p.reported.x << " " << p.reported.width;
        EXPECT_EQ(handler->popupRect().width, p.reported.width);
    }
    // A popup without width is no placement, so the previous one, at x 300, stays in force.
    handler->OnPopupSize(nullptr, KivoQCefRect(5, 5, 0, 10));  // ignored
    EXPECT_EQ(handler->popupRect().x, 300);

    // From here on there is a screen answer with scale 2. The placements above ran without one, so
    // their numbers came through unscaled.
    handler->registerGetScreenInfoFunc([](KivoQCefScreenInfo& i) {
        i.device_scale_factor = 2.0f;
        return true;
    });
    // The reported size is scaled to the pixels of the frame: (10, 20, 100, 50) times 2 is (20,
    // 40, 200, 100). That lies within 800 by 600, so the placed rectangle equals the reported one.
    handler->OnPopupSize(nullptr, KivoQCefRect(10, 20, 100, 50));
    EXPECT_EQ(handler->reportedPopupRect(), KivoQCefRect(20, 40, 200, 100));
    EXPECT_EQ(handler->popupRect(), KivoQCefRect(20, 40, 200, 100));

    // A popup frame lands at the placed rectangle, cut to the view.
    QSignalSpy popupPaints(handler.get(), &KivoQCefOsrHandler::cefPopupPaintUpdate);
    // The buffer has the scaled size of the popup, 200 by 100, one 32-bit value per pixel.
    std::vector<uint32_t> popup(200 * 100, 0xff00ff00);
    handler->OnPaint(nullptr, KivoQCefRenderHandler::PET_POPUP, {KivoQCefRect(0, 0, 200, 100)},
                     popup.data(), 200, 100);
    ASSERT_EQ(popupPaints.count(), 1);
    EXPECT_EQ(popupPaints.first().at(3).toRect(), QRect(20, 40, 200, 100));

    // Hiding clears both rectangles, so a later popup cannot start from the old place.
    handler->OnPopupShow(nullptr, false);
    EXPECT_EQ(handler->popupRect(), KivoQCefRect());
    EXPECT_EQ(handler->reportedPopupRect(), KivoQCefRect());
}

TEST(OsrViewCursorTest, RuntimeCursorTypesAndQtShapesMapBothWays) {
    EXPECT_EQ(KivoQCefOsrViewPrivate::cursorShapeFor(CT_COLUMNRESIZE), Qt::SplitVCursor);
    EXPECT_EQ(KivoQCefOsrViewPrivate::cursorShapeFor(CT_ROWRESIZE), Qt::SplitVCursor);
    EXPECT_EQ(KivoQCefOsrViewPrivate::cursorShapeFor(CT_HAND), Qt::PointingHandCursor);
    // A type without a shape of its own falls back to the arrow.
    EXPECT_EQ(KivoQCefOsrViewPrivate::cursorShapeFor(CT_HELP), Qt::ArrowCursor);
    EXPECT_EQ(kivoQCefCursorTypeForShape(Qt::SplitHCursor), CT_COLUMNRESIZE);
    EXPECT_EQ(kivoQCefCursorTypeForShape(Qt::SplitVCursor), CT_ROWRESIZE);
    // In the other direction the fallback is the plain pointer.
    EXPECT_EQ(kivoQCefCursorTypeForShape(Qt::BitmapCursor), CT_POINTER);
    // Every type of the view's table comes back from its shape, the splitters apart.
    for (int t = CT_POINTER; t <= CT_CUSTOM; ++t) {
        const auto type = static_cast<KivoQCefCursorType>(t);
        const Qt::CursorShape shape = KivoQCefOsrViewPrivate::cursorShapeFor(type);
        // These two shapes stand for more than one type: the arrow is also the fallback, and both
        // resize types above give the vertical splitter. The way back from them cannot name the
        // type it started from, so they are skipped.
        if (shape == Qt::ArrowCursor || shape == Qt::SplitVCursor)
            continue;
        EXPECT_EQ(kivoQCefCursorTypeForShape(shape), type) << t;
    }
}

TEST(LoadErrorNameTest, ErrorPageNamesMapToRuntimeCodes) {
    using namespace KivoQCef;
    EXPECT_EQ(errorCodeForName("ERR_CONNECTION_REFUSED"), ERR_CONNECTION_REFUSED);
    EXPECT_EQ(ERR_CONNECTION_REFUSED, -102);
    EXPECT_EQ(errorCodeForName("ERR_EMPTY_RESPONSE"), -324);
    // This name and the next differ by one word but have separate codes, so the lookup must match
    // the full name.
    EXPECT_EQ(errorCodeForName("ERR_INVALID_RESPONSE"), -320);
    EXPECT_EQ(errorCodeForName("ERR_INVALID_HTTP_RESPONSE"), -370);
    EXPECT_EQ(errorCodeForName("ERR_CERT_AUTHORITY_INVALID"), -202);
    EXPECT_EQ(errorCodeForName("ERR_NAME_NOT_RESOLVED"), -105);
    // Names of this form share one code, whatever the status: 404 and 500 both give -379.
    EXPECT_EQ(errorCodeForName("HTTP ERROR 404"), -379);
    EXPECT_EQ(errorCodeForName("HTTP ERROR 500"), -379);
    // The bare prefix, an unlisted name, a four-digit status and a lower-case spelling all miss.
    // The answer is then the generic code and not the nearest match.
    for (const char* unknown : {"", "ERR_", "ERR_NO_SUCH_THING", "HTTP ERROR 4040", "err_failed"})
        EXPECT_EQ(errorCodeForName(unknown), ERR_FAILED) << unknown;
}

TEST(LoadTrackerTest, ErrorPageThatNeverAnswersFailsWithGenericCodeAfterTheBound) {
    KivoQCefLoadTracker::Page page;
    page.url = [] { return QUrl("http://127.0.0.1:9/x"); };
    // The callback is dropped without being called, so the tracker's own time limit is the one
    // thing that can end the wait for a name.
    page.queryErrorName = [](std::function<void(const QString&)>) {};  // never answers
    KivoQCefLoadTracker tracker(page);
    QSignalSpy failed(&tracker, &KivoQCefLoadTracker::failed);
    QSignalSpy ended(&tracker, &KivoQCefLoadTracker::ended);
    // The tracker is driven through the order of a real load: requested, started, finished without
    // success. The last step sets off the query for the error name.
    tracker.navigationRequested(QUrl("http://127.0.0.1:9/x"), false);
    tracker.loadStarted(QUrl("http://127.0.0.1:9/x"));
    tracker.loadFinished(false);
    // Starting at -1 tells a check that never ran from one that ran and counted no failures.
    int early = -1;
    // At half the bound the tracker must still be waiting. A failure reported by then would mean
    // it had not given the error page its time.
    ASSERT_TRUE(kivo_testing::checkAfter(KivoQCefLoadTracker::kErrorPageQueryMs / 2,
                                         [&] { early = failed.count(); }));
    EXPECT_EQ(early, 0);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return failed.count() == 1; }));
    // The signal carries the code first and the address second. With no name to look up, the code
    // is the generic one.
    EXPECT_EQ(failed.first().at(0).toInt(), KivoQCef::ERR_FAILED);
    EXPECT_EQ(failed.first().at(1).toString(), "http://127.0.0.1:9/x");
    // The load is reported as failed, and no ended signal has come beside it.
    EXPECT_EQ(ended.count(), 0);
}

}  // namespace
