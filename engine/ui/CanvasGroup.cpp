/*
 * Combines the canvas groups over an object by walking from it towards the root afresh for each
 * query. Alpha multiplies through the groups that count, while the two flags end the walk at the
 * first group that says false.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Calls `visit` for every counting group from `object` upwards; stops after a group that ignores its
// parents, or when `visit` returns false.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
            // A disabled group is skipped before its ignoreParentGroups is read, so it can't cut
            // off the groups above.
            if (!group->isActiveAndEnabled()) continue;
            if (!visit(*group)) return;
            // The flag takes effect only after the loop, so other groups on the same object still
            // count.
            stop = stop || group->ignoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float value) {
    groupAlpha = std::clamp(value, 0.0f, 1.0f);
}

float CanvasGroup::CombinedAlpha(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&alpha](const CanvasGroup& group) {
        // Two nested groups at 0.5 give 0.25.
        alpha *= group.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::CombinedInteractable(const GameObject& object) {
    bool interactable = true;
    ForEachGroup(object, [&interactable](const CanvasGroup& group) {
        interactable = group.interactable();
        return interactable;
    });
    return interactable;
}

bool CanvasGroup::CombinedBlocksRaycasts(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&blocks](const CanvasGroup& group) {
        blocks = group.blocksRaycasts();
        return blocks;
    });
    return blocks;
}

}  // namespace engine
