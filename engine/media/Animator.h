#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/AnimatorController.h"

namespace engine {

enum class AnimatorUpdateMode {
    Normal,        // scaled frame time
    UnscaledTime,  // real frame time (menus that play while the game is paused)
};

// A snapshot of one state playing on a layer.
struct AnimatorStateInfo {
    std::string name;          // empty when the layer plays nothing
    float normalizedTime = 0;  // unwrapped: the integer part counts completed loops
    float length = 0;          // seconds of the clip at rate 1
    float speed = 1;           // the state's speed times its speed parameter
    bool loop = false;

    [[nodiscard]] bool IsName(std::string_view stateName) const { return name == stateName; }
};

// Plays the states of an `AnimatorController` and fires the animation events of their clips.
//
// Time: advanced once a frame in phase 7 by `AnimatorSystem` (after tweens, before LateUpdate) by the
// frame time × `speed` × the state's rate, while the animator is active and enabled. A state asked
// for during a frame (Play, CrossFade, a trigger) has its first advance in that frame's phase 7.
//
// Events: an event of a clip fires once each time playback crosses its time: a state started at
// normalised time s fires the events at s and after (so an event at 0 fires when a state starts at
// 0, and an event before a cross-fade's normalised start does not fire); a looping clip fires its
// events again on every loop (an event at the very end and one at 0 both fire at the wrap). During
// a cross-fade both states advance and both fire their events (source first), as common engines do;
// the receiver cannot tell the weights. An event is `gameObject().SendMessage(name, arg)`; when a
// receiver changes a layer's state (Play, CrossFade, Rebind), that layer's remaining events of the
// frame are dropped, and when it destroys the animator, all are.
//
// Layers: `layer` −1 means every layer that has the state. Unknown state, layer or parameter names
// write a debug line and change nothing. Main thread only.
class Animator final : public Component {
public:
    float speed = 1.0f;  // multiplies the rate of every state; 0 holds playback and cross-fades
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // When false (the default), re-enabling after a disable restarts the default states and
    // parameters, as a freshly built animator.
    bool keepStateOnDisable = false;

    // Binds a controller and restarts from its default states (null unbinds: nothing plays).
    void SetController(std::shared_ptr<const AnimatorController> value);
    // Binds the controller registered under `name`; false (and a debug line) when there is none.
    bool SetController(std::string_view name);
    [[nodiscard]] const AnimatorController* controller() const { return bound.get(); }
    [[nodiscard]] int layerCount() const { return static_cast<int>(layers.size()); }
    // Restarts every layer in its default state at time 0 and resets the parameters to their defaults.
    void Rebind();

    // Switches to `state` at once, at `normalizedTime` of its clip.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    // Cross-fades to `state`, started at `normalizedStart`, over `normalizedDuration` of the current
    // state's length (at its rate when the fade starts). Requested during a fade, the state being
    // faded in becomes the source. With nothing playing, or a duration of 0, it is a Play.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = 0,
                   float normalizedStart = 0);
    // As CrossFade, with the duration and the start in seconds.
    void CrossFadeInFixedTime(std::string_view state, float durationSeconds, int layer = 0,
                              float startSeconds = 0);

