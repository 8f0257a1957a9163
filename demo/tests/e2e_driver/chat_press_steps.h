// The scripted user pressing where the docked chat list stands, as a
// person's pointer does through the X server (XTEST): "press_under_chat"
// drags a short stroke at each of nine points spread over the list (its
// corners, edges and middle), one after the other, and writes for each
// "under_chat_press <n> <taker>": who took the press, "list" (the list or a
// widget inside it), "board" (the room's shared whiteboard), or the class of
// the widget that did; then "under_chat_pressed <count>". Without a shown
// list it writes "under_chat_pressed none". "board_items <n>" tells the
// items on the room's shared whiteboard whenever their count changes.
// Main thread.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QScopedPointer>
#include <QVector>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas_p.h"
#include "testing/x_desktop.h"
#include "ui/in_room/plugin/teaching_tool_view.h"
#include "view/courseware/kivo_courseware_base_ui_data.h"
#include "view/courseware/standard/kivo_standard_course_view.h"
#include "view/kivo_whiteboard_view.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

namespace chat_press_steps {

// How long a press may take to reach the client before it counts as lost.
constexpr qint64 kPressWaitMs = 5000;

class ChatPressSteps : public QObject {
    Q_OBJECT

  public:
    explicit ChatPressSteps(ResultFile* out) : m_out(out), m_items(out, "board_items") {}

    bool handle(const QByteArray& command) {
        if (command != "press_under_chat")
            return false;
        m_points.clear();
        m_next = 0;
        m_waiting = false;
        TeachingToolView* list = shownList();
        if (list == nullptr) {
            m_out->write("under_chat_pressed none");
            return true;
        }
        m_list = list;
        // Over the shared board where it lies under the list.
        QRect area(list->mapToGlobal(QPoint(0, 0)), list->size());
        if (QWidget* canvas = boardCanvas())
            area &= QRect(canvas->mapToGlobal(QPoint(0, 0)), canvas->size());
        for (const double y : {0.1, 0.5, 0.85}) {
            for (const double x : {0.05, 0.5, 0.85})
                m_points.append(area.topLeft() + QPoint(qRound(area.width() * x),
                                                        qRound(area.height() * y)));
        }
        if (m_desktop.isNull())
            m_desktop.reset(new kivo_testing::XDesktop);
        // As a window manager does with the window a person clicks.
        QWidget* window = list->window();
        m_desktop->raise(window->winId());
        window->activateWindow();
        qApp->installEventFilter(this);
        return true;
    }

    void tick() {
        m_items.set(QString::number(boardItems()));
        if (m_points.isEmpty())
            return;
        if (m_waiting) {
            if (m_taker.isEmpty() && m_clock.elapsed() < kPressWaitMs)
                return;
            m_out->write(QStringLiteral("under_chat_press %1 %2")
                             .arg(m_next)
                             .arg(m_taker.isEmpty() ? QStringLiteral("none") : m_taker));
            m_waiting = false;
        }
        if (m_next == m_points.size()) {
            qApp->removeEventFilter(this);
            m_out->write(QStringLiteral("under_chat_pressed %1").arg(m_points.size()));
            m_points.clear();
            return;
        }
        const QPoint from = m_points.at(m_next++);
        m_taker.clear();
        m_waiting = true;
        m_clock.start();
        m_desktop->drag(from, from + QPoint(24, 12));
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The first widget a press reaches is the one under the pointer;
        // its parents see it after, when it lets it go.
        if (event->type() == QEvent::MouseButtonPress && m_waiting && m_taker.isEmpty() &&
            watched->isWidgetType())
            m_taker = takerName(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }

  private:
    static TeachingToolView* shownList() {
        auto* list = room_watch::findShown<TeachingToolView>(QStringLiteral("chat_message_list"));
        return list != nullptr && list->isVisible() ? list : nullptr;
    }

    static KIVOWHITEBOARDVIEW::KivoWhiteboardView* shownBoard() {
        return room_watch::shownOfType<KIVOWHITEBOARDVIEW::KivoWhiteboardView>();
    }

    static KIVOWHITEBOARDVIEW::KivoWhiteboardCanvasView* boardView() {
        auto* board = shownBoard();
        auto* standard =
            board ? board->findChild<KIVOWHITEBOARDVIEW::KivoStandardCourseView*>() : nullptr;
        return standard ? standard->uiData()->canvasView : nullptr;
    }

    static QWidget* boardCanvas() {
        auto* view = boardView();
        return view != nullptr && view->isVisible() ? view->viewport() : nullptr;
    }

    static int boardItems() {
        auto* view = boardView();
        auto* canvas =
            view ? qobject_cast<KIVOWHITEBOARDVIEW::KivoWhiteboardCanvas*>(view->scene()) : nullptr;
        return canvas ? canvas->d_func()->items.size() : 0;
    }

    QString takerName(QWidget* widget) const {
        if (m_list && (widget == m_list || m_list->isAncestorOf(widget)))
            return QStringLiteral("list");
        QWidget* board = shownBoard();
        if (board != nullptr && (widget == board || board->isAncestorOf(widget)))
            return QStringLiteral("board");
        return QString::fromLatin1(widget->metaObject()->className());
    }

    ResultFile* m_out;
    ChangeLine m_items;
    QScopedPointer<kivo_testing::XDesktop> m_desktop;
    QPointer<TeachingToolView> m_list;
    QVector<QPoint> m_points;
    int m_next = 0;
    bool m_waiting = false;
    QString m_taker;
    QElapsedTimer m_clock;
};

}  // namespace chat_press_steps
