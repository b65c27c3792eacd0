// One arena per decoded answer: its values are carved from a few large blocks instead of one
// heap allocation each, and the blocks go when the last value of the answer does.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class XobjectArena {
public:
    // Made with one use, the decoder's; the arena frees itself when its last use ends.
    static XobjectArena* create() { return new XobjectArena(); }
    XobjectArena(const XobjectArena&) = delete;
    XobjectArena& operator=(const XobjectArena&) = delete;

    // Room for `bytes` at `align` (a power of two up to alignof(std::max_align_t)); one more use
    // until it is given back. Only the decoding thread allocates, and it counts these uses aside
    // (no atomic step per value) until finishDecoding().
    void* allocate(size_t bytes, size_t align) {
        ++made_;
        // align is a power of two: the padding is a mask, not a division.
        const size_t pad = (0 - reinterpret_cast<uintptr_t>(next_)) & (align - 1);
        if (next_ && pad + bytes <= left_) {
            std::byte* at = next_ + pad;
            next_ = at + bytes;
            left_ -= pad + bytes;
            return at;
        }
        return allocateInNewBlock(bytes);
    }
    // Room that lives as long as the arena without being a use of it: for the bytes of a value
    // that already holds one (a text's). The decoding thread only.
    void* allocateUncounted(size_t bytes, size_t align) {
        --made_;
        return allocate(bytes, align);
    }
    // Ends one use (a value given back); any thread.
    void release() {
        if (uses_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    // The decoder is done: the uses of the values it made join the shared count, and its own
    // use ends. Called once, by the decoding thread, before any value leaves it.
    void finishDecoding() {
        uses_.fetch_add(made_ - kDecoding, std::memory_order_acq_rel);
        release();
    }

private:
    XobjectArena() = default;
    ~XobjectArena();
    // Room at the start of a block of its own, or of a fresh one.
    void* allocateInNewBlock(size_t bytes);

    static constexpr size_t kBlockBytes = 64 * 1024;
    // Carried by the count while decoding, so that values given back meanwhile (a decode that
    // fails drops what it made) never bring it to zero before the made ones are counted.
    static constexpr int64_t kDecoding = int64_t{1} << 60;
    using Block = std::unique_ptr<std::max_align_t[]>;
    std::atomic<int64_t> uses_{1 + kDecoding};
    int64_t made_ = 0;  // values made so far; the decoding thread only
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
    ~XobjectArenaUse() { arena->finishDecoding(); }
};
