// The socket event pump over real descriptors (socket pairs and loopback).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/log/kivo_log.h"
#include "base/socket/kivo_fevent.h"
#include "base/socket/kivo_fevent_poll.h"
#include "base/socket/kivo_fevent_pump.h"
#include "base/socket/kivo_nat64.h"
#include "base/socket/kivo_socket.h"
#include "base/socket/kivo_task_io.h"
#include "base/tests/socket_test_support.h"

namespace {

// The comma expression runs the call during static initialization, before main starts the tests;
// the constant itself carries no information.
const bool kNat64Off = (kivonet_setnat64enabled(false), true);

// Guards g_lines, since pumps also run on task threads and may log from there.
std::mutex g_linesLock;
std::vector<std::string> g_lines;

// Keeps only the message: prefix is the number of leading characters to skip in text.
int CaptureLine(esyslog_type, const char*, int, const char* text, int prefix) {
    std::lock_guard<std::mutex> hold(g_linesLock);
    g_lines.emplace_back(text + prefix);
    return 0;
}

// Must stay below g_lines and its lock. Objects in one source file are initialized in order of
// definition, so both exist before the first line can arrive.
const bool kHooked = (syslog_hook(CaptureLine), true);

// Searches the lines collected since the hook was set; none are dropped between tests.
bool Logged(const std::string& message) {
    std::lock_guard<std::mutex> hold(g_linesLock);
    for (const std::string& line : g_lines) {
        if (line.find(message) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// What a registration saw: each delivered event set, and its releases.
struct Probe {
    std::vector<int> events;
    int releases = 0;
    // Describes the latest release only: true if it came while the probe's onEvent was running.
    bool releasedDuringCallback = false;
    bool inCallback = false;
    // Optional action run inside the callback, used by tests that change registrations during
    // delivery.
    std::function<void(void* pump, long long handle)> onEvent;
};

// The event set is stored before onEvent runs, so a hook that ends the registration still leaves a
// record of the delivery.
void ProbeCallback(void* pump, long long handle, int events, void* user) {
    Probe* probe = static_cast<Probe*>(user);
    probe->events.push_back(events);
    probe->inCallback = true;
    if (probe->onEvent) {
        probe->onEvent(pump, handle);
    }
    probe->inCallback = false;
}

void ProbeRelease(void*, long long, void* user) {
    Probe* probe = static_cast<Probe*>(user);
    ++probe->releases;
    probe->releasedDuringCallback = probe->inCallback;
}

// A connected pair of local stream sockets. Tests mostly register a with the pump and use b as the
// far end; both are closed when the pair goes out of scope.
struct Pair {
    int a = -1;
    int b = -1;
    Pair() {
        int fds[2];
        socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
        a = fds[0];
        b = fds[1];
        // Non-blocking mode lets the loops that fill or empty a socket end with an error instead
        // of hanging the test.
        fcntl(a, F_SETFL, O_NONBLOCK);
        fcntl(b, F_SETFL, O_NONBLOCK);
    }
    ~Pair() {
        close(a);
        close(b);
    }
};

// Each test gets its own pump. A test that frees it must put a new one in pump_, because the
// destructor frees whatever is there.
class Pump : public ::testing::Test {
  protected:
    void* pump_ = kivofe_alloc();
    ~Pump() override { kivofe_free(pump_); }

    // Passes until `done` holds or five seconds have gone by: a pass may
    // wait 0 ms, so only the clock bounds the wait.
    void LoopUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            kivofe_loop(pump_);
        }
    }
};

TEST_F(Pump, RegistrationErrors) {
    Probe probe;
    // These numbers stand for no open descriptors. That does no harm here, as the test runs no
    // pass over this pump.
    for (int i = 0; i < KIVOFE_CAPACITY; ++i) {
        ASSERT_EQ(0, kivofe_add(pump_, 1000 + i, 2, 2, ProbeCallback, &probe, ProbeRelease));
    }
    EXPECT_EQ(KIVOFE_CAPACITY, kivofe_fdsize(pump_));
    errno = 0;
    EXPECT_EQ(ENOMEM, kivofe_add(pump_, 5000, 2, 2, ProbeCallback, &probe, ProbeRelease));
    EXPECT_EQ(ENOMEM, errno);
    EXPECT_TRUE(Logged("out of memory!"));
    // The table is still full, so this shows that a duplicate is reported as such and not as lack
    // of room.
    EXPECT_EQ(EEXIST, kivofe_add(pump_, 1003, 2, 2, ProbeCallback, &probe, ProbeRelease));
    EXPECT_TRUE(Logged("file aready existed!"));
    // No wanted events is refused, as are a negative handle and a null pump below, and those
    // errors also win over the full table.
    EXPECT_EQ(EINVAL, kivofe_add(pump_, 5001, 0, 0, ProbeCallback, &probe, ProbeRelease));
    EXPECT_TRUE(Logged("add illegal argument!"));
    EXPECT_EQ(EINVAL, kivofe_addonce(pump_, 5001, 0, ProbeCallback, &probe, 10, ProbeRelease));
    EXPECT_TRUE(Logged("addonce illegal argument!"));
    EXPECT_EQ(EINVAL, kivofe_add(pump_, -1, 2, 2, ProbeCallback, &probe, ProbeRelease));
    EXPECT_EQ(EINVAL, kivofe_add(nullptr, 5, 2, 2, ProbeCallback, &probe, ProbeRelease));

    errno = 0;
    // The error is both returned and left in errno, which was cleared above so that an old value
    // cannot pass.
    EXPECT_EQ(EBADF, kivofe_unset(pump_, 4242, 255));
    EXPECT_EQ(EBADF, errno);
    EXPECT_EQ(EBADF, kivofe_set(pump_, 4242, 4));
    EXPECT_TRUE(Logged("file not found!"));
    EXPECT_EQ(1, kivofe_is_added(pump_, 1010));
    EXPECT_EQ(0, kivofe_is_added(pump_, 4242));
    EXPECT_EQ(0, kivofe_is_added(nullptr, 1010));
    EXPECT_EQ(0, kivofe_loop(nullptr));
    EXPECT_EQ(0, kivofe_fdsize(nullptr));

    // Dropping registrations never calls their release.
    EXPECT_EQ(0, kivofe_clearup(pump_));
    EXPECT_EQ(0, kivofe_fdsize(pump_));
    EXPECT_EQ(0, kivofe_add(pump_, 77, 2, 2, ProbeCallback, &probe, ProbeRelease));
    // Frees the pump with one registration still in it, then replaces it so that the destructor
    // has a live one to free.
    kivofe_free(pump_);
    pump_ = kivofe_alloc();
    EXPECT_EQ(0, probe.releases);
}

TEST_F(Pump, UnsetEndsRegistrationWithOneRelease) {
    Probe probe;
    // Event sets are bit masks: 2 is readable and 4 is writable, so 6 wants both.
    ASSERT_EQ(0, kivofe_add(pump_, 900, 6, 2, ProbeCallback, &probe, ProbeRelease));
    EXPECT_EQ(0, kivofe_unset(pump_, 900, 4));
    EXPECT_EQ(0, probe.releases);
    // The first unset took away 4 and left 2. Removing this last bit empties the set, which ends
    // the registration and calls the release.
    EXPECT_EQ(0, kivofe_unset(pump_, 900, 2));
    EXPECT_EQ(1, probe.releases);
    EXPECT_EQ(0, kivofe_is_added(pump_, 900));
    // 255 covers each event bit used here and is the tests' way of dropping a registration whole.
    EXPECT_EQ(EBADF, kivofe_unset(pump_, 900, 255));
    EXPECT_EQ(1, probe.releases);
}

TEST_F(Pump, PersistentEventsStayWanted) {
    Pair pair;
    Probe probe;
    // The fourth argument names the events that stay wanted after delivery: readable persists,
    // while writable is delivered once.
    ASSERT_EQ(0, kivofe_add(pump_, pair.a, 6, 2, ProbeCallback, &probe, ProbeRelease));
    EXPECT_EQ(1, kivofe_loop(pump_));
    ASSERT_EQ(std::vector<int>{4}, probe.events);  // writable, one-shot
    EXPECT_EQ(0, kivofe_loop(pump_));              // only readable is left
    ASSERT_EQ(1, write(pair.b, "x", 1));
    EXPECT_EQ(1, kivofe_loop(pump_));
    EXPECT_EQ(1, kivofe_loop(pump_));  // still unread: readable again
    EXPECT_EQ((std::vector<int>{4, 2, 2}), probe.events);
    char c;
    ASSERT_EQ(1, read(pair.a, &c, 1));
    // Asks for the spent writable event again. The byte has been read by now, so 4 is all the next
    // pass can report.
    EXPECT_EQ(0, kivofe_set(pump_, pair.a, 4));
    EXPECT_EQ(1, kivofe_loop(pump_));
    EXPECT_EQ(4, probe.events.back());
    EXPECT_EQ(0, probe.releases);
}

TEST_F(Pump, ReadableAloneKeepsWritableWanted) {
    Pair pair;
    std::vector<char> block(65536, 'z');
    // Fills the send buffer until write fails, so that a is not writable when the pass runs.
    while (write(pair.a, block.data(), block.size()) > 0) {
    }
    Probe probe;
    ASSERT_EQ(0, kivofe_add(pump_, pair.a, 6, 2, ProbeCallback, &probe, ProbeRelease));
    ASSERT_EQ(1, write(pair.b, "x", 1));
    EXPECT_EQ(1, kivofe_loop(pump_));
    EXPECT_EQ(std::vector<int>{2}, probe.events);
    char c;
    ASSERT_EQ(1, read(pair.a, &c, 1));
    // Emptying the far end makes a writable again. The wish for 4 must have survived the earlier
    // delivery of 2 alone.
    while (read(pair.b, block.data(), block.size()) > 0) {
    }
    LoopUntil([&] { return probe.events.size() >= 2; });
    ASSERT_EQ(2u, probe.events.size());
    EXPECT_EQ(4, probe.events[1]);
}

TEST_F(Pump, CallbackUnsettingItselfIsReleasedInsideThatCall) {
    Pair first;
    Pair second;
    Probe self;
    Probe other;
    // The registration removes itself from inside its own callback, while the pass still has
    // another event to deliver.
    self.onEvent = [](void* pump, long long handle) { kivofe_unset(pump, handle, 255); };
    ASSERT_EQ(0, kivofe_add(pump_, first.a, 4, 0, ProbeCallback, &self, ProbeRelease));
    ASSERT_EQ(0, kivofe_add(pump_, second.a, 4, 4, ProbeCallback, &other, ProbeRelease));
    EXPECT_EQ(2, kivofe_loop(pump_));
    EXPECT_EQ(1, self.releases);
    EXPECT_TRUE(self.releasedDuringCallback);
    EXPECT_EQ(std::vector<int>{4}, other.events);
    EXPECT_EQ(0, kivofe_is_added(pump_, first.a));
    kivofe_loop(pump_);
    // The pass must not release again what the callback has already ended.
    EXPECT_EQ(1, self.releases);
}

TEST_F(Pump, ReAddedHandleSkipsItsStaleFiredRecord) {
    Pair low;
    Pair high;
    // The lower descriptor is also registered first, so the remover should run before the other
    // one whether a pass goes by number or by order of registration.
    const int early = std::min(low.a, high.a);
    const int late = std::max(low.a, high.a);
    Probe stale;
    Probe fresh;
    Probe remover;
    // Both handles have fired when this runs. It ends the later registration and adds the same
    // handle anew, so the pending record belongs to a registration that is gone.
    remover.onEvent = [&](void* pump, long long) {
        kivofe_unset(pump, late, 255);
        kivofe_add(pump, late, 4, 0, ProbeCallback, &fresh, ProbeRelease);
    };
    ASSERT_EQ(0, kivofe_add(pump_, early, 4, 4, ProbeCallback, &remover, ProbeRelease));
    ASSERT_EQ(0, kivofe_add(pump_, late, 4, 4, ProbeCallback, &stale, ProbeRelease));
    // The count includes the skipped record: two handles fired, though only the remover's callback
    // ran.
    EXPECT_EQ(2, kivofe_loop(pump_));
    EXPECT_TRUE(stale.events.empty());
    EXPECT_EQ(1, stale.releases);
    EXPECT_TRUE(fresh.events.empty());
    EXPECT_EQ(1, kivofe_is_added(pump_, late));
    kivofe_unset(pump_, early, 255);
    // With the remover unset, the new registration is the only one left and now gets an event of
    // its own.
    EXPECT_EQ(1, kivofe_loop(pump_));
    EXPECT_EQ(std::vector<int>{4}, fresh.events);
    EXPECT_EQ(1, fresh.releases);  // one-shot: ended after delivery
}

// The idle wait calls nothing: it ends for readiness, a wake (drained, so
// the next wait waits again), a deadline, or its own limit, and the pass
// after it delivers.
TEST_F(Pump, AWaitEndsForReadinessWakesDeadlinesAndItsLimitAndDeliversNothing) {
    using Clock = std::chrono::steady_clock;
    const auto msSince = [](Clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };
    Pair pair;
    Probe probe;
    ASSERT_EQ(0, kivofe_add(pump_, pair.a, 2, 1, ProbeCallback, &probe, ProbeRelease));

    auto start = Clock::now();
    // Nothing is ready, so the limit of 60 ms ends the wait.
    EXPECT_EQ(0, kivofe_wait(pump_, 60));
    EXPECT_GE(msSince(start), 60);

    ASSERT_EQ(1, write(pair.b, "x", 1));
    // The return value 1 announces readiness, but the callback has to wait for the pass that
    // follows.
    EXPECT_EQ(1, kivofe_wait(pump_, 30000));
    EXPECT_TRUE(probe.events.empty());
    EXPECT_EQ(1, kivofe_loop_wait(pump_, 0));
    EXPECT_EQ(std::vector<int>{KIVOFE_READ}, probe.events);
    char drained;
    // Takes the byte away so that it cannot end the waits that follow.
    ASSERT_EQ(1, read(pair.a, &drained, 1));

    // The short delay gives the main thread time to enter the wait below, which has no limit of
    // its own and needs the wake to end.
    std::thread waker([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kivofe_wake(pump_);
    });
    start = Clock::now();
    EXPECT_EQ(0, kivofe_wait(pump_, -1));
    EXPECT_LT(msSince(start), 20000);
    waker.join();
    start = Clock::now();
    // A wake left over from before would end this wait early, so lasting the full 40 ms shows it
    // was used up.
    EXPECT_EQ(0, kivofe_wait(pump_, 40));
    EXPECT_GE(msSince(start), 40);

    Pair other;
    Probe timed;
    start = Clock::now();
    ASSERT_EQ(0, kivofe_addonce(pump_, other.a, 2, ProbeCallback, &timed, 80, ProbeRelease));
    // A deadline ends the wait with 0, unlike a ready socket; the timeout event comes with the
    // next pass.
    EXPECT_EQ(0, kivofe_wait(pump_, -1));
    EXPECT_GE(msSince(start), 79);
    EXPECT_LT(msSince(start), 20000);
    EXPECT_TRUE(timed.events.empty());
    kivofe_loop_wait(pump_, 0);
    EXPECT_EQ(std::vector<int>{KIVOFE_TIMEOUT}, timed.events);
    kivofe_unset(pump_, pair.a, 255);
}

TEST(PumpDeadline, NormalisedMicroseconds) {
    long long sec = 0;
    int usec = 0;
    // 1500 ms are 1500000 microseconds; with 700000 that makes 2200000, so two seconds carry over
    // to give 12 and 200000 remain.
    kivofe_deadline_after(10, 700000, 1500, &sec, &usec);
    EXPECT_EQ(12, sec);
    EXPECT_EQ(200000, usec);
    // 999999 + 1000 is 1000999, one second and 999 microseconds.
    kivofe_deadline_after(10, 999999, 1, &sec, &usec);
    EXPECT_EQ(11, sec);
    EXPECT_EQ(999, usec);
}

TEST_F(Pump, OnceWithTimeoutDeliversTimeoutOnceThenReleases) {
    Pair pair;
    Probe probe;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(0, kivofe_addonce(pump_, pair.a, 2, ProbeCallback, &probe, 150, ProbeRelease));
    LoopUntil([&] { return !probe.events.empty(); });
    const auto waited = std::chrono::steady_clock::now() - start;
    // A few milliseconds of slack allow for rounding between the two clock readings.
    EXPECT_GE(waited, std::chrono::milliseconds(145));
    // Event value 1 is the timeout; it ends the registration just as a readable event would.
    EXPECT_EQ(std::vector<int>{1}, probe.events);
    EXPECT_EQ(1, probe.releases);
    EXPECT_EQ(0, kivofe_fdsize(pump_));
    // Further passes show that the deadline does not fire again.
    for (int i = 0; i < 20; ++i) {
        kivofe_loop(pump_);
    }
    EXPECT_EQ(1u, probe.events.size());
}

TEST_F(Pump, OnceWithoutTimeoutDeliversOnce) {
    Pair pair;
    Probe probe;
    // A timeout of 0 sets no deadline, so only the writable event can end this registration.
    ASSERT_EQ(0, kivofe_addonce(pump_, pair.a, 4, ProbeCallback, &probe, 0, ProbeRelease));
    EXPECT_EQ(1, kivofe_loop(pump_));
    EXPECT_EQ(0, kivofe_loop(pump_));
    EXPECT_EQ(std::vector<int>{4}, probe.events);
    EXPECT_EQ(1, probe.releases);
}

TEST_F(Pump, DescriptorClosedBehindThePumpEndsRegistration) {
    // Plain descriptors instead of a Pair, whose destructor would close the first one a second
    // time.
    int fds[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
    Probe probe;
    ASSERT_EQ(0, kivofe_add(pump_, fds[0], 2, 2, ProbeCallback, &probe, ProbeRelease));
    close(fds[0]);
    EXPECT_EQ(1, kivofe_loop(pump_));
    ASSERT_EQ(1u, probe.events.size());
    // Bit 8 is the error event. It arrives although only 2 was asked for, and it ends the
    // registration even though 2 was persistent.
    EXPECT_TRUE(probe.events[0] & 8);
    EXPECT_EQ(1, probe.releases);
    EXPECT_EQ(0, kivofe_fdsize(pump_));
    close(fds[1]);
}

// poll() failing for the whole list, as other systems report a bad handle.
// The probes of single handles that follow in the same pass are real, or
// fail for a closed descriptor the way those systems' poll does.
int g_listError = 0;
bool g_probesFailLikeBsd = false;
// Counts poll calls since the last reset; the first one is the call that ListFailingPoll makes
// fail.
int g_pollCalls = 0;

int ListFailingPoll(pollfd* entries, nfds_t count, int timeoutMs) {
    if (g_pollCalls++ == 0) {
        errno = g_listError;
        return -1;
    }
    // fcntl fails on a closed descriptor, which picks out the bad handle. Without the flag, the
    // real poll reports it by setting POLLNVAL in the entry instead.
    if (g_probesFailLikeBsd && count == 1 && fcntl(entries[0].fd, F_GETFD) == -1) {
        errno = EBADF;
        return -1;
    }
    return ::poll(entries, count, timeoutMs);
}

// Swaps in the failing poll for the length of one test. The destructor restores the default, since
// the setting would otherwise reach later tests.
class PumpSweep : public Pump {
  protected:
    PumpSweep() { kivo_fevent_internal::SetPollFunction(&ListFailingPoll); }
    ~PumpSweep() override {
        kivo_fevent_internal::SetPollFunction(nullptr);
        g_probesFailLikeBsd = false;
    }
    // Resets the counter so that the first poll of this pass fails with the given error while the
    // later ones go through.
    int FailingPass(int error) {
        g_listError = error;
        g_pollCalls = 0;
        return kivofe_loop(pump_);
    }
};

TEST_F(PumpSweep, ProbesEachHandleAndEndsOnlyTheBadOne) {
    const struct {
        int listError;
        bool probesFailLikeBsd;
        bool third;  // a registration with a deadline beside the two
    } cases[] = {
        {EBADF, false, true}, {ERANGE, false, true}, {EBADF, true, true}, {EBADF, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.listError << (c.probesFailLikeBsd ? " bsd" : "")
                                          << (c.third ? " three" : " two"));
        g_probesFailLikeBsd = c.probesFailLikeBsd;
        Pair readable;
        Pair waiting;
        int fds[2];  // above the others: the bad handle is not the first
        ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
        ASSERT_EQ(1, write(readable.b, "x", 1));
        Probe bad;
        Probe ready;
        Probe later;
        // The bad handle is registered first though its number is the highest, so neither order
        // puts it in the same place.
        ASSERT_EQ(0, kivofe_add(pump_, fds[0], 2, 2, ProbeCallback, &bad, ProbeRelease));
        ASSERT_EQ(0, kivofe_add(pump_, readable.a, 2, 2, ProbeCallback, &ready, ProbeRelease));
        if (c.third) {
            ASSERT_EQ(
                0, kivofe_addonce(pump_, waiting.a, 2, ProbeCallback, &later, 60000, ProbeRelease));
        }
        close(fds[0]);

        // One event is delivered, the error for the closed handle.
        EXPECT_EQ(1, FailingPass(c.listError));
        EXPECT_EQ(c.third ? 4 : 3, g_pollCalls);  // the list, then one probe per handle
        EXPECT_EQ(std::vector<int>{8}, bad.events);
        EXPECT_EQ(1, bad.releases);
        // A sweep pass delivers no readiness: the readable handle waits.
        EXPECT_TRUE(ready.events.empty());
        EXPECT_TRUE(later.events.empty());
        EXPECT_EQ(c.third ? 2 : 1, kivofe_fdsize(pump_));
        // The cases share one pump, so the remaining registrations are dropped before the pairs
        // close their sockets.
        kivofe_clearup(pump_);
        close(fds[1]);
    }
}

TEST_F(PumpSweep, ALoneRegistrationIsEndedWithoutAProbe) {
    EXPECT_EQ(0, FailingPass(EBADF));  // nothing registered: nothing to end
    Pair pair;
    Probe probe;
    ASSERT_EQ(0, kivofe_add(pump_, pair.a, 2, 2, ProbeCallback, &probe, ProbeRelease));
    // The descriptor is in fact open. With a single entry in the list the failure can only be
    // blamed on that one, so no probe is made and the registration ends.
    EXPECT_EQ(1, FailingPass(EBADF));
    EXPECT_EQ(1, g_pollCalls);
    EXPECT_EQ(std::vector<int>{8}, probe.events);
    EXPECT_EQ(0, kivofe_fdsize(pump_));
}

TEST_F(PumpSweep, OtherFailuresWaitAndDeliverNothing) {
    Pair pair;
    Probe probe;
    ASSERT_EQ(1, write(pair.b, "x", 1));
    ASSERT_EQ(0, kivofe_add(pump_, pair.a, 2, 2, ProbeCallback, &probe, ProbeRelease));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, FailingPass(EINTR));
    // An unrelated failure makes the pass pause for about 10 ms, so that a repeated error does not
    // turn the loop into a busy one.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(9));
    EXPECT_EQ(1, g_pollCalls);
    EXPECT_TRUE(probe.events.empty());
    // The handle stays registered, and its unread byte is left for a later pass.
    EXPECT_EQ(1, kivofe_fdsize(pump_));
}

// Counts calls and passes them on to the real poll, to show whether a pass asked the system at
// all.
int CountingPoll(pollfd* entries, nfds_t count, int timeoutMs) {
    ++g_pollCalls;
    return ::poll(entries, count, timeoutMs);
}

// A task's turn looks at its sockets without waiting: with none registered
// there is nothing to ask the system, while one registered is still polled
// and its readiness delivered.
TEST_F(Pump, ANonWaitingPassPollsOnlyWhenSomethingIsRegistered) {
    kivo_fevent_internal::SetPollFunction(&CountingPoll);
    g_pollCalls = 0;
    EXPECT_EQ(0, kivofe_loop_wait(pump_, 0));
    EXPECT_EQ(0, g_pollCalls);
    Pair pair;
    Probe probe;
    ASSERT_EQ(1, write(pair.b, "x", 1));
    ASSERT_EQ(0, kivofe_add(pump_, pair.a, 2, 2, ProbeCallback, &probe, ProbeRelease));
    EXPECT_EQ(1, kivofe_loop_wait(pump_, 0));
    EXPECT_EQ(1, g_pollCalls);
    EXPECT_EQ(1u, probe.events.size());
    // This test uses the plain fixture, which does not restore the poll function, so it has to be
    // done here.
    kivo_fevent_internal::SetPollFunction(nullptr);
    kivofe_clearup(pump_);
}

TEST_F(Pump, RefusedConnectDeliversErrorAndEnds) {
    const int probeFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, so the system picks a free one; getsockname then reads which.
    bind(probeFd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(probeFd, reinterpret_cast<sockaddr*>(&a), &len);
    close(probeFd);  // nothing listens on that port now

    const long long h = kivosocket_create(true, false, 30);
    // Some systems refuse a loopback connect within the call itself. Nothing is left for the pump
    // to report then, so the test is skipped.
    if (!kivosocket_connect(h, "127.0.0.1", ntohs(a.sin_port))) {
        kivosocket_close(h);
        GTEST_SKIP() << "connect refused at once";
    }
    Probe probe;
    ASSERT_EQ(0, kivofe_addonce(pump_, h, 6, ProbeCallback, &probe, 2000, ProbeRelease));
    LoopUntil([&] { return !probe.events.empty(); });
    ASSERT_EQ(1u, probe.events.size());
    // The refusal has to come as an error well before the deadline of 2000 ms; a timeout would be
    // event 1 without this bit.
    EXPECT_TRUE(probe.events[0] & 8);
    EXPECT_EQ(1, probe.releases);
    EXPECT_EQ(0, kivofe_fdsize(pump_));
    kivosocket_close(h);
}

TEST(IoTask, PumpBelongsToIoTasksOnly) {
    // The test's own thread runs no task, so there is no pump to return.
    EXPECT_EQ(nullptr, CKIVOTaskIO::GetFevent());
    EXPECT_TRUE(Logged("get task error"));

    CKIVOTaskBase* plain = new CKIVOTaskBase("plain_test", 1, 1);
    ASSERT_TRUE(plain->Start());
    socket_test::Job* job =
        new socket_test::Job([] { EXPECT_EQ(nullptr, CKIVOTaskIO::GetFevent()); });
    // The future is taken before the job is pushed and the test's reference given up.
    std::future<void> done = job->Done();
    CKIVOTaskBase::PushTask(
        plain, CScopeCall(job, job, &socket_test::Job::Run, static_cast<CRefCount*>(nullptr)), 2);
    job->Release();
    // The task must not be stopped before its job has run, or the check inside might never happen.
    done.wait();
    plain->Stop();
    plain->Release();

    socket_test::IoTask io;
    void* first = nullptr;
    io.Run([&] { first = CKIVOTaskIO::GetFevent(); });
    EXPECT_NE(nullptr, first);
    // A second call on the same task has to find the same pump, not a new one.
    io.Run([&] { EXPECT_EQ(first, CKIVOTaskIO::GetFevent()); });
}

TEST(IoTask, LoopTurnsRunThePump) {
    socket_test::IoTask io;
    Pair pair;
    Probe probe;
    std::thread::id callbackThread;
    std::thread::id taskThread;
    probe.onEvent = [&](void*, long long) { callbackThread = std::this_thread::get_id(); };
    // Registration happens on the task's thread, the one that runs the pump's passes.
    io.Run([&] {
        taskThread = std::this_thread::get_id();
        ASSERT_EQ(0, kivofe_add(CKIVOTaskIO::GetFevent(), pair.a, 2, 2, ProbeCallback, &probe,
                                ProbeRelease));
    });
    ASSERT_EQ(1, write(pair.b, "x", 1));
    ASSERT_TRUE(io.WaitFor([&] { return !probe.events.empty(); }));
    // Callbacks run on the thread of the task that owns the pump, not on the one that wrote the
    // byte.
    EXPECT_EQ(taskThread, callbackThread);
    io.Run([&] { kivofe_unset(CKIVOTaskIO::GetFevent(), pair.a, 255); });
    EXPECT_EQ(1, probe.releases);
}

// An idle I/O task waits in its pump: a deadline ends that wait as a
// socket does, with nothing pushed.
TEST(IoTask, AnIdleTaskWakesForItsPumpsDeadline) {
    socket_test::IoTask io;
    Pair pair;
    Probe probe;
    // Set on the task's thread and read from the test's, hence atomic.
    std::atomic<bool> fired{false};
    probe.onEvent = [&](void*, long long) { fired = true; };
    io.Run([&] {
        ASSERT_EQ(0, kivofe_addonce(CKIVOTaskIO::GetFevent(), pair.a, 2, ProbeCallback, &probe,
                                    200, ProbeRelease));
    });
    // Watched from here: a call pushed to look would end the wait itself.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fired.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(fired.load());
    // The probe is read on the task's own thread, where its callback fills it in.
    io.Run([&] {
        EXPECT_EQ(std::vector<int>{KIVOFE_TIMEOUT}, probe.events);
        EXPECT_EQ(1, probe.releases);
    });
}

// A reference-counted target that tracks its own lifetime.
class Target : public CRefCount {
  public:
    // Keeps the pointer and writes through it on destruction, so the flag has to outlive the
    // object.
    explicit Target(bool* gone) : gone_(gone) {}
    ~Target() override { *gone_ = true; }
    void OnEvent(void*, long long, int events) { seen.push_back(events); }
    int Count() const { return m_refCount; }
    std::vector<int> seen;

  private:
    bool* gone_;
};

TEST(FEventPumpWrapper, MemberCallbacksHoldTheirTarget) {
    CFEventPump pump;
    Pair pair;
    bool gone = false;
    Target* target = new Target(&gone);
    const auto cb = CFEventPump::Wrap(&Target::OnEvent);
    ASSERT_TRUE(pump.Add(pair.a, 4, 0, cb, target));
    // One reference belongs to the test and one to the registration.
    EXPECT_EQ(2, target->Count());
    EXPECT_FALSE(pump.Add(pair.a, 4, 0, cb, target));  // duplicate: its reference is returned
    EXPECT_EQ(2, target->Count());
    EXPECT_EQ(1, pump.Loop());
    EXPECT_EQ(std::vector<int>{4}, target->seen);
    EXPECT_EQ(1, target->Count());  // one-shot ended, reference released

    // The same handle can be added again because the one-shot registration has ended. Nothing is
    // ever written to the pair, so the 20 ms deadline is what fires.
    ASSERT_TRUE(pump.AddOnce(pair.a, 2, cb, target, 20));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (target->seen.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        pump.Loop();
    }
    EXPECT_EQ((std::vector<int>{4, 1}), target->seen);
    ASSERT_TRUE(pump.Add(pair.a, 2, 2, cb, target));
    EXPECT_TRUE(pump.Set(pair.a, 4));
    // Set added 4 to the persistent 2, so taking away 6 leaves nothing and ends the registration;
    // the next Unset and Set therefore find no handle.
    EXPECT_TRUE(pump.Unset(pair.a, 6));
    EXPECT_FALSE(pump.Unset(pair.a, 6));
    EXPECT_FALSE(pump.Set(pair.a, 2));
    EXPECT_FALSE(gone);
    // This is the last reference if the pump gave back each one it took, so the target must be
    // destroyed right here.
    target->Release();
    EXPECT_TRUE(gone);
}

}  // namespace
