/*
 * Takes one snapshot from the kernel's status text and from glibc's heap counters.
 */
#include "residentmemory.h"

#include <fstream>

#include <malloc.h>
#include <string>

namespace mnsx::soak {

ResidentMemory residentMemory()
{
    ResidentMemory memory;
    std::ifstream status("/proc/self/status");
    std::string field;
    // Read word by word, so units and other fields simply match nothing; if the file cannot be
    // opened, the fields stay 0.
    while (status >> field) {
        if (field == "VmRSS:")
            status >> memory.currentKiB;
        else if (field == "VmHWM:")
            status >> memory.peakKiB;
        else if (field == "RssAnon:")
            status >> memory.anonymousKiB;
        else if (field == "RssFile:")
            status >> memory.fileKiB;
    }
    const struct mallinfo2 heap = mallinfo2();
    // Blocks malloc maps separately are not part of arena or uordblks, so both sums add hblkhd.
    memory.heapInUseKiB = static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
    memory.heapHeldKiB = static_cast<long>((heap.arena + heap.hblkhd) / 1024);
    return memory;
}

} // namespace mnsx::soak
