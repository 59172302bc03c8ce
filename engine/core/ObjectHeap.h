#pragma once

#include <cstddef>
#include <new>

namespace engine {

// Memory for the many small objects a frame walks: game objects, components, their handles and the
// physics world's per-collider data and arrays. Blocks come from one reserved range that the system
// is asked to back with large pages, so a frame over thousands of scattered objects needs few
// address-translation entries: small blocks carved by size class (a freed block is the next one of
// its class given out), large ones as runs of whole 64 KB slabs. Mid-sized blocks, and every block
// when the range cannot be reserved or AddressSanitizer must see each allocation, come from the
// general heap. Any thread. Memory is kept for reuse, never returned to the system.
class ObjectHeap final {
public:
    // Blocks up to this size come from the reserved range.
    static constexpr std::size_t kMaxSmall = 1024;
    // Blocks from this size come from the reserved range as runs of whole slabs.
    static constexpr std::size_t kMinRun = std::size_t{32} << 10;
    // The largest alignment Allocate gives.
    static constexpr std::size_t kMaxAlignment = 64;

    ObjectHeap() = delete;

    // At least `size` bytes aligned to `alignment` (a power of two up to kMaxAlignment). Throws
    // std::bad_alloc when the system has no memory left, as operator new does.
    [[nodiscard]] static void* Allocate(std::size_t size,
                                        std::size_t alignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    // Frees a block Allocate gave; null does nothing.
    static void Free(void* block) noexcept;
    // Whether `block` lies in the reserved range (false when it is not in use).
    [[nodiscard]] static bool Holds(const void* block);

    // A standard allocator over the heap (for std::allocate_shared).
    template <class T>
    struct Allocator {
        using value_type = T;
        Allocator() = default;
        template <class U>
        Allocator(const Allocator<U>&) {}
        T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T), alignof(T))); }
        void deallocate(T* block, std::size_t) noexcept { Free(block); }
        template <class U>
        bool operator==(const Allocator<U>&) const {
            return true;
        }
    };
};

// A base that gives a class, and every class derived from it, its memory from the object heap.
struct ObjectHeapAllocated {
    static void* operator new(std::size_t size) { return ObjectHeap::Allocate(size); }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ObjectHeap::Allocate(size, static_cast<std::size_t>(alignment));
    }
    static void operator delete(void* block) noexcept { ObjectHeap::Free(block); }
    static void operator delete(void* block, std::align_val_t) noexcept { ObjectHeap::Free(block); }
};

}  // namespace engine
