// The engine's log: lines go to "kivo_strata_engine.log" in the configured
// log folder when one is set, warnings and errors also to standard error,
// and the last lines stay in memory for the test header's log queries.
// Thread-safe. Never pass a secret in clear: mask it with MaskSecret.
#pragma once

#include <string>

namespace kivo {
namespace strata {

void LogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Later lines are also written to <folder>/kivo_strata_engine.log; an empty
// folder stops the file.
void SetLogFolder(const std::string& folder);
// Lines kept in memory that contain `needle`.
int CountLogLines(const std::string& needle);
void ClearLogLines();

// The first two characters and the length: "ab***(40)".
std::string MaskSecret(const std::string& secret);

}  // namespace strata
}  // namespace kivo
