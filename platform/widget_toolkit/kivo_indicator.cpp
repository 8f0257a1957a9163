#include "platform/widget_toolkit/kivo_indicator.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

const int kPaddingX = 16;
const int kPaddingY = 8;
const int kRadius = 4;

QColor plateColour(KivoIndicator::Level level) {
    return level == KivoIndicator::kLevelError ? QColor(200, 50, 50, 230) : QColor(0, 0, 0, 180);
}

}  // namespace

KivoIndicator* KivoIndicator::createInstanceForToolTip(Level level,
                                                       Style style,
                                                       QObject* parent) {
    auto* parentWidget = qobject_cast<QWidget*>(parent);
    auto* indicator = new KivoIndicator(level, style, parentWidget);
    if (parentWidget == nullptr && parent != nullptr)
        connect(parent, &QObject::destroyed, indicator, &QObject::deleteLater);
    return indicator;
}

KivoIndicator::KivoIndicator(Level level, Style style, QWidget* parentWidget)
    : KivoWidget(parentWidget,
                 parentWidget ? Qt::WindowFlags()
                              : Qt::ToolTip | Qt::FramelessWindowHint |
                                    Qt::WindowDoesNotAcceptFocus),
      m_level(level),
      m_style(style) {
    setObjectName(QStringLiteral("kivo_indicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parentWidget == nullptr)
        setAttribute(Qt::WA_TranslucentBackground);
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDefaultHUDDurationMs);
    connect(&m_timer, &QTimer::timeout, this, &KivoIndicator::finish);
}

KivoIndicator::~KivoIndicator() = default;

void KivoIndicator::setText(const QString& text) {
    m_text = text;
    adjustSize();
    update();
}

void KivoIndicator::setHUDDuration(int milliseconds) {
    m_timer.setInterval(milliseconds < 0 ? 0 : milliseconds);
    if (m_timer.isActive())
        m_timer.start();
}

QSize KivoIndicator::sizeHint() const {
    const QFontMetrics metrics(font());
    const QSize textSize = metrics.size(Qt::TextSingleLine, m_text);
    return textSize + QSize(2 * kPaddingX, 2 * kPaddingY);
}

// The time runs from the first show only: hiding and showing it again (with
// its window) does not make a notice last longer.
void KivoIndicator::showEvent(QShowEvent* event) {
    KivoWidget::showEvent(event);
    if (!m_finished && !m_timer.isActive())
        m_timer.start();
}

void KivoIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(plate, plateColour(m_level));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

void KivoIndicator::finish() {
    if (m_finished)
        return;
    m_finished = true;
    hide();
    emit finished();
}
