// The room of the open-shares list for one test: the courseware world (share
// service, share manager, the local member "me") with shares made to order.
// Main thread; one at a time.
#pragma once

#include <QDateTime>
#include <QImage>

#include "common/models/share_model.h"
#include "support/courseware_world.h"

namespace sorvel_test {

struct OpenSharesWorld : CoursewareWorld {
    // A share created `age` seconds before a fixed moment.
    static TShareModelSharedPointer share(const QString& id,
                                          ShareContentType kind,
                                          const QString& title,
                                          int age,
                                          const QString& creator = QStringLiteral("other"),
                                          TShareModel::VideoPlayState state =
                                              TShareModel::kVideoPlayStateInitial) {
        TShareModelSharedPointer made(new TShareModel);
        made->setID(id);
        made->setContentType(kind);
        made->setTitle(title);
        made->setCreateTime(QDateTime::fromSecsSinceEpoch(1800000000 - age));
        made->setCreatorID(creator);
        made->setCreatorName(creator == QLatin1String("me") ? QStringLiteral("Me Myself")
                                                            : QStringLiteral("Ana Other"));
        made->setVideoPlayState(state);
        return made;
    }
    // The share current for the share manager (the rows' colours and the
    // header read it there).
    void makeCurrent(const TShareModelSharedPointer& current) {
        shareMgr.current = current;
        shares.current = current;
    }
};

// Heights of the near-white runs in four columns of `image` (the wave bars),
// each counted in the column `x + 4 i` over [top, top + 20) (opaque pixels
// only: the bars' soft edges stay out).
inline QVector<int> waveBarHeights(const QImage& image, int x, int top) {
    QVector<int> heights;
    for (int bar = 0; bar < 4; ++bar) {
        int height = 0;
        for (int y = top; y < top + 20 && y < image.height(); ++y) {
            const QColor pixel = image.pixelColor(x + 4 * bar, y);
            if (pixel.alpha() > 200 && pixel.red() > 200 && pixel.green() > 200 &&
                pixel.blue() > 200)
                ++height;
        }
        heights << height;
    }
    return heights;
}

}  // namespace sorvel_test
