// Log statements of the uploader: lines of the library log at level 2 info,
// 3 warning and 4 error.
#pragma once

#include "datacenter/kernel/core/kivo_halla_dc_log.h"

#define UPLOAD_INFO(fmt, ...) HALLADC_LOG(::KIVO::kDCLogInfo, fmt, ##__VA_ARGS__)
#define UPLOAD_WARN(fmt, ...) HALLADC_LOG(::KIVO::kDCLogWarn, fmt, ##__VA_ARGS__)
#define UPLOAD_ERROR(fmt, ...) HALLADC_LOG(::KIVO::kDCLogError, fmt, ##__VA_ARGS__)
