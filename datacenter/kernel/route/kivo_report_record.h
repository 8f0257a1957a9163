// The records the router hands to the event reporter.
//
// {"report_type":"<type>", "api":"<api>","param":<param>}: the parameter or
// result text goes in as it is when it is JSON, otherwise as a JSON string,
// so every record is valid JSON. Secrets are masked first. Pure; any thread.
#pragma once

#include <string>

namespace KIVO {

std::string BuildReportRecord(const char* type, const std::string& api, const std::string& param);

}  // namespace KIVO
