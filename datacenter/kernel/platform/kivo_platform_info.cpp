/*
 * Passes each query to the Linux layer, taking the platform prefix from the built-in settings and
 * logging the two usage figures on the way through.
 */
#include "datacenter/kernel/platform/kivo_platform_info.h"

#include "datacenter/kernel/platform/kivo_platform_linux.h"
#include "datacenter/kernel/settings/dc_settings_log.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"

namespace KIVO {

namespace PLATFORM {
std::string GetPlatformInfo() {
    return GetPlatformInfoLinux(Builtins()->platform_prefix);
}
}  // namespace PLATFORM

namespace FS {
std::string GetDefaultLogFolder() {
    return PLATFORM::GetLogFolderLinux();
}
}  // namespace FS

namespace HARDWAREMONITOR {
double GetCPUUsage() {
    // Can take about 100 ms or more, because the Linux layer sleeps until its measuring window is
    // long enough.
    const double usage = PLATFORM::GetCPUUsageLinux();
    DCS_INFO("[GetCPUUsage] , usage: %lf", usage);
    return usage;
}

double GetMemoryUsage() {
    const double usage = PLATFORM::GetMemoryUsageLinux();
    DCS_INFO("[GetMemoryUsage] usage:%lf MB", usage);
    return usage;
}
}  // namespace HARDWAREMONITOR

}  // namespace KIVO
