// A plain text window that collects messages, with a search field and a
// clear button, and the process-wide outputer that holds at most one such
// window. Messages that arrive while no window is open are dropped.
// Main thread only (the outputer's first creation is thread-safe).
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "platform/widget_toolkit/kivo_window.h"

class KivoTestLoggerOutputWindow : public KivoWindow {
    Q_OBJECT
  public:
    KivoTestLoggerOutputWindow(QObject* parent, KivoWindow::Flags flags);
    void addMessage(const QString& text);
    // Selects the next match of the query field's text after the cursor;
    // back to the start of the text when there is none.
    void findNext();
    void clearText();
};

class KivoTestLoggerOutputer : public QObject {
    Q_OBJECT
  public:
    static KivoTestLoggerOutputer* instance();

    // Opens the window (a new one after the user closed it) at (0, 0),
    // 1280 x 640.
    void showWindow(bool);
    void addMessage(const QString& text);
    KivoTestLoggerOutputWindow* window() const { return m_window; }

  private:
    KivoTestLoggerOutputer() = default;
    void deliverPending();

    QStringList m_pending;
    QPointer<KivoTestLoggerOutputWindow> m_window;
};
