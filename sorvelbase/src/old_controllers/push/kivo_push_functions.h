// The data-centre library's push registration, through one table so tests
// can take the callback and call it from a thread of their own. The default
// is the library's own export. Replace it only while nothing calls through it.
#pragma once

#include "datacenter/kernel/exports/halladc_exports_system.h"

struct KivoPushFunctions {
    void (*registerMessageNotify)(kivo_halladc_push_message_func fn, void* context) = nullptr;
};

// The table in use.
const KivoPushFunctions& pushFunctions();
// Tests: a table of their own; null restores the library's.
void setPushFunctions(const KivoPushFunctions* functions);
