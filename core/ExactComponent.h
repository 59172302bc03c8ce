#pragma once

#include <type_traits>
#include <typeinfo>

#include "engine/core/GameObject.h"

// Lookups of a component of a final class, as `GetComponent<T>()` and `GetComponentInChildren<T>()`
// find it, that compare each component's exact class instead of searching its class tree: a final
// class has no subclass, so the two agree. For lookups done per hit, per shot or per crowd member.
template <class T>
requires std::is_final_v<T> && std::is_base_of_v<engine::Component, T>
[[nodiscard]] T* ExactComponent(const engine::GameObject& object) {
    for (const auto& component : object.Components())
        if (component->IsAlive() && typeid(*component) == typeid(T)) return static_cast<T*>(component.get());
    return nullptr;
}

// This object, then its descendants depth first; inactive objects are skipped unless asked.
template <class T>
requires std::is_final_v<T> && std::is_base_of_v<engine::Component, T>
[[nodiscard]] T* ExactComponentInChildren(const engine::GameObject& object, bool includeInactive = false) {
    if (!includeInactive && !object.activeInHierarchy()) return nullptr;
    if (T* found = ExactComponent<T>(object)) return found;
    for (const engine::Transform* child : object.transform().Children())
        if (T* found = ExactComponentInChildren<T>(child->gameObject(), includeInactive)) return found;
    return nullptr;
}
