/*
 * Keeps one process-wide table for the push registration call, filled with the library's own
 * export on first use and replaced whole by setPushFunctions, where null restores the export.
 */
#include "old_controllers/push/kivo_push_functions.h"

namespace {

KivoPushFunctions realPushFunctions() {
    KivoPushFunctions table;
    table.registerMessageNotify = &kivo_halladc_push_reg_message_notify;
    return table;
}

KivoPushFunctions& current() {
    static KivoPushFunctions table = realPushFunctions();
    return table;
}

}  // namespace

const KivoPushFunctions& pushFunctions() {
    return current();
}

void setPushFunctions(const KivoPushFunctions* functions) {
    current() = functions != nullptr ? *functions : realPushFunctions();
}
