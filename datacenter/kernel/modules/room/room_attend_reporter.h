// The event reporter's fresh start after a successful room login: its
// configuration, the report URL of the environment and the room's common
// fields. Runs on "halladc_mt"; the reporter posts its own work.
#pragma once

#include <map>
#include <string>

#include "datacenter/kernel/reporter/reporter_config.h"

namespace kreporter {
class Reporter;
}

namespace KIVO {

class KivoHallaSettings;

// "http://" + the report host of the environment + "/kstats/speed".
std::string AttendReportUrl(KivoHallaSettings& settings);
kreporter::ReporterConfig BuildAttendReporterConfig(KivoHallaSettings& settings,
                                                    const std::string& app_signature,
                                                    const std::string& device_id);
// "uid", "room_id", "room_type" and "deviceid".
std::map<std::string, std::string> BuildAttendCommonInfo(KivoHallaSettings& settings,
                                                         const std::string& device_id);
// Uninit, Init with the configuration, SetCommonInfo.
void RestartReporterForRoom(kreporter::Reporter& reporter,
                            KivoHallaSettings& settings,
                            const std::string& app_signature,
                            const std::string& device_id);

}  // namespace KIVO
