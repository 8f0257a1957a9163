// The scripted user at the shared whiteboard of the room window's sharing
// area, through the X server as a person's hand goes (XTEST for the pointer,
// xdotool for the keys), at once, without waiting for what a person cannot
// see. Points are the board's viewport pixels.
//   "board_tool <path|text|eraser>"   clicks that tool of the canvas tool bar
//   "board_text <x> <y> [text]"       clicks the board, then types the text
//                                     ("board_typed <x> <y>" once it went)
//   "board_strokes <n> <x> <y> <dx> <length>"  drags n strokes down from
//                                     (x + i dx, y), one a tick as a hand
//                                     draws them ("board_drawn <n>")
//   "board_swipe <x0> <y> <x1>"       drags across from (x0, y) to (x1, y)
//                                     ("board_swiped")
//   "board_undo"                      the tool bar's "more", then its undo
//                                     ("board_undone")
// and what either member's board shows, on a change:
//   board_items [[type, text], ...]   its items in graphic-ID order
//   board_ink [pixels, ...]           per item, the pixels of its colour in
//                                     its place on the screen
//   board_box <x,y,w,h> <framed>      the text being typed: its box and how
//                                     many columns of the box's top edge
//                                     stand out from the board beside it
//                                     ("none" when no text is typed)
//   board_size <w>x<h>                the board's viewport
//   board_checked <tool>              the tool the canvas tool bar shows
//                                     checked
// Main thread.
#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QObject>
#include <QProcess>
#include <QScopedPointer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "managers/in_room/ui/normal_sharing/canvas_toolbar/t_canvas_tool_bar_view_model.h"
#include "model/whiteboard/canvas/kivo_canvas_item.h"
#include "model/whiteboard/canvas/kivo_canvas_text_item.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas_p.h"
#include "platform/widget_toolkit/kivo_tool_bar.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "testing/stroke_pixels.h"
#include "testing/x_desktop.h"
#include "ui/in_room/normal_sharing/canvas_toolbar/t_canvas_tool_bar.h"
#include "ui/in_room/top_toolbar/sharing_tool_page/t_room_sharing_tool_page.h"
#include "view/courseware/kivo_courseware_base_ui_data.h"
#include "view/courseware/standard/kivo_standard_course_view.h"
#include "view/kivo_whiteboard_view.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

namespace board_steps {

// A swipe's pointer moves this far between its reports to the server.
constexpr int kSwipeStep = 20;

class BoardSteps : public QObject {
    Q_OBJECT

  public:
    explicit BoardSteps(ResultFile* out)
        : m_out(out), m_items(out, QStringLiteral("board_items")),
          m_ink(out, QStringLiteral("board_ink")), m_box(out, QStringLiteral("board_box")),
          m_size(out, QStringLiteral("board_size")), m_checked(out, QStringLiteral("board_checked")) {}

    // False for a command of another step.
    bool handle(const QByteArray& command) {
        const QList<QByteArray> words = command.split(' ');
        const QByteArray verb = words.value(0);
        if (!verb.startsWith("board_"))
            return false;
        if (verb == "board_tool") {
            clickTool(QString::fromUtf8(words.value(1)));
        } else if (verb == "board_text" && words.size() >= 3) {
            const int skip = words.value(0).size() + words.value(1).size() + words.value(2).size() + 3;
            typeText(QPoint(words.value(1).toInt(), words.value(2).toInt()),
                     QString::fromUtf8(command.mid(std::min(skip, command.size()))));
        } else if (verb == "board_strokes" && words.size() == 6) {
            drawStrokes(words.value(1).toInt(), QPoint(words.value(2).toInt(), words.value(3).toInt()),
                        words.value(4).toInt(), words.value(5).toInt());
        } else if (verb == "board_swipe" && words.size() == 4) {
            swipe(QPoint(words.value(1).toInt(), words.value(2).toInt()), words.value(3).toInt());
        } else if (verb == "board_undo") {
            m_undoStep = kOpenMore;
        } else {
            return false;
        }
        return true;
    }

