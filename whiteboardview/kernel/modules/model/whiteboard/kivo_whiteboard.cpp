/*
 * Reconciles scroll position and step between the local views and the engine, with one set of
 * fields for both directions. A local change is stored, signalled with the remote flag false and
 * left to a single-shot timer, which sends whatever the fields hold when it fires. A remote change
 * goes into the same fields but starts no timer, so it is not sent back. The number of the latest
 * request links a refusal to it, and the roll-back takes the path of a remote change.
 */
#include "model/whiteboard/kivo_whiteboard.h"

#include <QTimer>

#include "log/kivo_whiteboard_log.h"

namespace KIVOWHITEBOARDVIEW {

KivoWhiteboard::KivoWhiteboard(QObject* parent) : QObject(parent), scrollTimer(new QTimer(this)) {
    scrollTimer->setSingleShot(true);
    scrollTimer->setInterval(kScrollIntervalMs);
    KivoWhiteboardService* service = KivoWhiteboardService::instance();
    connect(service, &KivoWhiteboardService::scrolledNotify, this,
            &KivoWhiteboard::onScrolledNotify,
            static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::UniqueConnection));
    connect(service, &KivoWhiteboardService::scrolledError, this,
            &KivoWhiteboard::onScrolledError);
    // The service is shared, so its signals arrive for every whiteboard and each object picks out
    // its own id.
    connect(service, &KivoWhiteboardService::h5ExtraChanged, this,
            [this](KivoWhiteboardId whiteboardId, QString h5Extra) {
                if (whiteboardId == id)
                    emit h5ExtraChanged(h5Extra);
            });
    connect(scrollTimer, &QTimer::timeout, this, &KivoWhiteboard::onTimeout);
}

KivoWhiteboard::~KivoWhiteboard() = default;

void KivoWhiteboard::scroll(float h, float v) {
    // The comparison is relative: at 100, a move to 100.0005 is dropped while 100.01 counts.
    // Between 0 and any other value there is always a change.
    if (qFuzzyCompare(h, horizontal) && qFuzzyCompare(v, vertical))
        return;
    horizontal = h;
    vertical = v;
    KIVO_WB_INFO(Log::WhiteboardModel())
        << "id:" << id << "vertical:" << v;
    emit scrolledNotify(h, v, false);
    startTimerUnlessRunning();
}

void KivoWhiteboard::setStep(uint s) {
    if (s == step)
        return;
    step = s;
    KIVO_WB_INFO(Log::WhiteboardModel())
        << "id:" << id << "step:" << s;
    emit stepChanged(s, false);
    startTimerUnlessRunning();
}

void KivoWhiteboard::startTimerUnlessRunning() {
    // A burst is measured from its first change: later changes only update
    // what the timer will send.
    if (!scrollTimer->isActive())
        scrollTimer->start();
}

void KivoWhiteboard::onTimeout() {
    // Until the engine made the whiteboard there is nothing to scroll; the
    // position stays stored for the views.
    if (id == 0)
        return;
    // Position and step travel in one request. Scrolls at 0, 20 and 40 ms give a single one at
    // about 50 ms, with the third position.
    lastScrollSeq = KivoWhiteboardService::instance()->scroll(id, horizontal, vertical, step);
}

void KivoWhiteboard::updateDataToView() {
    KIVO_WB_INFO(Log::WhiteboardModel())
        << "id:" << id << "horizontal:" << horizontal << "vertical:" << vertical
        << "step:" << step;
    emit scrolledNotify(horizontal, vertical, true);
    emit stepChanged(step, true);
}

QString KivoWhiteboard::initH5Extra() const {
    return KivoWhiteboardService::instance()->h5Extra(id);
}

KivoSeq KivoWhiteboard::onWebSyncCurrentElement(const QString& text) {
    return KivoWhiteboardService::instance()->appendH5Extra(id, text);
}

void KivoWhiteboard::onScrolledNotify(KivoWhiteboardId whiteboardId,
                                      float h,
                                      float v,
                                      uint s,
                                      bool bChangedByRemote) {
    KIVO_WB_INFO(Log::WhiteboardModel())
        << "id:" << whiteboardId << "vertical:" << v << "remote:" << bChangedByRemote;
    // The engine's confirmation of a local scroll changes nothing.
    if (whiteboardId != id || !bChangedByRemote)
        return;
    if (!qFuzzyCompare(h, horizontal) || !qFuzzyCompare(v, vertical)) {
        // Stored before the signals, so a slot that reads the fields sees the new position. The
        // service's signal goes out ahead of the views' one, and not at all when only the step
        // changed.
        horizontal = h;
        vertical = v;
        emit KivoWhiteboardService::instance()->onlyScrolledNotifyByRemote(whiteboardId);
        emit scrolledNotify(h, v, true);
    }
    if (s != step) {
        step = s;
        emit stepChanged(s, true);
    }
}

void KivoWhiteboard::onScrolledError(KivoWhiteboardId whiteboardId,
                                     int errorCode,
                                     uint seq,
                                     float h,
                                     float v,
                                     uint s) {
    // Only the last request speaks for the current position; an older
    // refusal was already overtaken.
    if (whiteboardId != id || seq != lastScrollSeq)
        return;
    KIVO_WB_WARNING(Log::WhiteboardModel())
        << "scroll error!! begin roll-back." << "id:" << id << "error_code:" << errorCode;
    // Passed on as remote, since the handler ignores anything else; as no timer starts, the
    // refused values are not sent again.
    onScrolledNotify(whiteboardId, h, v, s, true);
}

}  // namespace KIVOWHITEBOARDVIEW
