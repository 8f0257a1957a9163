// Shared set-up of tests that show pages: the runtime started once, waits on
// the view's signals, and page state read back through the browser's page.
#pragma once

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWebEnginePage>

#include "manager/kivo_qcef_manager.h"
#include "runtime/kivo_qcef_engine_browser.h"
#include "testing/qt_wait.h"
#include "view/kivo_qcef_abstract_view.h"
#include "view/kivo_qcef_abstract_view_p.h"

namespace browserview_testing {

constexpr int kPageTimeoutMs = 30000;

inline void startRuntime() {
    KivoQCefManager::instance()->initCef(KivoQCefManager::InitSettings());
}

// The runtime library's browser: the only kind there is.
inline KivoQCefEngineBrowser* browserOf(KivoQCefAbstractView* view) {
    KivoQCefAbstractViewPrivate* d = KivoQCefAbstractViewPrivate::get(view);
    return d->handler ? static_cast<KivoQCefEngineBrowser*>(d->handler->browser()) : nullptr;
}

// Loads `url` and waits until the view reports the load's end.
inline bool loadAndWait(KivoQCefAbstractView* view, const QUrl& url) {
    QSignalSpy ended(view, &KivoQCefAbstractView::loadEnd);
    view->load(url);
    return kivo_testing::waitUntil([&] { return ended.count() > 0; }, kPageTimeoutMs);
}

// Runs `script` in the page and returns its result (invalid on time-out).
inline QVariant evaluate(KivoQCefAbstractView* view, const QString& script) {
    KivoQCefEngineBrowser* browser = browserOf(view);
    if (!browser)
        return QVariant();
    bool done = false;
    QVariant result;
    browser->page()->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    kivo_testing::waitUntil([&] { return done; }, kPageTimeoutMs);
    return result;
}

// Waits until `script` evaluates to true in the page.
inline bool waitForScript(KivoQCefAbstractView* view,
                          const QString& script,
                          int timeout_ms = kPageTimeoutMs) {
    return kivo_testing::waitUntil([&] { return evaluate(view, script).toBool(); }, timeout_ms);
}

}  // namespace browserview_testing
