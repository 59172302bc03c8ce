/*
 * Ties the shared handle to the object's lifetime: set at construction, nulled at destruction.
 */
#include "engine/core/Object.h"

namespace engine {

Object::Object() : handle(std::allocate_shared<ObjectHandle>(ObjectHeap::Allocator<ObjectHandle>())) {
    handle->object = this;
}

Object::~Object() {
    handle->object = nullptr;
}

}  // namespace engine
