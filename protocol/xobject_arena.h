// One arena per decoded answer: its values are carved from a few large blocks instead of one
// heap allocation each, and the blocks go when the last value of the answer does.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class XobjectArena {
public:
    XobjectArena() = default;
    ~XobjectArena();
    XobjectArena(const XobjectArena&) = delete;
    XobjectArena& operator=(const XobjectArena&) = delete;

    // Room for `bytes` at `align` (a power of two up to alignof(std::max_align_t)).
    void* allocate(size_t bytes, size_t align);

private:
    static constexpr size_t kBlockBytes = 64 * 1024;
    using Block = std::unique_ptr<std::max_align_t[]>;
    std::vector<Block> blocks_;  // of kBlockBytes, handed back to a shared spare list at the end
    std::vector<Block> large_;   // single values larger than a block
    std::byte* next_ = nullptr;
    size_t left_ = 0;
};

// For std::allocate_shared: each value's control block holds a share of the arena, so a value
// kept after its answer keeps the arena (never a dangling block). Freeing is the arena's.
template <class T>
struct XobjectArenaAllocator {
    using value_type = T;
    std::shared_ptr<XobjectArena> arena;

    explicit XobjectArenaAllocator(std::shared_ptr<XobjectArena> a) : arena(std::move(a)) {}
    template <class U>
    XobjectArenaAllocator(const XobjectArenaAllocator<U>& other) : arena(other.arena) {}

    T* allocate(size_t n) { return static_cast<T*>(arena->allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T*, size_t) {}

    template <class U>
    bool operator==(const XobjectArenaAllocator<U>& other) const {
        return arena == other.arena;
    }
};
