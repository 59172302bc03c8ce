#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

// The glue of the obstacles' endless chains of tweened steps: a step's completion starts the next
// step of the same obstacle, if the obstacle still lives. (A tween whose object is destroyed is
// dropped without callbacks, so a chain ends with its module.)
namespace obstacle_steps {

// A callback that runs `step` on `owner` while the owner lives. Main thread only.
template <class T>
[[nodiscard]] engine::TweenCallback Then(T& owner, void (T::*step)()) {
    engine::Ref<T> self(&owner);
    return [self, step] {
        if (T* live = self.Get()) (live->*step)();
    };
}

}  // namespace obstacle_steps
