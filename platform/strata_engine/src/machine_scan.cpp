/*
 * Turns the machine's cameras and sound devices into engine device lists. Each scan runs as one
 * tick: it takes recorded records from the engine state or else asks the system, converts them to
 * devices, and applies the result to the state. The engine mutex is taken twice, for picking the
 * source and for applying, and is free during the slow reading between. Starting, stopping and the
 * blocking scan all go through the events lane, which runs the tick.
 */
#include "platform/strata_engine/src/machine_scan.h"

#include <alsa/asoundlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "platform/strata_engine/src/devices.h"
#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/pcm_hints_signature.h"

namespace kivo {
namespace strata {
namespace {

constexpr int kScanIntervalMs = 2000;
constexpr int kMaxVideoNodes = 64;

std::vector<int> VideoNodeNumbers() {
    std::vector<int> numbers;
    DIR* dev = opendir("/dev");
    if (!dev) {
        return numbers;
    }
    while (dirent* entry = readdir(dev)) {
        const int number = VideoNodeNumber(entry->d_name);
        if (number >= 0 && static_cast<int>(numbers.size()) < kMaxVideoNodes) {
            numbers.push_back(number);
        }
    }
    closedir(dev);
    // readdir gives no useful order, so the sort makes the lowest node number come first in every
    // scan.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool QueryCapability(const std::string& path, v4l2_capability* capability) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    std::memset(capability, 0, sizeof(*capability));
    int result;
    // A signal can break off the ioctl with EINTR, which says nothing about the device, so the
    // query is repeated.
    do {
        result = ioctl(fd, VIDIOC_QUERYCAP, capability);
    } while (result < 0 && errno == EINTR);
    close(fd);
    return result == 0;
}

// ALSA returns a malloc'd string or null. Both null and "" become empty text; only `present` tells
// them apart.
std::string HintValue(void* hint, const char* id, bool* present) {
    char* value = snd_device_name_get_hint(hint, id);
    if (present) {
        *present = value != nullptr;
    }
    std::string text = value ? value : "";
    std::free(value);
    return text;
}

std::vector<PcmHint> ReadPcmHints() {
    std::vector<PcmHint> hints;
    void** list = nullptr;
    if (snd_device_name_hint(-1, "pcm", &list) < 0 || !list) {
        return hints;
    }
    for (void** hint = list; *hint; ++hint) {
        PcmHint record;
        record.name = HintValue(*hint, "NAME", nullptr);
        record.desc = HintValue(*hint, "DESC", nullptr);
        // In ALSA a missing IOID means that the PCM works in both directions, so its absence is
        // recorded and not just read as empty text.
        record.ioid = HintValue(*hint, "IOID", &record.has_ioid);
        hints.push_back(std::move(record));
    }
    snd_device_name_free_hint(list);
    return hints;
}

// The PCM hints, read again only once what they depend on changed.
std::vector<PcmHint> CurrentPcmHints() {
    struct Kept {
        std::mutex mutex;
        bool read = false;
        std::string signature;
        std::vector<PcmHint> hints;
    };
    static auto* kept = new Kept();
    // The signature is taken before the hints: a change during the read leaves the older signature
    // stored, and the next scan reads again.
    std::string signature = PcmHintsSignature();
    std::lock_guard<std::mutex> lock(kept->mutex);
    if (!kept->read || signature != kept->signature) {
        kept->hints = ReadPcmHints();
        kept->signature = std::move(signature);
        kept->read = true;
    }
    return kept->hints;
}

void ScanTick() {
    std::shared_ptr<const MachineRecords> recorded;
    {
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        recorded = EngineCore::Get().state().fake.machine_records;
    }
    // The system is read without the engine mutex: ALSA may take a while.
    const std::vector<MachineDevice> found =
        MachineDevicesOf(recorded ? *recorded : ReadSystemRecords());
    // The state may have changed while the mutex was free, so nothing but the found devices is
    // carried over to here.
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    ApplyMachineDevicesLocked(&EngineCore::Get().state(), found);
}

}  // namespace

MachineRecords ReadSystemRecords() {
    MachineRecords records;
    for (int number : VideoNodeNumbers()) {
        MachineRecords::Node node;
        node.path = "/dev/video" + std::to_string(number);
        if (QueryCapability(node.path, &node.capability)) {
            records.nodes.push_back(node);
        }
    }
    records.hints = CurrentPcmHints();
    return records;
}

std::vector<MachineDevice> MachineDevicesOf(const MachineRecords& records) {
    std::vector<MachineDevice> devices;
    for (const MachineRecords::Node& node : records.nodes) {
        MachineDevice camera;
        if (CameraFromCapability(node.path, node.capability, &camera)) {
            devices.push_back(camera);
        }
    }
    // Duplicates are dropped before the audio devices are appended, so this step sees cameras
    // only.
    KeepFirstOfEachId(&devices);
    const std::vector<MachineDevice> audio = AudioDevicesFromHints(records.hints);
    devices.insert(devices.end(), audio.begin(), audio.end());
    return devices;
}

void StartMachineScanLocked(EngineState* state) {
    EngineCore& core = EngineCore::Get();
    core.CancelTimer(Lane::kEvents, &state->devices.scan_timer);
    // The first scan is posted, not called: ScanTick locks the engine mutex, which the caller of
    // this function already holds.
    core.PostEvent(ScanTick);
    state->devices.scan_timer = core.AddTimer(Lane::kEvents, kScanIntervalMs, ScanTick);
}

void StopMachineScanLocked(EngineState* state) {
    EngineCore::Get().CancelTimer(Lane::kEvents, &state->devices.scan_timer);
}

// Must be called without the engine mutex, because the tick being waited for needs it.
void ScanMachineDevicesNow() {
    EngineCore::Get().lane(Lane::kEvents).RunAndWait(ScanTick);
}

}  // namespace strata
}  // namespace kivo
