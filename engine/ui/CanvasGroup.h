#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Settings shared by a subtree of UI elements: an alpha multiplied into everything below, whether the
// elements below take input (`interactable`, read by selectables) and whether they can be hit by the
// pointer at all (`blocksRaycasts`; alpha never stops hits). Groups combine down the hierarchy until a
// group with `ignoreParentGroups`. Only enabled groups on active objects count.
class CanvasGroup final : public Component {
public:
    [[nodiscard]] float alpha() const { return groupAlpha; }
    // Clamped to 0..1 (tweens fade a panel through it).
    void SetAlpha(float value);
    [[nodiscard]] bool interactable() const { return isInteractable; }
    void SetInteractable(bool value) { isInteractable = value; }
    [[nodiscard]] bool blocksRaycasts() const { return blocks; }
    void SetBlocksRaycasts(bool value) { blocks = value; }
    [[nodiscard]] bool ignoreParentGroups() const { return ignoreParents; }
    void SetIgnoreParentGroups(bool value) { ignoreParents = value; }

    // The combined values of the groups on `object` and above it.
    [[nodiscard]] static float CombinedAlpha(const GameObject& object);
    [[nodiscard]] static bool CombinedInteractable(const GameObject& object);
    [[nodiscard]] static bool CombinedBlocksRaycasts(const GameObject& object);

private:
    float groupAlpha = 1.0f;
    bool isInteractable = true;
    bool blocks = true;
    bool ignoreParents = false;
};

}  // namespace engine
