/*
 * Plays the states of an AnimatorController layer by layer and sends the clips' events to the
 * animator's object. Rebind turns the bound controller into parameters, trigger pointers, state
 * clips and one runtime layer each. Tick then takes triggers, advances the playback and any fade,
 * checks exits and fires the collected events last. Play, the cross-fades, triggers and exits all
 * end in BeginState, which gives the layer a new generation; FireEvents uses that number to drop
 * events of a state that was left meanwhile.
 */
#include "engine/media/Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/AnimatorSystem.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// floor(v) as a whole number: without a library call for the usual v >= 0 (truncation is the floor).
long FloorToLong(double v) {
    // For -0.25 the cast alone would give 0, while the floor is -1.
    return v >= 0 ? static_cast<long>(v) : static_cast<long>(std::floor(v));
}

}  // namespace

// The state clips of the animators bound to a controller are the same while its clips are: the
// animators share one copy, which a walk over a crowd then finds in the caches.
std::shared_ptr<const Animator::StateClips> Animator::SharedClips(const AnimatorController& controller,
                                                                  std::shared_ptr<StateClips> built) {
    // Weak pointers, so the table keeps no clips alive once the last animator lets go of them. The
    // key is a bare address that may outlive its controller, which is why a found copy is used
    // only when it equals the one just built.
    static std::map<const AnimatorController*, std::weak_ptr<const StateClips>> shared;
    std::weak_ptr<const StateClips>& slot = shared[&controller];
    if (auto known = slot.lock(); known && *known == *built) return known;
    // Reached when the old copy is gone or differs, for example after a clip was registered anew.
    // Animators bound earlier keep the copy they hold.
    slot = built;
    return built;
}

// ---- binding -------------------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    bound = std::move(value);
    Rebind();
}

bool Animator::SetController(std::string_view name) {
    auto found = AnimatorControllerTable::Find(name);
    if (!found) {
        Log::Debug("engine: animator '" + gameObject().name() + "': no controller '" + std::string(name) +
                   "'");
        // An unknown name leaves the present controller and its playback as they were.
        return false;
    }
    SetController(std::move(found));
    return true;
}

// Starts over from the controller: parameters return to their defaults and layers to their default
// states, while fades and uncollected events are dropped. With no controller the animator is left
// empty.
void Animator::Rebind() {
    layers.clear();
    // Events being fired point into the clips, so a handler that rebinds must not free them. They
    // are parked here until the outermost FireEvents is done.
    if (firingDepth > 0 && clips) retiredClips.push_back(clips);
    clips.reset();
    triggerParameters.clear();
    parameterIndex.clear();
    parameters.clear();
    pending.clear();
    if (!bound) return;
    for (const AnimatorParameter& p : bound->parameters) {
        // A name declared twice keeps one slot, and the last declaration sets its type and
        // default.
        const auto [it, added] = parameterIndex.try_emplace(p.name, parameters.size());
        if (added) parameters.emplace_back();
        parameters[it->second] = {p.type, p.defaultValue, StringToHash(p.name)};
    }
    // A trigger may be set by its default value, so the first Tick has to look.
    triggerMaybeSet = true;
    auto built = std::make_shared<StateClips>();
    for (const AnimatorLayer& layer : bound->layers) {
        // One pointer per transition, in the order of layer.triggers, because TakeTrigger uses the
        // same index for both. A transition whose trigger is not declared gets null. The pointers
        // are taken only now that the parameter list has stopped growing.
        std::vector<Parameter*>& triggers = triggerParameters.emplace_back();
        for (const AnimatorTriggerTransition& t : layer.triggers) {
            triggers.push_back(
                const_cast<Parameter*>(FindParameter(t.trigger, AnimatorParameterType::Trigger)));
        }
        // The states of all layers lie one after another in a single array. With 3 states in the
        // first layer and 2 in the second, the layers start at 0 and 3.
        const auto firstClip = static_cast<unsigned>(built->size());
        for (const AnimatorState& state : layer.states) {
            StateClip& sc = built->emplace_back();
            sc.speed = state.speed;
            // Only a declared Float parameter can scale the speed; with any other name the state
            // plays at its own speed.
            if (const auto it = parameterIndex.find(state.speedParameter);
                !state.speedParameter.empty() && it != parameterIndex.end() &&
                parameters[it->second].type == AnimatorParameterType::Float)
                sc.speedParameter = static_cast<int>(it->second);
            sc.clip = AnimationClipTable::Find(state.clip);
            if (!sc.clip) {
                Log::Debug("engine: animator '" + gameObject().name() + "': state '" + state.name +
                           "' plays unknown clip '" + state.clip + "'");
                // The entry stays in the array even without a clip, so that state indices keep
                // matching the controller's.
                continue;
            }
            sc.length = sc.clip->length;
            sc.loop = sc.clip->loop;
            // A NaN time has no place in a sorted list, and one such event is enough to send
            // CollectEvents down its slower path.
            sc.eventsInOrder = std::none_of(sc.clip->events.begin(), sc.clip->events.end(),
                                            [](const AnimationEvent& e) { return std::isnan(e.time); });
        }
        Layer& runtime = layers.emplace_back();
        runtime.firstClip = firstClip;
        runtime.current.state = layer.DefaultStateIndex();
        // The counter runs on across rebinds, so a new layer is never mistaken for the one that
        // had its index before.
        runtime.generation = ++generationCounter;
    }
    clips = SharedClips(*bound, std::move(built));
}

