#include "kit/base/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace kit {

void discardPages(void* data, size_t bytes) {
    if (!data || bytes == 0) return;
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) / page * page;
    // Only pages wholly inside the buffer: the bytes around it (an allocator's bookkeeping) stay.
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

}  // namespace kit
