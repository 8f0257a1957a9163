// The fake recorder's side file: one line per event, flushed at once so a
// crash or a kill leaves what happened before it. The file is named by the
// environment variable KIVO_FAKE_RECORDER_REPORT; without it nothing is
// written.
#pragma once

#include <QString>

namespace fake_recorder {

void report(const QString& line);

}  // namespace fake_recorder
