#include "ui/in_room/top_toolbar/t_room_layout_mode_item.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/widgets/style_property.h"
#include "platform/widget_toolkit/kivo_mouse_area.h"

namespace sorvel::inroom::ui {

namespace {

QString iconObjectName(KivoGateway::Room::LayoutMode mode) {
    switch (mode) {
        case KivoGateway::Room::kLayoutGallery:
            return QStringLiteral("layout_mode_item_icon_gallery");
        case KivoGateway::Room::kLayoutSpeech:
            return QStringLiteral("layout_mode_item_icon_speech");
        case KivoGateway::Room::kLayoutSideBySide:
            return QStringLiteral("layout_mode_item_icon_side_by_side");
        case KivoGateway::Room::kLayoutEmbed:
            return QStringLiteral("layout_mode_item_icon_embed_video");
        case KivoGateway::Room::kLayoutDataOnly:
            return QStringLiteral("layout_mode_item_icon_data_only");
        default:
            return QString();
    }
}

}  // namespace

TRoomLayoutModeItem::TRoomLayoutModeItem(const QString& title,
                                         const KivoGateway::Room::LayoutMode& mode,
                                         QWidget* parent)
    : QWidget(parent),
      m_mode(mode),
      m_iconBackground(new QWidget(this)),
      m_icon(new QLabel(m_iconBackground)),
      m_title(new QLabel(title, this)) {
    setFixedSize(kItemSide, kItemSide);
    m_iconBackground->setObjectName(QStringLiteral("layout_mode_item_icon_bg"));
    m_iconBackground->setFixedSize(40, 40);
    m_icon->setObjectName(iconObjectName(mode));
    m_icon->setFixedSize(24, 24);
    m_title->setObjectName(QStringLiteral("layout_mode_item_title_label"));
    m_title->setFixedSize(kItemSide, 24);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    for (QWidget* part :
         {m_iconBackground, static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_title)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* iconBox = new QVBoxLayout(m_iconBackground);
    iconBox->setContentsMargins(0, 0, 0, 0);
    iconBox->setSpacing(0);
    iconBox->addWidget(m_icon, 0, Qt::AlignCenter);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_iconBackground, 0, Qt::AlignHCenter);
    box->addWidget(m_title);
    updateStyleProperty();

    auto* area = new KivoMouseArea(this);
    area->setEnterFunction([this] {
        m_hovered = true;
        updateStyleProperty();
    });
    area->setLeaveFunction([this] {
        m_hovered = false;
        updateStyleProperty();
    });
    area->setClickFunction([this] {
        if (m_checked)
            return;
        setChecked(true);
        emit checkedChanged(m_mode);
    });
}

int TRoomLayoutModeItem::fitTitle() {
    // Measured here, not by size hints: those are kept from before the
    // sheet's font reached a title that was never shown.
    constexpr int kTitlePadding = 4;
    const int width = qMax(
        kItemSide, m_title->fontMetrics().boundingRect(m_title->text()).width() + kTitlePadding);
    m_title->setFixedWidth(width);
    setFixedWidth(width);
    return width;
}

void TRoomLayoutModeItem::setChecked(bool checked) {
    m_checked = checked;
    updateStyleProperty();
}

void TRoomLayoutModeItem::updateStyleProperty() {
    int state = 0;
    if (isEnabled())
        state = m_checked ? (m_hovered ? 2 : 1) : (m_hovered ? 4 : 3);
    for (QWidget* part :
         {m_iconBackground, static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_title)})
        sorvel_style::setStyleProperty(part, "item_state", state);
}

TRoomModePage::TRoomModePage(QWidget* parent) : QWidget(parent) {
    setFixedHeight(110);
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(14, 24, 14, 18);
    box->setSpacing(8);
}

void TRoomModePage::addItem(const QString& title, const KivoGateway::Room::LayoutMode& mode) {
    auto* item = new TRoomLayoutModeItem(title, mode, this);
    connect(item, &TRoomLayoutModeItem::checkedChanged, this, &TRoomModePage::onCheckedChanged);
    layout()->addWidget(item);
    m_items.append(item);
}

int TRoomModePage::fitItems() {
    const QMargins margins = layout()->contentsMargins();
    int width = margins.left() + margins.right();
    for (TRoomLayoutModeItem* item : m_items)
        width += item->fitTitle();
    if (!m_items.isEmpty())
        width += layout()->spacing() * (m_items.size() - 1);
    return width;
}

void TRoomModePage::setLayoutMode(const KivoGateway::Room::LayoutMode& mode) {
    for (TRoomLayoutModeItem* item : m_items)
        item->setChecked(item->layoutMode() == mode);
}

void TRoomModePage::onCheckedChanged(const KivoGateway::Room::LayoutMode& mode) {
    for (TRoomLayoutModeItem* item : m_items) {
        if (item->layoutMode() != mode)
            item->setChecked(false);
    }
    emit layoutModeChanged(mode);
}

}  // namespace sorvel::inroom::ui
