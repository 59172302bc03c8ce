#pragma once

#include <memory>

#include "engine/core/ObjectHeap.h"

namespace engine {

class Object;

// The shared control block behind every `Ref`: points at its object while the object lives and
// reads null from the moment the object is destroyed.
struct ObjectHandle final {
    Object* object = nullptr;
    // Delayed calls of the object that a scheduler still holds, so cancelling an object that has
    // none (most objects, when they are destroyed) searches nothing.
    int pendingCalls = 0;
};

// Base of everything that lives in a scene and can be destroyed: game objects and components.
// Identity type: not copyable, not movable. Objects and their handles live in the object heap.
class Object : public ObjectHeapAllocated {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // False from the moment the object is destroyed (its memory lives on until the frame ends).
    [[nodiscard]] bool IsAlive() const { return handle->object != nullptr; }
    [[nodiscard]] const std::shared_ptr<ObjectHandle>& Handle() const { return handle; }

protected:
    Object();
    // Makes every handle read null; called once by the scene when the object is destroyed.
    void MarkDead() { handle->object = nullptr; }

private:
    friend class Scene;
    std::shared_ptr<ObjectHandle> handle;
};

}  // namespace engine
