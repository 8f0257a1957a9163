/*
 * Paints each device row from its record, not from the item data: the table only sets up a plain
 * view and installs the delegate. For an index the delegate asks its own model for the record,
 * then draws icon, name, time with platform and, where the model's predicate agrees, the tag. All
 * positions are pixel offsets from the cell's top-left corner.
 */
#include "old_controllers/settings/kivo_security_device_table.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>

#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_security_info_model.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace {

const QColor kNameColor(0x00, 0x00, 0x00);
const QColor kDetailColor(0x99, 0x99, 0x99);
const QColor kTagBorderColor(0xe6, 0xe8, 0xeb);
constexpr int kTextLeft = 30;
constexpr int kLineHeight = 18;
constexpr int kTagWidth = 46;
// 320 pixels from the cell's left. The name ends at 30 + 220 = 250, so a tag up to 70 pixels wide
// stays clear of it.
constexpr int kTagRight = 274 + kTagWidth;
constexpr int kTagPadding = 5;

// The application's font with its size fixed in pixels, because the text boxes below have fixed
// pixel heights.
QFont pixelFont(int pixels) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

KivoDeviceInfoDelegate::KivoDeviceInfoDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      m_mobile(KivoThemer::instance()->truncateIcon(QString::fromLatin1(Theme::Icon::kDeviceMobile),
                                                    QIcon::Normal)),
      m_desktop(KivoThemer::instance()->truncateIcon(QString::fromLatin1(Theme::Icon::kDeviceDesktop),
                                                     QIcon::Normal)),
      m_nameFont(pixelFont(12)),
      m_tagFont(pixelFont(10)) {}

// paint() uses an index's row directly to find the record here, so the view must show this same
// model, in the same order. The guarded pointer turns null when the model is deleted, and rows
// then keep only their base painting.
void KivoDeviceInfoDelegate::setModel(KivoSecurityInfoModel* model) {
    m_model = model;
}

QRect KivoDeviceInfoDelegate::tagRect(const QRect& cell) const {
    // 46 pixels wide, or wider to the left for a longer text of the tag.
    const int width = qMax(kTagWidth, QFontMetrics(m_tagFont).horizontalAdvance(
                                          KivoWordings::m_device_manage_local_machine) +
                                          2 * kTagPadding);
    // A text 30 pixels wide needs 40 with padding, so the tag stays 46 wide and starts at 274; one
    // of 50 gives 60 and starts at 260. The right edge stays put.
    return QRect(cell.topLeft() + QPoint(kTagRight - width, 10), QSize(width, 20));
}

void KivoDeviceInfoDelegate::paint(QPainter* painter,
                                   const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // The model supplies no text or icon, so the base class adds none that would show under the
    // painting below.
    QStyledItemDelegate::paint(painter, option, index);
    if (m_model == nullptr)
        return;
    const KivoSecurityDeviceModel device = m_model->dataAt(index);
    if (!device.isValid())
        return;
    const QPoint origin = option.rect.topLeft();
    // The view uses one painter for many cells; restore() below keeps this row's fonts, pens and
    // hints out of the next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const QPixmap& icon = device.deviceClassify() == KivoSecurityDeviceModel::kMobileClass ? m_mobile : m_desktop;
    painter->drawPixmap(origin + QPoint(0, 8), icon);

    const QFontMetrics metrics(m_nameFont);
    painter->setFont(m_nameFont);
    painter->setPen(kNameColor);
    QString name = device.deviceName();
    if (metrics.horizontalAdvance(name) > kNameWidth)
        name = metrics.elidedText(name, Qt::ElideRight, kNameWidth);
    painter->drawText(QRect(origin + QPoint(kTextLeft, 4), QSize(kNameWidth, kLineHeight)),
                      Qt::AlignLeft | Qt::AlignBottom, name);

    painter->setPen(kDetailColor);
    const QString time = device.loginTime().toString(QStringLiteral("MM-dd hh:mm"));
    painter->drawText(QRect(origin + QPoint(kTextLeft, 22), QSize(kNameWidth, kLineHeight)),
                      Qt::AlignLeft | Qt::AlignTop, time);
    // Measured in the name font, which the painter still holds here. A time 70 pixels wide puts
    // the platform's text at 30 + 70 = 100, its two leading spaces making the gap.
    const int timeWidth = metrics.horizontalAdvance(time);
    painter->drawText(QRect(origin + QPoint(kTextLeft + timeWidth, 22), QSize(kNameWidth, kLineHeight)),
                      Qt::AlignLeft | Qt::AlignTop, QStringLiteral("  ") + device.platformString());

    if (m_model->isLocalDevice(device.deviceId())) {
        const QRect tag = tagRect(option.rect);
        QPainterPath outline;
        // On the pixel centres: a crisp one-pixel outline.
        outline.addRoundedRect(QRectF(tag).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4, Qt::AbsoluteSize);
        painter->setPen(kTagBorderColor);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(outline);
        painter->setFont(m_tagFont);
        painter->setPen(kDetailColor);
        painter->drawText(tag, Qt::AlignCenter, KivoWordings::m_device_manage_local_machine);
    }
    painter->restore();
}

KivoSecurityDeviceTable::KivoSecurityDeviceTable(QWidget* parent) : QTableView(parent) {
    setShowGrid(false);
    setCornerButtonEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A view does not own its delegate; the table as parent deletes it.
    setItemDelegate(new KivoDeviceInfoDelegate(this));
}