// ---- requests ------------------------------------------------------------------------------------

template <class Fn>
void Animator::ForLayers(std::string_view state, int layer, Fn&& fn) {
    // Calls fn with the layer and state index for each layer that has the state; layer -1 tries
    // them all. A miss is logged only when no tried layer has it.
    if (!bound) {
        Log::Debug("engine: animator '" + gameObject().name() + "' has no controller to play '" +
                   std::string(state) + "'");
        return;
    }
    if (layer != -1 && !ValidLayer(layer)) {
        Log::Debug("engine: animator '" + gameObject().name() + "' has no layer " + std::to_string(layer));
        return;
    }
    bool found = false;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layer != -1 && static_cast<int>(i) != layer) continue;
        const int index = bound->layers[i].FindState(state);
        if (index < 0) continue;
        found = true;
        fn(i, index);
    }
    if (!found)
        Log::Debug("engine: animator '" + gameObject().name() + "' has no state '" + std::string(state) +
                   "'");
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    ForLayers(state, layer, [&](size_t i, int index) {
        // A fade of 0 switches at once. A normalizedTime of 0.5 in a 2 s clip starts at 1 s.
        BeginState(i, index, 0, static_cast<double>(normalizedTime) * ClipOf(i, index).length);
    });
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedStart) {
    ForLayers(state, layer, [&](size_t i, int index) {
        const Layer& l = layers[i];
        // During a fade the state being faded to counts as the source, as BeginState will make it
        // the current one.
        const int source = l.fading ? l.next.state : l.current.state;
        double seconds = 0;
        if (source >= 0) {
            const double rate = std::abs(StateRate(i, source));
            const double length = ClipOf(i, source).length;
            // The duration is a share of the source's real playing time: 0.25 of a 2 s clip at
            // rate 2 is 0.25 s. A rate of 0 would divide by zero, so the plain length is used.
            // Without a source the fade stays 0 and the state is cut in.
            seconds = normalizedDuration * (rate > 0 ? length / rate : length);
        }
        BeginState(i, index, seconds, static_cast<double>(normalizedStart) * ClipOf(i, index).length);
    });
}

void Animator::CrossFadeInFixedTime(std::string_view state, float durationSeconds, int layer,
                                    float startSeconds) {
    ForLayers(state, layer,
              [&](size_t i, int index) { BeginState(i, index, durationSeconds, startSeconds); });
}

