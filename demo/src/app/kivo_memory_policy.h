// The allocator's policy of the demo process, so that classes joined one
// after another leave the process as large as it was. Main thread.
#pragma once

namespace kivo_halla_demo {

// Large blocks (frames, pictures, window buffers) are mapped on their own
// and go back to the system once freed, and the threads share two heaps.
// Call once, first thing at start-up, before the libraries start threads.
void setAllocatorPolicy();

// Once the events queued now have run (a closed room's windows deleted
// later among them), gives the heaps' free pages back to the system.
void returnFreedMemorySoon();

}  // namespace kivo_halla_demo
