// A plug-in view that records what its manager does with it (the pages
// loaded, the objects published, every script handed over, run or not) and
// answers questions about its real page: ask() evaluates an expression in
// the page and returns its value as JSON text, through an object the view
// publishes beside the manager's. Install it for a manager through
// TPluginPageHost::setViewFactory. Main thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include "ui/in_room/plugin/teaching_tool_view.h"

namespace sorvel_test {

class PageProbe : public QObject {
    Q_OBJECT

  public slots:
    void report(const QString& id, const QString& value) { answers.insert(id, value); }

  public:
    QHash<QString, QString> answers;
};

class RecordingPageView : public TeachingToolView {
    Q_OBJECT

  public:
    RecordingPageView();
    // Views made since the last clear, in order.
    static QList<RecordingPageView*>& made();

    void load(const QUrl& url) override;
    void registerObject(const QString& name, QObject* object) override;
    bool runJavaScript(const QString& script) override;

    // The scripts that ran in the page (handed over while loaded).
    QStringList scriptsRun() const { return m_run; }
    // Those of them that call receiveOperateData with `path`.
    QStringList scriptsFor(const QString& path) const;
    void clearScripts() { m_run.clear(); }

    // Runs `script` in the page without recording it (a test's own script).
    bool exec(const QString& script) { return TeachingToolView::runJavaScript(script); }
    // The JSON text of `expression` evaluated in the page; "" after the
    // deadline. Runs without being recorded.
    QString ask(const QString& expression);
    // Shows the view and hides it again when it is hidden, as a window that
    // opens it once does: a page made on first show loads.
    void showOnce();
    // The pointer reaching a send box's face: its page is wanted.
    void pointAtFace();
    // Waits for the page to be loaded and its bridge objects installed; a
    // view that loaded nothing yet is pointed at and shown once first.
    bool waitReady();

    QList<QUrl> loads;
    QStringList registered;

  private:
    PageProbe m_probe;
    QStringList m_run;
    int m_asked = 0;
};

}  // namespace sorvel_test
