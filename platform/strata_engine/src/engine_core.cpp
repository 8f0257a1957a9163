/*
 * Holds the engine's shared state and routes work to its lanes, each task tied to the run that was
 * current when it was posted. Post and AddTimer wrap a task in a check of the run number and the
 * closed flag, made when the task is due and not when it is queued. OpenRun and CloseRun move
 * those two values, and Reset closes the run before it stops the lanes and rebuilds the state.
 */
#include "platform/strata_engine/src/engine_core.h"

#include "platform/strata_engine/src/text.h"

namespace kivo {
namespace strata {
namespace {

kivo_device_info Device(const char* id, const char* name) {
    kivo_device_info device;
    CopyField(device.device_id, id);
    CopyField(device.device_name, name);
    return device;
}

}  // namespace

void SetDefaultsLocked(EngineState* state) {
    Devices& devices = state->devices;
    devices.microphones.generated = {Device("microphone-0", "Stand-in Microphone")};
    devices.speakers.generated = {Device("speaker-0", "Stand-in Speaker")};
    // The second camera paints the opposite hue, so a switch shows.
    devices.cameras.generated = {Device("camera-0", "Stand-in Camera"),
                                 Device("camera-1", "Stand-in Camera 2")};
    for (DeviceList* list : {&devices.microphones, &devices.speakers, &devices.cameras}) {
        list->devices = list->generated;
        list->current = FieldText(list->generated.front().device_id);
    }
    // The pool sizes come from `state->fake`, so that part must hold its final values before this
    // call.
    state->media_players.assign(state->fake.media_player_pool, MediaPlayer());
    state->effect_players.assign(state->fake.effect_player_pool, EffectPlayer());
}

EngineCore& EngineCore::Get() {
    static EngineCore* core = new EngineCore();  // lanes outlive static destructors
    return *core;
}

EngineCore::EngineCore() {
    SetDefaultsLocked(&state_);
}

TaskLane& EngineCore::lane(Lane lane) {
    switch (lane) {
        case Lane::kVideo:
            return video_;
        case Lane::kAudio:
            return audio_;
        case Lane::kWhiteboard:
            return whiteboard_;
        case Lane::kEvents:
            break;
    }
    return events_;
}

void EngineCore::Post(Lane lane, std::function<void()> task, int delay_ms) {
    // Captured now, compared later: a task posted in run 3 that comes due in run 4 is dropped,
    // even though run 4 is open.
    const uint64_t run = run_.load();
    auto gated = [this, run, task = std::move(task)] {
        if (RunOpen(run)) {
            task();
        }
    };
    if (delay_ms > 0) {
        this->lane(lane).PostDelayed(std::move(gated), delay_ms);
    } else {
        this->lane(lane).Post(std::move(gated));
    }
}

uint64_t EngineCore::AddTimer(Lane lane, int interval_ms, std::function<void()> task) {
    const uint64_t run = run_.load();
    return this->lane(lane).AddTimer(interval_ms, [this, run, task = std::move(task)] {
        if (RunOpen(run)) {
            task();
        }
    });
}

void EngineCore::CancelTimer(Lane lane, uint64_t* timer) {
    if (*timer != 0) {
        this->lane(lane).CancelTimer(*timer);
        *timer = 0;
    }
}

void EngineCore::OpenRun() {
    // The number moves before the flag opens; the other way round, tasks of the closed run would
    // pass RunOpen for a moment.
    run_.fetch_add(1);
    closed_.store(false);
}

void EngineCore::CloseRun(uint64_t run) {
    // A late close for run 3 must not end run 4, which may have opened meanwhile.
    if (run_.load() == run) {
        closed_.store(true);
    }
}

int EngineCore::AnswerDelay(int delay_ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_.fake.answer_before_return ? 0 : delay_ms;
}

void EngineCore::AnswerBarrier() {
    {
        // The lock ends with this block, so tasks on the events lane can take the mutex while the
        // caller waits below.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!state_.fake.answer_before_return) {
            return;
        }
    }
    if (!OnEngineThread()) {
        // Two rounds: an answer may post the events that follow it.
        events_.RunAndWait([] {});
        events_.RunAndWait([] {});
    }
}

void EngineCore::Reset() {
    // Closing first makes tasks that are still queued drop out at their gate while the lanes stop.
    closed_.store(true);
    run_.fetch_add(1);
    events_.Stop();
    video_.Stop();
    audio_.Stop();
    whiteboard_.Stop();
    // Taken only after the lanes have stopped, as a running task may need this mutex to finish.
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = EngineState();
    SetDefaultsLocked(&state_);
}

}  // namespace strata
}  // namespace kivo
