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
    emit frameAvailable(frame);
}
