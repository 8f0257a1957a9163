// KivoToolButton::painterFunc: the button's overlays lent to another button.
#include <QPainter>
#include <QPointer>

#include "platform/widget_toolkit/kivo_tool_button.h"

KivoToolButton::OverlayPainter KivoToolButton::painterFunc() const {
    // The function may be kept longer than the button, so it holds a guarded pointer and then
    // draws nothing.
    QPointer<const KivoToolButton> self(this);
    return [self](QPainter* painter, const QSize& iconSize, QIcon::Mode mode) {
        if (self.isNull() || painter == nullptr)
            return;
        for (const Overlay& overlay : self->m_overlays) {
            if (overlay.guard.isNull() || !overlay.painter)
                continue;
            // Each overlay gets its own saved state, so a pen or transform it leaves behind does
            // not reach the next.
            painter->save();
            overlay.painter(painter, iconSize, mode);
            painter->restore();
        }
    };
}
