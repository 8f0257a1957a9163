#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "common/context/context_helper.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "managers/global/t_global_module.h"
#include "support/catalogue_stand_ins.h"
#include "support/room_events.h"
#include "testing/qt_wait.h"

using sorvel::global::mgr::TGlobalModule;
using sorvel_test::CatalogueStandIn;
using sorvel_test::roomEvent;
using sorvel_test::RoomEventSpy;

namespace {

TApplicationContext* globalContext() {
    return TContextEngine::context(TContextEngine::kContextTypeGlobal);
}

class GlobalModuleTest : public ::testing::Test {
  protected:
    // A catalogue class not built yet is created as a stand-in.
    static void SetUpTestSuite() {
        const QList<QString> names = TGlobalModule::catalogue().values();
        sorvel_test::registerStandInsFor(QStringList(names.begin(), names.end()));
    }
    void SetUp() override { CatalogueStandIn::journal().clear(); }
    void TearDown() override {
        kivo_testing::drainEvents();
        EXPECT_EQ(CatalogueStandIn::liveCount(), 0);
        EXPECT_EQ(globalContext(), nullptr);
    }
};

TEST_F(GlobalModuleTest, FiveManagersAreRegisteredAndAnnounced) {
    bool announced = false;
    QMetaObject::Connection added =
        QObject::connect(TContextEngine::instance(), &TContextEngine::contextAdded, [&](auto type) {
            if (type == TContextEngine::kContextTypeGlobal)
                QObject::connect(globalContext(), &TApplicationContext::moduleAddInterfacesFinished,
                                 [&] { announced = true; });
        });
    auto module = std::make_unique<TGlobalModule>();
    QObject::disconnect(added);
    EXPECT_TRUE(announced);
    ASSERT_EQ(globalContext(), module->context());
    std::set<QObject*> objects;
    for (const QString& id : TGlobalModule::catalogue().keys()) {
        QObject* found = globalContext()->interfaceObject(id).data();
        EXPECT_NE(found, nullptr) << id.toStdString();
        objects.insert(found);
    }
    EXPECT_EQ(objects.size(), 5u);
    EXPECT_EQ(module->managers().size(), 5);
    EXPECT_NE(context_helper::globalInstance<ITDialogUIMgr>(), nullptr);
    EXPECT_NE(context_helper::globalInstance<ITTooltipUIMgr>(), nullptr);

    const QList<QPointer<QObject>> managers = module->managers();
    module.reset();
    EXPECT_EQ(globalContext(), nullptr);
    kivo_testing::drainEvents();
    for (const QPointer<QObject>& manager : managers)
        EXPECT_TRUE(manager.isNull());
}

TEST_F(GlobalModuleTest, EveryRoomEventReachesEachManagerOnceFromTheEventLoop) {
    auto module = std::make_unique<TGlobalModule>();
    const QList<QPointer<QObject>> managers = module->managers();
    ASSERT_EQ(managers.size(), 5);
    std::vector<std::unique_ptr<RoomEventSpy>> spies;
    for (const QPointer<QObject>& manager : managers) {
        spies.push_back(std::make_unique<RoomEventSpy>());
        manager->installEventFilter(spies.back().get());
    }
    for (int type = TInRoomEvent::kFirstEventType; type <= TInRoomEvent::kLastEventType; ++type)
        module->roomEvent(roomEvent(type, type == TInRoomEvent::kEnterRoomResult ? 9 : 0));
    for (const auto& spy : spies)
        EXPECT_TRUE(spy->types.isEmpty()) << "posted, never delivered during the call";
    kivo_testing::drainEvents();
    for (int i = 0; i < managers.size(); ++i) {
        SCOPED_TRACE(managers[i]->metaObject()->className());
        EXPECT_EQ(spies[i]->types, QVector<int>({4000, 4001, 4002, 4003, 4004, 4005, 4006}));
    }
}

}  // namespace
