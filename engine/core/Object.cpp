#include "engine/core/Object.h"

namespace engine {

Object::Object() : handle(std::make_shared<ObjectHandle>()) {
    handle->object = this;
}

Object::~Object() {
    handle->object = nullptr;
}

}  // namespace engine
