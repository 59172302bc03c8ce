#include "engine/core/ObjectHeap.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Class c holds blocks of (c + 1) * kGranule bytes.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = ObjectHeap::kMaxSmall / kGranule;
// A class takes its blocks from slabs of this size, carved in turn from the range, so the classes
// share the large pages.
constexpr std::size_t kSlab = std::size_t{64} << 10;
constexpr std::size_t kLargePage = std::size_t{2} << 20;
// Address space reserved at first use; it is made usable a large page at a time as slabs need it.
constexpr std::size_t kRange = std::size_t{4} << 30;
constexpr std::size_t kSlabs = kRange / kSlab;

struct FreeBlock {
    FreeBlock* next;
};

std::size_t RoundUp(std::size_t value, std::size_t step) {
    return (value + step - 1) / step * step;
}

class Heap final {
public:
    Heap() {
        if (kAddressSanitizer) return;
        void* reserved =
            mmap(nullptr, kRange + kLargePage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (reserved == MAP_FAILED) return;
        const auto at = reinterpret_cast<std::uintptr_t>(reserved);
        base = reinterpret_cast<char*>(RoundUp(at, kLargePage));
        slabClass = std::make_unique<std::uint8_t[]>(kSlabs);
    }

    [[nodiscard]] bool Holds(const void* block) const {
        const auto* at = static_cast<const char*>(block);
        return base && at >= base && at < base + kRange;
    }

    // A block of `size` bytes (a multiple of kGranule up to kMaxSmall), or null when the range is
    // not in use or full.
    void* Take(std::size_t size) {
        if (!base) return nullptr;
        const std::size_t c = size / kGranule - 1;
        std::lock_guard lock(mutex);
        if (FreeBlock* block = freeBlocks[c]) {
            freeBlocks[c] = block->next;
            return block;
        }
        if (next[c] + size > end[c] && !NewSlab(c, size)) return nullptr;
        void* block = next[c];
        next[c] += size;
        return block;
    }

    void Give(void* block) {
        const auto slab = static_cast<std::size_t>(static_cast<char*>(block) - base) / kSlab;
        std::lock_guard lock(mutex);
        const std::uint8_t c = slabClass[slab];
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = freeBlocks[c];
        freeBlocks[c] = freed;
    }

private:
    bool NewSlab(std::size_t c, std::size_t size) {
        if (carved + kSlab > kRange) return false;
        char* slab = base + carved;
        if (carved + kSlab > committed) {
            char* page = base + committed;
            if (mprotect(page, kLargePage, PROT_READ | PROT_WRITE) != 0) return false;
            // A hint: without large pages the heap still works, with small ones.
            madvise(page, kLargePage, MADV_HUGEPAGE);
            committed += kLargePage;
        }
        carved += kSlab;
        slabClass[static_cast<std::size_t>(slab - base) / kSlab] = static_cast<std::uint8_t>(c);
        next[c] = slab;
        end[c] = slab + kSlab / size * size;
        return true;
    }

    std::mutex mutex;
    char* base = nullptr;       // null: the range is not in use
    std::size_t carved = 0;     // bytes of the range given to slabs
    std::size_t committed = 0;  // bytes of the range made usable
    std::array<FreeBlock*, kClasses> freeBlocks{};
    std::array<char*, kClasses> next{};  // the unused rest of each class's newest slab
    std::array<char*, kClasses> end{};
    std::unique_ptr<std::uint8_t[]> slabClass;  // each slab's class
};

// Never destroyed: objects freed while the program exits still find it.
Heap& TheHeap() {
    static Heap* heap = new Heap;
    return *heap;
}

}  // namespace

void* ObjectHeap::Allocate(std::size_t size, std::size_t alignment) {
    alignment = std::max(alignment, kGranule);
    const std::size_t rounded = RoundUp(std::max<std::size_t>(size, 1), alignment);
    // A block whose size is a multiple of its alignment, carved from an aligned slab, is aligned.
    if (alignment <= kMaxAlignment && rounded <= kMaxSmall) {
        if (void* block = TheHeap().Take(RoundUp(rounded, kGranule))) return block;
    }
    void* block = std::aligned_alloc(alignment, rounded);
    if (!block) throw std::bad_alloc();
    return block;
}

void ObjectHeap::Free(void* block) noexcept {
    if (!block) return;
    Heap& heap = TheHeap();
    if (heap.Holds(block)) {
        heap.Give(block);
    } else {
        std::free(block);
    }
}

bool ObjectHeap::Holds(const void* block) {
    return TheHeap().Holds(block);
}

}  // namespace engine
