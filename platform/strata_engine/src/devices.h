// Microphones, speakers and cameras: lists handed out as malloc'ed arrays
// that the caller frees (the engine counts the unfreed ones), the device in
// use, volumes and mutes.
#pragma once

#include "platform/strata_engine/kivo_strata_engine.h"

namespace kivo {
namespace strata {

enum class DeviceKind { kMicrophone = 0, kSpeaker = 1, kCamera = 2 };

kivo_device_info* HandOutDeviceList(DeviceKind kind, int* count);
void FreeDeviceList(kivo_device_info* list);
int UnfreedDeviceLists();
// The first device's ID, as a text owned by the calling thread.
const char* DefaultDeviceId(DeviceKind kind);
int UseDevice(DeviceKind kind, const char* device_id);
int DeviceVolume(DeviceKind kind, const char* device_id);
int SetDeviceVolume(DeviceKind kind, const char* device_id, int volume);
int MuteDevice(const char* device_id, bool mute);
bool IsDeviceMuted(const char* device_id);
// Replaces a list (test header) and reports the added and removed devices.
void ReplaceDevices(DeviceKind kind, const kivo_device_info* devices, int count);

// 0 input, 1 output; anything else is not an audio device type.
bool AudioKindOf(int device_type, DeviceKind* kind);

}  // namespace strata
}  // namespace kivo
