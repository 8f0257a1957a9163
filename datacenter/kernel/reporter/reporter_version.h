// The version field a reporter adds to every record.
#pragma once

namespace kreporter {

constexpr const char kVersionFieldName[] = "#reporter_version";
constexpr const char kReporterVersion[] = "0.0.0.1";

}  // namespace kreporter
