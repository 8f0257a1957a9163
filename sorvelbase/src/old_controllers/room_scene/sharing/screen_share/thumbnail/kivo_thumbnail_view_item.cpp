#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_thumbnail_view_item.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/widget_toolkit/kivo_tool_button.h"

KivoThumbnailViewItem::KivoThumbnailViewItem(int id,
                                             const QString& text,
                                             const QPixmap& icon,
                                             QWidget* parent)
    : QWidget(parent), m_id(id) {
    setFixedSize(200, 155);

    m_button = new KivoToolButton(QString(), this);
    m_button->setCheckable(true);
    m_button->setChecked(false);
    m_button->setFixedSize(200, 123);
    m_button->setToolTip(text);
    m_button->installEventFilter(this);
    connect(m_button, &QToolButton::clicked, this, [this, text] { emit itemBtnClick(m_id, text); });

    auto* strip = new QWidget(this);
    strip->setFixedHeight(32);
    m_icon = new QLabel(strip);
    m_icon->setFixedSize(20, 20);
    m_title = new QLabel(strip);
    m_title->setFixedHeight(32);
    m_title->setToolTip(text);
    m_title->setText(m_title->fontMetrics().elidedText(text, Qt::ElideMiddle, kTitleWidth));

    auto* row = new QHBoxLayout(strip);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(m_icon);
    row->addSpacing(6);
    row->addWidget(m_title);
    row->addStretch();

    m_icon->hide();
    if (!icon.isNull()) {
        m_icon->setPixmap(icon);
        m_icon->show();
    }

    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_button);
    column->addWidget(strip);
}

KivoThumbnailViewItem::~KivoThumbnailViewItem() = default;

bool KivoThumbnailViewItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_button && event->type() == QEvent::MouseButtonDblClick)
        emit itemDbClick(m_id);
    return false;
}
