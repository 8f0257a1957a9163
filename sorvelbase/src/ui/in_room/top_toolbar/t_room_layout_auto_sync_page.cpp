#include "ui/in_room/top_toolbar/t_room_layout_auto_sync_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_rounded_mask.h"
#include "platform/widget_toolkit/kivo_switch_button.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace sorvel::inroom::ui {

TRoomLayoutAutoSyncPage::TRoomLayoutAutoSyncPage(QWidget* parent)
    : QFrame(parent),
      m_switch(new KivoSwitchButton),
      m_title(new QLabel(KivoWordings::m_sync_layout_enable_title)),
      m_tipButton(new KivoToolButton(QStringLiteral("tip_btn"))) {
    setObjectName(QStringLiteral("auto_sync_page"));
    setFixedHeight(kHeight);
    setContentsMargins(0, 0, 0, 0);

    // Separator at y 0 (1 high), the row at y 7 (36 high), both full width.
    auto* separator = new QWidget(this);
    separator->setObjectName(QStringLiteral("suto_sync_page_separator"));
    separator->setFixedHeight(1);
    auto* row = new QWidget(this);
    row->setFixedHeight(36);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(separator);
    column->addSpacing(6);
    column->addWidget(row);
    column->addStretch();
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addSpacing(18);
    m_switch->setFixedSize(20, 12);
    m_switch->setCursor(Qt::PointingHandCursor);
    box->addWidget(m_switch, 0, Qt::AlignVCenter);
    box->addSpacing(4);
    m_title->setObjectName(QStringLiteral("auto_sync_page_title"));
    m_title->setContentsMargins(0, 0, 0, 1);
    m_title->setTextFormat(Qt::PlainText);
    box->addWidget(m_title, 0, Qt::AlignVCenter);
    box->addSpacing(4);
    m_tipButton->setIconName(QString::fromLatin1(Theme::Icon::kTipInfoCircle));
    m_tipButton->setFixedSize(16, 16);
    m_tipButton->enableHoverDetected(true);
    box->addWidget(m_tipButton, 0, Qt::AlignVCenter);
    box->addStretch();
    connect(m_switch, &KivoSwitchButton::checkedChanged, this,
            &TRoomLayoutAutoSyncPage::syncToRemote);
    connect(m_tipButton, &KivoToolButton::hoverDetected, this,
            &TRoomLayoutAutoSyncPage::onHoverDetected);
}

void TRoomLayoutAutoSyncPage::setSyncEnable(bool enable) {
    m_title->setText(enable ? KivoWordings::m_sync_layout_enable_title
                            : KivoWordings::m_sync_layout_has_been_sync);
}

void TRoomLayoutAutoSyncPage::setChecked(bool checked) {
    if (m_switch->getChecked() != checked)
        m_switch->setChecked(checked);
}

int TRoomLayoutAutoSyncPage::fitTitle() {
    const int text = m_title->fontMetrics().boundingRect(m_title->text()).width();
    m_title->setMinimumWidth(text + m_title->contentsMargins().left() +
                             m_title->contentsMargins().right());
    // The switch and the tip button with their gaps, and as much room after
    // the button as before the switch.
    constexpr int kBesideTitle = 18 + 20 + 4 + 4 + 16 + 18;
    return m_title->minimumWidth() + kBesideTitle;
}

bool TRoomLayoutAutoSyncPage::checked() const {
    return m_switch->getChecked();
}

void TRoomLayoutAutoSyncPage::onHoverDetected(bool hover) {
    auto* button = qobject_cast<KivoToolButton*>(sender());
    if (!button)
        return;
    if (!m_hoverTip) {
        m_hoverTip =
            new QWidget(this, Qt::FramelessWindowHint | Qt::ToolTip | Qt::NoDropShadowWindowHint);
        m_hoverTip->setObjectName(QStringLiteral("hover_tip"));
        m_hoverTip->setStyleSheet(QStringLiteral(
            "QWidget#hover_tip{background-color:#383b3d;border:none;border-radius:4px;}"
            "QLabel{border-radius:4px;font-size:14px;color:#FFFFFF;}"));
        m_hoverTip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        m_hoverTip->setFixedWidth(275);
        auto* box = new QVBoxLayout(m_hoverTip);
        box->setSpacing(0);
        box->setContentsMargins(15, 5, 15, 5);
        auto* text = new QLabel(KivoWordings::m_sync_layout_enable_tips, m_hoverTip);
        text->setWordWrap(true);
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        box->addWidget(text);
        m_hoverTip->adjustSize();
        m_hoverTip->setMask(kivo_rounding::roundedMask(m_hoverTip->size(), 4));
    }
    QPointer<KivoToolButton> target(button);
    QTimer::singleShot(kTipDelayMs, this, [this, target, hover] {
        if (!target || !m_hoverTip)
            return;
        const QPoint anchor = target->parentWidget()->mapToGlobal(target->pos());
        m_hoverTip->move(anchor + QPoint(-145, target->height() + 30));
        m_hoverTip->setVisible(hover);
    });
}

}  // namespace sorvel::inroom::ui