void Animator::BeginState(size_t layer, int state, double fadeSeconds, double startSeconds) {
    Layer& l = layers[layer];
    // Events of this layer still waiting in a running FireEvents are dropped by this change.
    l.generation = ++generationCounter;
    // The playback starts as fresh, so an event exactly at the start time fires in the first
    // Advance.
    const Playback target{startSeconds, state, true};
    if (l.current.state < 0 || fadeSeconds <= 0) {
        l.current = target;
        l.fading = false;
        return;
    }
    // A fade within a fade cuts the first one short: its target becomes the source at once and the
    // older state is forgotten.
    if (l.fading) l.current = l.next;
    l.next = target;
    l.fading = true;
    l.fadeSeconds = fadeSeconds;
    l.fadeElapsed = 0;
}

// ---- parameters ----------------------------------------------------------------------------------

Animator::Parameter* Animator::FindParameter(std::string_view name, AnimatorParameterType type,
                                             std::string_view verb) {
    // The const overload does the search; this one adds the debug line on a miss.
    if (const Parameter* p = std::as_const(*this).FindParameter(name, type)) return const_cast<Parameter*>(p);
    LogMissingParameter(name, type, verb);
    return nullptr;
}

void Animator::LogMissingParameter(std::string_view name, AnimatorParameterType type,
                                   std::string_view verb) const {
    Log::Debug("engine: animator '" + gameObject().name() + "' cannot " + std::string(verb) + " " +
               TypeName(type) + " parameter '" + std::string(name) + "': it has none");
}

// Rebind gives a name one slot, so the first match on the id decides: if its type is wrong, the
// result is null without looking further.
const Animator::Parameter* Animator::FindParameter(int id, AnimatorParameterType type) const {
    // A controller declares a handful of parameters: a walk over them beats any index.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (const Parameter& p = parameters[i]; p.id == id) return p.type == type ? &p : nullptr;
    return nullptr;
}

namespace {

// Parameter names by id, and ids by name; ids are never reused.
struct ParameterNames {
    // A name's position here is its id.
    std::vector<std::string> names;
    std::map<std::string, int, std::less<>> ids;
};

ParameterNames& Names() {
    static ParameterNames table;
    return table;
}

}  // namespace

// The id is no computed hash but a running number: the first name asked for gets 0, the next 1. It
// depends on the order of the calls, so it must not be stored beyond the run. A name that no
// controller declares gets an id too.
int Animator::StringToHash(std::string_view name) {
    ParameterNames& table = Names();
    if (const auto it = table.ids.find(name); it != table.ids.end()) return it->second;
    const int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), id);
    return id;
}

void Animator::SetFloat(int id, float value) {
    // The values are compared by their bits, so 0 and -0 count as different, and writing the same
    // NaN again is skipped.
    if (const Parameter* p = FindParameter(id, AnimatorParameterType::Float)) {
        // A value set every frame is mostly the one it holds: that write is skipped.
        if (std::bit_cast<uint32_t>(p->value) != std::bit_cast<uint32_t>(value))
            const_cast<Parameter*>(p)->value = value;
        return;
    }
    const std::vector<std::string>& names = Names().names;
    // An id that was never given out has no name and is logged by number, such as "#7".
    const bool known = id >= 0 && static_cast<size_t>(id) < names.size();
    LogMissingParameter(known ? names[id] : "#" + std::to_string(id), AnimatorParameterType::Float, "set");
}

float Animator::GetFloat(int id) const {
    const Parameter* p = FindParameter(id, AnimatorParameterType::Float);
    return p ? p->value : 0.0f;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name, AnimatorParameterType type) const {
    const auto it = parameterIndex.find(name);
    if (it == parameterIndex.end()) return nullptr;
    const Parameter& p = parameters[it->second];
    return p.type == type ? &p : nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Trigger, "set")) {
        p->value = 1;
        // Without this flag Tick would not look at the triggers at all.
        triggerMaybeSet = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    // The flag may stay on for nothing; the next Tick works it out again.
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Trigger, "reset")) p->value = 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Float, "set")) p->value = value;
}

// Getters answer 0 or false for a missing parameter or a wrong type, without the debug line the
// setters write.
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(name, AnimatorParameterType::Float);
    return p ? p->value : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Bool, "set"))
        p->value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name, AnimatorParameterType::Bool);
    return p && p->value != 0;
}

