/*
 * Builds, sizes, paints and times a notice plate. The setters for text, icon and band width change
 * state and then call adjustSize and update, so sizeHint settles the size and paintEvent draws
 * into it. Both read shownText and busySignWidth and have to agree, or the text would not fit its
 * plate. A single-shot timer started by showEvent leads to finish, which hides the notice and
 * emits finished without deleting it.
 */
#include "platform/widget_toolkit/kivo_indicator.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "platform/widget_toolkit/kivo_phrase_breaks.h"
#include "platform/widget_toolkit/kivo_spinner.h"

namespace {

const int kPaddingX = 16;
const int kPaddingY = 8;
const int kRadius = 4;
const int kBusySignSide = 20;
const int kBusySignGap = 8;
// The least a notice inside a widget keeps from the widget's edges.
const int kParentMargin = 16;

QColor plateColour(KivoIndicator::Level level) {
    return level == KivoIndicator::kLevelError ? QColor(200, 50, 50, 230) : QColor(0, 0, 0, 180);
}

}  // namespace

KivoIndicator* KivoIndicator::createInstanceForToolTip(Level level,
                                                       Style style,
                                                       QObject* parent) {
    auto* parentWidget = qobject_cast<QWidget*>(parent);
    auto* indicator = new KivoIndicator(level, style, parentWidget);
    // An object that is no widget cannot be a widget's parent, so the notice is built without one
    // and tied to that object's destruction instead. With a null parent there is no such tie.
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
    // The plate lies over other widgets, and clicks on it go through to them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setContentsMargins(kPaddingX, kPaddingY, kPaddingX, kPaddingY);
    // A top-level plate needs this for its rounded corners and half-transparent fill to show what
    // lies beneath; a child is blended over its parent anyway.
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

void KivoIndicator::setIcon(int iconType) {
    // Asking for the busy sign twice keeps the one already spinning. When it is removed the
    // pointer has to go back to null, because busySignWidth, sizeHint and resizeEvent take a
    // non-null pointer as a sign to make room for.
    if (iconType == kIconBusy && m_busySign == nullptr) {
        m_busySign = new KivoSpinner(this, false, false);
        m_busySign->setColor(Qt::white);
        m_busySign->setNumberOfLines(10);
        m_busySign->setLineLength(4);
        m_busySign->setLineWidth(2);
        m_busySign->setInnerRadius(4);
        m_busySign->start();
    } else if (iconType != kIconBusy && m_busySign != nullptr) {
        delete m_busySign;
        m_busySign = nullptr;
    }
    adjustSize();
    update();
}

bool KivoIndicator::isBusy() const {
    return m_busySign != nullptr && m_busySign->isSpinning();
}

void KivoIndicator::setHUDDuration(int milliseconds) {
    m_timer.setInterval(milliseconds < 0 ? 0 : milliseconds);
    // An interval of 0 stands for no time limit, so a running timer is stopped rather than left to
    // fire at once.
    if (m_timer.interval() == 0)
        m_timer.stop();
    else if (m_timer.isActive())
        m_timer.start();
}

void KivoIndicator::setBandWidth(int pixels) {
    pixels = qMax(0, pixels);
    if (pixels == m_bandWidth)
        return;
    m_bandWidth = pixels;
    adjustSize();
    update();
}

int KivoIndicator::busySignWidth() const {
    return m_busySign != nullptr ? kBusySignSide + kBusySignGap : 0;
}

QString KivoIndicator::shownText() const {
    const QWidget* parent = isWindow() ? nullptr : parentWidget();
    if (parent == nullptr)
        return m_text;
    const int band = m_bandWidth > 0 ? qMin(m_bandWidth, parent->width()) : parent->width();
    // Keeps a margin outside the plate and the padding inside it on both sides. In a parent 400
    // wide without a band, 400 - 2 * (16 + 16) leaves 336 for the text, or 308 beside the busy
    // sign. With no room left the text stays unbroken.
    const int room = band - 2 * (kParentMargin + kPaddingX) - busySignWidth();
    const QFontMetrics metrics(font());
    if (room <= 0 || metrics.horizontalAdvance(m_text) <= room)
        return m_text;
    return phrase_breaks::breakAtPhrases(m_text, metrics, room);
}

QSize KivoIndicator::sizeHint() const {
    const QFontMetrics metrics(font());
    // With flags of 0 the metrics honour the line breaks from shownText, so each added line makes
    // the plate taller. The busy sign sets a least height of 20 + 2 * 8 = 36.
    QSize size = metrics.size(0, shownText()) + QSize(2 * kPaddingX, 2 * kPaddingY);
    if (m_busySign != nullptr) {
        size.rwidth() += busySignWidth();
        size.setHeight(qMax(size.height(), kBusySignSide + 2 * kPaddingY));
    }
    return size;
}

void KivoIndicator::resizeEvent(QResizeEvent* event) {
    KivoWidget::resizeEvent(event);
    if (m_busySign != nullptr) {
        const int side = m_busySign->width();
        // The sign is centred in a slot 20 wide after the left padding: one 16 wide would start at
        // 16 + 2 = 18.
        m_busySign->move(kPaddingX + (kBusySignSide - side) / 2, (height() - m_busySign->height()) / 2);
    }
}

// The time runs from the first show only: hiding and showing it again (with
// its window) does not make a notice last longer.
void KivoIndicator::showEvent(QShowEvent* event) {
    KivoWidget::showEvent(event);
    if (!m_finished && !m_timer.isActive() && m_timer.interval() > 0)
        m_timer.start();
}

void KivoIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(plate, plateColour(m_level));
    painter.setPen(Qt::white);
    QRect textArea = contentsRect();
    // The contents rectangle already leaves out the padding set in the constructor, so only the
    // sign's 28 pixels are skipped here.
    textArea.setLeft(textArea.left() + busySignWidth());
    painter.drawText(textArea, Qt::AlignCenter, shownText());
}

void KivoIndicator::finish() {
    // The timer and a caller may both get here. The flag is set before hiding and emitting, so a
    // slot that calls finish again returns at once, and no member is touched after the signal.
    if (m_finished)
        return;
    m_finished = true;
    hide();
    emit finished();
}
