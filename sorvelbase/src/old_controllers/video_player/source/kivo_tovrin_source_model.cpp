/*
 * Links a video source to a stream: frames, sound level and playing state come in, the on-screen
 * state goes out. attachDefaultStream moves these links from the old stream to the new one.
 * startPresent and stopPresent settle the stored frame before they change the presented flag.
 */
#include "old_controllers/video_player/source/kivo_tovrin_source_model.h"

#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"

namespace {

constexpr char kTag[] = "TOVRIN SourceModel";

}  // namespace

KivoTovrinSourceModel::KivoTovrinSourceModel(const QString& id,
                                             const QString& name,
                                             QObject* parent,
                                             bool closeable,
                                             bool isMainStream)
    : KivoVideoSourceModel(parent, closeable), m_isMainStream(isMainStream) {
    init(id, name, name);
    connect(this, &KivoVideoSourceModel::onScreenChanged, this, [this](bool onScreen) {
        if (m_stream)
            m_stream->setOnScreenFor(this, onScreen);
    });
}

// The stream is shared and can outlive this source, so the on-screen entry made under this pointer
// is withdrawn here.
KivoTovrinSourceModel::~KivoTovrinSourceModel() {
    if (m_stream)
        m_stream->forgetOnScreenOf(this);
}

void KivoTovrinSourceModel::attachDefaultStream(QSharedPointer<TStreamStatus> stream) {
    if (stream == m_stream)
        return;
    // The old links are cut while m_stream still points to the old stream; otherwise its frames
    // would keep arriving beside the new ones.
    if (!m_stream.isNull()) {
        HALLA_LINE(kTag, "entry");
        disconnect(m_stream.data(), &TStreamStatus::frameAvailable, this,
                   &KivoTovrinSourceModel::onSourceFrame);
        disconnect(m_stream.data(), &TStreamStatus::soundLevelUpdate, this,
                   &KivoTovrinSourceModel::onSoundLevelUpdate);
        disconnect(m_stream.data(), &TStreamStatus::playingVideoChanged, this,
                   &KivoVideoSourceModel::setPresented);
        m_stream->forgetOnScreenOf(this);
    }
    m_stream = stream;
    if (m_stream.isNull())
        return;
    // onScreenChanged reports changes alone, so a new stream needs the current answer at once. A
    // source that no tile has reported on sends true.
    m_stream->setOnScreenFor(this, isOnScreen());
    HALLA_LINE(kTag, "entry");
    HALLA_INFO << "stream: " << m_stream->streamID();
    const auto type = static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::UniqueConnection);
    connect(m_stream.data(), &TStreamStatus::frameAvailable, this,
            &KivoTovrinSourceModel::onSourceFrame, type);
    connect(m_stream.data(), &TStreamStatus::soundLevelUpdate, this,
            &KivoTovrinSourceModel::onSoundLevelUpdate, type);
    connect(m_stream.data(), &TStreamStatus::playingVideoChanged, this,
            &KivoVideoSourceModel::setPresented, type);
}

// With keeping on, currentFrame hands out the frame even while the source is not presented, and
// storing a non-null one again sets the state to normal. With keeping off, the null frame also
// puts the quality at 3 through the base stopPresent. An audio-only source ignores both updates.
void KivoTovrinSourceModel::refreshFrameForPresent() {
    if (isKeepLastFrame()) {
        QImage frame;
        qint64 timestamp = 0;
        currentFrame(frame, timestamp, true);
        updateFrame(frame, static_cast<quint64>(timestamp));
    } else {
        updateFrame(QImage(), 0);
    }
}

bool KivoTovrinSourceModel::startPresent() {
    HALLA_LINE(kTag, "id:%s", qUtf8Printable(id()));
    if (isPresented()) {
        HALLA_LINE(kTag, "current state is presented already");
        return true;
    }
    // The frame is settled first, so slots of presentStateChanged already find it in place.
    refreshFrameForPresent();
    setPresented(true);
    return true;
}

bool KivoTovrinSourceModel::stopPresent() {
    HALLA_LINE(kTag, "id:%s", qUtf8Printable(id()));
    refreshFrameForPresent();
    setPresented(false);
    return true;
}

// A null frame clears the picture but leaves the resolution, because setResolution refuses an
// empty size.
void KivoTovrinSourceModel::onSourceFrame(QImage frame) {
    updateFrame(frame, 0);
    setResolution(frame.size());
}

void KivoTovrinSourceModel::onSoundLevelUpdate(float soundLevel) {
    updateSoundLevel(soundLevel, false);
}
