/*
 * Turns the Qt events of an off-screen view's viewport into browser host calls. eventFilter()
 * first passes the viewport's rectangle to the render handler, then, if there is a host, hands the
 * event to forward(), which picks the calls by event type. Key and mouse records come from
 * WebEventFactory, and forward() adjusts their type or adds button and click count.
 * keyPressProcess() is a separate path that runs editing commands on the browser itself.
 */
#include "view/kivo_qcef_osr_event_translator.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cstdint>

#include "input/web_event_factory.h"
#include "runtime/kivo_qcef_browser.h"
#include "view/kivo_qcef_osr_view_p.h"

namespace {

// button() names the button that changed. For one other than these three, the buttons still held
// decide, in the order left, right, middle, and with none of them held the result is MBT_LEFT.
KivoQCefMouseButtonType buttonOf(const QMouseEvent* event) {
    switch (event->button()) {
        case Qt::LeftButton:
            return MBT_LEFT;
        case Qt::RightButton:
            return MBT_RIGHT;
        case Qt::MiddleButton:
            return MBT_MIDDLE;
        default:
            break;
    }
    const Qt::MouseButtons held = event->buttons();
    if (held & Qt::LeftButton)
        return MBT_LEFT;
    if (held & Qt::RightButton)
        return MBT_RIGHT;
    if (held & Qt::MiddleButton)
        return MBT_MIDDLE;
    return MBT_LEFT;
}

int wheelScrollLines() {
    // Read once: the runtime's scroll step stays what it was at the first wheel.
    static const int lines = QApplication::wheelScrollLines();
    return lines;
}

// Qt reports 120 for one notch of a common wheel. With 3 scroll lines a notch gives 3 * 20 * 1 =
// 60, and a finer step of 30 gives 15. The cast drops the fraction, so an angle of 1 (0.5) gives
// 0.
int wheelDelta(int angle) {
    return static_cast<int>(static_cast<float>(wheelScrollLines()) * 20.0f *
                            (static_cast<float>(angle) / 120.0f));
}

void forwardInputMethod(const QInputMethodEvent* event, KivoQCefBrowserHost* host) {
    if (!event->commitString().isEmpty()) {
        host->ImeCommitText(event->commitString(), KivoQCefRange::invalid(), 0);
        return;
    }
    const QString preedit = event->preeditString();
    if (preedit.isEmpty())
        return;
    const auto length = static_cast<uint32_t>(preedit.size());
    KivoQCefCompositionUnderline underline;
    // The underline spans the whole preedit text, counted in UTF-16 units as QString does: three
    // letters give 0 to 3.
    underline.range = KivoQCefRange(0, length);
    underline.color = 0xFF000000;
    underline.background_color = 0;
    underline.thick = false;
    underline.style = CEF_CUS_SOLID;
    host->ImeSetComposition(preedit, {underline}, KivoQCefRange::invalid(),
                            KivoQCefRange(length, 0));
}

}  // namespace

KivoQCefOsrEventTranslator::KivoQCefOsrEventTranslator(KivoQCefOsrViewPrivate* d,
                                                       QWidget* viewport)
    : QObject(d), d_(d), viewport_(viewport) {}

bool KivoQCefOsrEventTranslator::eventFilter(QObject* watched, QEvent* event) {
    // Both pointers turn null when their object is deleted, and the filter then leaves events
    // alone.
    if (!d_ || !viewport_ || watched != viewport_)
        return false;
    // Comes before the host is told anything, so on a show the rectangle is already up to date
    // when WasHidden(false) is sent. A widget has its new size by the time its resize event is
    // delivered, so width() and height() are current.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        d_->osrCefHandler()->setCefViewRect(QRect(0, 0, viewport_->width(), viewport_->height()));
    }
    if (KivoQCefBrowserHost* host = d_->host())
        forward(event, host);
    return false;
}

