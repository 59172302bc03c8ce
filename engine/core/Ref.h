#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to a scene object that reads as null once the object is destroyed.
// Use it for every reference that outlives one call; never keep a raw pointer across a frame.
template <class T>
class Ref final {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : pointer(object) {
        if (object) handle = static_cast<const Object*>(object)->Handle();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The object, or null when it was never set or has been destroyed.
    [[nodiscard]] T* Get() const { return handle && handle->object ? pointer : nullptr; }
    [[nodiscard]] T* operator->() const { return Get(); }
    [[nodiscard]] T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Whether this handle reads `object` (never for a destroyed one): the same as Get() == object for
    // a live object, but reads the handle only when the stored pointer matches, so a search through
    // many handles stays in the list's own memory.
    [[nodiscard]] bool Reads(const T* object) const { return object && pointer == object && Get() == object; }

    void Reset() {
        handle.reset();
        pointer = nullptr;
    }

    // Two handles are equal when they read the same object (two dead handles are equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<ObjectHandle> handle;
    T* pointer = nullptr;
};

}  // namespace engine
