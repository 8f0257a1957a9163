/*
 * Shows appended messages in a text window with search and clear, and manages that window through
 * a process-wide object. The outputer creates the window on showWindow() and forwards messages to
 * it while it exists. Its QPointer turns null once the window is deleted, which is how a closed
 * window is noticed and the next showWindow() knows to make a new one.
 */
#include "common/widgets/kivo_test_logger_output_window.h"

#include <mutex>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window_shadow_effect.h"

KivoTestLoggerOutputWindow::KivoTestLoggerOutputWindow(QObject* parent, KivoWindow::Flags flags)
    : KivoWindow(QString(), flags, qobject_cast<QWidget*>(parent), 1) {
    setDragable(true);
    setDeleteOnClose(true);
    setWindowTitle(QStringLiteral("Test Logger Output"));

    auto* content = new QWidget(centralWidget());
    auto* column = new QVBoxLayout(content);
    column->setSpacing(0);
    auto* tools = new QWidget(content);
    auto* toolRow = new QHBoxLayout(tools);
    toolRow->setSpacing(0);
    auto* query = new QLineEdit(tools);
    query->setPlaceholderText(QStringLiteral("query content"));
    auto* queryButton = new KivoToolButton(QStringLiteral("query_button"), tools);
    queryButton->setText(QStringLiteral("query"));
    auto* clearButton = new KivoToolButton(QStringLiteral("clear_button"), tools);
    clearButton->setText(QStringLiteral("Clear"));
    toolRow->addStretch();
    toolRow->addWidget(query);
    toolRow->addWidget(queryButton);
    toolRow->addSpacing(10);
    toolRow->addWidget(clearButton);
    column->addWidget(tools);
    column->addWidget(new QPlainTextEdit(content));

    // One radius serves as layout margin and shadow size, which leaves the shadow room around the
    // content; change both together.
    const int radius = KivoWindowShadowEffect::toLimitedBlurRadius(16, false);
    auto* frame = new QHBoxLayout(centralWidget());
    frame->setSpacing(0);
    frame->setContentsMargins(radius, radius, radius, radius);
    frame->addWidget(content);
    new KivoWindowShadowEffect(this, radius, false, false);
    setStyleSheet(QStringLiteral("background-color:white; border:1px solid grey; color:black;"));

    connect(queryButton, &QToolButton::clicked, this, &KivoTestLoggerOutputWindow::findNext);
    connect(clearButton, &QToolButton::clicked, this, &KivoTestLoggerOutputWindow::clearText);
}

void KivoTestLoggerOutputWindow::addMessage(const QString& text) {
    // The text area is looked up by type, not kept in a member. A second QPlainTextEdit in this
    // window would make the lookup ambiguous; the same goes for the QLineEdit in findNext().
    if (auto* area = findChild<QPlainTextEdit*>())
        area->appendPlainText(text);
}

void KivoTestLoggerOutputWindow::findNext() {
    auto* area = findChild<QPlainTextEdit*>();
    auto* query = findChild<QLineEdit*>();
    if (area == nullptr || query == nullptr)
        return;
    // find() searches from the cursor, ignores case by default and selects the match, so repeated
    // clicks move on. With two matches the third click finds none and puts the cursor at the
    // start, and the fourth selects the first match again. An empty query goes to the start as
    // well.
    if (query->text().isEmpty() || !area->find(query->text())) {
        QTextCursor cursor = area->textCursor();
        cursor.movePosition(QTextCursor::Start);
        area->setTextCursor(cursor);
    }
}

void KivoTestLoggerOutputWindow::clearText() {
    if (auto* area = findChild<QPlainTextEdit*>())
        area->clear();
}

KivoTestLoggerOutputer* KivoTestLoggerOutputer::instance() {
    static std::once_flag once;
    static KivoTestLoggerOutputer* outputer = nullptr;
    // Nothing here deletes the object, so it stays for the life of the process.
    std::call_once(once, [] { outputer = new KivoTestLoggerOutputer; });
    return outputer;
}

void KivoTestLoggerOutputer::showWindow(bool) {
    if (m_window.isNull()) {
        m_window = new KivoTestLoggerOutputWindow(nullptr, 62);
        // Closing must delete the window, or m_window would not become null.
        m_window->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_window->resize(1280, 640);
    m_window->move(0, 0);
    m_window->show();
    deliverPending();
}

void KivoTestLoggerOutputer::addMessage(const QString& text) {
    if (m_window.isNull())
        return;
    deliverPending();
    m_window->addMessage(text);
}

void KivoTestLoggerOutputer::deliverPending() {
    for (const QString& message : qAsConst(m_pending))
        m_window->addMessage(message);
    m_pending.clear();
}
