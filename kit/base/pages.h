// Giving a large buffer's memory back to the system while it waits, keeping its address.
#pragma once

#include <cstddef>

namespace kit {

// The whole pages inside [data, data + bytes) go back to the system; the buffer stays valid and
// reads as zeros there until written again. For buffers a thread refills completely each time it
// uses them, so that an idle thread holds no memory for them.
void discardPages(void* data, size_t bytes);

}  // namespace kit
