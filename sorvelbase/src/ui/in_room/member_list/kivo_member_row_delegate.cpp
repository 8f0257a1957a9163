/*
 * Draws the device marks of a member row at fixed offsets from the row's right edge and lays a
 * sound wave over the microphone mark. A subclass calls paintDeviceMarks() from its own painting
 * with the row map already fetched; the map holds no sound level, so the wave looks its source up
 * by the member's id. waveBars() turns that source's level into a bar count and waveRect() picks
 * where the bars go. One wave helper serves all rows, so its level has to be set just before each
 * draw.
 */
#include "ui/in_room/member_list/kivo_member_row_delegate.h"

#include <cmath>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "common/context/context_engine.h"
#include "interfaces/managers/it_video_sources_mgr.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "ui/in_room/member_list/kivo_member_row_map.h"

namespace {

// Read again for each wave drawn, so a new primary screen counts from the next paint on.
qreal primaryScreenRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

}  // namespace

KivoMemberRowDelegate::KivoMemberRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      m_permissionOn(themePixmap(Theme::Icon::kMemberListPermissionOn)),
      m_permissionOff(themePixmap(Theme::Icon::kMemberListPermissionOff)),
      m_micOn(themePixmap(Theme::Icon::kMemberListMicOn)),
      m_micOff(themePixmap(Theme::Icon::kMemberListMicOff)),
      m_cameraOn(themePixmap(Theme::Icon::kMemberListCameraOn)),
      m_cameraOff(themePixmap(Theme::Icon::kMemberListCameraOff)),
      m_speakerMute([](QModelIndex, QPoint&) { return false; }),
      m_ratio(&primaryScreenRatio) {}

QPixmap KivoMemberRowDelegate::themePixmap(const char* name) {
    return KivoThemer::instance()->truncateIcon(QLatin1String(name), QIcon::Normal);
}

QFont KivoMemberRowDelegate::pixelFont(int pixels) {
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

void KivoMemberRowDelegate::paintMark(QPainter* painter, int left, const QRect& r, const QPixmap& pixmap) {
    painter->drawPixmap(QRect(left, r.top() + kIconTop, kIconSize, kIconSize), pixmap);
}

void KivoMemberRowDelegate::paintDeviceMarks(QPainter* painter, const QRect& r, const QVariantMap& row) const {
    // With r.right() at 299 the slots start at 265, 241 and 217: each step of 24 is a 16 px mark
    // and an 8 px gap.
    paintMark(painter, slotLeft(r, 1), r,
              row.value(member_row::kPermission).toUInt() != 0 ? m_permissionOn : m_permissionOff);
    const int micLeft = slotLeft(r, 2);
    paintMark(painter, micLeft, r, row.value(member_row::kMicrophone).toBool() ? m_micOn : m_micOff);
    // Has to follow the microphone mark: the bars lie inside its square and the pixmap would cover
    // them.
    paintWave(painter, QPoint(micLeft, r.top() + kIconTop), row.value(member_row::kId).toString());
    paintMark(painter, slotLeft(r, 3), r, row.value(member_row::kCamera).toBool() ? m_cameraOn : m_cameraOff);
}

int KivoMemberRowDelegate::waveBars(float level) {
    // Level 2 and below give no bar, 3 gives 0.24 and so one bar, 27 gives 6, and 52 reaches 12.
    const double bars = std::ceil((static_cast<double>(level) - 2.0) / 50.0 * 12.0);
    // Written as a negation so that a NaN level also ends here instead of reaching the integer
    // cast.
    if (!(bars > 0))
        return 0;
    // Compared while still a double: a huge level is capped before the cast, which could not hold
    // it.
    return bars >= KivoDrawMicWaveHelper::kMaxLevel ? KivoDrawMicWaveHelper::kMaxLevel : static_cast<int>(bars);
}

QRectF KivoMemberRowDelegate::waveRect(qreal ratio, const QPointF& mic) {
    struct Place {
        qreal ratio;
        qreal dx;
        qreal dy;
    };
    static constexpr Place kPlaces[] = {
        {1.0, 6.5, 2}, {1.25, 6.4, 2}, {1.5, 6.3, 2.5}, {1.75, 6.5, 2.3}, {2.0, 6, 2},
    };
    for (const Place& place : kPlaces) {
        // An exact comparison works because the listed ratios have exact binary forms; a ratio
        // such as 1.1 matches none. At 1.5 a mark at (241, 12) gets its wave at (247.3, 14.5).
        if (place.ratio == ratio)
            return QRectF(mic.x() + place.dx, mic.y() + place.dy, 4, 7.5);
    }
    return QRectF();
}

void KivoMemberRowDelegate::paintWave(QPainter* painter, const QPoint& mic, const QString& memberId) const {
    auto* sources = TContextEngine::queryInterfaceWithContext<ITVideoSourcesMgr*>(
        TContextEngine::kContextTypeInMeeting);
    if (sources == nullptr)
        return;
    const QSharedPointer<KivoVideoSourceModel> source = sources->query(memberId);
    if (source.isNull())
        return;
    const QColor colour{QLatin1String(kWaveColour)};
    // Pen, brush and antialiasing stay set on the painter afterwards, so later drawing in the row
    // that depends on them must set its own.
    painter->setPen(colour);
    painter->setBrush(colour);
    painter->setRenderHint(QPainter::Antialiasing, true);
    m_wave.setSoundLevel(waveBars(source->currentSoundLevel()));
    m_wave.draw(painter, waveRect(m_ratio(), mic));
}
