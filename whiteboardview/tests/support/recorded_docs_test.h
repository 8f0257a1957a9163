// A test whose document bridge is initialised over a RecordingDocsApi for
// its duration (handlers registered in the recorder, calls cleared), and
// uninitialised at its end. Main thread.
#pragma once

#include <gtest/gtest.h>

#include "engine/kivo_init_param.h"
#include "service/docs/kivo_docs_service.h"
#include "support/recording_docs_api.h"

namespace kivo_whiteboard_testing {

class RecordedDocsTest : public ::testing::Test {
  protected:
    virtual KIVOWHITEBOARDVIEW::InitParam initParam() const {
        KIVOWHITEBOARDVIEW::InitParam param;
        param.logFolder = "/logs";
        return param;
    }
    void SetUp() override {
        ASSERT_TRUE(KIVOWHITEBOARDVIEW::KivoDocsService::instance()->initialize(initParam()));
        api.clearCalls();
    }
    void TearDown() override { KIVOWHITEBOARDVIEW::KivoDocsService::instance()->uninitialize(); }

    RecordingDocsApi api;
};

}  // namespace kivo_whiteboard_testing