    // Triggers stay set until a trigger transition takes them (next phase 7) or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    // The id of a parameter name, the same for every animator and controller of the process: a
    // value written every frame is set by id, without a search by name. Main thread only.
    [[nodiscard]] static int StringToHash(std::string_view name);
    // As by name, for the parameter whose name has this id (an unknown id names no parameter).
    void SetFloat(int id, float value);
    [[nodiscard]] float GetFloat(int id) const;
    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] bool HasParameter(std::string_view name) const;

    // Whether the layer (−1: any layer) has a state of that name.
    [[nodiscard]] bool HasState(int layer, std::string_view state) const;
    // The state that plays (during a cross-fade: the one fading out).
    [[nodiscard]] AnimatorStateInfo GetCurrentState(int layer = 0) const;
    // The state fading in, or an empty info when the layer is not in a cross-fade.
    [[nodiscard]] AnimatorStateInfo GetNextState(int layer = 0) const;
    [[nodiscard]] bool IsInTransition(int layer = 0) const;

    // Advances every layer by `seconds` of frame time (before `speed`) and fires the events crossed.
    // Called by AnimatorSystem; tests may call it directly.
    void Tick(float seconds);
    // The bytes a walk and a plain tick read of the object: the component's flags to the first
    // parameter. The states' clips are shared by the controller's animators and stay in the caches.
    static constexpr size_t kHotBegin = 32;
    static constexpr size_t kHotEnd = 288;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The per-frame state sits in a few cache lines: a walk over a crowd's animators reads little.
    struct Playback {
        double time = 0;  // seconds into the clip, unwrapped for looping clips
        int state = -1;
        bool fresh = true;  // the next advance includes its start time
    };
    struct Layer {
        Playback current;
        Playback next;
        double fadeSeconds = 0;
        double fadeElapsed = 0;
        unsigned generation = 0;  // changes whenever the layer's state is set from outside a tick
        unsigned firstClip = 0;   // where the layer's states begin in `clips`
        bool fading = false;
    };
    struct Parameter {
        AnimatorParameterType type;
        float value;
        int id;  // StringToHash of its name
    };
    // What a state plays: the same for every animator bound to the controller, so it is shared.
    struct StateClip {
        std::shared_ptr<const AnimationClip> clip;  // null when the clip is unknown
        double length = 1;
        int speedParameter = -1;  // the index of the float parameter scaling its speed, if any
        float speed = 1;          // the state's own rate multiplier
        bool loop = false;
        bool eventsInOrder = false;  // every event time is a number (the table keeps them sorted)

        bool operator==(const StateClip&) const = default;
    };
    using StateClips = std::vector<StateClip>;  // every layer's states, layer after layer
    // A list whose first element lives in the animator itself: the usual single layer and
    // parameter are read with the animator's own cache lines. An element keeps its place until
    // the next clear.
    template <class T>
    class FirstInline {
    public:
        [[nodiscard]] size_t size() const { return count; }
        [[nodiscard]] bool empty() const { return count == 0; }
        T& operator[](size_t i) { return i == 0 ? first : rest[i - 1]; }
        const T& operator[](size_t i) const { return i == 0 ? first : rest[i - 1]; }
        T& emplace_back() {
            if (count++ > 0) return rest.emplace_back();
            first = T{};
            return first;
        }
        void clear() {
            count = 0;
            rest.clear();
        }

    private:
        uint32_t count = 0;
        T first{};
        std::vector<T> rest;
    };
    // An event of a clip the layer plays: the clip stays while the layer's generation does.
    struct PendingEvent {
        size_t layer;
        const AnimationEvent* event;
    };

    static std::shared_ptr<const StateClips> SharedClips(const AnimatorController& controller,
                                                         std::shared_ptr<StateClips> built);
    template <class Fn>
    void ForLayers(std::string_view state, int layer, Fn&& fn);
    void BeginState(size_t layer, int state, double fadeSeconds, double startSeconds);
    [[nodiscard]] double StateRate(size_t layer, int state) const;
    [[nodiscard]] double RateOf(const StateClip& clip) const;
    [[nodiscard]] const StateClip& ClipAt(unsigned firstClip, int state) const {
        return (*clips)[firstClip + static_cast<size_t>(state)];
    }
    [[nodiscard]] const StateClip& ClipOf(size_t layer, int state) const {
        return ClipAt(layers[layer].firstClip, state);
    }
    [[nodiscard]] AnimatorStateInfo Info(size_t layer, const Playback& playback) const;
    void TakeTrigger(size_t layer);
    void CheckExit(size_t layer, const Layer& l, double before);
    void Advance(size_t layer, unsigned firstClip, Playback& playback, double frameSeconds);
    // Queues the events of `source` (the clip `clip` plays, with events) crossed from `from` to `to`.
    void CollectEvents(size_t layer, const AnimationClip& source, const StateClip& clip, double from,
                       double to, bool includeStart);
    // Delivers the queued events (some are queued).
    void FireEvents();
    [[nodiscard]] bool AnyTriggerSet() const;
    Parameter* FindParameter(std::string_view name, AnimatorParameterType type, std::string_view verb);
    [[nodiscard]] const Parameter* FindParameter(std::string_view name, AnimatorParameterType type) const;
    [[nodiscard]] const Parameter* FindParameter(int id, AnimatorParameterType type) const;
    void LogMissingParameter(std::string_view name, AnimatorParameterType type, std::string_view verb) const;
    [[nodiscard]] bool ValidLayer(int layer) const { return layer >= 0 && layer < layerCount(); }

    // What a tick reads, side by side right after the public fields (up to kHotEnd).
    bool triggerMaybeSet = false;  // false once a tick found every trigger reset
    std::shared_ptr<const AnimatorController> bound;
    std::shared_ptr<const StateClips> clips;  // null while unbound
    std::vector<PendingEvent> pending;
    FirstInline<Layer> layers;
    FirstInline<Parameter> parameters;
    // Per layer, the trigger parameter of each trigger transition (null when it has none).
    std::vector<std::vector<Parameter*>> triggerParameters;
    // Names are resolved once in Rebind; the values sit side by side and keep their place until the
    // next Rebind.
    std::map<std::string, size_t, std::less<>> parameterIndex;
    // Buffers kept between ticks so that a tick allocates nothing (a nested tick makes its own).
    std::vector<PendingEvent> firing;
    std::vector<unsigned> firingGenerations;
    unsigned generationCounter = 0;  // source of unique layer generations
    // While events are being fired (nested ticks count), a Rebind keeps the clips it lets go here,
    // so the event being delivered (its name and argument) stays alive to the end of its call.
    int firingDepth = 0;
    std::vector<std::shared_ptr<const StateClips>> retiredClips;
    bool registered = false;
    bool rebindOnEnable = false;
};

}  // namespace engine
