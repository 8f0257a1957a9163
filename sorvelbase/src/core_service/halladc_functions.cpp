#include "core_service/halladc_functions.h"

#include <atomic>

namespace {

const HallaDcFunctions& realTable() {
    static const HallaDcFunctions table = realHallaDcFunctions();
    return table;
}

std::atomic<const HallaDcFunctions*> g_table{nullptr};

}  // namespace

HallaDcFunctions realHallaDcFunctions() {
    HallaDcFunctions table;
    table.getGuid = &kivo_halladc_systems_get_guid;
    table.getPlatformType = &kivo_halladc_systems_get_platform_type;
    table.getPlatformInfo = &kivo_halladc_systems_get_platform_info;
    table.startLogUpload = &d827409d83954a81;
    table.setLogUploadCallback = &d827409d83954a82;
    table.uploadLogNames = &d827409d83954a83;
    table.logUploadThreshold = &d827409d83954a84;
    table.logUploadZipPath = &d827409d83954a85;
    return table;
}

const HallaDcFunctions& hallaDc() {
    const HallaDcFunctions* table = g_table.load(std::memory_order_acquire);
    return table != nullptr ? *table : realTable();
}

void setHallaDcFunctions(const HallaDcFunctions* functions) {
    g_table.store(functions, std::memory_order_release);
}
