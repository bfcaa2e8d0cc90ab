#pragma once

namespace mnsx::soak {

// This process's resident set now and at its peak, in KiB, from /proc/self/status
// (VmRSS and VmHWM; 0 when the system does not tell), split into anonymous memory
// (heap, stacks, buffers) and file pages (program and library code read in as it is
// first run); and the heap bytes malloc has handed out and not had back, and those it
// holds in all.
struct ResidentMemory {
    long currentKiB = 0;
    long peakKiB = 0;
    long anonymousKiB = 0;
    long fileKiB = 0;
    long heapInUseKiB = 0;
    long heapHeldKiB = 0; // what malloc holds from the system, free chunks included
};
ResidentMemory residentMemory();

} // namespace mnsx::soak
