/*
 * Builds the title bar and the shadowed body that settings windows share. setupShadowedBody()
 * nests the body in a central widget whose layout margin makes room for the shadow, and its
 * callback resizes the window when that margin changes. It reads the window's minimum size as the
 * size with shadow, so the fixed size has to be set first. shadowInset() gives callers the offset
 * that such a shrink leaves at the top-left.
 */
#include "old_controllers/settings/kivo_settings_window_frame.h"

#include <QHBoxLayout>
#include <QLabel>

#include "platform/widget_toolkit/kivo_escape_key.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_translucency.h"
#include "platform/widget_toolkit/kivo_unblended_rounding.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "platform/widget_toolkit/kivo_window_shadow_effect.h"

namespace {

// The bodies' border radius (settings_window.qss, hotkey_window.qss).
constexpr int kBodyRadius = 6;

}  // namespace

KivoToolButton* setupSettingsTitleBar(QWidget* bar, const QString& title) {
    auto* label = new QLabel(title, bar);
    label->setObjectName(QStringLiteral("title_label"));
    label->setAlignment(Qt::AlignCenter);
    auto* close = new KivoToolButton(QStringLiteral("close_button"), bar);
    close->setIconName(QString::fromLatin1(Theme::Icon::kHomePopUpWindowClose));
    close->setAttribute(Qt::WA_TranslucentBackground);
    close->setFixedSize(18, 18);
    kivo_escape_key::clickOnEscape(close);
    auto* row = new QHBoxLayout(bar);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    // The 28 pixels balance the 18 pixel button and the 10 pixels after it, so the title is
    // centred on the whole bar and not just on the space left of the button.
    row->addSpacing(28);
    row->addStretch();
    row->addWidget(label);
    row->addStretch();
    row->addWidget(close);
    row->addSpacing(10);
    return close;
}

// Half the difference in size, as the window shrinks around its centre: 432 by 332 with the shadow
// and 400 by 300 without give (16, 16).
QPoint shadowInset(const QWidget* window, QSize shadowed) {
    return QPoint((shadowed.width() - window->width()) / 2,
                  (shadowed.height() - window->height()) / 2);
}

void setupShadowedBody(KivoWindow* window, QWidget* body) {
    const int radius = KivoWindowShadowEffect::toLimitedBlurRadius(16, false);
    auto* central = new QWidget;
    auto* frame = new QHBoxLayout(central);
    frame->setSpacing(0);
    frame->addWidget(body);
    window->setupCentralWidget(central, true);
    // Unblended, the shadow's margin would show as a black frame: the window
    // then shrinks to the body, drawn opaque, which keeps its size and its
    // centre rather than growing over what lies around it.
    const QSize shadowed = window->minimumSize();
    // The callback captures by value because it can run after this function has returned. It works
    // from the stored full size, not the current one, so repeated calls do not shrink the window
    // further. With a radius of 16 and a side of 0, 432 by 332 becomes 400 by 300.
    kivo_translucency::fitShadowMargin(
        window, frame, new KivoWindowShadowEffect(window, radius, false, false), radius,
        [window, shadowed, radius](int side) {
            const int inset = radius - side;
            const QSize size = shadowed - QSize(2 * inset, 2 * inset);
            if (size == window->size())
                return;
            // Taken before setFixedSize() changes the window's size. It is negative when
            // shrinking: -32 moves the window 16 pixels right and down, which holds its centre.
            const QSize grown = size - window->size();
            window->setFixedSize(size);
            if (window->isVisible())
                window->move(window->pos() - QPoint(grown.width() / 2, grown.height() / 2));
        });
    // There the body's rounded corners are the window's own.
    kivo_rounding::roundWhileUnblended(window, kBodyRadius);
}
