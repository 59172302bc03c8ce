#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/media/AnimationClip.h"

namespace engine {
class Animator;
class GameObject;
class Scene;
}  // namespace engine

// Small building blocks the content's templates share. Main thread.
namespace content {

// A child of `parent` at a local position.
engine::GameObject* Child(engine::Scene& scene, engine::GameObject& parent, std::string name,
                          const glm::vec3& localPosition = glm::vec3(0.0f));

// An animator on `object` playing `controller`; a missing controller gets a debug line that starts
// with `who` (the content that asked for it).
engine::Animator* AddAnimator(engine::GameObject& object, std::string_view controller, std::string_view who);

// One looping clip of a controller: its state, seconds and events.
struct ClipSpec {
    std::string_view state;
    float length;
    std::vector<engine::AnimationEvent> events;
};

// Registers the one-layer controller `name` whose states play the looping clips `owner` + "/" +
// state, starting in "Idle".
void RegisterLoopingController(std::string_view name, std::string_view owner,
                               const std::vector<ClipSpec>& clips);

}  // namespace content
