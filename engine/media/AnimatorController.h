#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A transition a state takes by itself once its normalised time reaches `exitTime`.
struct AnimatorExitTransition {
    std::string target;      // state name in the same layer
    float exitTime = 1.0f;   // normalised time of the source state
    float duration = 0.25f;  // cross-fade, normalised to the source state's length
};

// One state of a layer: which clip it plays and how fast.
struct AnimatorState {
    std::string name;
    std::string clip;            // name in the AnimationClipTable (length, loop, events)
    float speed = 1.0f;          // rate multiplier of this state
    std::string speedParameter;  // when set, the float parameter that also multiplies the rate
    std::optional<AnimatorExitTransition> exit;
};

// A transition from any state (or from the state `from`) to `target`, taken when `trigger` is set.
struct AnimatorTriggerTransition {
    std::string trigger;
    std::string target;
    std::string from;        // empty: from any state
    float duration = 0.25f;  // cross-fade, normalised to the source state's length
    float offset = 0.0f;     // normalised start time of the target
};

// The states of one layer; the default state plays when the animator starts.
struct AnimatorLayer {
    std::string name = "Base Layer";
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTriggerTransition> triggers;

    // The index of the state with this name, or -1.
    [[nodiscard]] int FindState(std::string_view stateName) const;
    // The index of the default state, or -1 when the layer has no state.
    [[nodiscard]] int DefaultStateIndex() const;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// A parameter the controller declares, with its starting value (ints and bools read it converted).
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;
};

// What an animator plays: parameters and layers of states, as content describes them. Plain data;
// shared read-only by every animator that uses it.
struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

// The game's controllers by name, as set by content. Process-wide; main thread only.
class AnimatorControllerTable final {
public:
    // Registers (or replaces) a controller under its name.
    static void Register(AnimatorController controller);
    // The controller, or null when none has that name.
    [[nodiscard]] static std::shared_ptr<const AnimatorController> Find(std::string_view name);
    // Forgets every controller (tests).
    static void Clear();
};

}  // namespace engine
