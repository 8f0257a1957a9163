/*
 * Layers recording over the real plug-in view. The overrides note a call and forward it to the
 * base class, while the view's own probe, questions and exec() scripts go to the base class
 * directly and so stay out of the records. A question travels into the page as a polling script,
 * comes back through the probe object, and is matched to its asker by id while the event loop
 * runs.
 */
#include "support/recording_page_view.h"

#include <QApplication>
#include <QEvent>

#include "ui/in_room/bottom_toolbar/chat_send_box_face.h"

#include "testing/qt_wait.h"

namespace sorvel_test {

RecordingPageView::RecordingPageView() {
    // Shown or not as its manager says, never on a screen.
    setAttribute(Qt::WA_DontShowOnScreen);
    TeachingToolView::registerObject(QStringLiteral("__probe"), &m_probe);
    made().append(this);
    connect(this, &QObject::destroyed, [this] { made().removeAll(this); });
}

QList<RecordingPageView*>& RecordingPageView::made() {
    static QList<RecordingPageView*> views;
    return views;
}

void RecordingPageView::load(const QUrl& url) {
    loads << url;
    TeachingToolView::load(url);
}

void RecordingPageView::registerObject(const QString& name, QObject* object) {
    registered << name;
    TeachingToolView::registerObject(name, object);
}

bool RecordingPageView::runJavaScript(const QString& script) {
    const bool ran = TeachingToolView::runJavaScript(script);
    if (ran)
        m_run << script;
    return ran;
}

QStringList RecordingPageView::scriptsFor(const QString& path) const {
    QStringList found;
    // The quote and comma after the path force a whole match: 'seat' does not find a script sent
    // for 'seats'.
    const QString call = QStringLiteral("receiveOperateData('%1',").arg(path);
    for (const QString& script : m_run) {
        if (script.contains(call))
            found << script;
    }
    return found;
}

QString RecordingPageView::ask(const QString& expression) {
    // A fresh id for each question, so an answer arriving after its deadline is not taken for a
    // later one.
    const QString id = QString::number(++m_asked);
    // The probe object is installed some time after the page starts.
    const QString script =
        QStringLiteral(
            "(function () { var t = setInterval(function () {"
            " if (!window.__probe || !window.__probe.report) return;"
            " clearInterval(t);"
            " var v; try { v = JSON.stringify((function () { return (%1); })()); }"
            " catch (e) { v = 'throw ' + e; }"
            " window.__probe.report('%2', v === undefined ? 'undefined' : v); }, 10); })()")
            .arg(expression, id);
    // When the page does not accept the script, this returns at once instead of waiting out the
    // deadline.
    if (!TeachingToolView::runJavaScript(script))
        return QString();
    kivo_testing::waitUntil([&] { return m_probe.answers.contains(id); });
    return m_probe.answers.take(id);
}

void RecordingPageView::showOnce() {
    if (isVisible())
        return;
    show();
    hide();
}

void RecordingPageView::pointAtFace() {
    if (auto* face = findChild<ChatSendBoxFace*>()) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(face, &enter);
    }
}

bool RecordingPageView::waitReady() {
    if (loads.isEmpty()) {
        pointAtFace();
        showOnce();
    }
    if (!kivo_testing::waitUntil([&] { return isLoad(); }))
        return false;
    // The answer is JSON text, so the boolean arrives as the word true; a timeout gives an empty
    // string and counts as not ready.
    return ask(QStringLiteral("!!window.hallaJS")) == QLatin1String("true");
}

}  // namespace sorvel_test
