// One world per test program for the tests that start the process-wide
// libraries: World::start() runs on first use and returns whether it
// succeeded; a started world's stop() runs after the last test. Main thread.
#pragma once

#include <gtest/gtest.h>

namespace sorvel_test {

template <class World>
World& programWorld() {
    class Stopper : public ::testing::Environment {
      public:
        explicit Stopper(World* world) : world_(world) {}
        void TearDown() override { world_->stop(); }

      private:
        World* world_;
    };
    static World* const world = [] {
        auto* created = new World();
        if (created->start())
            ::testing::AddGlobalTestEnvironment(new Stopper(created));
        return created;
    }();
    return *world;
}

}  // namespace sorvel_test
