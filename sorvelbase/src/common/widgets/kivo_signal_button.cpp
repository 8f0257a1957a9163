/*
 * Shows one signal icon picked from the theme's icon table by a quality number. onQualityChanged()
 * stores the number and sets the normal icon, and the three pixmap getters all return that icon,
 * so hovering or selecting does not change the picture.
 */
#include "common/widgets/kivo_signal_button.h"

#include <QPainter>
#include <QStyleOptionToolButton>

#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"

KivoSignalButton::KivoSignalButton(QWidget* parent) : KivoToolButton(QString(), parent) {
    setObjectName(QStringLiteral("signal_button"));
    setStyleSheet(QStringLiteral("#signal_button { background: transparent; border: none; }"));
    // Starts with the bad icon until a quality is reported.
    onQualityChanged(3);
    connectAttachedUser();
    if (KivoButtonStyle* style = buttonStyle()) {
        // The icon is drawn at its own size from the top-left of the icon's place, without
        // scaling.
        style->registerDrawFunc(
            [this](const QStyleOptionToolButton* option, QPainter* painter, QWidget*) {
                painter->drawPixmap(iconGeometry(*option).topLeft(), normalPixmap());
                return true;
            });
    }
    show();
}

bool KivoSignalButton::isIconVaild() const {
    return KivoToolButton::isIconVaild();
}

QPixmap KivoSignalButton::normalPixmap() const {
    return normalIcon();
}

QPixmap KivoSignalButton::selectedPixmap() const {
    return normalIcon();
}

QPixmap KivoSignalButton::highlightPixmap() const {
    return normalIcon();
}

void KivoSignalButton::attachUserStream(const QString& userId, bool main) {
    disconnectAttachedUser();
    m_userId = userId;
    m_mainStream = main;
    connectAttachedUser();
}

void KivoSignalButton::onQualityChanged(int signal) {
    const KivoIconTable* table = KivoThemer::instance()->queryIconTable(Theme::IconTable::kSignal);
    // Returns before m_quality changes, so quality() does not run ahead of the icon shown.
    if (table == nullptr)
        return;
    m_quality = signal;
    // Bad is the default, so 3, 7 and -1 alike end up with it.
    const char* name = Theme::Icon::kSignalBad;
    if (signal == 0)
        name = Theme::Icon::kSignalBest;
    else if (signal == 1)
        name = Theme::Icon::kSignalGood;
    else if (signal == 2)
        name = Theme::Icon::kSignalAverage;
    setNormalIcon(table->truncateIcon(name));
    update();
}