// All types share one float slot, so whole numbers are exact only up to 16777216 in size.
void Animator::SetInteger(std::string_view name, int value) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Int, "set"))
        p->value = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = FindParameter(name, AnimatorParameterType::Int);
    return p ? static_cast<int>(p->value) : 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return parameterIndex.find(name) != parameterIndex.end();
}

// ---- queries -------------------------------------------------------------------------------------

bool Animator::HasState(int layer, std::string_view state) const {
    // Without a controller there are no layers, so the loop never reaches the null bound.
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layer != -1 && static_cast<int>(i) != layer) continue;
        if (bound->layers[i].FindState(state) >= 0) return true;
    }
    return false;
}

AnimatorStateInfo Animator::Info(size_t layer, const Playback& playback) const {
    AnimatorStateInfo info;
    if (playback.state < 0) return info;
    const StateClip& clip = ClipOf(layer, playback.state);
    info.name = bound->layers[layer].states[playback.state].name;
    info.length = static_cast<float>(clip.length);
    // Not wrapped: 5 s into a looping 2 s clip reads 2.5, which is two full passes and a half.
    info.normalizedTime = static_cast<float>(playback.time / clip.length);
    info.speed = static_cast<float>(StateRate(layer, playback.state));
    info.loop = clip.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentState(int layer) const {
    return ValidLayer(layer) ? Info(layer, layers[layer].current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextState(int layer) const {
    // Once a fade ends, next still holds its old playback, so only the fading flag tells whether
    // it counts.
    return ValidLayer(layer) && layers[layer].fading ? Info(layer, layers[layer].next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return ValidLayer(layer) && layers[layer].fading;
}

double Animator::StateRate(size_t layer, int state) const {
    return RateOf(ClipOf(layer, state));
}

// A speed of 2 with a parameter value of -0.5 gives -1, which plays backwards. The parameter is
// read at each call, so a change takes effect in the next Tick.
double Animator::RateOf(const StateClip& clip) const {
    double rate = clip.speed;
    if (clip.speedParameter >= 0) rate *= parameters[static_cast<size_t>(clip.speedParameter)].value;
    return rate;
}

// ---- playback ------------------------------------------------------------------------------------

void Animator::Tick(float seconds) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    // Stops the build when a reordering of members pushes the parameters past the part of the
    // object meant to hold the hot ones.
    static_assert(offsetof(Animator, parameters) + sizeof(uint32_t) + sizeof(Parameter) <= kHotEnd,
                  "a hot member lies beyond kHotEnd");
#pragma GCC diagnostic pop
    if (!bound) return;
    const double frameSeconds = static_cast<double>(seconds) * speed;
    if (!pending.empty()) pending.clear();  // the line is written only when it must be
    // With no trigger set there is none to take.
    const bool takeTriggers = triggerMaybeSet;
    for (size_t i = 0; i < layers.size(); ++i) {
        // Taken before advancing, so a state started by a trigger already plays through this
        // frame's time.
        if (takeTriggers) TakeTrigger(i);
        Layer& l = layers[i];
        if (l.current.state < 0) continue;
        // CheckExit needs the time from before the step to see a crossing.
        const double before = l.current.time;
        Advance(i, l.firstClip, l.current, frameSeconds);
        if (l.fading) {
            Advance(i, l.firstClip, l.next, frameSeconds);
            // The fade runs on the animator's speed, not on the states' rates, and by its absolute
            // value, so it also ends when playing backwards.
            l.fadeElapsed += std::abs(frameSeconds);
            if (l.fadeElapsed >= l.fadeSeconds) {
                l.current = l.next;
                l.fading = false;
            }
        } else {
            // Exits are looked at only outside a fade, and not in the frame in which one ends.
            CheckExit(i, l, before);
        }
    }
    // A trigger that no transition took stays set and is tried again in the next Tick.
    if (takeTriggers) triggerMaybeSet = AnyTriggerSet();
    // Comes last because handlers may rebind, play another state or destroy the object; no layer
    // is touched after it.
    if (!pending.empty()) FireEvents();
}

bool Animator::AnyTriggerSet() const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].type == AnimatorParameterType::Trigger && parameters[i].value != 0) return true;
    return false;
}

