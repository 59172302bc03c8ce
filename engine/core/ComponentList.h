#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/util/Prefetch.h"

namespace engine {

// The components a scene system drives each frame, in the order they joined. A component leaves
// from its OnDestroy; a walk visits the active and enabled ones, fetching the next few ahead
// (they lie scattered over the heap), and a nearer one's own blocks when it has a
// `PrefetchState() const`. Main thread only.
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
            if (i + kFetchAhead < count) PrefetchHead(items[i + kFetchAhead]);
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

    // A component that names the bytes a walk reads (`kHotBegin` to `kHotEnd` from its start) has
    // exactly their lines fetched; any other its first lines.
    static void PrefetchHead(const T* component) {
        if constexpr (requires { T::kHotBegin + T::kHotEnd; }) {
            if (!component) return;
            const auto* bytes = reinterpret_cast<const char*>(component);
            for (size_t offset = T::kHotBegin; offset < T::kHotEnd; offset += 64)
                __builtin_prefetch(bytes + offset);
            __builtin_prefetch(bytes + T::kHotEnd - 1);
        } else {
            PrefetchObject(component);
        }
    }

    std::vector<T*> items;
    bool hasRemoved = false;
};

}  // namespace engine
