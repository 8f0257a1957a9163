/*
 * Draws a microphone indicator whose capsule fills with a wave while sound comes in. setSoundLevel
 * and setWaveVisible only store a value in the private object; the painter function registered
 * with the base button reads it at the next paint and chooses between a live wave, a held one and
 * none. setWaveLevel switches between the seat and large forms through object name, size and icon.
 * The style sheet's rules hang on that name and on the highlight property, so a change to either
 * needs a repolish.
 */
#include "ui/in_room/video_parts/t_microphone_wave_button.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyle>

#include "old_controllers/video_player/speaking_wave_rects.h"
#include "old_controllers/video_player/video_room_lookups.h"
#include "platform/widget_toolkit/kivo_draw_mic_wave_helper.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace {

constexpr char kSeatName[] = "normal_mic_wave_button";
constexpr char kLargeName[] = "mic_wave_button";
// Time for which the last wave is still drawn once the level sits at exactly 2.
constexpr qint64 kHoldMs = 500;

speaking_wave::Capsule capsuleOf(TMicrophoneWaveButton::WaveDisplayLevel level) {
    switch (level) {
        case TMicrophoneWaveButton::kWaveLarge:
            return speaking_wave::kLargeCentred;
        case TMicrophoneWaveButton::kWaveLargeNamed:
            return speaking_wave::kLargeBadge;
        default:
            return speaking_wave::kSeat;
    }
}

// The rules have always been written with a run of 46 spaces between them.
QString waveStyleSheet() {
    const QString gap(46, QLatin1Char(' '));
    return QStringLiteral(
               "#normal_mic_wave_button{ background-color: transparent; border: none; "
               "border-radius: 11px; }") +
           gap +
           QStringLiteral(
               "#mic_wave_button[highlight=false] { border: none; border-radius: 16px; }") +
           gap +
           QStringLiteral("#mic_wave_button[highlight=true] { border: none; border-radius: 16px;}");
}

// Qt does not match style sheet rules again by itself when an object name or a dynamic property
// changes; unpolish and polish force it.
void repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace

class TMicrophoneWaveButtonPrivate : public QObject {
  public:
    explicit TMicrophoneWaveButtonPrivate(TMicrophoneWaveButton* button) : q(button) {}

    void init() {
        q->setObjectName(kSeatName);
        q->setCheckable(true);
        q->setChecked(false);
        q->setIconOnly(true);
        q->enableMask(true);
        q->setEnabled(false);
        q->setStyleSheet(waveStyleSheet());
        color = QColor(KivoThemer::instance()->themeItem(Theme::Color::kDominant));
        initPainterStyle();
    }

    // The base button keeps the painter function and is destroyed after d_ptr, so the QPointer
    // turns a late call into nothing. The captured shared pointer keeps the drawer alive for as
    // long as the function exists.
    void initPainterStyle() {
        drawer = std::make_shared<KivoDrawMicWaveHelper>();
        QPointer<TMicrophoneWaveButtonPrivate> self(this);
        std::shared_ptr<KivoDrawMicWaveHelper> wave = drawer;
        q->registerPainterFunc(this, [self, wave](QPainter* painter, const QSize&, QIcon::Mode) {
            if (self)
                self->paint(painter, *wave);
        });
    }

    // Only the large name has highlight rules in the style sheet, so the seat form skips the
    // property and the repolish.
    void setHighlight(bool highlight) {
        if (q->objectName() == QLatin1String(kSeatName))
            return;
        // paint() calls this on each repaint and repolish() asks for another one, so without this
        // test the button would repaint forever. An unset property also reads as false; isValid()
        // lets the first false through, so that the [highlight=false] rule can match.
        if (q->property("highlight").toBool() == highlight && q->property("highlight").isValid())
            return;
        q->setProperty("highlight", highlight);
        repolish(q);
    }

    // Levels below 2 or an unchecked button draw no wave. Otherwise 2 is taken off: 5.7 leaves 3.7
    // and draws bar level 3, unless the cap is lower. A level of exactly 2 leaves 0 and repeats
    // the last wave for under 500 ms, after which the highlight goes off and level 0 is drawn.
    void paint(QPainter* painter, KivoDrawMicWaveHelper& wave) {
        const float level = soundLevel;
        if (level < 2.0f || !q->isChecked()) {
            setHighlight(false);
            return;
        }
        painter->setPen(color);
        painter->setBrush(QBrush(color, Qt::SolidPattern));
        painter->setRenderHint(QPainter::Antialiasing, true);
        // Above the top bar every level looks the same; bounded, it converts to int safely.
        float v = std::min(level - 2.0f, static_cast<float>(KivoDrawMicWaveHelper::kMaxLevel));
        bool highlight = true;
        const qint64 now = video_room::nowMs();
        if (v != 0.0f) {
            lastTime = now;
            lastLevel = static_cast<int>(v);
        } else if (now >= lastTime && now - lastTime < kHoldMs) {
            // A wall clock set back must not hold the last wave until the next level.
            v = static_cast<float>(lastLevel);
        } else {
            highlight = false;
        }
        setHighlight(highlight);
        wave.setSoundLevel(static_cast<int>(v));
        const double ratio = qApp->devicePixelRatio();
        if (visible)
            wave.draw(painter, speaking_wave::capsuleRect(capsuleOf(displayLevel), ratio));
    }

    TMicrophoneWaveButton* q;
    bool visible = true;
    TMicrophoneWaveButton::WaveDisplayLevel displayLevel = TMicrophoneWaveButton::kWaveSeat;
    QColor color;
    float soundLevel = 0;
    qint64 lastTime = 0;
    int lastLevel = 0;
    std::shared_ptr<KivoDrawMicWaveHelper> drawer;
};

TMicrophoneWaveButton::TMicrophoneWaveButton(QWidget* parent)
    : KivoToolButton(QString(), parent), d_ptr(new TMicrophoneWaveButtonPrivate(this)) {
    setIconName(Theme::Icon::kSeatMicWave);
    d_ptr->init();
}

TMicrophoneWaveButton::~TMicrophoneWaveButton() = default;

const KivoDrawMicWaveHelper* TMicrophoneWaveButton::waveDrawer() const {
    return d_ptr->drawer.get();
}

// Stores the value without asking for a repaint. A NaN would slip past the "level < 2" test in
// paint(), since comparisons with it are false, and then reach the conversion to int.
void TMicrophoneWaveButton::setSoundLevel(float value) {
    // The level comes from the engine: a NaN or infinity counts as silence.
    d_ptr->soundLevel = std::isfinite(value) ? value : 0.0f;
}

// Hides the wave alone; the highlight still follows the sound level.
void TMicrophoneWaveButton::setWaveVisible(bool visible) {
    d_ptr->visible = visible;
}

void TMicrophoneWaveButton::setWaveLevel(WaveDisplayLevel level) {
    d_ptr->displayLevel = level;
    if (level == kWaveSeat) {
        setObjectName(kSeatName);
        setIconName(Theme::Icon::kSeatMicWave);
        setFixedSize(12, 12);
    } else {
        // Set directly, because setHighlight() does nothing while the button still carries the
        // seat name.
        setProperty("highlight", false);
        setObjectName(kLargeName);
        setFixedSize(24, 24);
        setIconName(level == kWaveLarge ? Theme::Icon::kPureVideoModeMicWave
                                        : Theme::Icon::kPureVideoModeMicNameWave);
    }
    // Comes last, so that the rules are matched against the new name and property.
    repolish(this);
}
