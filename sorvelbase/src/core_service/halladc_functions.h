// The data-centre library's exports that the application services call,
// through one table so tests can script what the library answers. The
// default is the library's own exports. Reading the table is thread-safe;
// replace it only while nothing calls through it.
#pragma once

#include "datacenter/kernel/exports/halladc_exports_system.h"

struct HallaDcFunctions {
    const char* (*getGuid)() = nullptr;
    int (*getPlatformType)() = nullptr;
    const char* (*getPlatformInfo)() = nullptr;
    // d827409d83954a81 to d827409d83954a85: start an upload (0 refused), the
    // result callback, the upload names, the threshold and the zip path
    // (both texts into a 1024-byte buffer).
    unsigned (*startLogUpload)(const char* text) = nullptr;
    void (*setLogUploadCallback)(kivo_halladc_upload_log_func fn, void* context) = nullptr;
    void (*uploadLogNames)(char* buffer) = nullptr;
    unsigned (*logUploadThreshold)() = nullptr;
    void (*logUploadZipPath)(char* buffer) = nullptr;
};

// The table in use.
const HallaDcFunctions& hallaDc();
// The library's own exports.
HallaDcFunctions realHallaDcFunctions();
// Tests: a table of their own; null restores the library's.
void setHallaDcFunctions(const HallaDcFunctions* functions);
