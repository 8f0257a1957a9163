/*
 * Shows a separate tip window next to a picture while the pointer is over it. Entering creates the
 * window on first use, refreshes its text and width and places it; leaving the icon or hiding it
 * just hides the window, which later hovers use again.
 */
#include "platform/widget_toolkit/kivo_tip_icon.h"

#include <QEvent>

#include "platform/widget_toolkit/kivo_themer.h"

namespace {

constexpr int kTipGap = 4;

}  // namespace

KivoTipIcon::KivoTipIcon(const QString& tipText, Qt::Alignment alignment, QWidget* parent)
    : QLabel(parent), m_tipText(tipText), m_alignment(alignment) {
    setScaledContents(true);
}

KivoTipIcon::~KivoTipIcon() {
    // The tip has no Qt parent that would delete it. Deleting a null pointer is fine if no hover
    // took place.
    delete m_tip;
}

void KivoTipIcon::setIconName(const QString& name) {
    m_iconName = name;
    setPixmap(KivoThemer::instance()->truncateIcon(name));
}

void KivoTipIcon::setTipText(const QString& text) {
    m_tipText = text;
    if (m_tip)
        m_tip->setText(text);
}

void KivoTipIcon::setTipTextWidth(int width) {
    m_tipWidth = width > 0 ? width : 0;
}

void KivoTipIcon::enterEvent(QEvent* event) {
    QLabel::enterEvent(event);
    showTip();
}

void KivoTipIcon::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    hideTip();
}

// Without this the tip could stay on screen after its icon is hidden under the pointer.
void KivoTipIcon::hideEvent(QHideEvent* event) {
    QLabel::hideEvent(event);
    hideTip();
}

void KivoTipIcon::showTip() {
    if (m_tipText.isEmpty())
        return;
    if (!m_tip) {
        // A window of its own, so that the tip is not clipped by the icon's parents.
        m_tip = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        m_tip->setObjectName(QStringLiteral("kivo_tip_icon_text"));
        m_tip->setTextFormat(Qt::PlainText);
        m_tip->setWordWrap(true);
        m_tip->setMargin(6);
        m_tip->setStyleSheet(QStringLiteral(
            "QLabel#kivo_tip_icon_text { background-color: #383b3d; color: #ffffff; font-size: 12px;"
            " border-radius: 4px; }"));
    }
    m_tip->setText(m_tipText);
    if (m_tipWidth > 0)
        m_tip->setFixedWidth(m_tipWidth);
    m_tip->adjustSize();
    const QRect icon(mapToGlobal(QPoint(0, 0)), size());
    const QSize tip = m_tip->size();
    // Starts with the place below, which AlignBottom keeps. QRect::bottom() is the last row
    // inside, hence the + 1: an icon 16 high at y 100 ends at 115, and its tip starts at 120.
    QPoint at(icon.center().x() - tip.width() / 2, icon.bottom() + 1 + kTipGap);
    // Top is tested first and so wins over left when both flags are set.
    if (m_alignment & Qt::AlignTop)
        at.setY(icon.top() - kTipGap - tip.height());
    else if (m_alignment & Qt::AlignLeft)
        at = QPoint(icon.left() - kTipGap - tip.width(), icon.center().y() - tip.height() / 2);
    else if (!(m_alignment & Qt::AlignBottom))
        at = QPoint(icon.right() + 1 + kTipGap, icon.center().y() - tip.height() / 2);
    m_tip->move(at);
    m_tip->show();
}

void KivoTipIcon::hideTip() {
    if (m_tip)
        m_tip->hide();
}