    // Every 100 ms.
    void tick() {
        stepUndo();
        stepStrokes();
        if (auto* bar = shownToolBar(); bar != nullptr && bar->viewModel() != nullptr) {
            m_checked.set(bar->viewModel()->currentCheckedTool().value(0, QStringLiteral("none")));
        }
        QGraphicsView* view = canvasView();
        auto* canvas = view ? qobject_cast<KIVOWHITEBOARDVIEW::KivoWhiteboardCanvas*>(view->scene())
                            : nullptr;
        if (canvas == nullptr)
            return;
        m_size.set(QStringLiteral("%1x%2").arg(view->viewport()->width()).arg(view->viewport()->height()));
        const QList<KIVOWHITEBOARDVIEW::KivoCanvasItem*> items = canvas->d_func()->items.values();
        QJsonArray listed;
        for (auto* item : items) {
            auto* text = dynamic_cast<KIVOWHITEBOARDVIEW::KivoCanvasTextItem*>(item);
            listed.append(QJsonArray{int(item->graphicType()), text ? text->toPlainText() : QString()});
        }
        m_items.set(QString::fromUtf8(QJsonDocument(listed).toJson(QJsonDocument::Compact)));
        const QImage picture = view->viewport()->grab().toImage();
        QJsonArray ink;
        QString box = QStringLiteral("none");
        for (auto* item : items) {
            const QRect place = view->mapFromScene(item->graphicsItem()->sceneBoundingRect()).boundingRect();
            ink.append(colourPixels(picture, place, item->color().rgb()));
            auto* text = dynamic_cast<KIVOWHITEBOARDVIEW::KivoCanvasTextItem*>(item);
            if (text && text->hasFocus())
                box = QStringLiteral("%1,%2,%3,%4 %5")
                          .arg(place.x())
                          .arg(place.y())
                          .arg(place.width())
                          .arg(place.height())
                          .arg(framedColumns(picture, place));
        }
        m_ink.set(QString::fromUtf8(QJsonDocument(ink).toJson(QJsonDocument::Compact)));
        m_box.set(box);
    }

  private:
    enum UndoStep { kIdle, kOpenMore, kClickUndo };

    // The board the room window's sharing area shows.
    static QGraphicsView* canvasView() {
        auto* sharing = room_watch::shownOfType<sorvel::inroom::ui::TRoomSharingToolPage>();
        if (sharing == nullptr)
            return nullptr;
        for (auto* board : sharing->window()->findChildren<KIVOWHITEBOARDVIEW::KivoWhiteboardView*>()) {
            if (!board->isVisible())
                continue;
            auto* standard = board->findChild<KIVOWHITEBOARDVIEW::KivoStandardCourseView*>();
            if (standard != nullptr && standard->uiData()->canvasView != nullptr)
                return standard->uiData()->canvasView;
        }
        return nullptr;
    }

    static sorvel::inroom::ui::TCanvasToolBar* shownToolBar() {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* bar = qobject_cast<sorvel::inroom::ui::TCanvasToolBar*>(widget);
            if (bar != nullptr && bar->isVisible())
                return bar;
        }
        return nullptr;
    }

    static QWidget* toolButton(const QString& name) {
        auto* bar = shownToolBar();
        QWidget* button = bar ? bar->toolBar()->toToolButton(name) : nullptr;
        return button != nullptr && button->isVisible() ? button : nullptr;
    }

