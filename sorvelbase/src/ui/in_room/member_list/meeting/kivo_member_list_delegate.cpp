/*
 * Paints in layers: the styled item first, then in column 0 the device marks and the speaker-muted
 * mark, and last the waiting badge. The marks and the badge are chosen from the row map alone.
 */
#include "ui/in_room/member_list/meeting/kivo_member_list_delegate.h"

#include <QFontMetrics>
#include <QPainter>

#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "ui/in_room/member_list/kivo_member_row_map.h"
#include "ui/in_room/member_list/member_table_view.h"

namespace {

constexpr int kNameFontPixels = 14;
constexpr int kBadgeFontPixels = 10;
constexpr int kBadgeHeight = 14;
constexpr char kBadgeColour[] = "#1f2022";
constexpr char kBadgeTextColour[] = "#b3b6ba";

}  // namespace

KivoMemberListDelegate::KivoMemberListDelegate(QObject* parent)
    : KivoMemberRowDelegate(parent),
      m_speakerMuted(themePixmap(Theme::Icon::kMemberListSetSpeakerMute)) {}

QPoint KivoMemberListDelegate::waitingBadgeCorner(const QRect& r, const QString& displayText) {
    // The badge starts 28 pixels behind the text's end and 13 below the row's top: in a row at (0,
    // 0), a text 50 wide puts it at (78, 13). The measure holds for names drawn at 14 pixels.
    const int n = QFontMetrics(pixelFont(kNameFontPixels)).horizontalAdvance(displayText);
    return r.topLeft() + QPoint(n + 28, 13);
}

void KivoMemberListDelegate::paint(QPainter* painter,
                                   const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // Works on a copy, so that initStyleOption() can fill in the text while `option` stays as the
    // view passed it.
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    member_list_ui::paintIndentedItem(painter, item);
    if (index.model() == nullptr)
        return;
    const QVariantMap row = index.data(member_row::kMemberRowMapRole).toMap();
    const QRect& r = option.rect;
    if (index.column() == 0) {
        paintDeviceMarks(painter, r, row);
        if (row.value(member_row::kSpeakerMute).toBool())
            paintMark(painter, slotLeft(r, 4), r, m_speakerMuted);
    }
    if (!row.value(member_row::kIsWaiting).toBool())
        return;
    const QPoint corner = waitingBadgeCorner(r, index.data(Qt::DisplayRole).toString());
    const QFont font = pixelFont(kBadgeFontPixels);
    const QString text = KivoWordings::m_waiting_text;
    const int t = QFontMetrics(font).horizontalAdvance(text);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(QLatin1String(kBadgeColour)));
    // A caption 30 pixels wide gives a badge of 36 by 14, which leaves 3 pixels on either side of
    // the text.
    painter->drawRoundedRect(QRect(corner, QSize(t + 6, kBadgeHeight)), 2, 2);
    painter->setFont(font);
    painter->setPen(QColor(QLatin1String(kBadgeTextColour)));
    painter->drawText(QRect(corner.x() + 3, corner.y(), t, kBadgeHeight), Qt::AlignCenter, text);
}
