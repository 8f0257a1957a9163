/*
 * Keeps the microphone, speaker and camera lists in the engine state, merges generated and machine
 * devices into them, and tracks which device is current. Both ways of changing a list end in
 * SetListLocked, which reports the differences and repairs the current choice. The state is
 * guarded by the engine mutex: functions ending in Locked expect the caller to hold it, the
 * exported ones take it themselves. Events are posted to run later instead of being emitted under
 * the lock.
 */
#include "platform/strata_engine/src/devices.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/engine_log.h"
#include "platform/strata_engine/src/text.h"

namespace kivo {
namespace strata {
namespace {

// Limits each part of a list separately, so a merged list can hold up to 64 + 64 = 128 devices.
constexpr int kMaxDevices = 64;

// The microphone case leaves the switch and shares the final return, so the function returns a
// list on every path.
const DeviceList& ListOf(const EngineState& state, DeviceKind kind) {
    switch (kind) {
        case DeviceKind::kSpeaker:
            return state.devices.speakers;
        case DeviceKind::kCamera:
            return state.devices.cameras;
        case DeviceKind::kMicrophone:
            break;
    }
    return state.devices.microphones;
}

DeviceList& ListOf(EngineState* state, DeviceKind kind) {
    // Casting const away is allowed here because the state was passed in as non-const.
    return const_cast<DeviceList&>(ListOf(*state, kind));
}

bool HasDevice(const std::vector<kivo_device_info>& devices, const std::string& device_id) {
    return std::any_of(devices.begin(), devices.end(), [&](const kivo_device_info& d) {
        return FieldText(d.device_id) == device_id;
    });
}

bool HasDevice(const DeviceList& list, const std::string& device_id) {
    return HasDevice(list.devices, device_id);
}

// The ID as a list's record carries it.
std::string EntryId(const MachineDevice& device) {
    // One byte is left for the terminator. A longer ID must be compared in this cut form, or it
    // would never match its own record.
    return CutUtf8(device.id, sizeof(kivo_device_info::device_id) - 1);
}

// Posted, not emitted here, because SetListLocked runs under the engine mutex: a callback that
// called back into, say, DefaultDeviceId would lock it a second time. The device record is
// captured by value, since the list it came from is replaced right afterwards.
void PostDeviceChange(DeviceKind kind, int update_type, const kivo_device_info& device) {
    EngineCore::Get().lane(Lane::kEvents).Post([=] {
        const auto update = static_cast<kivo_update_type>(update_type);
        if (kind == DeviceKind::kCamera) {
            emit::video_device_state_changed(update, device);
        } else {
            emit::audio_device_state_changed(update,
                                             kind == DeviceKind::kMicrophone
                                                 ? KIVO_AUDIO_DEVICE_TYPE_INPUT
                                                 : KIVO_AUDIO_DEVICE_TYPE_OUTPUT,
                                             device);
        }
    });
}

kivo_device_info EntryOf(const MachineDevice& device) {
    kivo_device_info entry;
    CopyField(entry.device_id, device.id);
    CopyField(entry.device_name, device.name);
    return entry;
}

// Sets both parts of a list, reports what was added or removed and keeps a
// current device that is still there.
void SetListLocked(DeviceKind kind,
                   DeviceList* list,
                   std::vector<kivo_device_info> generated,
                   std::vector<MachineDevice> machine) {
    // Both parts arrive by value, so callers may pass the list's own generated or machine vector
    // without it changing under the merge.
    std::vector<kivo_device_info> updated = generated;
    for (const MachineDevice& device : machine) {
        // A machine device whose ID is already listed is left out, so IDs from the machine part
        // add no duplicates and the generated device wins. It still stays in list->machine.
        if (!HasDevice(updated, EntryId(device))) {
            updated.push_back(EntryOf(device));
        }
    }
    // Both comparisons need the old list->devices, so they must come before the assignments below.
    // Going from {a, b} to {b, c} posts a delete for a, then an add for c; b is not reported, even
    // if its name changed.
    for (const auto& device : list->devices) {
        if (!HasDevice(updated, FieldText(device.device_id))) {
            PostDeviceChange(kind, KIVO_UPDATE_TYPE_DELETE, device);
        }
    }
    for (const auto& device : updated) {
        if (!HasDevice(*list, FieldText(device.device_id))) {
            PostDeviceChange(kind, KIVO_UPDATE_TYPE_ADD, device);
        }
    }
    list->generated = std::move(generated);
    list->machine = std::move(machine);
    list->devices = std::move(updated);
    // The current device moves only when its ID is gone: to the first entry, or to an empty ID
    // when the list is empty. No event is posted for this switch.
    if (!HasDevice(*list, list->current)) {
        list->current =
            list->devices.empty() ? std::string() : FieldText(list->devices[0].device_id);
    }
}

const char* ErrorNameOf(DeviceKind kind) {
    switch (kind) {
        case DeviceKind::kMicrophone:
            return "microphone";
        case DeviceKind::kSpeaker:
            return "speaker";
        case DeviceKind::kCamera:
            break;
    }
    return "camera";
}

}  // namespace

bool AudioKindOf(int device_type, DeviceKind* kind) {
    if (device_type == KIVO_AUDIO_DEVICE_TYPE_INPUT) {
        *kind = DeviceKind::kMicrophone;
        return true;
    }
    if (device_type == KIVO_AUDIO_DEVICE_TYPE_OUTPUT) {
        *kind = DeviceKind::kSpeaker;
        return true;
    }
    return false;
}

// The array is a copy, so later list changes do not touch it. The pointer is remembered in
// handed_out until FreeDeviceList gets it back. If the allocation fails, the result is null with a
// count of 0, and nothing is remembered.
kivo_device_info* HandOutDeviceList(DeviceKind kind, int* count) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    const auto& devices = ListOf(&state, kind).devices;
    // Never NULL, so that the caller's free always has something to release.
    auto* list = static_cast<kivo_device_info*>(
        std::malloc(std::max<size_t>(devices.size(), 1) * sizeof(kivo_device_info)));
    if (!list) {
        if (count) {
            *count = 0;
        }
        return nullptr;
    }
    if (!devices.empty()) {
        std::memcpy(list, devices.data(), devices.size() * sizeof(kivo_device_info));
    }
    if (count) {
        *count = static_cast<int>(devices.size());
    }
    state.devices.handed_out.insert(list);
    return list;
}

void FreeDeviceList(kivo_device_info* list) {
    if (!list) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        auto& handed_out = EngineCore::Get().state().devices.handed_out;
        // Only a pointer still in the set may reach free. Erasing it under the lock means that of
        // two calls with the same pointer only one releases it.
        if (!handed_out.erase(list)) {
            LogWarning("free of a device list the engine did not hand out ignored");
            return;
        }
    }
    std::free(list);
}

