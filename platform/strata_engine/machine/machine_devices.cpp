/*
 * Builds MachineDevice entries from V4L2 capability records and ALSA name hints. IDs and display
 * names pass through CleanDeviceText, while `node` keeps the system's raw text because it has to
 * open the device again. Audio hints are filtered, given directions and collapsed to one entry per
 * ID in a single call. Cameras are converted one node at a time, so collapsing their repeats with
 * KeepFirstOfEachId is left to whoever gathers them. The functions keep no state between calls.
 */
#include "platform/strata_engine/machine/machine_devices.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

namespace kivo {
namespace strata {
namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at `at`, 0 when it is not one.
size_t SequenceLength(const unsigned char* text, size_t at, size_t size) {
    // The lead byte gives the length, the smallest code point that length may carry, and the first
    // bits of the code. For C3 A9 the lead gives length 2 and code 3, and the loop makes it (3 <<
    // 6) | 0x29 = 0xE9. `at` must be below `size`.
    const unsigned char lead = text[at];
    size_t length = 0;
    unsigned int min = 0;
    unsigned int code = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
        code = lead & 0x07;
    } else {
        // A continuation byte with no lead (0x80 to 0xBF), or 0xF8 and above, which starts no
        // UTF-8 sequence.
        return 0;
    }
    // A character cut in half by the end of the field counts as malformed; without this test the
    // loop would read past it.
    if (at + length > size) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((text[at + i] & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (text[at + i] & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The conditional covers the whole chain of ORs. `min` rejects overlong forms: C0 80 decodes
    // to 0, below the 0x80 that two bytes must at least carry. Surrogates belong to UTF-16 and are
    // not valid here.
    return code < min || code > 0x10FFFF || surrogate ? 0 : length;
}

// Strips spaces alone, which is enough because CleanDeviceText has turned control characters into
// spaces by then.
std::string Trimmed(std::string text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Without a newline find gives npos, and substr then returns the whole text.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Adds up to two entries for one PCM. A missing IOID gives a microphone and a speaker with the
// same ID, "Input" or "Output" gives one of them, and any other value gives none.
void AddInDirections(const PcmHint& hint, const std::string& name,
                     std::vector<MachineDevice>* devices) {
    const bool input = !hint.has_ioid || hint.ioid == "Input";
    const bool output = !hint.has_ioid || hint.ioid == "Output";
    const std::string id = CleanDeviceText(hint.name.data(), hint.name.size());
    if (input) {
        devices->push_back(MachineDevice{MachineKind::kMicrophone, id, name, hint.name});
    }
    if (output) {
        devices->push_back(MachineDevice{MachineKind::kSpeaker, id, name, hint.name});
    }
}

}  // namespace

// `width` is an upper limit, so a fixed-size field with no terminator is read no further than its
// end. The result can be longer than the input, since a bad byte grows into the three bytes of the
// replacement. Null gives an empty string.
std::string CleanDeviceText(const char* bytes, size_t width) {
    if (!bytes) {
        return std::string();
    }
    const void* end = std::memchr(bytes, 0, width);
    const size_t size = end ? static_cast<const char*>(end) - bytes : width;
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    std::string out;
    for (size_t at = 0; at < size;) {
        const size_t length = SequenceLength(text, at, size);
        if (length == 0) {
            out += kReplacement;
            // Skips one byte and not the length its lead claimed, so a good character right after
            // a bad byte survives: C3 followed by "A" gives the replacement and then "A".
            ++at;
        } else if (length == 1 && (text[at] < 0x20 || text[at] == 0x7F)) {
            // A space and not nothing, so that words stay apart: "USB", a tab and "Cam" become
            // "USB Cam".
            out += ' ';
            ++at;
        } else {
            out.append(bytes + at, length);
            at += length;
        }
    }
    return Trimmed(out);
}

// `camera` is written on success alone; on false it keeps what it held.
bool CameraFromCapability(const std::string& node,
                          const v4l2_capability& capability,
                          MachineDevice* camera) {
    // A node's own abilities are in device_caps when the driver fills it.
    const __u32 caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps
                                                                        : capability.capabilities;
    // Single-planar capture through mmap'ed buffers is what the capture reads.
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) {
        return false;
    }
    MachineDevice found;
    found.kind = MachineKind::kCamera;
    found.node = node;
    found.name = CleanDeviceText(reinterpret_cast<const char*>(capability.card),
                                 sizeof(capability.card));
    found.id = CleanDeviceText(reinterpret_cast<const char*>(capability.bus_info),
                               sizeof(capability.bus_info));
    // The ID's fallback comes before the name's, because an empty name borrows the ID. A driver
    // that fills neither field gives a camera whose ID and name are both the node path.
    if (found.id.empty()) {
        found.id = node;
    }
    if (found.name.empty()) {
        found.name = found.id;
    }
    *camera = std::move(found);
    return true;
}

// With hints "default", "hw:CARD=A,DEV=0" and "plughw:CARD=A,DEV=0", none with an IOID, the list
// is default microphone, default speaker, A's microphone, A's speaker. The "hw" entry is passed
// over.
std::vector<MachineDevice> AudioDevicesFromHints(const std::vector<PcmHint>& hints) {
    std::vector<MachineDevice> devices;
    const PcmHint* system_default = nullptr;
    for (const PcmHint& hint : hints) {
        if (hint.name == "default") {
            // The first "default" wins. It is set aside until the loop ends, because it is listed
            // only if some hardware PCM was found. The pointer stays valid since `hints` does not
            // change.
            system_default = system_default ? system_default : &hint;
            continue;
        }
        if (!StartsWith(hint.name, "plughw:")) {
            continue;  // raw, routed, mixing and plug-in PCMs of the same cards
        }
        // The full description's size is just an upper bound here: the first line is no longer
        // than that, and its terminating NUL ends the scan.
        std::string name = CleanDeviceText(FirstLine(hint.desc).c_str(), hint.desc.size());
        if (name.empty()) {
            name = CleanDeviceText(hint.name.data(), hint.name.size());
        }
        AddInDirections(hint, name, &devices);
    }
    if (system_default && !devices.empty()) {
        std::string name =
            CleanDeviceText(FirstLine(system_default->desc).c_str(), system_default->desc.size());
        std::vector<MachineDevice> with_default;
        AddInDirections(*system_default, name.empty() ? std::string("default") : name,
                        &with_default);
        // Goes in front of the hardware PCMs, so the system's default leads the entries of its
        // kind.
        devices.insert(devices.begin(), with_default.begin(), with_default.end());
    }
    KeepFirstOfEachId(&devices);
    return devices;
}

// Asking for a digit right after "video" shuts out the sign or blanks that strtol would accept.
// "video10" gives 10; "video", "video-1", "video2x" and "video4096" give -1. A number too long for
// strtol comes back as the largest long and fails the same limit.
int VideoNodeNumber(const char* name) {
    if (std::strncmp(name, "video", 5) != 0 || name[5] < '0' || name[5] > '9') {
        return -1;
    }
    char* rest = nullptr;
    const long number = std::strtol(name + 5, &rest, 10);
    return *rest == '\0' && number < 4096 ? static_cast<int>(number) : -1;
}

// The kind is part of the key, so a microphone and a speaker with one ID both stay. The survivors
// keep their order.
void KeepFirstOfEachId(std::vector<MachineDevice>* devices) {
    std::set<std::pair<int, std::string>> seen;
    devices->erase(std::remove_if(devices->begin(), devices->end(),
                                  [&](const MachineDevice& device) {
                                      // emplace reports whether the pair was new. `seen` is
                                      // captured by reference, so copies that remove_if makes of
                                      // the predicate share one set.
                                      return !seen.emplace(static_cast<int>(device.kind),
                                                           device.id)
                                                  .second;
                                  }),
                   devices->end());
}

}  // namespace strata
}  // namespace kivo
