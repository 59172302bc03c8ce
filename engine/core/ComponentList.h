#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/util/Prefetch.h"

namespace engine {

// The components a scene system drives each frame, in the order they joined. A component leaves
// from its OnDestroy; a walk visits the active and enabled ones, fetching the next few ahead
// (they lie scattered over the heap): the lines from `T::kHotBegin` to `T::kHotEnd` when T names
// them, else the first lines; and a nearer one's own blocks when it has a `PrefetchState() const`.
// Main thread only.
template <class T>
class ComponentList final {
public:
    void Add(T& component) { items.push_back(&component); }
    // Its place reads null until the next walk starts.
    void Remove(const T& component) {
        const auto it = std::find(items.begin(), items.end(), &component);
        if (it == items.end()) return;
        *it = nullptr;
        hasRemoved = true;
    }

    // Calls `fn(T&)` on each active and enabled component; those added meanwhile wait for the next
    // walk, those removed or disabled meanwhile are skipped.
    template <class Fn>
    void ForEachActive(Fn&& fn) {
        if (hasRemoved) {
            std::erase(items, nullptr);
            hasRemoved = false;
        }
        const size_t count = items.size();
        for (size_t i = 0; i < count; ++i) {
            if (i + kFetchAhead < count) {
                if constexpr (requires { T::kHotBegin + T::kHotEnd; }) {
                    // A component that names the bytes a walk reads of it (kHotBegin to kHotEnd
                    // from its start) has exactly their lines fetched. Spelled out here: the
                    // compiler drops a loop, or a call, that does nothing but prefetch.
                    if (const auto* bytes = reinterpret_cast<const char*>(items[i + kFetchAhead])) {
                        constexpr size_t kLines = (T::kHotEnd - T::kHotBegin + 63) / 64;
                        static_assert(kLines <= 5, "a walk reads at most five lines of a component");
                        __builtin_prefetch(bytes + T::kHotBegin);
                        if constexpr (kLines > 1) __builtin_prefetch(bytes + T::kHotBegin + 64);
                        if constexpr (kLines > 2) __builtin_prefetch(bytes + T::kHotBegin + 128);
                        if constexpr (kLines > 3) __builtin_prefetch(bytes + T::kHotBegin + 192);
                        if constexpr (kLines > 4) __builtin_prefetch(bytes + T::kHotBegin + 256);
                        __builtin_prefetch(bytes + T::kHotEnd - 1);
                    }
                } else {
                    PrefetchObject(items[i + kFetchAhead]);
                }
            }
            // A component that keeps its state in blocks of its own asks for them once it is here.
            if constexpr (requires(const T& c) { c.PrefetchState(); })
                if (i + kFetchAhead / 2 < count)
                    if (const T* near = items[i + kFetchAhead / 2]) near->PrefetchState();
            T* component = items[i];
            if (component && component->isActiveAndEnabled()) fn(*component);
        }
    }

private:
    static constexpr size_t kFetchAhead = 8;

    std::vector<T*> items;
    bool hasRemoved = false;
};

}  // namespace engine
