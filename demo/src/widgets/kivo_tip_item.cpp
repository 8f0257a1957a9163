#include "widgets/kivo_tip_item.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "widgets/kivo_box_layouts.h"

KivoTipItem::KivoTipItem(QWidget* parent) : QWidget(parent), m_label(new QLabel) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::ToolTip);
    setObjectName(QStringLiteral("SvTipItem"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new KivoHBoxLayout(this);
    layout->setContentsMargins(30, 0, 30, 0);
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_label);
    setFixedHeight(48);
}

void KivoTipItem::SetTip(const QString& text) {
    m_label->setText(text);
}

int KivoTipItem::estimatedWidth(const QString& text, int delayMs) {
    QFont font;
    font.setPixelSize(14);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    return textWidth + (delayMs > 0 ? 76 : 104);
}

bool KivoTipItem::showTopTip(QWidget* parent, QString text, int delayMs, int top) {
    QPoint position;
    if (parent != nullptr) {
        position = parent->mapToGlobal(
            QPoint((parent->width() - estimatedWidth(text, delayMs)) / 2, top + 6));
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        position = screen->geometry().center();
    }
    auto* tip = new KivoTipItem(parent);
    tip->SetTip(text);
    tip->setPos(position);
    tip->setDelay(delayMs);
    tip->show();
    return true;
}

void KivoTipItem::showEvent(QShowEvent* event) {
    QTimer::singleShot(m_delay, this, &QWidget::close);
    move(m_pos);
    QWidget::showEvent(event);
}
