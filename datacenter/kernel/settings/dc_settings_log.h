// Log statements of the settings, storage, platform and request code: the
// library log statement at levels 2 info, 3 warning, 4 error.
#pragma once

#include "datacenter/kernel/core/kivo_halla_dc_log.h"

#define DCS_INFO(fmt, ...) HALLADC_INFO(fmt, ##__VA_ARGS__)
#define DCS_WARN(fmt, ...) HALLADC_WARN(fmt, ##__VA_ARGS__)
#define DCS_ERROR(fmt, ...) HALLADC_ERROR(fmt, ##__VA_ARGS__)
