/*
 * Connects a component to its owner object and to the scene's scheduler. Named methods are kept in
 * a list on the component; Invoke schedules a callback that comes back through CallMethod, so the
 * name is resolved when the call falls due, not when it is requested. Enabling and registering
 * also tell the owner, whose kept message routes then go stale.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/util/Log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner->transform();
}

Scene& Component::scene() const {
    return owner->scene();
}

// The flag changes before the hooks run, so a hook that reads it sees the new state. Before Awake,
// or on an inactive object, only the flag changes and no hook runs here.
void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    if (owner) owner->ComponentsChanged();
    // The awakened test comes first because owner may still be null on a component that is not
    // attached yet.
    if (!awakened || destroyed || !owner->activeInHierarchy()) return;
    if (value) {
        OnEnable();
        scene().QueueStart(*this);
    } else {
        OnDisable();
    }
}

// Needs an owner, so it cannot be called from a constructor.
RoutineId Component::StartRoutine(Routine routine) {
    if (destroyed || !owner->activeInHierarchy()) {
        Log::Debug("engine: a timed sequence cannot start on inactive object '" + owner->name() + "'");
        return {};
    }
    return scene().scheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (id.IsValid()) scene().scheduler().Stop(*this, id);
}

void Component::StopAllRoutines() {
    scene().scheduler().StopAll(*this);
}

void Component::RegisterMethod(std::string name, std::function<void()> fn) {
    RegisterMethod(std::move(name), [fn = std::move(fn)](const MethodArg&) { fn(); });
}

void Component::RegisterMethod(std::string name, std::function<void(const MethodArg&)> fn) {
    auto shared = std::make_shared<const std::function<void(const MethodArg&)>>(std::move(fn));
    if (owner) owner->ComponentsChanged();
    // A known name has its function replaced in place, so names stay unique and the method keeps
    // its index.
    for (Method& m : methods) {
        if (m.name == name) {
            m.fn = std::move(shared);
            return;
        }
    }
    methods.push_back({std::move(name), std::move(shared)});
}

bool Component::HasMethod(std::string_view name) const {
    return std::any_of(methods.begin(), methods.end(), [&](const Method& m) { return m.name == name; });
}

bool Component::CallMethod(std::string_view name, const MethodArg& arg) {
    for (const Method& m : methods) {
        if (m.name != name) continue;
        const auto fn = m.fn;  // the method may register others while it runs
        (*fn)(arg);
        return true;
    }
    Log::Debug("engine: no method '" + std::string(name) + "' on object '" + owner->name() + "'");
    return false;
}

void Component::Invoke(std::string_view name, float delaySeconds) {
    // A repeat of -1 is not positive, so the call happens once.
    InvokeRepeating(name, delaySeconds, -1);
}

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds) {
    if (destroyed) return;
    // Copied because the caller's text may be gone when the delayed call runs.
    std::string method(name);
    scene().scheduler().After(
        *this, delaySeconds, [this, method] { CallMethod(method); }, method, repeatSeconds);
}

void Component::CancelInvoke(std::string_view name) {
    scene().scheduler().Cancel(*this, name);
}

bool Component::IsInvoking(std::string_view name) const {
    return scene().scheduler().IsPending(*this, name);
}

}  // namespace engine
