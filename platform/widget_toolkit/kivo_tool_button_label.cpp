#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

QIcon::Mode labelMode(const QStyleOptionToolButton& option) {
    if (!(option.state & QStyle::State_Enabled))
        return QIcon::Disabled;
    if (option.state & QStyle::State_On)
        return QIcon::Selected;
    if (option.state & QStyle::State_MouseOver)
        return QIcon::Active;
    return QIcon::Normal;
}

}  // namespace

// The panel is drawn with an empty label so that the style's frame, fill
// and hover (and a sheet's) stay; a label no function draws is the style's.
bool KivoToolButton::paintWithLabelDraws(const QStyleOptionToolButton& option, QStylePainter* painter) {
    QStyleOptionToolButton panel = option;
    panel.text.clear();
    panel.icon = QIcon();
    painter->drawComplexControl(QStyle::CC_ToolButton, panel);

    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const QRect contents = style()
                               ->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this)
                               .adjusted(frame, frame, -frame, -frame);
    if (!m_buttonStyle.drawLabel(painter, contents, labelMode(option), option.iconSize, option.text,
                                 Qt::TextShowMnemonic, option.palette)) {
        QStyleOptionToolButton label = option;
        label.rect = contents;
        painter->drawControl(QStyle::CE_ToolButtonLabel, label);
    }
    return true;
}