int UnfreedDeviceLists() {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    return static_cast<int>(EngineCore::Get().state().devices.handed_out.size());
}

const char* DefaultDeviceId(DeviceKind kind) {
    // The returned pointer refers to this thread's string, so it holds until the same thread calls
    // again, for any kind. Text that must last longer has to be copied.
    thread_local std::string id;
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    const auto& devices = ListOf(&EngineCore::Get().state(), kind).devices;
    id = devices.empty() ? std::string() : FieldText(devices.front().device_id);
    return id.c_str();
}

int UseDevice(DeviceKind kind, const char* device_id) {
    std::string id = Text(device_id);
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    DeviceList& list = ListOf(&EngineCore::Get().state(), kind);
    if (id.empty() && !list.devices.empty()) {
        id = FieldText(list.devices[0].device_id);  // "": the default device
    }
    // An empty ID with an empty list stays empty and is refused here; the current device is then
    // unchanged.
    if (!HasDevice(list, id)) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    list.current = id;
    return 0;
}

// Volumes are stored by ID alone, without the kind, and an ID that was never set reads as 100.
int DeviceVolume(DeviceKind kind, const char* device_id) {
    (void)kind;
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    const auto& volumes = EngineCore::Get().state().devices.volumes;
    auto volume = volumes.find(Text(device_id));
    return volume == volumes.end() ? 100 : volume->second;
}

