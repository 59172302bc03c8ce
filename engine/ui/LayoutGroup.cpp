/*
 * Registers groups with the event system while they are enabled, and lays children out in a row or
 * column. `Rebuild` first settles each child's size and slot, then walks a cursor through the
 * slots and hands the results to `PlaceChild`. Indexing vectors by `axis` and `cross` lets the
 * same steps serve both directions.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::OnEnable() {
    scene().System<EventSystem>().Register(*this);
}

void LayoutGroup::OnDisable() {
    // Never creates the system: this also runs while the scene is torn down.
    if (EventSystem* events = scene().FindSystem<EventSystem>()) events->Unregister(*this);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    for (const Transform* child : transform().Children()) {
        const GameObject& object = child->gameObject();
        if (!object.activeInHierarchy()) continue;
        if (RectTransform* rect = object.GetComponent<RectTransform>()) children.push_back(rect);
    }
    return children;
}

glm::vec2 LayoutGroup::AreaSize() const {
    const RectTransform* own = gameObject().GetComponent<RectTransform>();
    return own ? own->size() : glm::vec2(0.0f);
}

void LayoutGroup::PlaceChild(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
    // Equal anchors make an empty anchor box, so the size delta below is the child's whole size.
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child.SetSizeDelta(size);
    const glm::vec2 pivot = child.pivot();
    // Anchored positions grow upwards while `topLeft.y` grows downwards, hence the minus. Top-left
    // (10, 20), size (100, 40) and a centred pivot give (60, -40).
    child.SetAnchoredPosition({topLeft.x + size.x * pivot.x, -(topLeft.y + size.y * (1.0f - pivot.y))});
}

void HorizontalOrVerticalLayoutGroup::Rebuild() {
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const int cross = 1 - axis;
    const RectOffset& pad = padding();
    const glm::vec2 inner = AreaSize() - glm::vec2(pad.horizontal(), pad.vertical());
    const glm::vec2 align = AlignmentFraction(childAlignment());
    const float count = static_cast<float>(children.size());
    // Equal part per child once the gaps are taken out: 320 wide with three children and gaps of
    // 10 gives 100.
    const float share = (inner[axis] - gap * (count - 1)) / count;

    std::vector<glm::vec2> sizes;
    std::vector<float> slots;
    float used = gap * (count - 1);
    for (const RectTransform* child : children) {
        glm::vec2 size = child->size();
        // Needs both flags: control without force-expand leaves the child's own size.
        if (controlSize[axis] && forceExpand[axis]) size[axis] = share;
        if (controlSize[cross] && forceExpand[cross]) size[cross] = inner[cross];
        // A child larger than its share keeps its size, so the slots together can exceed the inner
        // length.
        const float slot = forceExpand[axis] ? std::max(size[axis], share) : size[axis];
        sizes.push_back(size);
        slots.push_back(slot);
        used += slot;
    }

    // When the children overflow, the free space counts as 0 and they start at the leading edge
    // whatever the alignment.
    float cursor = std::max(inner[axis] - used, 0.0f) * align[axis];
    for (size_t i = 0; i < children.size(); ++i) {
        glm::vec2 topLeft;
        topLeft[axis] = cursor + (slots[i] - sizes[i][axis]) * align[axis];
        topLeft[cross] = (inner[cross] - sizes[i][cross]) * align[cross];
        PlaceChild(*children[i], topLeft + glm::vec2(pad.left, pad.top), sizes[i]);
        cursor += slots[i] + gap;
    }
}

}  // namespace engine
