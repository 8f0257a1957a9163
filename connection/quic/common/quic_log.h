// The QUIC client library's log: lines below the level are not built; every
// line goes to the installed hook (standard error while none is). Any
// thread.
#pragma once

namespace kivo_quic {

enum Severity { kVerbose = -1, kInfo = 0, kWarning = 1, kError = 2, kFatal = 3 };

bool LogEnabled(int severity);
void Log(int severity, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace kivo_quic
