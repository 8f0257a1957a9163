/*
 * A looping time line drives onFrameChanged(), which cuts one cell from the sprite sheet and sets
 * it as the label's pixmap; start() and stop() show or hide the label along with it.
 */
#include "common/widgets/kivo_logo_spinner.h"

#include <QTimeLine>

#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace {

constexpr int kCell = 96;
constexpr int kLastFrame = 36;

}  // namespace

KivoLogoSpinner::KivoLogoSpinner(QWidget* parent)
    : QLabel(parent), m_timeLine(new QTimeLine(1000, nullptr)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(48, 48);
    setAlignment(Qt::AlignCenter);
    m_timeLine->setDuration(600);
    m_timeLine->setFrameRange(0, kLastFrame);
    m_timeLine->setStartFrame(0);
    m_timeLine->setEndFrame(kLastFrame);
    // A loop count of 0 means repeating until stop().
    m_timeLine->setLoopCount(0);
    connect(m_timeLine, &QTimeLine::frameChanged, this, &KivoLogoSpinner::onFrameChanged);
    m_sprite = KivoThemer::instance()->truncateIcon(Theme::Icon::kLoadingAnimationSprite);
    m_sprite.setDevicePixelRatio(2);
}

KivoLogoSpinner::~KivoLogoSpinner() {
    // The time line was created without a parent, so no QObject parent deletes it.
    delete m_timeLine;
}

void KivoLogoSpinner::start() {
    show();
    m_timeLine->setStartFrame(0);
    m_timeLine->start();
}

void KivoLogoSpinner::stop() {
    hide();
    m_timeLine->stop();
}

void KivoLogoSpinner::onFrameChanged(int index) {
    QPixmap frame = m_sprite.copy((index / 5) * kCell, (index % 9) * kCell, kCell, kCell);
    // 96 pixels at ratio 2 show as 48, the label's fixed size.
    frame.setDevicePixelRatio(2);
    setPixmap(frame);
    update();
}
