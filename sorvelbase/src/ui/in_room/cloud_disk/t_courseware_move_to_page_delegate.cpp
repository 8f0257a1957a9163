#include "ui/in_room/cloud_disk/t_courseware_move_to_page_delegate.h"

#include <QPainter>
#include <QStyle>

#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace {

constexpr int kIconIndent = 26;
constexpr int kTextRightPadding = 20;
constexpr QSize kIconSize(20, 16);
constexpr int kFontPixelSize = 14;

}  // namespace

QRect TCoursewareMoveToPageDelegate::textRect(const QRect& row, bool topRow) {
    const int indent = topRow ? 0 : kIconIndent;
    return row.adjusted(indent, 0, indent - kTextRightPadding, 0);
}

QFont TCoursewareMoveToPageDelegate::rowFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(kFontPixelSize);
    return font;
}

// Both kinds of row lose 40 px to the text: the top row 20 at its right
// and 20 kept free by the elision; the others 26 for the icon, 6 won back
// past the right edge and the same 20.
QSize TCoursewareMoveToPageDelegate::sizeHint(const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int text = QFontMetrics(rowFont(option.font)).horizontalAdvance(index.data().toString());
    size.setWidth(qMax(size.width(), text + 2 * kTextRightPadding));
    return size;
}

void TCoursewareMoveToPageDelegate::paint(QPainter* painter,
                                          const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    static const QPixmap folder =
        KivoThemer::instance()->truncateIcon(Theme::Icon::kFormatFolder, QIcon::Normal);
    painter->save();
    if (!(option.state & QStyle::State_Enabled))
        painter->setOpacity(0.5);
    else if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected))
        painter->fillRect(option.rect, QColor(0x33, 0x36, 0x38));

    const bool topRow = !index.parent().isValid();
    if (!topRow) {
        const QRect icon =
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter, kIconSize, option.rect);
        painter->drawPixmap(icon, folder);
    }
    const QRect text = textRect(option.rect, topRow);
    const QFont font = rowFont(painter->font());
    painter->setFont(font);
    painter->setPen(QColor(0xed, 0xf1, 0xfa));
    const QString elided = QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(),
                                                         Qt::ElideMiddle, text.width() - kTextRightPadding);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, elided);
    painter->restore();
}
