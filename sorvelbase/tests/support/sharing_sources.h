// Video sources and pictures for the sharing area's page tests: a named
// source as a member's share carries it, a red frame presented on it, and
// the set of colours a grab holds. Main thread.
#pragma once

#include <QColor>
#include <QImage>
#include <QSet>
#include <QSharedPointer>
#include <QSize>
#include <QString>

#include "old_controllers/video_player/source/kivo_video_source_model.h"

namespace sorvel_test {

inline QSharedPointer<KivoVideoSourceModel> makeSharingSource(const QString& name,
                                                              const QSize& resolution = QSize(),
                                                              bool closeable = false) {
    auto source = QSharedPointer<KivoVideoSourceModel>::create(nullptr, closeable);
    source->init(QStringLiteral("screen-") + name, name, QString());
    if (resolution.isValid())
        source->setResolution(resolution);
    return source;
}

// Presents a red frame.
inline void presentRedFrame(const QSharedPointer<KivoVideoSourceModel>& source) {
    QImage frame(320, 180, QImage::Format_RGB32);
    frame.fill(Qt::red);
    source->setPresented(true);
    source->updateFrame(frame, 1);
}

inline QSet<QRgb> coloursOf(const QImage& image) {
    QSet<QRgb> colours;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            colours.insert(rgb.pixel(x, y) | 0xff000000u);
    return colours;
}

}  // namespace sorvel_test
