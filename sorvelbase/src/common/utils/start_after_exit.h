// Starting the program anew once this process is gone (the restart for a new
// interface language).
//
// The new process starts only after this one has ended, so it never finds
// this one's data stores, log files or sockets still open, and it inherits
// none of its descriptors but standard input, output and error. The program
// gets no arguments and this process's environment and working folder.
//
// Threads: any; it forks, and the child does only async-signal-safe work
// before its exec. Errors: false when the start could not be arranged (no
// such program, no pipe or process to spare).
#pragma once

#include <QString>

namespace start_after_exit {

// `program`: a path, or a name looked up in PATH.
bool start(const QString& program);

}  // namespace start_after_exit
