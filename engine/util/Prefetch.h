#pragma once

#include <algorithm>
#include <cstddef>

namespace engine {

// Asks the processor to fetch an object's first cache lines (at most `maxLines`) ahead of a walk
// over objects that lie scattered over the heap. Null asks for nothing.
template <class T>
void PrefetchObject(const T* object, size_t maxLines = 8) {
    constexpr size_t kLine = 64;
    if (!object) return;
    const auto* bytes = reinterpret_cast<const char*>(object);
    const size_t size = std::min(sizeof(T), maxLines * kLine);
    for (size_t offset = 0; offset < size; offset += kLine)
        __builtin_prefetch(bytes + offset);
}

}  // namespace engine
