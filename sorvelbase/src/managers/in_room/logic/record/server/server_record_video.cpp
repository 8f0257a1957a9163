/*
 * Turns a screen size into capture and encoder settings, and finds the screen a rectangle lies on.
 * planFor scales the points to pixels, picks a standard size, caps it and derives frame rate and
 * bitrate from the capped result. The choices compare pixel areas, not sides, and no state is kept
 * between calls.
 */
#include "managers/in_room/logic/record/server/server_record_video.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace server_record_video {

namespace {

qint64 areaOf(const QSize& size) {
    return qint64(size.width()) * size.height();
}

}  // namespace

// Each bound is one above its size's area, so an exact match keeps its size and anything between
// rounds up: 1366x768 (1,049,088) gives 1920x1080.
QSize captureSizeFor(const QSize& scaled) {
    struct Step {
        qint64 below;
        QSize size;
    };
    static const Step kSteps[] = {
        {57601, {320, 180}},    {230401, {640, 360}},   {518401, {960, 540}},
        {921601, {1280, 720}},  {2073601, {1920, 1080}}, {5184001, {2880, 1800}},
    };
    const qint64 area = areaOf(scaled);
    for (const Step& step : kSteps) {
        if (area < step.below)
            return step.size;
    }
    return {3840, 2160};
}

// An empty limit means no cap. Otherwise the limit replaces the whole size, aspect ratio included,
// once the area reaches it.
QSize capped(const QSize& size, const QSize& limit) {
    if (limit.isEmpty() || areaOf(size) < areaOf(limit))
        return size;
    return limit;
}

// Here an area equal to a bound falls in the next step: 1280x720 (921,600) gives 1500, not 1300.
int bitrateFor(const QSize& size) {
    struct Step {
        qint64 below;
        int kbps;
    };
    static const Step kSteps[] = {{57600, 200},   {153600, 300},  {230400, 500},  {518400, 600},
                                  {786432, 1000}, {921600, 1300}, {2073600, 1500}, {3686400, 2000},
                                  {8294400, 2500}};
    const qint64 area = areaOf(size);
    for (const Step& step : kSteps) {
        if (area < step.below)
            return step.kbps;
    }
    return 3500;
}

QSize evenPixelSize(const QSize& points, qreal ratio) {
    const int width = qRound(points.width() * ratio);
    const int height = qRound(points.height() * ratio);
    return QSize(width - width % 2, height - height % 2);
}

// The rate does not simply fall with size: 960x540 gets 17, 1280x720 gets 15, 1920x1080 gets 13.
int frameRateFor(const QSize& size) {
    const qint64 area = areaOf(size);
    if (area >= 3686400)
        return 11;
    if (area >= 2073600)
        return 13;
    if (area >= 518400 && area < 921600)
        return 17;
    return 15;
}

// Example: 1440x900 at ratio 2 gives 2880x1800; a 1920x1080 limit then yields 13 frames and
// bitrate 2000.
Plan planFor(const QSize& points, qreal pixelRatio, const QSize& limit, int maxFps) {
    QSize size(1920, 1080);
    if (points.isValid()) {
        size = captureSizeFor(
            QSize(qRound(points.width() * pixelRatio), qRound(points.height() * pixelRatio)));
    }
    Plan plan;
    plan.size = capped(size, limit);
    plan.frameRate = frameRateFor(plan.size);
    plan.config = KIVO::STRATA::KivoVideoConfig(KIVO::STRATA::KivoVideoPreset360P);
    plan.config.captureWidth = plan.config.encodeWidth = plan.size.width();
    plan.config.captureHeight = plan.config.encodeHeight = plan.size.height();
    // A positive maxFps lowers only the encoder's rate; plan.frameRate keeps the uncapped value.
    plan.config.fps = maxFps > 0 ? qMin(maxFps, plan.frameRate) : plan.frameRate;
    plan.config.bitrate = bitrateFor(plan.size);
    return plan;
}

QScreen* screenFromRect(const QRect& rect) {
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->geometry().intersected(rect);
        const qint64 area = shared.isEmpty() ? 0 : areaOf(shared.size());
        // On equal overlap the earlier screen stays; with no overlap the primary screen is
        // returned.
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best ? best : QGuiApplication::primaryScreen();
}

}  // namespace server_record_video
