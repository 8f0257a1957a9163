// The scripted user's windows put out of sight, as a person minimises them:
//   "minimise"        minimises every shown top-level window
//   "restore"         shows every minimised one again, as a click on it in
//                     the task bar does
// and the line it writes whenever the count changes:
//   minimised <n>     shown top-level windows that are minimised
// Main thread.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QWidget>

#include "e2e_driver/result_file.h"

namespace front_steps {

class FrontSteps {
  public:
    explicit FrontSteps(ResultFile* out) : m_minimised(out, "minimised") {}

    bool handle(const QByteArray& command) {
        if (command == "minimise") {
            for (QWidget* window : shownWindows())
                window->showMinimized();
            return true;
        }
        if (command == "restore") {
            for (QWidget* window : shownWindows()) {
                if (window->isMinimized())
                    window->showNormal();
            }
            return true;
        }
        return false;
    }

    void tick() {
        int minimised = 0;
        for (const QWidget* window : shownWindows())
            minimised += window->isMinimized() ? 1 : 0;
        m_minimised.set(QString::number(minimised));
    }

  private:
    static QList<QWidget*> shownWindows() {
        QList<QWidget*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowType() == Qt::Window)
                shown << widget;
        }
        return shown;
    }

    ChangeLine m_minimised;
};

}  // namespace front_steps
