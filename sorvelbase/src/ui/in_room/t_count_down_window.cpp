#include "ui/in_room/t_count_down_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QVBoxLayout>

#include "platform/widget_toolkit/kivo_translucency.h"

namespace sorvel::inroom::ui {

namespace {

constexpr int kWindowSide = 270;
constexpr int kRimWidth = 3;

QColor rimColour() {
    return QColor(0xed, 0xf1, 0xfa, 90);
}

QLabel* makeLabel(QWidget* parent, const char* style, int height) {
    auto* label = new QLabel(parent);
    label->setStyleSheet(QString::fromLatin1(style));
    label->setFixedHeight(height);
    label->setMargin(0);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

TCountDownWindow::TCountDownWindow(int count, QWidget* parent)
    : QWidget(parent),
      m_count(count),
      m_numberLabel(makeLabel(this, "font:108px;color:#edf1fa;", 108)),
      m_textLabel(makeLabel(this, "font:20px;color:#edf1fa;", 30)) {
    if (parent)
        parent->installEventFilter(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setFixedSize(kWindowSide, kWindowSide);
    // Unblended, the clear corners around the circle would show the window's
    // opaque background: the window is then cut to the circle.
    auto shape = [this](bool blended) {
        if (blended)
            clearMask();
        else
            setMask(QRegion(rect(), QRegion::Ellipse));
    };
    shape(kivo_translucency::compositingActive(this));
    kivo_translucency::followCompositing(this, shape);

    showCount();
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(m_numberLabel);
    layout->addWidget(m_textLabel);
    layout->addStretch();

    m_tickTimer.setParent(this);
    m_tickTimer.setInterval(kTickIntervalMs);
    // Whole seconds: a coarse timer may fire 5 % early.
    m_tickTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_tickTimer, &QTimer::timeout, this, &TCountDownWindow::onTick);
}

void TCountDownWindow::start() {
    m_tickTimer.start();
}

void TCountDownWindow::stop() {
    m_tickTimer.stop();
}

void TCountDownWindow::setText(const QString& text) {
    m_textLabel->setText(text);
}

void TCountDownWindow::setCount(int count) {
    m_count = count;
    showCount();
}

void TCountDownWindow::showCount() {
    // A window started at 0 reaches -1 at its first tick: never show less
    // than 0.
    m_numberLabel->setText(QStringLiteral("%1").arg(qMax(m_count, 0), 0, 10));
}

void TCountDownWindow::onTick() {
    --m_count;
    showCount();
    if (m_count > 0)
        return;
    m_tickTimer.stop();
    emit finished();
    close();
}

bool TCountDownWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent()) {
        if (event->type() == QEvent::Show)
            show();
        else if (event->type() == QEvent::Hide)
            hide();
    }
    return QWidget::eventFilter(watched, event);
}

void TCountDownWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    QColor background(Qt::black);
    background.setAlphaF(0.9);
    if (!mask().isEmpty()) {
        // The mask is the circle: a smoothed edge would blend with the
        // opaque background into a light ring.
        painter.fillRect(rect(), Qt::black);
    } else {
        painter.setBrush(background);
        painter.drawEllipse(rect());
    }
    // A dark desktop (a bare X root is black) would swallow the dark circle
    // and leave the digits floating on the screen: a faint rim draws its edge.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(rimColour(), kRimWidth));
    const qreal inset = kRimWidth / 2.0 + 1.0;
    painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

void TCountDownWindow::closeEvent(QCloseEvent* event) {
    emit closed();
    QWidget::closeEvent(event);
}

}  // namespace sorvel::inroom::ui
