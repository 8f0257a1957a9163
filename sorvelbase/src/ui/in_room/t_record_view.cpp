/*
 * Keeps the recording time with a single-shot timer and one stored start time. start() stores the
 * clock's reading, shows the label, arms the first tick and begins the pulse; a timeout then works
 * out the time from the stored start and arms the next tick. stop() empties the start time, so a
 * timeout that still arrives writes nothing and does not arm the timer again. The pulse belongs to
 * the button and is held here through a guarded pointer.
 */
#include "ui/in_room/t_record_view.h"

#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace sorvel::inroom::ui {

namespace {

constexpr char kLogTag[] = "RecordView";

// Milliseconds on a clock that a changed wall clock does not move.
qint64 monotonicNowMs() {
    // The first call starts this clock, so a reading means nothing by itself; showTime() uses the
    // difference of two.
    static const QElapsedTimer since = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return since.elapsed();
}

// 3725 seconds with hours give "01:02:05". Without hours the hour is dropped ("02:05"), so a
// caller passes true from 3600 on.
QString formatSeconds(qint64 seconds, bool withHours) {
    const QString minutesAndSeconds = QStringLiteral("%1:%2")
                                          .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                                          .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (!withHours)
        return minutesAndSeconds;
    return QStringLiteral("%1:").arg(seconds / 3600, 2, 10, QLatin1Char('0')) + minutesAndSeconds;
}

}  // namespace

TRecordView::TRecordView(QWidget* parent)
    : QFrame(parent),
      m_recordButton(new KivoToolButton(QStringLiteral("record_btn"), this)),
      m_timeLabel(new QLabel(this)),
      m_now(monotonicNowMs) {
    // The timer is a member and a child at once. Members are destroyed before the QObject base, so
    // it has left the child list when the base deletes the children.
    m_tickTimer.setParent(this);
    // Each tick is set for the next whole second of the recording; a coarse
    // timer may fire 5 % early.
    m_tickTimer.setSingleShot(true);
    m_tickTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_tickTimer, &QTimer::timeout, this, &TRecordView::onTimeOut);
    m_recordButton->setIconName(QString::fromLatin1(Theme::Icon::kRecord));
    m_recordButton->setFixedSize(16, 16);
    m_recordButton->setCheckable(false);
    m_recordButton->setChecked(false);
    m_timeLabel->setObjectName(QStringLiteral("record_number"));
    m_timeLabel->setText(formatSeconds(0, true));
    m_timeLabel->setAlignment(Qt::AlignCenter);
    m_timeLabel->setEnabled(false);
    m_timeLabel->hide();
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 1, 0, 0);
    row->addWidget(m_recordButton);
    row->addSpacing(6);
    row->addWidget(m_timeLabel);
}

TRecordView::~TRecordView() {
    // The destroyed handler from fadeOut() reads m_fade. Left connected, it would run while the
    // base class deletes the button, when m_fade is already gone.
    HALLA_LINE(kLogTag, "entry");
    // The pulse dies with the button, after this class's members.
    if (m_fade)
        disconnect(m_fade, nullptr, this, nullptr);
}

void TRecordView::start(const QString& text) {
    if (m_running)
        return;
    m_running = true;
    m_recordButton->setEnabled(false);
    // Before setChecked(): QAbstractButton ignores it on a button that is not checkable. stop()
    // unchecks first for the same reason.
    m_recordButton->setCheckable(true);
    m_recordButton->setChecked(true);
    // The start and the later readings must come from one clock; a clock exchanged during a
    // recording would spoil the difference.
    m_startMs = m_now();
    m_timeLabel->setText(text.isEmpty() ? formatSeconds(0, false) : text);
    m_timeLabel->show();
    setToolTip(KivoWordings::m_exit_conference_alert_title_stop_record_title);
    m_tickTimer.start(kTickMs);
    fadeOut();
}

void TRecordView::stop() {
    m_running = false;
    m_recordButton->setChecked(false);
    m_recordButton->setCheckable(false);
    m_recordButton->repaint();
    cancelFadeOut();
    // An empty start time is what makes showTime() return early.
    m_startMs.reset();
    m_tickTimer.stop();
    m_timeLabel->hide();
    setToolTip(QString());
}

void TRecordView::onTimeOut() {
    showTime();
}

void TRecordView::showTime() {
    if (!m_startMs)
        return;
    // Read from the start at every tick, never counted up by ticks: a process
    // that was stopped, or ticks that came late, still show the recording's
    // time. Whole hours past 24 keep counting.
    const qint64 elapsedMs = qMax<qint64>(0, m_now() - *m_startMs);
    // kTickMs also serves as the milliseconds in a second here, so another tick length would
    // falsify the time shown.
    const qint64 seconds = elapsedMs / kTickMs;
    m_timeLabel->setText(formatSeconds(seconds, seconds >= 3600));
    // At 2350 ms the label reads 00:02 and the next tick comes in 650 ms, at second 3. On an exact
    // second the wait is a full 1000 ms, never 0.
    m_tickTimer.start(int(kTickMs - elapsedMs % kTickMs));
}

QString TRecordView::timeText() const {
    return m_timeLabel->text();
}

void TRecordView::setBtnChecked() {
    m_recordButton->setChecked(true);
}

void TRecordView::setBtnEnbale(bool enable) {
    m_recordButton->setEnabled(enable);
}

void TRecordView::onBtnClicked(bool checked) {
    emit recordeClick(checked);
}

void TRecordView::fadeOut() {
    HALLA_LINE(kLogTag, "entry");
    // A view hidden at start() gets no pulse; fadeOut() has to be called again once it is shown.
    if (isHidden())
        return;
    auto* effect = new QGraphicsOpacityEffect(m_recordButton);
    effect->setOpacity(1);
    // The button takes ownership of the effect and deletes the one it had, so a new pulse needs a
    // new effect.
    m_recordButton->setGraphicsEffect(effect);
    if (m_fade) {
        QPropertyAnimation* old = m_fade;
        disconnect(old, nullptr, this, nullptr);
        // Cleared and disconnected before stop(), which lets the old animation delete itself; its
        // signals then cannot disturb the new pulse.
        m_fade = nullptr;
        old->stop();
    }
    auto* fade = new QPropertyAnimation(m_recordButton);
    fade->setObjectName(QStringLiteral("fadeOut"));
    connect(fade, &QPropertyAnimation::finished, this,
            [] { HALLA_LINE(kLogTag, "[fadeOut] finished"); });
    connect(fade, &QObject::destroyed, this, [this](QObject* gone) {
        if (gone == m_fade.data())
            m_fade = nullptr;
    });
    fade->setTargetObject(effect);
    fade->setPropertyName("opacity");
    fade->setEasingCurve(QEasingCurve::Linear);
    fade->setStartValue(1.0);
    fade->setEndValue(0.8);
    fade->setDuration(kPulseMs);
    // Loops until stopped: the opacity falls from 1.0 to 0.8 and jumps back.
    fade->setLoopCount(-1);
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void TRecordView::cancelFadeOut() {
    HALLA_LINE(kLogTag, "entry");
    if (m_fade)
        m_fade->stop();
}

}  // namespace sorvel::inroom::ui
