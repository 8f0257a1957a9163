// Where the client's pop-ups, menus and dialogs stand against their owners,
// for a walker outside the process:
//   placements <JSON>  "placements": each shown pop-up (a menu, a drop-down's
//                      list, any Qt::Popup window) and dialog (a window of
//                      the dialog type, or any window another owns) as
//                      [kind, name, [x, y, w, h], owner name, [x, y, w, h]]
//                      in screen coordinates: kind "popup" or "dialog"; the
//                      owner is the window of the widget it belongs to (its
//                      parent, else the window it is transient for), shown
//                      (one without such an owner is not told); a pop-up's
//                      owner rectangle is its control's (a drop-down's box)
//                      where the control is known
// Main thread.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QWidget>
#include <QWindow>

#include "e2e_driver/result_file.h"

namespace placement_steps {

inline QString nameOf(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

inline QJsonArray rectOf(const QRect& rect) {
    return QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()};
}

class PlacementSteps {
  public:
    explicit PlacementSteps(ResultFile* out) : m_out(out) {}

    bool handle(const QByteArray& command) {
        if (command != "placements")
            return false;
        write();
        return true;
    }

  private:
    static bool isPopup(const QWidget* window) {
        return window->windowType() == Qt::Popup || qobject_cast<const QMenu*>(window) != nullptr;
    }
    static bool isDialog(const QWidget* window) {
        return window->windowType() == Qt::Dialog || qobject_cast<const QDialog*>(window) != nullptr;
    }

    // The window the pop-up or dialog belongs to.
    static QWidget* ownerOf(const QWidget* window) {
        if (QWidget* parent = window->parentWidget())
            return parent->window();
        const QWindow* handle = window->windowHandle();
        const QWindow* transient = handle != nullptr ? handle->transientParent() : nullptr;
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (transient != nullptr && other->windowHandle() == transient)
                return other;
        }
        return nullptr;
    }

    // A drop-down's list belongs to its box: the box is its control.
    static QRect controlOf(const QWidget* popup, const QWidget* owner) {
        for (QComboBox* box : owner->findChildren<QComboBox*>()) {
            if (box->isVisible() && box->view() != nullptr && box->view()->window() == popup)
                return QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
        }
        return owner->frameGeometry();
    }

    void write() {
        QJsonArray rows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || window->testAttribute(Qt::WA_DontShowOnScreen) ||
                window->windowType() == Qt::ToolTip)
                continue;
            const bool popup = isPopup(window);
            QWidget* owner = ownerOf(window);
            // Only a window of another's stands against it (a dialog of it,
            // whatever its flags); beside a hidden owner (a screen's
            // sharer's room window) it stands where the owner cannot show.
            if ((!popup && !isDialog(window)) || owner == nullptr || !owner->isVisible())
                continue;
            rows.append(QJsonArray{
                popup ? QStringLiteral("popup") : QStringLiteral("dialog"), nameOf(window),
                rectOf(window->frameGeometry()), nameOf(owner),
                rectOf(popup ? controlOf(window, owner) : owner->frameGeometry())});
        }
        m_out->write(QStringLiteral("placements ") +
                     QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
    }

    ResultFile* m_out;
};

}  // namespace placement_steps