int SetDeviceVolume(DeviceKind kind, const char* device_id, int volume) {
    const std::string id = Text(device_id);
    // Out-of-range values are clamped, not refused: 150 is stored and reported as 100, -5 as 0.
    volume = std::min(std::max(volume, 0), 100);
    {
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        EngineState& state = EngineCore::Get().state();
        if (!HasDevice(ListOf(&state, kind), id)) {
            return KIVO_ERROR_INVALID_PARAMETER;
        }
        state.devices.volumes[id] = volume;
    }
    const auto type = kind == DeviceKind::kMicrophone ? KIVO_AUDIO_DEVICE_TYPE_INPUT
                                                      : KIVO_AUDIO_DEVICE_TYPE_OUTPUT;
    // The lambda holds its own copy of the ID, so c_str() is taken from a string that lives as
    // long as the task.
    EngineCore::Get().PostEvent(
        [=] { emit::audio_device_volume_changed(type, id.c_str(), volume); });
    return 0;
}

// The ID is not checked against the lists, so an unknown device can be muted too. Repeating a mute
// or unmute changes nothing.
int MuteDevice(const char* device_id, bool mute) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    auto& muted = EngineCore::Get().state().devices.muted;
    if (mute) {
        muted.insert(Text(device_id));
    } else {
        muted.erase(Text(device_id));
    }
    return 0;
}

bool IsDeviceMuted(const char* device_id) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    return EngineCore::Get().state().devices.muted.count(Text(device_id)) > 0;
}

void ReplaceDevices(DeviceKind kind, const kivo_device_info* devices, int count) {
    // A null array counts as empty whatever the count says, so it removes the generated devices.
    // Negative counts become 0 and counts above 64 are cut.
    count = devices ? std::min(std::max(count, 0), kMaxDevices) : 0;
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    DeviceList& list = ListOf(&EngineCore::Get().state(), kind);
    SetListLocked(kind, &list, std::vector<kivo_device_info>(devices, devices + count),
                  list.machine);
}

// Runs for all three kinds even if nothing of a kind was found, so that machine devices missing
// from the new scan are removed and reported. The generated part is passed back unchanged.
void ApplyMachineDevicesLocked(EngineState* state, const std::vector<MachineDevice>& found) {
    for (DeviceKind kind : {DeviceKind::kMicrophone, DeviceKind::kSpeaker, DeviceKind::kCamera}) {
        std::vector<MachineDevice> of_kind;
        for (const MachineDevice& device : found) {
            if (device.kind == kind &&
                static_cast<int>(of_kind.size()) < kMaxDevices) {
                of_kind.push_back(device);
            }
        }
        DeviceList& list = ListOf(state, kind);
        SetListLocked(kind, &list, list.generated, std::move(of_kind));
    }
}

std::string CurrentMachineNodeLocked(const EngineState& state, DeviceKind kind) {
    const DeviceList& list = ListOf(state, kind);
    // Checked first because a machine device may share its ID with a generated one. The merged
    // list then holds the generated one, so there is no node to open.
    if (HasDevice(list.generated, list.current)) {
        return std::string();
    }
    for (const MachineDevice& device : list.machine) {
        if (EntryId(device) == list.current) {
            return device.node;
        }
    }
    return std::string();
}

int CurrentCameraHueShiftLocked(const EngineState& state) {
    return state.devices.cameras.current == "camera-1" ? 180 : 0;
}

void FailMachineDevice(DeviceKind kind, const std::string& node) {
    {
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        EngineState& state = EngineCore::Get().state();
        // Compares the node, not just the kind, so a late failure report for a device no longer in
        // use cannot displace the new choice.
        if (CurrentMachineNodeLocked(state, kind) != node) {
            return;  // another device was chosen meanwhile
        }
        DeviceList& list = ListOf(&state, kind);
        // The failed device stays in the list and can be chosen again; only the current choice
        // changes. Without generated devices, the current ID becomes empty.
        list.current =
            list.generated.empty() ? std::string() : FieldText(list.generated[0].device_id);
    }
    LogWarning("%s %s did not open or stopped; a generated one takes its place",
               ErrorNameOf(kind), node.c_str());
    EngineCore::Get().PostEvent([kind] {
        emit::device_error(KIVO_ERROR_DEVICE_OPEN_FAILED, ErrorNameOf(kind));
    });
}

}  // namespace strata
}  // namespace kivo
