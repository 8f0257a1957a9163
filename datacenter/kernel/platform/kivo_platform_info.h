// Platform text, default log folder and process usage of the data-centre
// library, forwarding to the Linux layer. Reentrant.
#pragma once

#include <string>

namespace KIVO {

namespace PLATFORM {
// "<prefix>_<machine, ',' as '.'>_<kernel release>"; the prefix is a setting.
std::string GetPlatformInfo();
}  // namespace PLATFORM

namespace FS {
// The user's caches folder + "KivoLogs"; empty when unknown.
std::string GetDefaultLogFolder();
}  // namespace FS

namespace HARDWAREMONITOR {
// Percent of one core since the previous call (see GetCPUUsageLinux); -1 on failure.
double GetCPUUsage();
// Resident memory in MB; -1 on failure.
double GetMemoryUsage();
}  // namespace HARDWAREMONITOR

}  // namespace KIVO
