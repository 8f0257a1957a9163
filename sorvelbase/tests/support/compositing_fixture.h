// The application services' neighbourhood on an X display where the test
// starts and stops a compositing manager itself: skipped where none can run
// (no X server, no xcompmgr), begun with none running. A derived SetUp
// returns at once when this one skipped or failed. Main thread.
#pragma once

#include <string>

#include "support/app_services_fixture.h"
#include "testing/compositing_manager.h"

namespace sorvel_test {

class CompositingFixture : public AppServicesFixture {
  protected:
    void SetUp() override {
        const std::string missing = kivo_testing::CompositingManager::missing();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        AppServicesFixture::SetUp();
        ASSERT_TRUE(compositor.stop()) << "a compositing manager runs on the test's display";
    }
    bool setUpStopped() const { return IsSkipped() || HasFatalFailure(); }

    kivo_testing::CompositingManager compositor;
};

}  // namespace sorvel_test
