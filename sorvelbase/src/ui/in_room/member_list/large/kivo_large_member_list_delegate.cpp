/*
 * Paints a row of the large list: the item itself, then either a member's status marks or the
 * centred notice of the closing row. Both drawing steps run for every row and read the row map;
 * the tip flag in it lets only one of them draw. Which marks appear depends on the host, on-stage,
 * chat and self values, and the chat-ban mark moves left when the device marks take its usual
 * place.
 */
#include "ui/in_room/member_list/large/kivo_large_member_list_delegate.h"

#include <QFontMetrics>
#include <QPainter>

#include "common/models/member_types.h"
#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "ui/in_room/member_list/kivo_member_row_map.h"
#include "ui/in_room/member_list/member_table_view.h"

namespace {

constexpr int kTipLineLength = 50;
constexpr int kTipGap = 10;
constexpr int kTipFontPixels = 12;
constexpr char kTipLineColour[] = "#383b3d";
constexpr char kTipTextColour[] = "#85878b";

}  // namespace

KivoLargeMemberListDelegate::KivoLargeMemberListDelegate(QObject* parent)
    : KivoMemberRowDelegate(parent),
      m_onStage(themePixmap(Theme::Icon::kMemberOnStage)),
      m_chatBanned(themePixmap(Theme::Icon::kLargeMute)) {}

void KivoLargeMemberListDelegate::paint(QPainter* painter,
                                        const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    // A copy, because initStyleOption() fills in the text and state and the given option is const.
    // The later steps need only the rectangle, so they take the original.
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    // Comes first so that the marks and the notice lie on top of the item.
    member_list_ui::paintIndentedItem(painter, item);
    drawUserInfo(painter, option, index);
    drawLimitTips(painter, option, index);
}

void KivoLargeMemberListDelegate::drawUserInfo(QPainter* painter,
                                               const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
    // The switch covers the marks only; the closing row's notice is drawn whatever it says.
    if (!m_displayUserInfo || index.column() != 0 || index.model() == nullptr)
        return;
    const QVariantMap row = index.data(member_row::kMemberRowMapRole).toMap();
    // The tip row is nobody: its empty member would read as chat-banned.
    if (row.value(member_row::kIsTipMember).toBool())
        return;
    const QRect& r = option.rect;
    const bool host = row.value(member_row::kRole).toInt() == kMemberRoleHost;
    const bool onStage = row.value(member_row::kIsOnStage).toBool();
    // Other members show no device marks, which leaves slot 1 free for the chat-ban mark.
    if (host || onStage)
        paintDeviceMarks(painter, r, row);
    if (onStage && !host)
        paintMark(painter, slotLeft(r, 4), r, m_onStage);
    // A missing chat key reads as banned, so a map used here has to carry it. On stage, slots 1 to
    // 4 are taken and 130 is one 24 px step beyond slot 4: with r.right() at 299 the mark starts
    // at 169, otherwise at 265.
    if (!row.value(member_row::kChatEnable).toBool() && !row.value(member_row::kIsSelf).toBool() &&
        !host)
        paintMark(painter, onStage ? r.right() - 130 : slotLeft(r, 1), r, m_chatBanned);
}

void KivoLargeMemberListDelegate::drawLimitTips(QPainter* painter,
                                                const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const {
    if (index.model() == nullptr)
        return;
    if (!index.data(member_row::kMemberRowMapRole).toMap().value(member_row::kIsTipMember).toBool())
        return;
    const QString text = KivoWordings::m_large_room_not_support_show_more_member;
    const QFont font = pixelFont(kTipFontPixels);
    // Measured in the font that draws the text below; with another font the lines would no longer
    // sit 10 px from its ends.
    const int w = QFontMetrics(font).horizontalAdvance(text);
    const QRect& r = option.rect;
    const int cy = r.y() + r.height() / 2;
    // Centres line, gap, text, gap and line as one block. In a 336 px row with a 150 px text, x0
    // is 33: the first line ends at 83, the text runs from 93 to 243, and the second line goes
    // from 253 to 303, leaving 33 again.
    const int x0 = (r.width() - w - 2 * kTipLineLength - 2 * kTipGap) / 2;
    const QPen line(QBrush(QColor(QLatin1String(kTipLineColour))), 1, Qt::SolidLine, Qt::SquareCap,
                    Qt::BevelJoin);
    painter->setPen(line);
    painter->drawLine(x0, cy, x0 + kTipLineLength, cy);

    // Keeps the notice's font and text colour from staying on the painter, which the view goes on
    // using for other rows.
    painter->save();
    painter->setFont(font);
    painter->setPen(QColor(QLatin1String(kTipTextColour)));
    painter->drawText(QRect(x0 + kTipLineLength + kTipGap, r.y(), w, r.height()), Qt::AlignCenter,
                      text);
    painter->restore();

    const int right = x0 + kTipLineLength + kTipGap + w + kTipGap;
    painter->setPen(line);
    painter->drawLine(right, cy, right + kTipLineLength, cy);
}