    static int colourPixels(const QImage& picture, const QRect& place, QRgb colour) {
        int found = 0;
        const QRect inside = place.intersected(picture.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (kivo_testing::nearColour(picture.pixel(x, y), colour, 40))
                    ++found;
        return found;
    }

    // Columns of the box's top edge with a pixel in its first rows that
    // stands out from the board just above the box.
    static int framedColumns(const QImage& picture, const QRect& place) {
        const QPoint above = place.topLeft() - QPoint(0, 4);
        if (!picture.valid(above))
            return 0;
        const QRgb board = picture.pixel(above);
        int framed = 0;
        for (int x = place.left() + 2; x < place.right() - 2; ++x) {
            for (int y = place.top(); y <= place.top() + 2; ++y) {
                if (picture.valid(x, y) && !kivo_testing::nearColour(picture.pixel(x, y), board, 40)) {
                    ++framed;
                    break;
                }
            }
        }
        return framed;
    }

    kivo_testing::XDesktop& desktop() {
        if (m_desktop.isNull())
            m_desktop.reset(new kivo_testing::XDesktop);
        return *m_desktop;
    }

    // What a window manager does with the window a person clicks.
    void bringForward(QWidget* widget) {
        QWidget* window = widget->window();
        desktop().raise(window->winId());
        if (window->windowHandle() != nullptr && !window->windowHandle()->isActive())
            window->windowHandle()->requestActivate();
    }

    void clickTool(const QString& name) {
        QWidget* button = toolButton(name);
        if (button == nullptr) {
            m_out->write("board_tool none");
            return;
        }
        bringForward(button);
        desktop().click(button->mapToGlobal(button->rect().center()));
        m_out->write("board_tool " + name);
    }

    void typeText(const QPoint& at, const QString& text) {
        QGraphicsView* view = canvasView();
        if (view == nullptr) {
            m_out->write("board_typed none");
            return;
        }
        bringForward(view);
        desktop().click(view->viewport()->mapToGlobal(at));
        const QString done = QStringLiteral("board_typed %1 %2").arg(at.x()).arg(at.y());
        if (text.isEmpty()) {
            m_out->write(done);
            return;
        }
        desktop().bindMissingCharacters(text);
        auto* typist = new QProcess(this);
        typist->setProcessChannelMode(QProcess::ForwardedChannels);
        connect(typist, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                [this, typist, done] {
                    m_out->write(done);
                    typist->deleteLater();
                });
        typist->start(QStringLiteral("xdotool"),
                      {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"),
                       QStringLiteral("--"), text});
    }

    void drawStrokes(int count, const QPoint& first, int step, int length) {
        m_strokes = {count, 0, first, step, length};
    }

    // The next stroke of a "board_strokes".
    void stepStrokes() {
        if (m_strokes.drawn >= m_strokes.count)
            return;
        QGraphicsView* view = canvasView();
        if (view == nullptr) {
            m_strokes.count = 0;
            m_out->write("board_drawn none");
            return;
        }
        if (m_strokes.drawn == 0)
            bringForward(view);
        const QPoint top = view->viewport()->mapToGlobal(
            m_strokes.first + QPoint(m_strokes.drawn * m_strokes.step, 0));
        desktop().moveTo(top);
        desktop().press();
        desktop().moveTo(top + QPoint(0, m_strokes.length / 2));
        desktop().moveTo(top + QPoint(0, m_strokes.length));
        desktop().release();
        if (++m_strokes.drawn == m_strokes.count)
            m_out->write(QStringLiteral("board_drawn %1").arg(m_strokes.count));
    }

    void swipe(const QPoint& from, int toX) {
        QGraphicsView* view = canvasView();
        if (view == nullptr) {
            m_out->write("board_swiped none");
            return;
        }
        bringForward(view);
        const QPoint start = view->viewport()->mapToGlobal(from);
        desktop().moveTo(start);
        desktop().press();
        const int direction = toX >= from.x() ? 1 : -1;
        for (int x = from.x(); direction * (toX - x) > 0;) {
            x = direction > 0 ? std::min(x + kSwipeStep, toX) : std::max(x - kSwipeStep, toX);
            desktop().moveTo(view->viewport()->mapToGlobal(QPoint(x, from.y())));
        }
        desktop().release();
        m_out->write("board_swiped");
    }

    // "More" opens its pop-up; its undo is clicked once it shows.
    void stepUndo() {
        if (m_undoStep == kOpenMore) {
            if (QWidget* more = toolButton(QStringLiteral("more"))) {
                bringForward(more);
                desktop().click(more->mapToGlobal(more->rect().center()));
                m_undoStep = kClickUndo;
            }
        } else if (m_undoStep == kClickUndo) {
            auto* bar = shownToolBar();
            auto* undo = bar ? bar->findChild<QWidget*>(QStringLiteral("btn_undo")) : nullptr;
            if (undo == nullptr || !undo->isVisible())
                return;
            desktop().click(undo->mapToGlobal(undo->rect().center()));
            m_undoStep = kIdle;
            m_out->write("board_undone");
        }
    }

    ResultFile* m_out;
    ChangeLine m_items;
    ChangeLine m_ink;
    ChangeLine m_box;
    ChangeLine m_size;
    ChangeLine m_checked;
    UndoStep m_undoStep = kIdle;
    struct Strokes {
        int count = 0;
        int drawn = 0;
        QPoint first;
        int step = 0;
        int length = 0;
    } m_strokes;
    QScopedPointer<kivo_testing::XDesktop> m_desktop;
};

}  // namespace board_steps