void Animator::TakeTrigger(size_t layer) {
    const AnimatorLayer& desc = bound->layers[layer];
    const Layer& l = layers[layer];
    // While fading, transitions are matched against the state being entered, not the one being
    // left.
    const int heading = l.fading ? l.next.state : l.current.state;
    for (size_t k = 0; k < desc.triggers.size(); ++k) {
        const AnimatorTriggerTransition& t = desc.triggers[k];
        Parameter* trigger = triggerParameters[layer][k];
        if (!trigger || trigger->value == 0) continue;
        // An empty from matches whatever state the layer is in, even none.
        if (!t.from.empty() && (heading < 0 || desc.states[heading].name != t.from)) continue;
        if (desc.FindState(t.target) < 0) {
            Log::Debug("engine: animator '" + gameObject().name() + "': trigger '" + t.trigger +
                       "' leads to unknown state '" + t.target + "'");
            continue;
        }
        // The value is shared by the layers, so a trigger taken by a lower layer is no longer set
        // for the higher ones.
        trigger->value = 0;
        CrossFade(t.target, t.duration, static_cast<int>(layer), t.offset);
        // One transition per layer and Tick; other triggers that are set wait for a later one.
        return;
    }
}

void Animator::CheckExit(size_t layer, const Layer& l, double before) {
    const AnimatorState& state = bound->layers[layer].states[l.current.state];
    if (!state.exit) return;
    const StateClip& clip = ClipAt(l.firstClip, l.current.state);
    // Both are counted in passes relative to the exit time, which puts the exits at whole numbers.
    // In a 2 s clip with exitTime 0.75, a step from 1.4 to 1.6 s goes from -0.05 to 0.05. If it
    // loops, 3.4 to 3.6 s goes from 0.95 to 1.05 and crosses again.
    const double from = before / clip.length - state.exit->exitTime;
    const double to = l.current.time / clip.length - state.exit->exitTime;
    // Crossing the exit time (every loop for a looping clip, once otherwise).
    const bool crossed = clip.loop ? to >= 0 && std::floor(to) > std::floor(from) : from < 0 && to >= 0;
    if (crossed) CrossFade(state.exit->target, state.exit->duration, static_cast<int>(layer), 0);
}

void Animator::Advance(size_t layer, unsigned firstClip, Playback& playback, double frameSeconds) {
    const StateClip& clip = ClipAt(firstClip, playback.state);
    double from = playback.time;
    double to = from + frameSeconds * RateOf(clip);
    if (to < 0) {
        if (clip.loop) {
            // Playing backwards past the start wraps into the loop before it.
            const double shift = std::ceil(-to / clip.length) * clip.length;
            // Both ends move by the same whole passes, so the step between them is unchanged. With
            // length 2, going from 0.5 by -1 gives -0.5; the shift is 2, and the events between
            // 2.5 and 1.5 are collected.
            from += shift;
            to += shift;
        } else {
            to = 0;
        }
    }
    if (clip.clip && !clip.clip->events.empty())
        CollectEvents(layer, *clip.clip, clip, from, to, playback.fresh);
    // Going forward the time is neither wrapped nor stopped at the clip's end, as the event passes
    // and exit checks count on it.
    playback.time = to;
    playback.fresh = false;
}

