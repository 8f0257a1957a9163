// The scripted user's teaching-tool steps over the tools' real pages:
//   "toolbox <timer|clicker>"  opens the bottom tool bar's toolbox menu and
//                              picks the tool ("toolbox_picked <tool>")
//   "tool_click <tool> <id>"   clicks the element of that ID on the tool's
//                              shown page
// and what the window shows of each tool:
//   tool_panel <tool> <1|0>           whether a panel of the tool shows
//   tool_text <tool> <time>|<status>  the page's time and status line
// The pages are read through an object of the driver's own, published beside
// the panel's. Main thread.
#pragma once

#include <QApplication>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "ui/in_room/plugin/teaching_tool_view.h"

namespace tool_steps {

class ToolSteps : public QObject {
    Q_OBJECT

  public:
    explicit ToolSteps(ResultFile* out) : m_out(out) {
        for (const QString& tool : kTools) {
            m_panels.insert(tool, new ChangeLine(out, QStringLiteral("tool_panel ") + tool));
            m_texts.insert(tool, new ChangeLine(out, QStringLiteral("tool_text ") + tool));
        }
    }
    ~ToolSteps() override {
        qDeleteAll(m_panels);
        qDeleteAll(m_texts);
    }

    // True for a command of these steps.
    bool handle(const QByteArray& command) {
        const QStringList words = QString::fromUtf8(command).split(QLatin1Char(' '));
        if (words.size() == 2 && words.at(0) == QLatin1String("toolbox") &&
            kTools.contains(words.at(1))) {
            m_wanted = words.at(1);
            m_menuOpened = false;
            return true;
        }
        if (words.size() == 3 && words.at(0) == QLatin1String("tool_click") &&
            kTools.contains(words.at(1))) {
            m_clicks << words.mid(1);
            return true;
        }
        return false;
    }

    // Every 100 ms.
    void tick() {
        pickFromToolbox();
        for (const QString& tool : kTools) {
            TeachingToolView* view = shownPanel(tool);
            m_panels.value(tool)->set(view != nullptr ? QStringLiteral("1") : QStringLiteral("0"));
            if (view == nullptr || !view->isLoad())
                continue;
            if (m_watched.value(tool) != view) {
                m_watched.insert(tool, view);
                view->registerObject(QStringLiteral("__e2e_tool"), this);
            }
            view->runJavaScript(QStringLiteral(
                                    "if (window.__e2e_tool) window.__e2e_tool.text('%1',"
                                    " (document.getElementById('remaining') || {}).textContent || '',"
                                    " document.getElementById('status').textContent)")
                                    .arg(tool));
            for (int i = 0; i < m_clicks.size(); ++i) {
                if (m_clicks.at(i).at(0) != tool)
                    continue;
                view->runJavaScript(QStringLiteral("document.getElementById('%1').click()")
                                        .arg(m_clicks.takeAt(i).at(1)));
                break;
            }
        }
    }

  public slots:
    void text(const QString& tool, const QString& time, const QString& status) {
        if (ChangeLine* line = m_texts.value(tool))
            line->set(time + QLatin1Char('|') + status);
    }

  private:
    static TeachingToolView* shownPanel(const QString& tool) {
        const QString page = QStringLiteral("/plugin/%1/%1.html").arg(tool);
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* view = qobject_cast<TeachingToolView*>(widget);
            if (view != nullptr && view->isVisible() && view->url().path().endsWith(page))
                return view;
        }
        return nullptr;
    }

    void pickFromToolbox() {
        if (m_wanted.isEmpty())
            return;
        if (!m_menuOpened) {
            auto* toolbox = room_watch::findShown<KivoToolButton>(QStringLiteral("room_more_toolbox"));
            if (toolbox != nullptr && toolbox->isEnabled()) {
                toolbox->click();
                m_menuOpened = true;
            }
            return;
        }
        const QString name = m_wanted == QLatin1String("timer")
                                 ? QStringLiteral("btn_toolbox_timer")
                                 : QStringLiteral("btn_toolbox_answer_board");
        auto* entry = room_watch::findShown<QAbstractButton>(name);
        if (entry != nullptr && entry->isVisible()) {
            entry->click();
            m_out->write("toolbox_picked " + m_wanted);
            m_wanted.clear();
        }
    }

    const QStringList kTools{QStringLiteral("timer"), QStringLiteral("clicker")};
    ResultFile* m_out;
    QMap<QString, ChangeLine*> m_panels;
    QMap<QString, ChangeLine*> m_texts;
    QMap<QString, QPointer<TeachingToolView>> m_watched;
    QList<QStringList> m_clicks;
    QString m_wanted;
    bool m_menuOpened = false;
};

}  // namespace tool_steps
