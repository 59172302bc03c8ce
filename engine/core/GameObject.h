#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A named object of the scene: one tag, one layer (0–31), an own active flag, a transform and
// ordered components. Created only by `Scene::CreateGameObject` (or templates); owned by the scene.
class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    [[nodiscard]] const std::string& name() const { return objectName; }
    void SetName(std::string value) { objectName = std::move(value); }
    [[nodiscard]] const std::string& tag() const { return objectTag; }
    void SetTag(std::string value) { objectTag = std::move(value); }
    [[nodiscard]] bool CompareTag(std::string_view value) const { return objectTag == value; }
    [[nodiscard]] int layer() const { return objectLayer; }
    // Layers outside 0–31 are refused with a debug line.
    void SetLayer(int value);
    // Counts the layer changes of every object: a reader that saw the same count has seen every
    // layer as it is now.
    [[nodiscard]] static std::uint64_t layerChangeCount() { return layerChanges; }

    [[nodiscard]] bool activeSelf() const { return selfActive; }
    [[nodiscard]] bool activeInHierarchy() const { return hierarchyActive; }
    // Runs OnEnable/OnDisable (and a first Awake) for every object whose hierarchy state changes;
    // becoming inactive ends the sequences of the whole subtree.
    void SetActive(bool value);

    [[nodiscard]] Transform& transform() { return objectTransform; }
    [[nodiscard]] const Transform& transform() const { return objectTransform; }
    [[nodiscard]] Scene& scene() const { return *ownerScene; }

    // Creates a component on this object; Awake/OnEnable run now when the object is active (after
    // the construction scope when one is open).
    template <class T, class... Args>
    requires std::is_base_of_v<Component, T> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    // The first live component of type T on this object, or null. A final class has no subclass, so
    // its components are told by their exact class, without a search of the class tree (lookups per
    // hit, per shot and per crowd member).
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components) {
            Component& component = *c;
            if (!component.IsAlive()) continue;
            if constexpr (std::is_final_v<T>) {
                if (typeid(component) == typeid(T)) return static_cast<T*>(&component);
            } else if (auto* t = dynamic_cast<T*>(&component)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components) {
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        return found;
    }
    // This object, then its ancestors; inactive objects are skipped unless asked.
    template <class T>
    [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &objectTransform; t; t = t->parent()) {
            const GameObject& go = t->gameObject();
            if (!includeInactive && !go.activeInHierarchy()) continue;
            if (T* found = go.GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // This object, then its descendants depth first; inactive objects are skipped unless asked.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !hierarchyActive) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (const Transform* child : objectTransform.Children()) {
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    // Calls the named method on every live component of this object that registered it, in the
    // components' order. Returns false (and logs) when none did. The receivers of a name are found
    // once and kept until a component is added, removed, enabled or disabled or registers a method.
    bool SendMessage(std::string_view method, const MethodArg& arg = {});
    // As SendMessage, on this object and every active descendant.
    bool BroadcastMessage(std::string_view method, const MethodArg& arg = {});

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // False once no component of this object may have the contact hook (see Component::MayHandle),
    // so the physics step passes the object by without visiting its components. Kept a superset:
    // a new component may have every hook, and a component never gains one.
    [[nodiscard]] bool AnyMayHandle(Component::ContactHook hook) const {
        return (contactHooks & HookBit(hook)) != 0;
    }
    // Told by the physics step when a visit found no live component that may have the hook.
    void NoneHandles(Component::ContactHook hook) {
        contactHooks &= static_cast<unsigned char>(~HookBit(hook));
    }

private:
    friend class Component;
    friend class Scene;
    friend class Transform;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !hierarchyActive) return;
        for (T* c : GetComponents<T>())
            found.push_back(c);
        for (const Transform* child : objectTransform.Children())
            child->gameObject().CollectInChildren(found, includeInactive);
    }
    // The components that have one method, by index, with the method's place in their list.
    struct MessageRoute {
        std::string method;
        std::vector<std::pair<uint32_t, uint32_t>> receivers;
    };
    // The routes found since the components last changed.
    struct MessageRoutes {
        unsigned version = 0;       // componentsVersion they were found at
        size_t componentCount = 0;  // components.size() then (a removal shrinks it)
        std::vector<MessageRoute> routes;
    };
    // Beyond this many names an object's routes are found afresh (names come from content).
    static constexpr size_t kMaxMessageRoutes = 16;

    void Attach(std::unique_ptr<Component> component);
    // Called when a component is added, enabled or disabled or registers a method.
    void ComponentsChanged() { ++componentsVersion; }
    [[nodiscard]] bool RoutesCurrent() const {
        return messageRoutes->version == componentsVersion &&
               messageRoutes->componentCount == components.size();
    }
    // The index of the route of `method` in messageRoutes, found now when not kept.
    size_t RouteOf(std::string_view method);
    // Calls the named method on every live component of this object that registered it.
    bool CallOnComponents(std::string_view method, const MethodArg& arg);
    // As CallOnComponents, from the component at `first` on, each looked up by name.
    bool CallOnComponentsFrom(size_t first, std::string_view method, const MethodArg& arg);
    void OnParentChanged(bool wasActiveInHierarchy);
    // Recomputes the cached hierarchy state of this subtree and runs the hooks of what changed.
    void RefreshActivation();
    [[nodiscard]] int RootIndex() const;
    static unsigned HookBit(Component::ContactHook hook) { return 1u << static_cast<unsigned>(hook); }

    Scene* ownerScene;
    std::string objectName;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    static inline std::uint64_t layerChanges = 0;
    bool selfActive = true;
    bool hierarchyActive = true;
    bool destroyed = false;
    size_t sceneIndex = 0;
    Transform objectTransform;
    std::vector<std::unique_ptr<Component>> components;
    unsigned char contactHooks = 0;                // bits of the contact hooks some component may have
    unsigned componentsVersion = 0;                // changes with what ComponentsChanged reports
    std::unique_ptr<MessageRoutes> messageRoutes;  // made by the first message
};

}  // namespace engine
