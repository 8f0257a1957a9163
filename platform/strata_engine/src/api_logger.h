// The engine's log writer for the libraries above it: finished lines into
// "kivowhiteboardviewlog.txt" of the folder set, rotated by size into
// "kivowhiteboardviewlog1.txt" ... "<max files>.txt". The last lines stay in
// memory with their level for the test header. Thread-safe.
#pragma once

#include <string>

namespace kivo {
namespace strata {

constexpr const char* kApiLogBaseName = "kivowhiteboardviewlog";

// Kept lines of `level` (0: any) containing `needle`.
int CountApiLogLines(int level, const std::string& needle);
void ResetApiLogger();

}  // namespace strata
}  // namespace kivo
