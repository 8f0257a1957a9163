/*
 * Paints the current frame of the attached stream, scaled to fit the widget with its proportions
 * kept. The target rectangle is worked out when the widget's or the frame's size changes and
 * reused by later paints. An optional surface widget lies on top as a child and follows the
 * player's size.
 */
#include "ui/in_room/video_parts/t_stream_player.h"

#include <QPainter>
#include <QResizeEvent>

#include "interfaces/services/stream/t_stream_status.h"

TStreamPlayer::TStreamPlayer(QWidget* parent) : QWidget(parent) {}

TStreamPlayer::~TStreamPlayer() = default;

void TStreamPlayer::attachStream(QSharedPointer<TStreamStatus> stream) {
    m_stream = std::move(stream);
}

void TStreamPlayer::detachStream() {
    m_stream.reset();
}

void TStreamPlayer::setSurface(QWidget* surface) {
    // The current surface again stays: deleting it would leave the player without one.
    if (m_surface && m_surface == surface) {
        surface->resize(size());
        return;
    }
    if (m_surface) {
        // Unparented at once, so the old surface leaves the player now although its deletion waits
        // for the event loop.
        m_surface->setParent(nullptr);
        m_surface->deleteLater();
        m_surface = nullptr;
    }
    m_surface = surface;
    if (surface) {
        surface->setParent(this);
        surface->resize(size());
    }
}

// Shrinks one side to the frame's proportions, centres the result and widens it by 2 pixels on
// each side. A 1600 x 900 frame in an 800 x 600 widget gets c = 0.75, so 800 x 450 at (0, 75)
// becomes 804 x 454 at (-2, 73). A null frame counts as 16:9.
QRect TStreamPlayer::queryVideoFrameRect(const QImage& frame) const {
    const double r = frame.isNull() || frame.height() == 0
                         ? 16.0 / 9.0
                         : static_cast<double>(frame.width()) / frame.height();
    const double a = geometry().width();
    const double b = geometry().height();
    double c = 1;
    double d = 1;
    if (b > 0 && a > 0) {
        if (a / b < r)
            c = (a / r) / b;
        else
            d = b * r / a;
    }
    const int e = static_cast<int>(a * d + 0.5);
    const int f = static_cast<int>(b * c + 0.5);
    return QRect(static_cast<int>((a - e) / 2) - 2, static_cast<int>((b - f) / 2) - 2, e + 4,
                 f + 4);
}

void TStreamPlayer::updateFrameRect(const QImage& frame) {
    if (frame.isNull())
        return;
    // The rectangle depends on sizes alone, so moving the widget does not make it stale.
    if (m_storedGeometry.size() == geometry().size() && m_storedFrameSize == frame.size())
        return;
    m_frameRect = queryVideoFrameRect(frame);
    m_storedGeometry = geometry();
    m_storedFrameSize = frame.size();
}

void TStreamPlayer::resizeEvent(QResizeEvent* event) {
    if (m_surface)
        m_surface->resize(event->size());
}

void TStreamPlayer::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_stream || !m_stream->playingVideo())
        return;
    const QImage& frame = m_stream->currentFrame();
    if (frame.isNull())
        return;
    updateFrameRect(frame);
    QPainter painter(this);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QPixmap pixmap = QPixmap::fromImage(frame, Qt::AutoColor);
    painter.drawPixmap(m_frameRect, pixmap, pixmap.rect());
    painter.restore();
}
