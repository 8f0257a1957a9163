// What the room window's shared whiteboard holds, for a walker outside the
// process that draws on it through the X server:
//   wb_rows <JSON>       "wb_rows": the items of the whiteboard view the
//                        room window shows, bottom to top, each
//                        [id, type, "#rrggbb", size, text] (type 1 path,
//                        2 text, 4 line, 8 rectangle, 16 ellipse; text empty
//                        but for a text item); "wb_rows none" while the
//                        room window shows no whiteboard
//   wb_canvas <x> <y> <w> <h> <window>  "wb_canvas": where that board's
//                        canvas shows on the screen, and its window's X ID
//                        ("wb_canvas none")
//   wb_tool <name>       "wb_tool": the canvas tool bar's checked tool
//                        ("none" for none, or no tool bar shown)
//   zoom_shown <text>    "zoom_shown": what the shown page tools' zoom
//                        selector reads ("zoom_shown none" while none shows)
// The scripted user's own whiteboard views (kept off the screen) are not
// the room window's. Main thread.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsTextItem>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>

#include <algorithm>

#include "e2e_driver/result_file.h"
#include "model/whiteboard/canvas/kivo_canvas_item.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas_p.h"
#include "view/kivo_whiteboard_view.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

namespace board_probe_steps {

class BoardProbeSteps {
  public:
    explicit BoardProbeSteps(ResultFile* out) : m_out(out) {}

    bool handle(const QByteArray& command) {
        if (command == "wb_rows")
            writeItems();
        else if (command == "wb_canvas")
            writeCanvas();
        else if (command == "wb_tool")
            writeTool();
        else if (command == "zoom_shown")
            writeZoom();
        else
            return false;
        return true;
    }

  private:
    // The canvas of the whiteboard view shown inside a window of its own
    // (the room window), not as a window itself.
    static KIVOWHITEBOARDVIEW::KivoWhiteboardCanvas* roomCanvas() {
        KIVOWHITEBOARDVIEW::KivoWhiteboardCanvasView* view = roomCanvasView();
        return view ? qobject_cast<KIVOWHITEBOARDVIEW::KivoWhiteboardCanvas*>(view->scene())
                    : nullptr;
    }

    static KIVOWHITEBOARDVIEW::KivoWhiteboardCanvasView* roomCanvasView() {
        using namespace KIVOWHITEBOARDVIEW;
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* view = qobject_cast<KivoWhiteboardCanvasView*>(widget);
            if (view == nullptr || !view->isVisible() || view->window()->isHidden() ||
                view->window()->testAttribute(Qt::WA_DontShowOnScreen) ||
                view->window()->findChild<KivoWhiteboardView*>() == nullptr)
                continue;
            if (qobject_cast<KivoWhiteboardCanvas*>(view->scene()) != nullptr)
                return view;
        }
        return nullptr;
    }

    void writeCanvas() {
        QWidget* view = roomCanvasView();
        if (view == nullptr) {
            m_out->write(QStringLiteral("wb_canvas none"));
            return;
        }
        const QPoint at = view->mapToGlobal(QPoint(0, 0));
        m_out->write(QStringLiteral("wb_canvas %1 %2 %3 %4 %5")
                         .arg(at.x())
                         .arg(at.y())
                         .arg(view->width())
                         .arg(view->height())
                         .arg(view->window()->winId()));
    }

    void writeItems() {
        using namespace KIVOWHITEBOARDVIEW;
        KivoWhiteboardCanvas* canvas = roomCanvas();
        if (canvas == nullptr) {
            m_out->write(QStringLiteral("wb_rows none"));
            return;
        }
        QList<KivoCanvasItem*> items = canvas->d_func()->canvasItems();
        std::stable_sort(items.begin(), items.end(), [](KivoCanvasItem* a, KivoCanvasItem* b) {
            const qreal za = a->graphicsItem()->zValue();
            const qreal zb = b->graphicsItem()->zValue();
            return za != zb ? za < zb : a->itemId() < b->itemId();
        });
        QJsonArray rows;
        for (KivoCanvasItem* item : items) {
            auto* text = dynamic_cast<QGraphicsTextItem*>(item->graphicsItem());
            rows.append(QJsonArray{QString::number(item->itemId()),
                                   static_cast<int>(item->graphicType()),
                                   item->color().name(), item->size(),
                                   text != nullptr ? text->toPlainText() : QString()});
        }
        m_out->write(QStringLiteral("wb_rows ") +
                     QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
    }

    void writeTool() {
        QString checked = QStringLiteral("none");
        for (QWidget* window : QApplication::topLevelWidgets()) {
            QWidget* bar = window->isVisible()
                               ? window->findChild<QWidget*>(QStringLiteral("canvas_tool"))
                               : nullptr;
            if (bar == nullptr || !bar->isVisible())
                continue;
            for (auto* button : bar->findChildren<QAbstractButton*>()) {
                if (button->isVisible() && button->isCheckable() && button->isChecked())
                    checked = button->objectName();
            }
        }
        m_out->write(QStringLiteral("wb_tool ") + checked);
    }

    void writeZoom() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (auto* zoom : window->findChildren<QAbstractButton*>(QStringLiteral("zoom_selector"))) {
                if (zoom->isVisible()) {
                    m_out->write(QStringLiteral("zoom_shown ") + zoom->text());
                    return;
                }
            }
        }
        m_out->write(QStringLiteral("zoom_shown none"));
    }

    ResultFile* m_out;
};

}  // namespace board_probe_steps
