// The kinds of byte flow a reporter counts; the names are those of its log.
#pragma once

namespace kreporter {

enum TraceType {
    TRACE_TYPE_MEM_I_API = 0,    // a record is reported
    TRACE_TYPE_MEM_I_LOAD = 1,   // records are loaded from the store
    TRACE_TYPE_MEM_O_DONE = 2,   // a package is acknowledged
    TRACE_TYPE_MEM_O_DUMP = 3,   // records are dumped to the store
    TRACE_TYPE_DB_I_BACKUP = 4,  // a record is written to the store on arrival
    TRACE_TYPE_DB_I_EXIT = 5,    // never counted
    TRACE_TYPE_DB_O_DROP = 6,    // the store is trimmed
    TRACE_TYPE_DB_O_DONE = 7,    // stored records are deleted after an acknowledgement
};

}  // namespace kreporter
