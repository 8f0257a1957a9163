// The Linux layer under the platform information: what the other platform
// asks of its frameworks (UUID bytes, caches folder, uname, task usage),
// answered from /dev/urandom, the XDG folders, uname and /proc. Reentrant.
#pragma once

#include <array>
#include <string>

namespace KIVO {
namespace PLATFORM {

// 16 random bytes laid out as a version-4 UUID.
std::array<unsigned char, 16> RandomUuidBytesLinux();
// "<prefix>_<machine with ',' as '.'>_<release>"; empty when uname fails.
std::string GetPlatformInfoLinux(const std::string& prefix);
// $XDG_CACHE_HOME, else $HOME/.cache, with "KivoLogs" appended; empty when
// neither is known.
std::string GetLogFolderLinux();
// $XDG_DOCUMENTS_DIR, else $HOME/Documents; empty when unknown.
std::string GetStoragePathLinux();
// CPU time of the process over the wall time since the previous call, in
// percent of one core (100 per busy thread), over a window of at least
// 100 ms (a call waits for the rest). -1 when the clocks fail.
double GetCPUUsageLinux();
// Resident set size from /proc/self/statm in MB; -1 when unreadable.
double GetMemoryUsageLinux();

}  // namespace PLATFORM
}  // namespace KIVO
