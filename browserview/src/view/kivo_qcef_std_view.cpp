/*
 * Embeds a browser that has its own widget. setUp() installs the handler and an empty layout;
 * createBrowser() starts the browser, and when browserCreated arrives its widget is moved into
 * that layout and shown. The view only borrows the widget, so the destructor hands it back before
 * closing the browser.
 */
#include "view/kivo_qcef_std_view.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QtDebug>

#include "runtime/kivo_qcef_browser.h"
#include "view/kivo_qcef_abstract_view_p.h"

class KivoQCefStdViewPrivate : public KivoQCefAbstractViewPrivate {
  public:
    void setUp(KivoQCefStdView* view);
};

void KivoQCefStdViewPrivate::setUp(KivoQCefStdView* view) {
    setCefHandler(KivoQCefRefPtr<KivoQCefHandler>(new KivoQCefHandler()));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view->setContentsMargins(0, 0, 0, 0);
    QObject::connect(handler.get(), &KivoQCefHandler::focusObtained, view, [view] {
        // The page's widget lives inside the view: taking the focus from it
        // would take it from the page.
        if (!view->isAncestorOf(QApplication::focusWidget())) {
            view->setFocus(Qt::OtherFocusReason);
        }
        while (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            // A popup may refuse to close. Hiding it makes it inactive; otherwise the loop would
            // meet the same popup forever.
            if (QApplication::activePopupWidget() == popup) {
                popup->hide();
            }
        }
    });
    QObject::connect(handler.get(), &KivoQCefHandler::browserCreated, view, [this, view, layout] {
        KivoQCefBrowser* browser = handler->browser();
        if (browser && browser->widget()) {
            // setParent() hides a widget, so show() has to come last.
            browser->widget()->setParent(view);
            layout->addWidget(browser->widget());
            browser->widget()->show();
        }
    });
    view->resize(400, 400);
}

KivoQCefStdView::KivoQCefStdView(QWidget* parent)
    : KivoQCefAbstractView(*new KivoQCefStdViewPrivate(), parent) {
    d_func()->setUp(this);
}

KivoQCefStdView::~KivoQCefStdView() {
    Q_D(KivoQCefStdView);
    if (d->hasBrower()) {
        KivoQCefBrowser* browser = d->handler->browser();
        // The widget belongs to the browser, which ends it after closing.
        if (browser->widget()) {
            browser->widget()->hide();
            // Left as a child, the widget would be deleted with the view while the browser still
            // owns it.
            browser->widget()->setParent(nullptr);
        }
        browser->CloseBrowser(true);
    }
}

bool KivoQCefStdView::createBrowser() {
    Q_D(KivoQCefStdView);
    KivoQCefWindowInfo info;
    // The browserCreated handler shows the widget once it sits in the layout.
    info.hidden = true;
    KivoQCefBrowserSettings settings;
    settings.accept_language_list = QStringLiteral("zh-CN");
    if (!KivoQCefBrowser::CreateBrowser(info, d->handler, QString(), settings)) {
        qWarning() << "create browser error!!!!";
        return false;
    }
    return true;
}
