// One arena per decoded answer: its values are carved from a few large blocks instead of one
// heap allocation each, and the blocks go when the last value of the answer does.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

class XobjectArena {
public:
    // Made with one use, the decoder's; the arena frees itself when its last use ends.
    static XobjectArena* create() { return new XobjectArena(); }
    XobjectArena(const XobjectArena&) = delete;
    XobjectArena& operator=(const XobjectArena&) = delete;

    // Room for `bytes` at `align` (a power of two up to alignof(std::max_align_t)); one more use
    // until it is given back. Only the decoding thread allocates.
    void* allocate(size_t bytes, size_t align);
    // Ends one use (a value given back, or the decoder done); any thread.
    void release() {
        if (uses_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

private:
    XobjectArena() = default;
    ~XobjectArena();

    static constexpr size_t kBlockBytes = 64 * 1024;
    using Block = std::unique_ptr<std::max_align_t[]>;
    std::atomic<size_t> uses_{1};
    std::vector<Block> blocks_;  // of kBlockBytes, handed back to a shared spare list at the end
    std::vector<Block> large_;   // single values larger than a block
    std::byte* next_ = nullptr;
    size_t left_ = 0;
};

// For std::allocate_shared: every value taken from the arena is one use of it, so a value kept
// after its answer keeps the arena (never a dangling block). Copies of the allocator are free.
template <class T>
struct XobjectArenaAllocator {
    using value_type = T;
    XobjectArena* arena;

    explicit XobjectArenaAllocator(XobjectArena* a) : arena(a) {}
    template <class U>
    XobjectArenaAllocator(const XobjectArenaAllocator<U>& other) : arena(other.arena) {}

    T* allocate(size_t n) { return static_cast<T*>(arena->allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T*, size_t) { arena->release(); }

    template <class U>
    bool operator==(const XobjectArenaAllocator<U>& other) const {
        return arena == other.arena;
    }
};

// The decoder's use of an arena, ended when the decode is over.
struct XobjectArenaUse {
    XobjectArena* arena = XobjectArena::create();
    XobjectArenaUse() = default;
    XobjectArenaUse(const XobjectArenaUse&) = delete;
    XobjectArenaUse& operator=(const XobjectArenaUse&) = delete;
    ~XobjectArenaUse() { arena->release(); }
};
