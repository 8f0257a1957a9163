// Every program the recording code starts, noted in one process-wide list:
// the recorder is the only one (no shell, no helper, no elevated process).
// Tests read the list to show that. Thread-safe.
#pragma once

#include <QStringList>

namespace recorder_launches {

void note(const QString& program);
QStringList programs();
void clear();

}  // namespace recorder_launches
