#include "datacenter/kernel/modules/room/room_attend_reporter.h"

#include <cstdint>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/room/room_attend_builtins.h"
#include "datacenter/kernel/reporter/kreporter.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

constexpr char kAppIdMark[] = "{app_id}";

}  // namespace

std::string AttendReportUrl(KivoHallaSettings& settings) {
    auto builtins = GetRoomAttendBuiltins();
    std::string host;
    if (settings.IsTestEnv() || settings.IsAlphaEnv()) {
        host = builtins->report_host_test;
    } else {
        host = builtins->report_host_release;
        const size_t mark = host.find(kAppIdMark);
        if (mark != std::string::npos)
            host.replace(mark, sizeof(kAppIdMark) - 1, std::to_string(settings.GetAppID()));
    }
    return "http://" + host + "/" + "kstats" + "/" + "speed";
}

kreporter::ReporterConfig BuildAttendReporterConfig(KivoHallaSettings& settings,
                                                    const std::string& app_signature,
                                                    const std::string& device_id) {
    kreporter::ReporterConfig config;
    config.name = "halla_native";
    config.app_id = static_cast<uint32_t>(settings.GetAppID());
    config.app_signature = app_signature;
    config.device_id = device_id;
    config.backup_priority = 0;
    config.base_dir = settings.GetAppDataFolder();
    config.dump_threshold_mb = 10;
    config.store_limit_mb = 100;
    config.package_bytes = 3000;
    config.speed_kbps = 0;
    config.extra_fields["halla_version"] = settings.GetAppVersionString();
    config.extra_fields["gateway_version"] = settings.GetExternVersion();
    config.extra_fields["halladc_version"] = KivoHallaDCImpl::GetSDKVersion();
    config.extra_fields["system_version"] = settings.GetAppInfo("system_version");
    config.url = AttendReportUrl(settings);
    return config;
}

std::map<std::string, std::string> BuildAttendCommonInfo(KivoHallaSettings& settings,
                                                         const std::string& device_id) {
    return {
        {"uid", std::to_string(settings.GetUintUserIDNew())},
        {"room_id", settings.GetCurrentConferenceID()},
        {"room_type", std::to_string(settings.GetCurrentMeetingType())},
        {"deviceid", device_id},
    };
}

void RestartReporterForRoom(kreporter::Reporter& reporter,
                            KivoHallaSettings& settings,
                            const std::string& app_signature,
                            const std::string& device_id) {
    reporter.Uninit();
    reporter.Init(BuildAttendReporterConfig(settings, app_signature, device_id));
    reporter.SetCommonInfo(BuildAttendCommonInfo(settings, device_id));
}

}  // namespace KIVO
