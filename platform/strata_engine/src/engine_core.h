// The engine's one instance: its state under one mutex and its three lanes
// ("strata_cb" for events, "strata_video", "strata_audio", "strata_wb" for
// the whiteboard module).
//
// Events are posted for the current run of the engine: a run starts with
// OpenRun (init) and ends when its engine_uninit has been delivered; what a
// finished run posted is dropped, so nothing follows engine_uninit. Lock
// order: the engine mutex before any lane's own lock; lanes are stopped and
// relay links joined only without the engine mutex held.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/strata_engine/src/callback_registry.h"
#include "platform/strata_engine/src/engine_state.h"
#include "platform/strata_engine/src/task_lane.h"

namespace kivo {
namespace strata {

class EngineCore {
  public:
    static EngineCore& Get();

    std::mutex& mutex() { return mutex_; }
    EngineState& state() { return state_; }  // with mutex() held
    TaskLane& lane(Lane lane);

    // Posts to a lane for the current run; dropped if the run has ended
    // when it is due.
    void Post(Lane lane, std::function<void()> task, int delay_ms = 0);
    void PostEvent(std::function<void()> event, int delay_ms = 0) {
        Post(Lane::kEvents, std::move(event), delay_ms);
    }
    // A repeating task of the current run on a lane (TaskLane::AddTimer).
    uint64_t AddTimer(Lane lane, int interval_ms, std::function<void()> task);
    void CancelTimer(Lane lane, uint64_t* timer);

    // Starts a run (init); the previous one's leftovers are dropped.
    void OpenRun();
    // Ends the run `run` unless a newer one has started.
    void CloseRun(uint64_t run);
    uint64_t run() const { return run_.load(); }
    bool RunOpen(uint64_t run) const { return run_.load() == run && !closed_.load(); }

    // "Answer before the call returns": the delay to use for an answer, and
    // the wait at the end of a call until the events lane ran its answers.
    int AnswerDelay(int delay_ms);  // takes the mutex
    void AnswerBarrier();

    int NextSeqLocked() { return state_.next_seq++; }

    // Stops the lanes and forgets everything (the test header's reset).
    void Reset();

  private:
    EngineCore();

    std::mutex mutex_;
    EngineState state_;
    TaskLane events_{"strata_cb"};
    TaskLane video_{"strata_video"};
    TaskLane audio_{"strata_audio"};
    TaskLane whiteboard_{"strata_wb"};
    std::atomic<uint64_t> run_{0};
    std::atomic<bool> closed_{true};
};

// The default device lists, volumes and pools of a fresh engine.
void SetDefaultsLocked(EngineState* state);

}  // namespace strata
}  // namespace kivo