// The caller must pass a host that is not null, as eventFilter() does; it is used here without a
// check. The casts below rely on the event's type matching its class.
void KivoQCefOsrEventTranslator::forward(QEvent* event, KivoQCefBrowserHost* host) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            host->SendMouseClickEvent(WebEventFactory::toWebMouseEvent(mouse), buttonOf(mouse),
                                      event->type() == QEvent::MouseButtonRelease, 1);
            break;
        }
        // Qt sends this event in place of the second press. The down and the up go out together,
        // both with a click count of 2.
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const KivoQCefMouseEvent record = WebEventFactory::toWebMouseEvent(mouse);
            host->SendMouseClickEvent(record, buttonOf(mouse), false, 2);
            host->SendMouseClickEvent(record, buttonOf(mouse), true, 2);
            break;
        }
        case QEvent::MouseMove:
            host->SendMouseMoveEvent(
                WebEventFactory::toWebMouseEvent(static_cast<QMouseEvent*>(event)), false);
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            KivoQCefKeyEvent record = WebEventFactory::toWebKeyboardEvent(key);
            // One press becomes up to two host events: a raw key-down, and a character event when
            // the key has text. An arrow key has none, so it sends only the first.
            record.type = KEYEVENT_RAWKEYDOWN;
            host->SendKeyEvent(record);
            if (!key->text().isEmpty()) {
                record.type = KEYEVENT_CHAR;
                // The character event carries its character in this field, in place of the key's
                // code.
                record.windows_key_code = record.character;
                host->SendKeyEvent(record);
            }
            break;
        }
        case QEvent::KeyRelease: {
            // A release is a single event, whether or not the key typed text.
            KivoQCefKeyEvent record =
                WebEventFactory::toWebKeyboardEvent(static_cast<QKeyEvent*>(event));
            record.type = KEYEVENT_KEYUP;
            host->SendKeyEvent(record);
            break;
        }
        case QEvent::FocusIn:
            host->SetFocus(true);
            host->SendFocusEvent(true);
            break;
        case QEvent::FocusOut:
            host->SetFocus(false);
            host->SendFocusEvent(false);
            break;
        case QEvent::Show:
            host->WasHidden(false);
            break;
        case QEvent::Hide:
            host->WasHidden(true);
            break;
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            const QPoint angle = wheel->angleDelta();
            // Only the axis with the larger angle scrolls. An angle of (30, -120) with 3 scroll
            // lines sends 0 and -60; when both are equal the vertical one wins.
            const bool horizontal = qAbs(angle.x()) > qAbs(angle.y());
            host->SendMouseWheelEvent(WebEventFactory::toWebWheelEvent(wheel),
                                      horizontal ? wheelDelta(angle.x()) : 0,
                                      horizontal ? 0 : wheelDelta(angle.y()));
            break;
        }
        case QEvent::InputMethod:
            forwardInputMethod(static_cast<QInputMethodEvent*>(event), host);
            break;
        default:
            break;
    }
}

// Checks for a browser and not just a handler, because browser() is dereferenced below. The event
// is neither accepted nor ignored here; that is left to the caller.
void KivoQCefOsrEventTranslator::keyPressProcess(QKeyEvent* event) {
    if (!d_ || !d_->hasBrower() || !(event->modifiers() & Qt::ControlModifier))
        return;
    using Command = KivoQCefBrowser::FrameCommand;
    KivoQCefBrowser* browser = d_->handler->browser();
    switch (event->key()) {
        case Qt::Key_A:
            browser->runFrameCommand(Command::SelectAll);
            break;
        case Qt::Key_C:
            browser->runFrameCommand(Command::Copy);
            break;
        case Qt::Key_V:
            browser->runFrameCommand(Command::Paste);
            break;
        case Qt::Key_X:
            browser->runFrameCommand(Command::Cut);
            break;
        case Qt::Key_Z:
            browser->runFrameCommand(Command::Undo);
            break;
        default:
            break;
    }
}
