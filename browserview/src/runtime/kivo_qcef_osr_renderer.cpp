/*
 * Keeps a web view off the screen and hands its pixels, cursor, caret, tooltip and popup to the
 * browser's client. A render is posted to this object's thread, where a pacer and a single-shot
 * timer set the time of the grab; page and popup have one pair each. Page frames are compared with
 * the last one and sent with their dirty rectangles, popup frames are sent whole. Event filters on
 * the view, its page widget and its popups notice new widgets and keep the focus where the host
 * put it. After detach() nothing more is reported.
 */
#include "runtime/kivo_qcef_osr_renderer.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QVector>

#include "runtime/kivo_qcef_browser.h"
#include "runtime/kivo_qcef_cursor_type.h"
#include "runtime/kivo_qcef_frame_diff.h"

namespace {

KivoQCefRectList toRectList(const QVector<QRect>& rects) {
    KivoQCefRectList list;
    list.reserve(rects.size());
    for (const QRect& r : rects)
        list.emplace_back(r.x(), r.y(), r.width(), r.height());
    return list;
}

// The web engine wraps a title in a paragraph that keeps its white space.
QString plainTooltip(QString text) {
    static const QString prefix = QStringLiteral("<p style=\"white-space:pre-wrap\">");
    static const QString suffix = QStringLiteral("</p>");
    // Text without both the opening and the closing tag is taken as plain and returned unchanged.
    if (!text.startsWith(prefix) || !text.endsWith(suffix))
        return text;
    text = text.mid(prefix.size(), text.size() - prefix.size() - suffix.size());
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    // The ampersand must come last. A title that literally reads &lt; arrives as &amp;lt; and
    // would otherwise be unescaped twice, ending as <.
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

}  // namespace

KivoQCefOsrRenderer::KivoQCefOsrRenderer(KivoQCefBrowser* browser,
                                         QWidget* view,
                                         int frameRate,
                                         bool transparent,
                                         QObject* parent)
    : QObject(parent),
      browser_(browser),
      view_(view),
      input_(new KivoQCefOsrInput(this)),
      viewPacer_(frameRate),
      popupPacer_(frameRate),
      transparent_(transparent) {
    viewTimer_.setSingleShot(true);
    popupTimer_.setSingleShot(true);
    connect(&viewTimer_, &QTimer::timeout, this, &KivoQCefOsrRenderer::grabView);
    connect(&popupTimer_, &QTimer::timeout, this, &KivoQCefOsrRenderer::grabPopup);
    // Must be set before show() below, so that the view renders without appearing on the screen.
    view->setAttribute(Qt::WA_DontShowOnScreen);
    // The view is a window nobody sees, so it must not count when Qt decides whether the last
    // window has closed.
    view->setAttribute(Qt::WA_QuitOnClose, false);
    view->installEventFilter(this);
    placeView();
    // A view that is never shown renders nothing.
    view->show();
    // The page widget may exist already, and then no child event will announce it.
    attachInput();
}

KivoQCefOsrRenderer::~KivoQCefOsrRenderer() {
    detach();
}

void KivoQCefOsrRenderer::detach() {
    if (detached_)
        return;
    // Calls already queued still arrive after this; they find the flag set and do nothing. It also
    // makes the destructor's second detach() harmless.
    detached_ = true;
    viewTimer_.stop();
    popupTimer_.stop();
    disconnect(inputRenders_);
    disconnect(popupRenders_);
    if (view_)
        view_->removeEventFilter(this);
}

KivoQCefRenderHandler* KivoQCefOsrRenderer::handler() const {
    // The flag is tested first, so browser_ is not touched here after detach(). Callers must
    // expect null.
    if (detached_ || !browser_->client())
        return nullptr;
    return browser_->client()->GetRenderHandler();
}

QWidget* KivoQCefOsrRenderer::inputWidget() const {
    return inputWidget_;
}

KivoQCefOsrInput* KivoQCefOsrRenderer::input() {
    // The focus proxy may have changed while the queued attachInput() is still waiting, so input
    // always goes to the current page widget.
    attachInput();
    return input_;
}

void KivoQCefOsrRenderer::rendered(void (KivoQCefOsrRenderer::*then)()) {
    // A grab renders the widget once more; that render is no news.
    if (grabbing_)
        return;
    // This is called from inside the window's render; queueing puts the work after that render and
    // on this object's thread.
    QMetaObject::invokeMethod(this, then, Qt::QueuedConnection);
}

QImage KivoQCefOsrRenderer::grab(QQuickWidget* widget) {
    // Without the flag a grab would report its own render, that would schedule the next grab, and
    // an idle page would never come to rest.
    grabbing_ = true;
    QImage frame = widget->grabFramebuffer();
    grabbing_ = false;
    ++grabs_;
    return frame;
}

void KivoQCefOsrRenderer::schedule(QTimer* timer, int delayMs) {
    // A running timer keeps its deadline; restarting it at each render would push the grab back.
    if (!timer->isActive())
        timer->start(delayMs);
}

void KivoQCefOsrRenderer::placeView() {
    KivoQCefRenderHandler* h = handler();
    if (!h || !view_)
        return;
    // A handler that leaves the rectangle alone gets a view of 1 × 1, not an empty one.
    KivoQCefRect rect(0, 0, 1, 1);
    h->GetViewRect(browser_, rect);
    KivoQCefRect root;
    // The position changes only if the handler gives a root rectangle; the view rectangle supplies
    // just the size.
    if (h->GetRootScreenRect(browser_, root))
        view_->move(root.x, root.y);
    // Always: a window never resized is fitted to its size hint when shown.
    view_->resize(qMax(1, rect.width), qMax(1, rect.height));
}

void KivoQCefOsrRenderer::attachInput() {
    if (detached_ || !view_)
        return;
    auto* widget = qobject_cast<QQuickWidget*>(view_->focusProxy());
    if (!widget || widget == inputWidget_)
        return;
    // A navigation to another renderer brings a new input widget.
    disconnect(inputRenders_);
    if (inputWidget_)
        inputWidget_->removeEventFilter(this);
    inputWidget_ = widget;
    widget->installEventFilter(this);
    inputRenders_ = connect(
        widget->quickWindow(), &QQuickWindow::afterRendering, this,
        [this] { rendered(&KivoQCefOsrRenderer::viewRendered); }, Qt::DirectConnection);
    input_->setTargets(view_, widget);
    // Nothing of the old widget carries over: the first frame goes out whole and the caret is
    // compared afresh. viewRendered() is called directly because the widget may have rendered
    // before the connection was made.
    lastFrame_ = QImage();
    forceFull_ = true;
    caret_ = QRect();
    viewRendered();
}

void KivoQCefOsrRenderer::wasResized() {
    placeView();
    forceFull_ = true;
    viewRendered();
}

void KivoQCefOsrRenderer::notifyScreenInfoChanged() {
    wasResized();
}

void KivoQCefOsrRenderer::wasHidden(bool hidden) {
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    if (hidden) {
        // Pacer and timer are reset together. A pacer left due without a running timer would
        // answer -1 to every later render, and no grab would start again.
        viewPacer_.cancel();
        popupPacer_.cancel();
        viewTimer_.stop();
        popupTimer_.stop();
        return;
    }
    // Renders were ignored while hidden, so the host starts again with a whole frame.
    forceFull_ = true;
    viewRendered();
    if (popup_)
        popupRendered();
}

void KivoQCefOsrRenderer::invalidate(KivoQCefRenderHandler::PaintElementType type) {
    // Popup frames are sent whole anyway, so no flag is needed for them.
    if (type == KivoQCefRenderHandler::PET_POPUP) {
        if (popup_)
            popupRendered();
        return;
    }
    forceFull_ = true;
    viewRendered();
}

void KivoQCefOsrRenderer::focus(bool focused) {
    // While a popup is open a request to drop the focus is ignored and the page keeps what it has;
    // a request to take it still passes.
    if (!focused && popup_)
        return;
    input_->focus(focused);
}

void KivoQCefOsrRenderer::inputDelivered() {
    // Input may have moved the caret, which is reported now without waiting for the next grab.
    checkInputMethod();
}

void KivoQCefOsrRenderer::viewRendered() {
    // These tests must precede the pacer call, which marks a grab as due that would then never
    // run.
    if (detached_ || hidden_ || !inputWidget_)
        return;
    const int delay = viewPacer_.rendered();
    if (delay >= 0)
        schedule(&viewTimer_, delay);
}

void KivoQCefOsrRenderer::grabView() {
    // Called before any early return: a grab that fails must still clear the due mark, or later
    // renders would schedule nothing.
    viewPacer_.grabbed();
    KivoQCefRenderHandler* h = handler();
    if (!h || hidden_ || !inputWidget_)
        return;
    QImage frame = grab(inputWidget_);
    if (frame.isNull())
        return;
    // One fixed format keeps dirtyRects() from reporting the whole frame merely because the format
    // changed.
    if (frame.format() != QImage::Format_ARGB32_Premultiplied)
        frame = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QVector<QRect> dirty = forceFull_ ? QVector<QRect>{frame.rect()}
                                            : KivoQCefFrameDiff::dirtyRects(lastFrame_, frame);
    // Cleared only with a frame in hand, so a failed grab leaves the request standing, and before
    // OnPaint(), so an invalidate() made from inside that call holds for the next grab.
    forceFull_ = false;
    lastFrame_ = frame;
    if (!dirty.isEmpty()) {
        // The runtime hands out straight alpha; opaque pixels are the same either way.
        const QImage out = transparent_ ? frame.convertToFormat(QImage::Format_ARGB32) : frame;
        // The pixels belong to a local image, so the host must copy what it wants to keep beyond
        // the call.
        h->OnPaint(browser_, KivoQCefRenderHandler::PET_VIEW, toRectList(dirty), out.constBits(),
                   out.width(), out.height());
    }
    checkInputMethod();
}

void KivoQCefOsrRenderer::watchPopup(QWidget* popup) {
    // Must hold before the popup first shows: it never reaches the screen.
    popup->setAttribute(Qt::WA_DontShowOnScreen);
    // A popup can pass here twice, for ChildAdded and ChildPolished; Qt does not run the same
    // filter twice for that.
    popup->installEventFilter(this);
}

void KivoQCefOsrRenderer::popupShown(QWidget* popup) {
    auto* widget = qobject_cast<QQuickWidget*>(popup);
    KivoQCefRenderHandler* h = handler();
    if (!widget || widget == popup_ || !h)
        return;
    // One popup is tracked at a time, so the host hears that the old one closed before the new one
    // shows.
    if (popup_)
        popupClosed();
    popup_ = widget;
    popupRect_ = QRect();
    popupRenders_ = connect(
        widget->quickWindow(), &QQuickWindow::afterRendering, this,
        [this] { rendered(&KivoQCefOsrRenderer::popupRendered); }, Qt::DirectConnection);
    connect(widget, &QObject::destroyed, this, &KivoQCefOsrRenderer::popupClosed,
            Qt::UniqueConnection);
    // The host learns first that there is a popup, then its rectangle, and gets the pixels from a
    // later grab.
    h->OnPopupShow(browser_, true);
    popupGeometryChanged();
    popupRendered();
}

void KivoQCefOsrRenderer::popupGeometryChanged() {
    KivoQCefRenderHandler* h = handler();
    if (!popup_ || !view_ || !h)
        return;
    // Both positions are on the screen, and their difference is in view coordinates: a popup at
    // (510, 240) over a view at (500, 200) lies at (10, 40).
    const QRect rect(popup_->geometry().topLeft() - view_->mapToGlobal(QPoint(0, 0)),
                     popup_->size());
    if (rect == popupRect_)
        return;
    popupRect_ = rect;
    input_->setPopup(popup_, rect);
    h->OnPopupSize(browser_, KivoQCefRect(rect.x(), rect.y(), rect.width(), rect.height()));
}

void KivoQCefOsrRenderer::popupClosed() {
    // A popup already gone may leave its rectangle set, and the host must still hear of the close.
    // Once both are cleared, a second call, such as one for the destruction after a Hide, reports
    // nothing.
    if (!popup_ && popupRect_.isNull())
        return;
    disconnect(popupRenders_);
    if (popup_)
        popup_->removeEventFilter(this);
    popup_ = nullptr;
    popupRect_ = QRect();
    popupTimer_.stop();
    popupPacer_.cancel();
    input_->setPopup(nullptr, QRect());
    // The state above is cleared even without a handler; only the report depends on it.
    if (KivoQCefRenderHandler* h = handler())
        h->OnPopupShow(browser_, false);
}

void KivoQCefOsrRenderer::popupRendered() {
    if (detached_ || hidden_ || !popup_)
        return;
    const int delay = popupPacer_.rendered();
    if (delay >= 0)
        schedule(&popupTimer_, delay);
}

void KivoQCefOsrRenderer::grabPopup() {
    // As in grabView(), the due mark is cleared before any early return.
    popupPacer_.grabbed();
    KivoQCefRenderHandler* h = handler();
    if (!h || hidden_ || !popup_)
        return;
    QImage frame = grab(popup_);
    if (frame.isNull())
        return;
    frame = frame.convertToFormat(transparent_ ? QImage::Format_ARGB32
                                               : QImage::Format_ARGB32_Premultiplied);
    h->OnPaint(browser_, KivoQCefRenderHandler::PET_POPUP,
               {KivoQCefRect(0, 0, frame.width(), frame.height())}, frame.constBits(),
               frame.width(), frame.height());
}

void KivoQCefOsrRenderer::checkCursor() {
    KivoQCefRenderHandler* h = handler();
    if (!h || !inputWidget_)
        return;
    const KivoQCefCursorType type = kivoQCefCursorTypeForShape(inputWidget_->cursor().shape());
    // Shapes that map to the same type count as one cursor and are not reported again. Only the
    // type is told, with a null handle and default details.
    if (type == cursor_)
        return;
    cursor_ = type;
    h->OnCursorChange(browser_, nullptr, type, KivoQCefCursorInfo());
}

void KivoQCefOsrRenderer::checkInputMethod() {
    KivoQCefRenderHandler* h = handler();
    if (!h || !inputWidget_)
        return;
    const QRect caret = inputWidget_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The caret rectangle alone decides whether there is news; the text position is asked for only
    // after it changed.
    if (caret == caret_)
        return;
    caret_ = caret;
    // A missing or negative position becomes 0. The range has equal ends, as it marks a place and
    // not a stretch of text.
    const auto at =
        static_cast<uint32_t>(qMax(0, inputWidget_->inputMethodQuery(Qt::ImCursorPosition).toInt()));
    h->OnImeCompositionRangeChanged(
        browser_, KivoQCefRange(at, at),
        {KivoQCefRect(caret.x(), caret.y(), caret.width(), caret.height())});
}

void KivoQCefOsrRenderer::reportTooltip() {
    // Tooltips go to the client itself, so one without a render handler gets them too.
    if (detached_ || !view_ || !browser_->client())
        return;
    QString text = plainTooltip(view_->toolTip());
    browser_->client()->OnTooltip(browser_, text);
}

bool KivoQCefOsrRenderer::eventFilter(QObject* watched, QEvent* event) {
    if (detached_)
        return false;
    const QEvent::Type type = event->type();
    if (watched == view_) {
        // At ChildAdded the child may not be fully constructed, and the cast to QQuickWidget can
        // fail; ChildPolished offers it again once it is complete.
        if (type == QEvent::ChildAdded || type == QEvent::ChildPolished) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child && child->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(child);
                if (widget->isWindow()) {
                    // Only the page's popups go off screen; dialogs (files,
                    // colours) and message bubbles show as they are.
                    if (widget->windowType() == Qt::Popup && qobject_cast<QQuickWidget*>(widget))
                        watchPopup(widget);
                } else {
                    // The view makes a new page widget its focus proxy after adding it.
                    QMetaObject::invokeMethod(
                        this, [this] { attachInput(); }, Qt::QueuedConnection);
                }
            }
        } else if (type == QEvent::ToolTipChange) {
            reportTooltip();
        } else if (type == QEvent::WindowDeactivate && input_->focused()) {
            // Returning true keeps the event from the view, so the page does not lose its focus
            // when the window is deactivated.
            return true;
        }
        return false;
    }
    if (watched == inputWidget_) {
        switch (type) {
            case QEvent::CursorChange:
                checkCursor();
                break;
            case QEvent::FocusOut:
                // Only our own focus calls move the page's focus.
                return input_->focused() && !input_->sendingFocus();
            case QEvent::WindowDeactivate:
                return input_->focused();
            default:
                break;
        }
        return false;
    }
    // Besides the view and the page widget the filter is installed on popups, which are windows of
    // their own.
    if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
        auto* popup = static_cast<QWidget*>(watched);
        switch (type) {
            case QEvent::Show:
                popupShown(popup);
                break;
            case QEvent::Hide:
                // Another watched popup may hide while this one is open, so only the tracked one
                // counts.
                if (popup == popup_)
                    popupClosed();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                if (popup == popup_)
                    popupGeometryChanged();
                break;
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                // The page's widget handles the popup's keys.
                if (inputWidget_) {
                    QCoreApplication::sendEvent(inputWidget_, event);
                    // The key is used up here; otherwise the popup would handle it a second time.
                    return true;
                }
                break;
            case QEvent::FocusOut:
            case QEvent::WindowDeactivate:
                // The popup is not told that it lost the focus or its active window, so it cannot
                // react to either.
                return true;
            default:
                break;
        }
    }
    return false;
}

QWidget* KivoQCefOsrRenderer::popupWidget() const {
    return popup_;
}
