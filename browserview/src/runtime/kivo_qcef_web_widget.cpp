/*
 * Gives the browser's client the first say over context menus and keys, and falls back to
 * QWebEngineView where the client declines. Keys take two steps: event() installs this widget as a
 * filter on child widgets as they are added, and eventFilter() then sees a child's keys before the
 * child does. Without a live browser and client the view behaves as a plain QWebEngineView.
 */
#include "runtime/kivo_qcef_web_widget.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>

#include "input/web_event_factory.h"
#include "runtime/kivo_qcef_browser.h"
#include "runtime/kivo_qcef_context_menu_builder.h"

KivoQCefWebWidget::KivoQCefWebWidget(KivoQCefBrowser* browser)
    : QWebEngineView(nullptr), browser_(browser) {}

void KivoQCefWebWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (browser_ && browser_->client()) {
        KivoQCefRefPtr<KivoQCefContextMenuParams> params(new KivoQCefContextMenuParams());
        KivoQCefRefPtr<KivoQCefMenuModel> model(new KivoQCefMenuModel());
        kivoQCefBuildContextMenu(page(), params.get(), model.get());
        if (browser_->client()->RunContextMenu(browser_, params, model)) {
            event->accept();
            return;
        }
    }
    QWebEngineView::contextMenuEvent(event);
}

bool KivoQCefWebWidget::event(QEvent* event) {
    // Keys reach the runtime through the render widget child; watch it.
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child && child->isWidgetType()) {
            // A child that is added again is not watched twice: Qt moves a filter that is already
            // installed.
            child->installEventFilter(this);
        }
    }
    return QWebEngineView::event(event);
}

bool KivoQCefWebWidget::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && browser_ &&
        browser_->client()) {
        auto* key = static_cast<QKeyEvent*>(event);
        KivoQCefKeyEvent record = WebEventFactory::toWebKeyboardEvent(key);
        // The editing shortcuts look at the key's letter even where Control hides the text.
        if (record.character == 0 && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
            // With Control+C the key is Key_C, two past Key_A, so the record gets 'a' + 2 = 'c':
            // the lower-case letter, whatever Shift says.
            record.character = static_cast<char16_t>(key->key() - Qt::Key_A + 'a');
        }
        // True swallows the key: neither OnKeyEvent() nor the render widget gets it.
        if (browser_->client()->OnPreKeyEvent(browser_, record)) {
            return true;
        }
        browser_->client()->OnKeyEvent(browser_, record);
    }
    return QWebEngineView::eventFilter(watched, event);
}
