// The transfer engine's log lines, through the library's log front:
// "[tag][function][line]:message". Messages never carry a secret; callers
// mask what could be one.
#pragma once

#include "docsview/sdk/kivo_docs_log.h"

namespace KIVO {

constexpr const char* kLogTagDownload = "KEY_DOWNLOAD";
constexpr const char* kLogTagUpload = "KEY_UPLOAD";

}  // namespace KIVO

#define KIVO_TRANSFER_LOG(level, tag, ...) KIVO_DOCS_LOG(level, tag, __VA_ARGS__)
