// The transfer engine's log lines: "[tag][function][line]:message".
// Any thread. Messages never carry a secret; callers mask what could be one.
#pragma once

namespace KIVO {

constexpr const char* kLogTagDownload = "KEY_DOWNLOAD";
constexpr const char* kLogTagUpload = "KEY_UPLOAD";

void TransferLog(int level, const char* tag, const char* function, int line, const char* format,
                 ...) __attribute__((format(printf, 5, 6)));

}  // namespace KIVO

#define KIVO_TRANSFER_LOG(level, tag, ...) \
    ::KIVO::TransferLog(level, tag, __func__, __LINE__, __VA_ARGS__)
