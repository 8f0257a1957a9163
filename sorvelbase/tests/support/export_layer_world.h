// The export layer between doubles: a module entry with the real export
// module, fake services (with the room-entrance double), a fake in-room
// module and the push-manager double. For tests of the export layer and of
// its host, the public SDK facade.
#pragma once

#include <memory>

#include "entry/modules_entry.h"
#include "support/room_doubles.h"

namespace sorvel_test {

struct ExportLayerWorld {
    // Builds the contexts; the export context is announced during the call.
    void start(int appId) {
        TModulesEntry::InitConfig config;
        config.appId = appId;
        TModulesEntry::ModuleFactories factories;
        factories.global = [this] { return new RecordingModule("global", &seen, nullptr); };
        factories.services = [this] {
            services = new FakeServicesModule(&seen, nullptr, &journal);
            return services;
        };
        factories.preRoom = [this] { return new RecordingModule("pre-room", &seen, nullptr); };
        factories.inRoom = [this] {
            inRoom = new FakeInRoomModule(&seen, nullptr);
            return inRoom;
        };
        entry = std::make_unique<TModulesEntry>(config, factories, &push);
        journal.clear();
    }

    QVector<SeenEvent> seen;
    CallJournal journal;
    FakePushManager push;
    FakeServicesModule* services = nullptr;
    FakeInRoomModule* inRoom = nullptr;
    std::unique_ptr<TModulesEntry> entry;
};

}  // namespace sorvel_test
