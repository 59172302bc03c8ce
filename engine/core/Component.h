#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

// The argument of a method called by name: none, an int, a float or a text.
using MethodArg = std::variant<std::monostate, int, float, std::string>;

// A behaviour attached to one game object. Hooks, as a game engine user expects:
// - Awake: once, when the component is created on an active object (or when its object first
//   becomes active); inside a construction scope, after the whole tree is built.
// - OnEnable / OnDisable: on every change of "active and enabled".
// - Start: once, in frame phase 4 before the component's first Update.
// - Update (phase 4) and LateUpdate (phase 8): every frame while active and enabled.
// - OnDestroy: once, when destroyed (only if Awake ran).
// - Contact hooks: called by the physics step (phase 3).
class Component : public Object {
public:
    ~Component() override;

    [[nodiscard]] GameObject& gameObject() const { return *owner; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] Scene& scene() const;

    [[nodiscard]] bool enabled() const { return isEnabled; }
    // Enables or disables this component alone (its sequences keep running).
    void SetEnabled(bool value);
    [[nodiscard]] bool isActiveAndEnabled() const {
        return isEnabled && awakened && !destroyed && ownerActive;
    }
    // Asks the processor for what isActiveAndEnabled and a virtual call read, ahead of a walk
    // over many components.
    void Prefetch() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&isEnabled);
    }

    // Timed sequences owned by this component (see Routine). Starting on an inactive object is
    // refused with a debug line and returns an invalid id.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Named methods: registered once (usually in the constructor or Awake), called by name by
    // delayed calls, animation events and messages.
    void RegisterMethod(std::string name, std::function<void()> fn);
    void RegisterMethod(std::string name, std::function<void(const MethodArg&)> fn);
    // Calls the named method; false (and a debug line) when none is registered.
    bool CallMethod(std::string_view name, const MethodArg& arg = {});
    [[nodiscard]] bool HasMethod(std::string_view name) const;

    // Calls the named method after `delaySeconds` (scaled time), then every `repeatSeconds` if
    // positive; dropped if this component is destroyed first.
    void Invoke(std::string_view name, float delaySeconds);
    void InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds);
    // Cancels the pending calls of one name, or all pending calls when the name is empty.
    void CancelInvoke(std::string_view name = {});
    [[nodiscard]] bool IsInvoking(std::string_view name) const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // These two do nothing and tell the scene that this component has no such hook, so it is not
    // called again (an override has no reason to call them).
    virtual void Update() { noUpdate = true; }
    virtual void LateUpdate() { noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*pauseStatus*/) {}

public:
    enum class ContactHook : unsigned char {
        TriggerEnter,
        TriggerStay,
        TriggerExit,
        CollisionEnter,
        CollisionStay,
        CollisionExit
    };
    // Contact hooks, called by the physics step with the other side of the pair. Component's own
    // do nothing and tell the physics step that this component has no such hook, so it is not
    // called again (an override has no reason to call them).
    virtual void OnTriggerEnter(Collider& /*other*/) { NoHook(ContactHook::TriggerEnter); }
    virtual void OnTriggerStay(Collider& /*other*/) { NoHook(ContactHook::TriggerStay); }
    virtual void OnTriggerExit(Collider& /*other*/) { NoHook(ContactHook::TriggerExit); }
    virtual void OnCollisionEnter(const Collision& /*collision*/) { NoHook(ContactHook::CollisionEnter); }
    virtual void OnCollisionStay(const Collision& /*collision*/) { NoHook(ContactHook::CollisionStay); }
    virtual void OnCollisionExit(const Collision& /*collision*/) { NoHook(ContactHook::CollisionExit); }
    // False once the hook was found to be Component's own.
    [[nodiscard]] bool MayHandle(ContactHook hook) const {
        return (noContactHooks & (1u << static_cast<unsigned>(hook))) == 0;
    }

private:
    void NoHook(ContactHook hook) {
        noContactHooks |= static_cast<unsigned char>(1u << static_cast<unsigned>(hook));
    }

    friend class GameObject;
    friend class Scene;
    friend class Scheduler;

    struct Method {
        std::string name;
        // Shared, so a call holds the function alive (it may re-register methods) without a copy.
        std::shared_ptr<const std::function<void(const MethodArg&)>> fn;
    };

    GameObject* owner = nullptr;
    bool isEnabled = true;
    bool awakened = false;
    bool started = false;
    bool startQueued = false;
    bool awaitingConstruction = false;
    bool destroyed = false;
    bool ownerActive = false;          // the owner's activeInHierarchy, kept here by the owner
    bool noUpdate = false;             // its Update is Component's own
    bool noLateUpdate = false;         // its LateUpdate is Component's own
    unsigned char noContactHooks = 0;  // bits of the ContactHooks that are Component's own
    size_t sceneIndex = 0;
    std::vector<uint64_t> routineIds;
    std::vector<Method> methods;
};

}  // namespace engine