// Queues the events passed between from and to in the order they are played. The start is left out
// unless the playback is fresh: over steps 0 to 0.5 and 0.5 to 1, an event at 0.5 fires in the
// first step only.
void Animator::CollectEvents(size_t layer, const AnimationClip& source, const StateClip& clip, double from,
                             double to, bool includeStart) {
    const auto& events = source.events;
    const double length = clip.length;
    const bool forward = to >= from;
    const double lo = forward ? from : to;
    const double hi = forward ? to : from;
    // Positions of an event: its time in each pass through the clip (pass 0 only when not looping).
    const long firstPass = clip.loop ? std::max(0L, FloorToLong(lo / length) - 1) : 0;
    // The walk begins one pass before the one holding lo, because an event at the very end of a
    // pass falls on the start of the next: with length 2 and lo at 4, an event at time 2 of pass 1
    // lies at 4.
    const long lastPass = clip.loop ? FloorToLong(hi / length) : 0;
    auto crossed = [&](double x) {
        const bool pastStart =
            forward ? (includeStart ? x >= from : x > from) : (includeStart ? x <= from : x < from);
        const bool beforeEnd = forward ? x <= to : x >= to;
        return pastStart && beforeEnd;
    };
    // Only the address is queued, so the clip must live until FireEvents has run.
    auto add = [&](const AnimationEvent& e) { pending.push_back({layer, &e}); };
    if (forward && clip.eventsInOrder) {
        // An event's place grows with its time within a pass, and from one pass to the next: a pass
        // whose last event is not past the start is passed over, and the walk ends at the first
        // event of a pass that lies beyond the end.
        const auto pastStart = [&](double x) { return includeStart ? x >= from : x > from; };
        for (long pass = firstPass; pass <= lastPass; ++pass) {
            if (!pastStart(pass * length + events.back().time)) continue;
            for (size_t k = 0; k < events.size(); ++k) {
                const double x = pass * length + events[k].time;
                if (x > to) {
                    if (k == 0) return;
                    break;
                }
                if (pastStart(x)) add(events[k]);
            }
        }
    } else if (forward) {
        // Here at least one time is NaN. Such an event fails the comparisons in crossed and does
        // not fire; the others are tested one by one.
        for (long pass = firstPass; pass <= lastPass; ++pass)
            for (const AnimationEvent& e : events)
                if (crossed(pass * length + e.time)) add(e);
    } else {
        // Passes and events are both walked from the back, so that they fire in the order backward
        // playback meets them.
        for (long pass = lastPass; pass >= firstPass; --pass)
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (crossed(pass * length + it->time)) add(*it);
    }
}

void Animator::FireEvents() {
    // Taken out of the members for the time of the calls: a handler may tick this animator again.
    std::vector<unsigned> generations = std::move(firingGenerations);
    // A moved-from vector has no promised content, so it is emptied before use.
    generations.clear();
    // The generations as they stand before the first handler runs, to compare against below.
    for (size_t i = 0; i < layers.size(); ++i)
        generations.push_back(layers[i].generation);
    std::vector<PendingEvent> due = std::move(firing);
    due.clear();
    // Leaves pending empty, so a Tick made by a handler gathers its own events without disturbing
    // this list.
    due.swap(pending);
    ++firingDepth;
    for (const PendingEvent& e : due) {
        // A handler may have destroyed the animator; the remaining events are then dropped.
        if (!IsAlive()) break;
        // The layer was rebound or began another state since the snapshot, so its remaining events
        // belong to a playback that is over.
        if (e.layer >= layers.size() || layers[e.layer].generation != generations[e.layer]) continue;
        gameObject().SendMessage(e.event->functionName, e.event->parameter);
    }
    // Only the outermost call frees the parked clips, as the outer lists may still point into them
    // while a nested one ends.
    if (--firingDepth == 0) retiredClips.clear();
    if (!IsAlive()) return;
    due.clear();
    // The buffers go back to the members so that later frames can reuse their memory.
    firing = std::move(due);
    firingGenerations = std::move(generations);
}

// ---- lifecycle -----------------------------------------------------------------------------------

void Animator::Awake() {
    // Registers with the scene's AnimatorSystem once, however often this is called.
    if (!registered) {
        registered = true;
        scene().System<AnimatorSystem>().Add(*this);
    }
    // Layers already built by SetController are kept, along with whatever was played on them.
    if (bound && layers.empty()) Rebind();
}

void Animator::OnEnable() {
    // A restart asked for by OnDisable happens only here, so until then the disabled animator
    // still reports its last state.
    if (rebindOnEnable) Rebind();
    rebindOnEnable = false;
}

void Animator::OnDisable() {
    rebindOnEnable = !keepStateOnDisable;
}

void Animator::OnDestroy() {
    // FindSystem may return null, in which case there is no system to leave.
    if (auto* system = scene().FindSystem<AnimatorSystem>()) system->Remove(*this);
}

}  // namespace engine
