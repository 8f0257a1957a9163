// KivoTovrinSourceModel: a video source bound to one TStreamStatus. The
// stream's frames, sound level and playing-video state flow into the source
// through direct connections (both on the main thread); after unbinding or
// rebinding nothing of the old stream arrives. Whether its tiles are on
// screen reaches the bound stream. Main thread.
#pragma once

#include <QSharedPointer>

#include "interfaces/services/stream/t_stream_status.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"

class KivoTovrinSourceModel : public KivoVideoSourceModel {
    Q_OBJECT

  public:
    // The description starts equal to the name.
    KivoTovrinSourceModel(const QString& id,
                          const QString& name,
                          QObject* parent = nullptr,
                          bool closeable = false,
                          bool isMainStream = true);
    ~KivoTovrinSourceModel() override;

    // The same stream again changes nothing; a null stream only unbinds.
    void attachDefaultStream(QSharedPointer<TStreamStatus> stream);
    QSharedPointer<TStreamStatus> defaultStream() const { return m_stream; }
    bool isMainStream() const { return m_isMainStream; }

    int type() const override { return 1; }
    // Both hand the kept frame back, or clear the frame, then set the
    // presented flag; starting a presented source only logs.
    bool startPresent() override;
    bool stopPresent() override;

  public slots:
    void onSourceFrame(QImage frame);
    void onSoundLevelUpdate(float soundLevel);

  protected slots:
    void onSourceQualityUpdated(QVariantMap) {}

  private:
    void refreshFrameForPresent();

    QSharedPointer<TStreamStatus> m_stream;
    bool m_isMainStream;
};
