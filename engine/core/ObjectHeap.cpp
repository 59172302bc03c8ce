#include "engine/core/ObjectHeap.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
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
        runSlabs = std::make_unique<std::uint32_t[]>(kSlabs);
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

    // A run of whole slabs holding `size` bytes, or null when the range is not in use or full.
    void* TakeRun(std::size_t size) {
        if (!base) return nullptr;
        const std::size_t slabs = RoundUp(size, kSlab) / kSlab;
        std::lock_guard lock(mutex);
        char* run = nullptr;
        // The smallest free run that is long enough; what it has left over stays free.
        if (const auto it = freeRuns.lower_bound(slabs); it != freeRuns.end()) {
            const std::size_t length = it->first;
            run = it->second;
            freeRuns.erase(it);
            if (length > slabs) AddRun(run + slabs * kSlab, length - slabs, true);
        } else {
            run = Carve(slabs);
            if (!run) return nullptr;
        }
        AddRun(run, slabs, false);
        return run;
    }

    void Give(void* block) {
        const std::size_t slab = SlabOf(block);
        std::lock_guard lock(mutex);
        const std::uint8_t c = slabClass[slab];
        if (c == kRunClass) {
            AddRun(static_cast<char*>(block), runSlabs[slab], true);
            return;
        }
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = freeBlocks[c];
        freeBlocks[c] = freed;
    }

private:
    static constexpr std::uint8_t kRunClass = 0xFF;

    [[nodiscard]] std::size_t SlabOf(const void* block) const {
        return static_cast<std::size_t>(static_cast<const char*>(block) - base) / kSlab;
    }

    // Marks `slabs` slabs from `run` as one run, free or in use.
    void AddRun(char* run, std::size_t slabs, bool free) {
        slabClass[SlabOf(run)] = kRunClass;
        runSlabs[SlabOf(run)] = static_cast<std::uint32_t>(slabs);
        if (free) freeRuns.emplace(slabs, run);
    }

    // The next `slabs` slabs of the range, made usable; null when the range is full.
    char* Carve(std::size_t slabs) {
        const std::size_t bytes = slabs * kSlab;
        if (carved + bytes > kRange) return nullptr;
        while (carved + bytes > committed) {
            char* page = base + committed;
            if (mprotect(page, kLargePage, PROT_READ | PROT_WRITE) != 0) return nullptr;
            // A hint: without large pages the heap still works, with small ones.
            madvise(page, kLargePage, MADV_HUGEPAGE);
            committed += kLargePage;
        }
        char* start = base + carved;
        carved += bytes;
        return start;
    }

    bool NewSlab(std::size_t c, std::size_t size) {
        char* slab = Carve(1);
        if (!slab) return false;
        slabClass[SlabOf(slab)] = static_cast<std::uint8_t>(c);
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
    std::unique_ptr<std::uint8_t[]> slabClass;   // each slab's class (kRunClass: first of a run)
    std::unique_ptr<std::uint32_t[]> runSlabs;   // at a run's first slab: its length in slabs
    std::multimap<std::size_t, char*> freeRuns;  // by length in slabs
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
    } else if (alignment <= kMaxAlignment && rounded >= ObjectHeap::kMinRun) {
        if (void* block = TheHeap().TakeRun(rounded)) return block;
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
