// The program's own folders, file-system space, file size and file copy.
//
// Plain C entry points; failures are returned as documented, argument
// errors also logged (tag "kivofile"). The folder texts are computed once,
// thread-safely, and live for the whole process.
#pragma once

#include "base/base_export.h"

extern "C" {

// Folder of the running executable with a trailing '/'; null when unknown.
KIVO_BASE_API const char* kivoio_getinstalldir();
KIVO_BASE_API const char* kivoio_getappdir();
// The install folder with its last component replaced by "Documents/";
// null when the install folder is unknown.
KIVO_BASE_API const char* kivoio_getdocdir();
// Free bytes of the file system holding `path` (0 on failure); the total
// goes to *totalBytes when given.
KIVO_BASE_API long long kivoio_fsinfo(const char* path, unsigned long long* totalBytes);
// Size of the file, 0 when it cannot be opened or sought.
KIVO_BASE_API long long kivoio_fsize(const char* path);
// Copies `from` to `to` in chunks of kKivoCopyChunk bytes. The destination
// is opened (and truncated) only after the source opened; false on any
// failure, including a short write.
KIVO_BASE_API bool kivoio_copyfile(const char* from, const char* to);

}  // extern "C"

constexpr long long kKivoCopyChunk = 512000;
