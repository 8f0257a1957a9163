// Microphones, speakers and cameras: lists handed out as malloc'ed arrays
// that the caller frees (the engine counts the unfreed ones), the device in
// use, volumes and mutes. A list holds the generated devices first, then the
// machine's own (machine_scan.h); a machine device in use is opened by the
// media lanes, and one that fails gives way to a generated one.
#pragma once

#include <string>
#include <vector>

#include "platform/strata_engine/kivo_strata_engine.h"
#include "platform/strata_engine/src/engine_state.h"

namespace kivo {
namespace strata {

// Microphone 0, speaker 1, camera 2, as the test header numbers them.
using DeviceKind = MachineKind;

kivo_device_info* HandOutDeviceList(DeviceKind kind, int* count);
void FreeDeviceList(kivo_device_info* list);
int UnfreedDeviceLists();
// The first device's ID, as a text owned by the calling thread.
const char* DefaultDeviceId(DeviceKind kind);
// "" chooses the default device (the list's first).
int UseDevice(DeviceKind kind, const char* device_id);
int DeviceVolume(DeviceKind kind, const char* device_id);
int SetDeviceVolume(DeviceKind kind, const char* device_id, int volume);
int MuteDevice(const char* device_id, bool mute);
bool IsDeviceMuted(const char* device_id);
// Replaces the generated part of a list (test header) and reports the added
// and removed devices.
void ReplaceDevices(DeviceKind kind, const kivo_device_info* devices, int count);
// Replaces the machine's part of every list with what a scan found.
void ApplyMachineDevicesLocked(EngineState* state, const std::vector<MachineDevice>& found);

// What opens the current device when it is one of the machine's, else "".
std::string CurrentMachineNodeLocked(const EngineState& state, DeviceKind kind);
// The hue turn of the current generated camera (0 or 180 degrees).
int CurrentCameraHueShiftLocked(const EngineState& state);
// A machine device that did not open or stopped: unless another device was
// chosen meanwhile, the first generated device of its kind becomes current
// and device_error (KIVO_ERROR_DEVICE_OPEN_FAILED, "camera" / "microphone" /
// "speaker") follows. Takes the engine mutex.
void FailMachineDevice(DeviceKind kind, const std::string& node);

// 0 input, 1 output; anything else is not an audio device type.
bool AudioKindOf(int device_type, DeviceKind* kind);

}  // namespace strata
}  // namespace kivo
