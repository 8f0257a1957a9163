// The configuration record a reporter is initialised with.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace kreporter {

struct ReporterConfig {
    std::string name;           // sent as "product" in every package
    uint32_t app_id = 0;        // sent as "appid"; part of the store's folder name
    std::string app_signature;  // its first 32 characters key the package signature
    std::string device_id;      // used when the common fields carry no device identity
    // Records of priority 0, or of a priority not above this, are stored on arrival.
    uint32_t backup_priority = 0;
    std::string base_dir;        // holds "kreporter/" with the store and the log
    int dump_threshold_mb = 10;  // queued bytes above which records move to the store
    int store_limit_mb = 100;    // limit of the estimated store size
    int package_bytes = 3000;    // record bytes per package; queued level that starts uploads
    int speed_kbps = 100;        // upload limit, 1 KB = 1024 bytes; 0 means no limit
    std::map<std::string, std::string> extra_fields;  // added to every record
    std::string url;                                  // the report endpoint
};

}  // namespace kreporter
