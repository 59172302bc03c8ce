#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "engine/core/ObjectHeap.h"

namespace engine {

// Memory of tweens, kept for reuse. A battle ends a thousand turns in one frame and starts a
// thousand in the next; their blocks go back to a free list of their size and come out again,
// last in first out, without the general heap. Blocks are whole cache lines, so a tween's first
// lines (where its per-frame state sits) start on a line; they come from the object heap, beside
// the objects the tweens move. Each thread has its own lists; a list keeps at most `kKeptBlocks`
// blocks and frees the rest.
class TweenBlocks final {
public:
    static constexpr size_t kLine = 64;
    static constexpr size_t kKeptBlocks = 4096;

    TweenBlocks() = delete;

    template <size_t Size>
    [[nodiscard]] static void* Take() {
        List& list = ListOf<Size>();
        if (Block* b = list.head) {
            list.head = b->next;
            --list.count;
            return b;
        }
        return ObjectHeap::Allocate(Size, kLine);
    }

    template <size_t Size>
    static void Give(void* memory) {
        List& list = ListOf<Size>();
        if (list.count >= kKeptBlocks) {
            ObjectHeap::Free(memory);
            return;
        }
        list.head = ::new (memory) Block{list.head};
        ++list.count;
    }

private:
    struct Block {
        Block* next;
    };
    // Plain data, so a thread's lists need no guard or destructor.
    struct List {
        Block* head;
        size_t count;
    };

    template <size_t Size>
    static List& ListOf() {
        thread_local List list{nullptr, 0};
        return list;
    }
};

// An allocator over TweenBlocks, for std::allocate_shared: the tween and its shared count come
// from one block of its class's size. Arrays (never asked for by allocate_shared) use the heap.
template <class T>
class TweenAllocator {
public:
    using value_type = T;

    TweenAllocator() = default;
    template <class U>
    TweenAllocator(const TweenAllocator<U>& /*other*/) noexcept {}

    [[nodiscard]] T* allocate(size_t n) {
        if (n != 1) return std::allocator<T>().allocate(n);
        return static_cast<T*>(TweenBlocks::Take<kSize>());
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n != 1) {
            std::allocator<T>().deallocate(p, n);
            return;
        }
        TweenBlocks::Give<kSize>(p);
    }

    friend bool operator==(const TweenAllocator& /*a*/, const TweenAllocator& /*b*/) noexcept { return true; }

private:
    static_assert(alignof(T) <= TweenBlocks::kLine);
    static constexpr size_t kSize =
        (sizeof(T) + TweenBlocks::kLine - 1) / TweenBlocks::kLine * TweenBlocks::kLine;
};

// A new tween of class T in a recycled block.
template <class T, class... Args>
std::shared_ptr<T> MakeTween(Args&&... args) {
    return std::allocate_shared<T>(TweenAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace engine
