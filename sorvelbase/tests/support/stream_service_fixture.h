// A stream service in an in-room world with an engine of the stand-in: the
// room-entrance double's handler objects installed on it as the real service
// installs them, and the engine announced as enabled. Helpers enter the room,
// add members and report streams as the engine would.
#pragma once

#include <memory>

#include <QList>
#include <QStringList>

#include "interfaces/services/entrance/t_custom_video_capture_handler.h"
#include "interfaces/services/entrance/t_custom_video_render_data_handler.h"
#include "interfaces/services/entrance/t_strata_event_handler.h"
#include "services/stream/t_stream_service.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/strata_engine_fixture.h"

namespace sorvel_test {

class StreamServiceTest : public StrataEngineTest {
  protected:
    void SetUp() override {
        StrataEngineTest::SetUp();
        world = std::make_unique<InRoomFixture>();
        world->setRoom(RoomConfig::kConferenceTypeMeeting, QStringLiteral("r1"));
        service = std::make_unique<sorvel::services::TStreamService>();
        world->addService(QStringLiteral("Sorvel.ITStreamService"), service.get());
        world->finishServices();
    }
    void TearDown() override {
        service.reset();
        world.reset();
        StrataEngineTest::TearDown();
    }

    // The engine the room-entrance service would create, with its handlers.
    KIVO::STRATA::IKivoStrataEngine* enableEngine() {
        KIVO::STRATA::IKivoStrataEngine* engine = createEngine(world->entrance->eventHandler);
        if (engine) {
            engine->setCustomVideoRenderHandler(world->entrance->renderHandler);
            engine->setCustomVideoCaptureHandler(world->entrance->captureHandler);
            emit world->entrance->strataEngineEnableChanged(true);
            engine->loginRoom(world->entrance->config.roomId.toStdString(),
                              KIVO::STRATA::KivoUser("u1", "self"));
        }
        return engine;
    }
    void enterRoom() { InRoomFixture::postRoomEvent(service.get(), TInRoomEvent::kEnterRoomResult); }
    void postEvent(int type, TInRoomEvent::ParamKey key = TInRoomEvent::kParamWaiting,
                   const QVariant& value = QVariant(), int code = 0) {
        InRoomFixture::postRoomEvent(service.get(), type, code, key, value);
    }

    // The engine reports streams (main streams "mac_main_<user>_r1" unless
    // named), delivered to the service.
    void reportStreams(const QStringList& ids, bool added = true) {
        std::vector<kivo_stream> streams(ids.size());
        for (int i = 0; i < ids.size(); ++i) {
            kivo_stream& stream = streams[i];
            stream = kivo_stream{};
            const QString id = ids[i];
            const QString user = id.section('_', 2, 2);
            snprintf(stream.user.user_id, sizeof(stream.user.user_id), "%s", qPrintable(user));
            snprintf(stream.stream_id, sizeof(stream.stream_id), "%s", qPrintable(id));
        }
        kivo_strata_fake_fire_room_stream_update("r1", added ? KIVO_UPDATE_TYPE_ADD : KIVO_UPDATE_TYPE_DELETE,
                                                streams.data(), static_cast<unsigned>(streams.size()), "");
        kivo_testing::drainEvents();
    }
    static QString mainId(const QString& user) { return "mac_main_" + user + "_r1"; }
    static QList<TViewCellInfo> cells(const QStringList& users, bool large = false) {
        QList<TViewCellInfo> list;
        for (const QString& user : users)
            list << TViewCellInfo{user, large};
        return list;
    }
    // Stream IDs of the calls of `function` since the log was last cleared
    // (its first argument).
    static QStringList calledStreams(const char* function) {
        QStringList ids;
        for (const std::string& args : allEngineArgs(function)) {
            const QString text = QString::fromStdString(args);
            ids << text.section('"', 1, 1);
        }
        return ids;
    }

    std::unique_ptr<InRoomFixture> world;
    std::unique_ptr<sorvel::services::TStreamService> service;
};

}  // namespace sorvel_test
