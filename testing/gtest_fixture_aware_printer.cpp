// GoogleTest reports the tests of a suite whose SetUpTestSuite failed as
// skipped, with the "[  SKIPPED ]" lines CTest takes for a skip, so a broken
// fixture passed as skipped. This printer wraps GoogleTest's own: for such a
// suite it reports each test as failed and prints no skip summary. Linked
// into every test program as objects (cmake/KivoTesting.cmake).
#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

namespace {

using ::testing::TestEventListener;
using ::testing::TestInfo;
using ::testing::UnitTest;

bool SuiteSetUpFailed(const TestInfo& test) {
    const ::testing::TestSuite* suite = UnitTest::GetInstance()->current_test_suite();
    return test.result()->Skipped() && suite && suite->ad_hoc_test_result().Failed();
}

class FixtureAwarePrinter : public TestEventListener {
  public:
    explicit FixtureAwarePrinter(TestEventListener* inner) : inner_(inner) {}

    void OnTestProgramStart(const UnitTest& unit) override { inner_->OnTestProgramStart(unit); }
    void OnTestIterationStart(const UnitTest& unit, int i) override {
        inner_->OnTestIterationStart(unit, i);
    }
    void OnEnvironmentsSetUpStart(const UnitTest& unit) override {
        inner_->OnEnvironmentsSetUpStart(unit);
    }
    void OnEnvironmentsSetUpEnd(const UnitTest& unit) override {
        inner_->OnEnvironmentsSetUpEnd(unit);
    }
    void OnTestSuiteStart(const ::testing::TestSuite& suite) override {
        inner_->OnTestSuiteStart(suite);
    }
    void OnTestStart(const TestInfo& test) override { inner_->OnTestStart(test); }
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        inner_->OnTestPartResult(result);
    }
    void OnTestEnd(const TestInfo& test) override {
        if (!SuiteSetUpFailed(test)) {
            inner_->OnTestEnd(test);
            return;
        }
        std::printf("[  FAILED  ] %s.%s (its suite's SetUpTestSuite failed)\n",
                    test.test_suite_name(), test.name());
        std::fflush(stdout);
    }
    void OnTestSuiteEnd(const ::testing::TestSuite& suite) override {
        inner_->OnTestSuiteEnd(suite);
    }
    void OnEnvironmentsTearDownStart(const UnitTest& unit) override {
        inner_->OnEnvironmentsTearDownStart(unit);
    }
    void OnEnvironmentsTearDownEnd(const UnitTest& unit) override {
        inner_->OnEnvironmentsTearDownEnd(unit);
    }
    void OnTestIterationEnd(const UnitTest& unit, int i) override {
        if (unit.Passed() || unit.skipped_test_count() == 0) {
            inner_->OnTestIterationEnd(unit, i);
            return;
        }
        // GoogleTest's summary would list the skips again.
        std::printf("[==========] %d tests ran; %d failed, %d test suites failed.\n",
                    unit.test_to_run_count(), unit.failed_test_count(),
                    unit.failed_test_suite_count());
        std::fflush(stdout);
    }
    void OnTestProgramEnd(const UnitTest& unit) override { inner_->OnTestProgramEnd(unit); }

  private:
    std::unique_ptr<TestEventListener> inner_;
};

const bool kInstalled = [] {
    ::testing::TestEventListeners& listeners = UnitTest::GetInstance()->listeners();
    if (TestEventListener* printer = listeners.default_result_printer())
        listeners.Append(new FixtureAwarePrinter(listeners.Release(printer)));
    return true;
}();

}  // namespace
