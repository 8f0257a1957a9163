// How many frames of a member's played stream the room's frame handler
// copies for the tiles:
//   frames_counted <uid> <n> <copied>   "count_frames <uid> <n>": once the
//                           engine delivered n more frames of the member's
//                           main stream after the command, how many frames
//                           of it the handler copied meanwhile
// The engine's deliveries are counted on a registration of the driver's
// own, beside the library's. Main thread, except the counters.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QString>

#include <memory>

#include "common/context/context_helper.h"
#include "e2e_driver/result_file.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/entrance/t_custom_video_render_data_handler.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "testing/pattern_probe.h"

namespace frame_copy_steps {

class FrameCopySteps {
  public:
    explicit FrameCopySteps(ResultFile* out) : m_out(out) {}

    // "count_frames <uid> <n>"; false for other commands.
    bool handle(const QByteArray& command) {
        if (!command.startsWith("count_frames "))
            return false;
        const QList<QByteArray> parts = command.split(' ');
        m_userId = QString::fromUtf8(parts.value(1));
        m_wanted = parts.value(2).toInt();
        m_stream = pattern_probe::mainStreamOf(
            pattern_probe::calledStreams("kivo_strata_start_playing_stream"), m_userId);
        listen();
        QMutexLocker lock(&m_counts->mutex);
        m_deliveredAtStart = m_counts->delivered.value(m_stream);
        m_copiedAtStart = m_counts->copied.value(m_stream);
        m_counting = true;
        return true;
    }

    void tick() {
        if (!m_counting)
            return;
        int delivered = 0;
        int copied = 0;
        {
            QMutexLocker lock(&m_counts->mutex);
            delivered = m_counts->delivered.value(m_stream) - m_deliveredAtStart;
            copied = m_counts->copied.value(m_stream) - m_copiedAtStart;
        }
        if (delivered < m_wanted)
            return;
        m_counting = false;
        m_out->write(QStringLiteral("frames_counted %1 %2 %3").arg(m_userId).arg(m_wanted).arg(copied));
    }

  private:
    struct Counts {
        QMutex mutex;
        QMap<QString, int> delivered;
        QMap<QString, int> copied;
    };

    void listen() {
        Counts* counts = m_counts;
        if (!m_registered) {
            m_registered = true;
            kivo_register_custom_video_render_remote_frame_data_callback(
                [](unsigned char**, unsigned int*, kivo_video_frame_param, const char* stream,
                   void* context) {
                    auto* counts = static_cast<Counts*>(context);
                    QMutexLocker lock(&counts->mutex);
                    ++counts->delivered[QString::fromUtf8(stream)];
                },
                counts);
        }
        auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
        if (m_handler || entrance == nullptr || !entrance->customVideoRenderDataHandler())
            return;
        m_handler = entrance->customVideoRenderDataHandler();
        QObject::connect(m_handler.get(), &TCustomVideoRenderDataHandler::streamFrameUpdate,
                         m_handler.get(),
                         [counts](QString stream) {
                             QMutexLocker lock(&counts->mutex);
                             ++counts->copied[stream];
                         },
                         Qt::DirectConnection);
    }

    ResultFile* m_out;
    // Never freed: the engine may still call the registration at exit.
    Counts* m_counts = new Counts;
    std::shared_ptr<TCustomVideoRenderDataHandler> m_handler;
    bool m_registered = false;
    bool m_counting = false;
    QString m_userId;
    QString m_stream;
    int m_wanted = 0;
    int m_deliveredAtStart = 0;
    int m_copiedAtStart = 0;
};

}  // namespace frame_copy_steps
