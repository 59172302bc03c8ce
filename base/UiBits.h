#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ButtonController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

// Small null-safe steps on configured screen objects, shared by the base screen's parts.
namespace base_ui {

using ObjectRef = engine::Ref<engine::GameObject>;

inline void SetActive(const ObjectRef& object, bool value) {
    if (engine::GameObject* target = object.Get()) target->SetActive(value);
}

inline void SetActive(const std::vector<ObjectRef>& objects, bool value) {
    for (const ObjectRef& object : objects)
        SetActive(object, value);
}

[[nodiscard]] inline bool IsShown(const ObjectRef& object) {
    return object && object->activeInHierarchy();
}

// Child `index` of `object`, or null.
[[nodiscard]] inline engine::GameObject* Child(engine::GameObject* object, int index) {
    engine::Transform* child = object ? object->transform().GetChild(index) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

inline void SetChildActive(const ObjectRef& object, int index, bool value) {
    if (engine::GameObject* child = Child(object.Get(), index)) child->SetActive(value);
}

// Gives the press button of `button` the action `action` (replacing any earlier one).
inline void Bind(const ObjectRef& button, std::function<void()> action) {
    if (auto* press = button ? button->GetComponent<ButtonController>() : nullptr)
        press->CallFunc = std::move(action);
}

// An action that calls `handler` on `target` while it lives.
template <class T>
[[nodiscard]] std::function<void()> Call(T* target, void (T::*handler)()) {
    return [self = engine::Ref<T>(target), handler] {
        if (T* live = self.Get()) (live->*handler)();
    };
}

inline void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* target = text.Get()) target->SetText(std::move(value));
}

// The text of `object` itself, or of its first descendant that has one.
[[nodiscard]] inline engine::Text* TextIn(engine::GameObject* object) {
    return object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
}

}  // namespace base_ui
