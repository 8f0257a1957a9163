// Registrations per calling shared object: one slot per kind and object,
// every event to every filled slot, (NULL, NULL) clears only the caller's
// slot and returns when no call of the old function runs any more.
#include <atomic>
#include <thread>

#include "platform/strata_engine/tests/registrant_plugin.h"
#include "platform/strata_engine/tests/strata_test_support.h"

namespace strata_test {
namespace {

class RegistrationTest : public EngineTest {};

// The context is the counter itself, so one function serves several registrations and the test
// tells them apart by address. It is atomic because events may arrive on another thread than the
// one that reads it.
void CountRoomState(const char*, kivo_room_state, int, const char*, void* context) {
    static_cast<std::atomic<int>*>(context)->fetch_add(1);
}

TEST_F(RegistrationTest, EachRegisteringObjectGetsEveryEventOnce) {
    std::atomic<int> here{0};
    std::atomic<int> plugin{0};
    kivo_register_room_state_update_callback(CountRoomState, &here);
    strata_plugin_register(true, &plugin);
    EXPECT_EQ(kivo_strata_fake_registrant_count("room_state_update"), 2);
    // An unknown kind gives -1 rather than 0, so a misspelled name can't pass for a kind with no
    // registrants.
    EXPECT_EQ(kivo_strata_fake_registrant_count("room_state_updates"), -1);

    Init();
    ASSERT_EQ(kivo_strata_login_room("r1", User("u1", "one"), nullptr), 0);
    // Waits for the first call on both sides; the drain after it gives a second delivery the
    // chance to show before the counts are compared with exactly 1.
    ASSERT_TRUE(WaitUntil([&] { return here.load() == 1 && plugin.load() == 1; }));
    DrainEvents();
    EXPECT_EQ(here.load(), 1);
    EXPECT_EQ(plugin.load(), 1);
}

TEST_F(RegistrationTest, ClearingFromOneObjectLeavesTheOthersSlot) {
    std::atomic<int> here{0};
    std::atomic<int> plugin{0};
    kivo_register_room_state_update_callback(CountRoomState, &here);
    strata_plugin_register(true, &plugin);
    // The counter may be null here, since the clearing branch never reads it.
    strata_plugin_register(false, nullptr);
    EXPECT_EQ(kivo_strata_fake_registrant_count("room_state_update"), 1);

    kivo_strata_fake_fire_room_state_update("r1", KIVO_ROOM_STATE_CONNECTED, 0, "");
    // Read straight after the fire, without a wait: the test relies on the call having delivered
    // the event before it returns.
    EXPECT_EQ(here.load(), 1);
    EXPECT_EQ(plugin.load(), 0);
}

TEST_F(RegistrationTest, RegisteringAgainReplacesTheObjectsSlot) {
    std::atomic<int> first{0};
    std::atomic<int> second{0};
    kivo_register_room_state_update_callback(CountRoomState, &first);
    // Same kind and same calling object as the line before, so it lands in the same slot; the new
    // context replaces the old one and `first` stays at 0.
    kivo_register_room_state_update_callback(CountRoomState, &second);
    kivo_strata_fake_fire_room_state_update("r1", KIVO_ROOM_STATE_CONNECTED, 0, "");
    EXPECT_EQ(first.load(), 0);
    EXPECT_EQ(second.load(), 1);
}

TEST_F(RegistrationTest, ExplicitOwnersHaveSlotsOfTheirOwn) {
    std::atomic<int> a{0};
    std::atomic<int> b{0};
    int owner_a = 0;
    int owner_b = 0;
    // The two ints only lend their addresses as identities. With the owner switched in between,
    // the same function registered twice from one object fills two slots, where the test above
    // gets one.
    kivo_strata_fake_register_as(&owner_a);
    kivo_register_room_state_update_callback(CountRoomState, &a);
    kivo_strata_fake_register_as(&owner_b);
    kivo_register_room_state_update_callback(CountRoomState, &b);
    kivo_strata_fake_register_as(nullptr);
    kivo_strata_fake_fire_room_state_update(nullptr, KIVO_ROOM_STATE_DISCONNECTED, 0, nullptr);
    EXPECT_EQ(a.load(), 1);
    EXPECT_EQ(b.load(), 1);
}

TEST_F(RegistrationTest, FiredArgumentsPassUnchangedIncludingNull) {
    // The lambda tests both pointers before it builds a string, because a std::string made from a
    // null pointer is undefined behavior. A null room, a null list and a count of 0 must come out
    // as "null null 0".
    kivo_register_room_extra_info_update_callback(
        [](const char* room_id, const kivo_room_extra_info* list, unsigned int count,
           void* context) {
            static_cast<Events*>(context)->Add(std::string(room_id ? "room" : "null") + " " +
                                               (list ? "list" : "null") + " " +
                                               std::to_string(count));
        },
        &events_);
    kivo_strata_fake_fire_room_extra_info_update(nullptr, nullptr, 0);
    EXPECT_EQ(events_.Count("null null 0"), 1);
}

// The context a stress registrant writes into; `alive` turns false only
// after the clearing call returned, so a call seen then ran too late.
struct Probe {
    std::atomic<bool> alive{true};
    std::atomic<int> calls{0};
    std::atomic<int> late{0};
};

// Runs on both firing lanes, so all it touches is atomic. The liveness test comes first: a call
// that starts after the clear is counted as late even though the probe's memory still exists at
// that moment.
void TouchProbe(Probe* probe) {
    if (!probe->alive.load()) {
        probe->late.fetch_add(1);
    }
    probe->calls.fetch_add(1);
    std::this_thread::yield();  // widen the window in which a clear may arrive
}

TEST_F(RegistrationTest, AfterClearingReturnsNoOldCallRuns) {
    std::atomic<bool> firing{true};
    // Events and video frames arrive on two lanes at once.
    std::thread events([&] {
        while (firing.load()) {
            kivo_strata_fake_fire_room_state_update("r1", KIVO_ROOM_STATE_CONNECTED, 0, "");
        }
    });
    std::thread frames([&] {
        unsigned char pixels[16] = {};
        unsigned char* planes[4] = {pixels, nullptr, nullptr, nullptr};
        unsigned int lengths[4] = {16, 0, 0, 0};
        // A 2 x 2 BGRA picture: 2 pixels of 4 bytes make a stride of 8, and 2 rows make the 16
        // bytes of `pixels`.
        kivo_video_frame_param param{KIVO_VIDEO_FRAME_FORMAT_BGRA32, {8, 0, 0, 0}, 2, 2, 0};
        while (firing.load()) {
            kivo_strata_fake_fire_custom_video_render_remote_frame_data(planes, lengths, param,
                                                                        "s1");
        }
    });
    int late_total = 0;
    int owner = 0;
    // All registrations and clears of the loop go under this one owner, so each clear meets the
    // slot its own round filled.
    kivo_strata_fake_register_as(&owner);
    for (int round = 0; round < 200; ++round) {
        auto probe = std::make_unique<Probe>();
        kivo_register_room_state_update_callback(
            [](const char*, kivo_room_state, int, const char*, void* context) {
                TouchProbe(static_cast<Probe*>(context));
            },
            probe.get());
        kivo_register_custom_video_render_remote_frame_data_callback(
            [](unsigned char**, unsigned int*, kivo_video_frame_param, const char*, void* context) {
                TouchProbe(static_cast<Probe*>(context));
            },
            probe.get());
        // Calls must be under way before the clear, or the round would prove nothing. The two may
        // both come from the same lane.
        ASSERT_TRUE(WaitUntil([&] { return probe->calls.load() >= 2; }));
        // Both kinds are cleared before `alive` turns false. Turning it earlier would count
        // rightful calls of the slot still filled as late ones.
        kivo_register_room_state_update_callback(nullptr, nullptr);
        kivo_register_custom_video_render_remote_frame_data_callback(nullptr, nullptr);
        probe->alive.store(false);
        late_total += probe->late.load();
        probe.reset();  // a call still running would now touch freed memory
    }
    kivo_strata_fake_register_as(nullptr);
    // The threads hold `firing` by reference, so they are stopped and joined before it goes out of
    // scope.
    firing.store(false);
    events.join();
    frames.join();
    EXPECT_EQ(late_total, 0);
}

}  // namespace
}  // namespace strata_test
