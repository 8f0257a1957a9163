// The machine's own cameras, microphones and speakers as the engine lists
// them, read from what the system reports: a V4L2 node's VIDIOC_QUERYCAP
// answer and ALSA's PCM name hints. Pure functions over those records, so
// that recorded answers parse as live ones do; the system calls that fetch
// them live in the engine (src/machine_scan.cpp).
//
// Texts from the system are outside input: cut at their field's width,
// made valid UTF-8 (a bad byte becomes U+FFFD) and free of control
// characters before they become names or IDs.
#pragma once

#include <linux/videodev2.h>

#include <cstddef>
#include <string>
#include <vector>

namespace kivo {
namespace strata {

enum class MachineKind { kMicrophone = 0, kSpeaker = 1, kCamera = 2 };

struct MachineDevice {
    MachineKind kind = MachineKind::kCamera;
    std::string id;    // what the engine's lists carry as the device ID
    std::string name;  // shown to the user
    std::string node;  // what opens it: a /dev/video path or an ALSA PCM name
};

// One record of snd_device_name_hint: its NAME, DESC and IOID values
// (IOID absent: both directions).
struct PcmHint {
    std::string name;
    std::string desc;
    std::string ioid;
    bool has_ioid = false;
};

// A capture node that can stream becomes a camera: the card's name, the bus
// information as ID (the node path when the driver gives none). Metadata,
// output-only and read()-only nodes give none.
bool CameraFromCapability(const std::string& node,
                          const v4l2_capability& capability,
                          MachineDevice* camera);

// Microphones and speakers from the hints: one per hardware PCM
// ("plughw:CARD=...,DEV=...", which converts any rate and format), named by the
// first line of its description, in the direction IOID gives, and the
// system's "default" while the machine has at least one such PCM.
std::vector<MachineDevice> AudioDevicesFromHints(const std::vector<PcmHint>& hints);

// `bytes` (up to the first NUL, at most `width`) as clean UTF-8.
std::string CleanDeviceText(const char* bytes, size_t width);

// N of a node named "video<N>" in /dev, -1 for any other name.
int VideoNodeNumber(const char* name);

// Collapses repeated IDs of one kind to the first (two nodes of one camera
// share its bus information).
void KeepFirstOfEachId(std::vector<MachineDevice>* devices);

}  // namespace strata
}  // namespace kivo
