/*
 * Stores stream state and announces it by signals, and combines the on-screen reports of several
 * holders into one answer that is signalled only when it flips.
 */
#include "interfaces/services/stream/t_stream_status.h"

#include "common/log/log_stream.h"

TStreamStatus::TStreamStatus(const QString& streamID) : m_streamID(streamID) {}

TStreamStatus::~TStreamStatus() = default;

void TStreamStatus::updateStreamId(const QString& streamID) {
    HALLA_INFO << "update stream id, from " << m_streamID << " to " << streamID;
    m_streamID = streamID;
}

void TStreamStatus::setPlayingVideo(bool playing) {
    m_playingVideo = playing;
    emit playingVideoChanged(playing);
}

void TStreamStatus::setSoundLevel(float level) {
    m_soundLevel = level;
    emit soundLevelUpdate(level);
}

void TStreamStatus::presentFrame(const QImage& frame) {
    m_currentFrame = frame;
    m_currentFrameWidth = frame.width();
    m_currentFrameHeight = frame.height();
    // Emitted last, so slots already read the new image and size.
    emit frameAvailable(frame);
}

// No reports gives true, {A: false} gives false, {A: false, B: true} gives true.
bool TStreamStatus::isOnScreen() const {
    return m_onScreenFor.isEmpty() || m_onScreenFor.values().contains(true);
}

void TStreamStatus::setOnScreenFor(const QObject* holder, bool onScreen) {
    const bool before = isOnScreen();
    m_onScreenFor.insert(holder, onScreen);
    announceOnScreenAfter(before);
}

// Forgetting can turn the answer on: removing A from {A: false} leaves no reports, so
// onScreenChanged(true) follows.
void TStreamStatus::forgetOnScreenOf(const QObject* holder) {
    const bool before = isOnScreen();
    if (m_onScreenFor.remove(holder) != 0)
        announceOnScreenAfter(before);
}

void TStreamStatus::announceOnScreenAfter(bool before) {
    const bool after = isOnScreen();
    if (after != before)
        emit onScreenChanged(after);
}
