#include "protocol/xobject_arena.h"

#include <cstdint>
#include <mutex>
#include <new>

namespace {

constexpr size_t kUnit = sizeof(std::max_align_t);
// Blocks of finished answers wait here for the next one, so that decoding neither asks the heap
// for large pieces nor touches fresh pages every time. Bounded (8 MiB, an answer of a couple of
// megabytes with its texts): the rest go back to the heap.
constexpr size_t kMaxSpareBlocks = 128;

std::mutex g_spareMutex;
std::vector<std::unique_ptr<std::max_align_t[]>>& spareBlocks() {
    static auto* spare = new std::vector<std::unique_ptr<std::max_align_t[]>>();  // never destroyed
    return *spare;
}

}  // namespace

XobjectArena::~XobjectArena() {
    std::lock_guard lock(g_spareMutex);
    auto& spare = spareBlocks();
    for (Block& b : blocks_) {
        if (spare.size() >= kMaxSpareBlocks) break;
        spare.push_back(std::move(b));
    }
}

void* XobjectArena::allocateInNewBlock(size_t bytes) {
    if (bytes > kBlockBytes) {
        large_.emplace_back(new std::max_align_t[(bytes + kUnit - 1) / kUnit]);
        return large_.back().get();
    }
    Block block;
    {
        std::lock_guard lock(g_spareMutex);
        auto& spare = spareBlocks();
        if (!spare.empty()) {
            block = std::move(spare.back());
            spare.pop_back();
        }
    }
    if (!block) block.reset(new std::max_align_t[kBlockBytes / kUnit]);
    blocks_.push_back(std::move(block));
    std::byte* start = reinterpret_cast<std::byte*>(blocks_.back().get());
    next_ = start + bytes;
    left_ = kBlockBytes - bytes;
    return start;
}
