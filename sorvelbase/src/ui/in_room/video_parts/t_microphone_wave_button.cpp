#include "ui/in_room/video_parts/t_microphone_wave_button.h"

#include <QApplication>
#include <QHash>
#include <QMap>
#include <QPainter>
#include <QPointer>
#include <QStyle>

#include "old_controllers/video_player/video_room_lookups.h"
#include "platform/widget_toolkit/kivo_draw_mic_wave_helper.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace {

constexpr char kSeatName[] = "normal_mic_wave_button";
constexpr char kLargeName[] = "mic_wave_button";
constexpr qint64 kHoldMs = 500;

using CapsuleTable = QMap<int, QHash<double, QRectF>>;

CapsuleTable capsules() {
    CapsuleTable table;
    const double ratios[] = {1.0, 1.25, 1.5, 1.75, 2.0};
    const QRectF large[] = {
        {9, 2, 6, 13}, {9, 2.5, 6, 13}, {9, 2.5, 6, 13}, {9, 2, 6, 13}, {9, 2, 6, 13}};
    const QRectF named[] = {
        {6.5, 1, 4, 9}, {7.28, 1, 4, 9}, {7, 1.5, 4, 9}, {6.5, 1, 4, 9}, {6.5, 1, 4, 9}};
    const QRectF seat[] = {
        {4.5, 1, 3, 6.5}, {4.8, 1, 3, 6.5}, {4.7, 1.2, 3, 6.5}, {4.5, 1, 3, 6.5}, {4.5, 1, 3, 6.5}};
    for (int i = 0; i < 5; ++i) {
        table[TMicrophoneWaveButton::kWaveLarge].insert(ratios[i], large[i]);
        table[TMicrophoneWaveButton::kWaveLargeNamed].insert(ratios[i], named[i]);
        table[TMicrophoneWaveButton::kWaveSeat].insert(ratios[i], seat[i]);
    }
    return table;
}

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
        q->setStyleSheet(QStringLiteral(
            "#normal_mic_wave_button{ background-color: transparent; border: none; border-radius: "
            "11px; }"
            "#mic_wave_button[highlight=false] { border: none; border-radius: 16px; }"
            "#mic_wave_button[highlight=true] { border: none; border-radius: 16px;}"));
        color = QColor(KivoThemer::instance()->themeItem(Theme::Color::kDominant));
        initPainterStyle();
    }

    void initPainterStyle() {
        drawer = std::make_shared<KivoDrawMicWaveHelper>();
        QPointer<TMicrophoneWaveButtonPrivate> self(this);
        std::shared_ptr<KivoDrawMicWaveHelper> wave = drawer;
        const CapsuleTable table = capsules();
        q->registerPainterFunc(this,
                               [self, wave, table](QPainter* painter, const QSize&, QIcon::Mode) {
                                   if (self)
                                       self->paint(painter, *wave, table);
                               });
    }

    void setHighlight(bool highlight) {
        if (q->objectName() == QLatin1String(kSeatName))
            return;
        if (q->property("highlight").toBool() == highlight && q->property("highlight").isValid())
            return;
        q->setProperty("highlight", highlight);
        repolish(q);
    }

    void paint(QPainter* painter, KivoDrawMicWaveHelper& wave, const CapsuleTable& table) {
        const float level = soundLevel;
        if (level < 2.0f || !q->isChecked()) {
            setHighlight(false);
            return;
        }
        painter->setPen(color);
        painter->setBrush(QBrush(color, Qt::SolidPattern));
        painter->setRenderHint(QPainter::Antialiasing, true);
        float v = level - 2.0f;
        bool highlight = true;
        const qint64 now = video_room::nowMs();
        if (v != 0.0f) {
            lastTime = now;
            lastLevel = static_cast<int>(v);
        } else if (now - lastTime < kHoldMs) {
            v = static_cast<float>(lastLevel);
        } else {
            highlight = false;
        }
        setHighlight(highlight);
        wave.setSoundLevel(static_cast<int>(v));
        const double ratio = qApp->devicePixelRatio();
        if (visible)
            wave.draw(painter, table.value(displayLevel).value(ratio));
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

void TMicrophoneWaveButton::setSoundLevel(float value) {
    d_ptr->soundLevel = value;
}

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
        setProperty("highlight", false);
        setObjectName(kLargeName);
        setFixedSize(24, 24);
        setIconName(level == kWaveLarge ? Theme::Icon::kPureVideoModeMicWave
                                        : Theme::Icon::kPureVideoModeMicNameWave);
    }
    repolish(this);
}
