/*
 * Runs the UI's frame step: layout first, so that hit tests see up-to-date rectangles, then one of
 * press, move or lift depending on the pointer's state. The press picks the receivers for the
 * gesture and stores them in the shared event data, which move and lift then read and change. Hit
 * tests go over the registered graphics, and handlers are looked up from the hit object towards
 * the root.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
namespace {

template <class Handler>
bool HasHandler(const GameObject& object) {
    // The cast goes from Component across to a handler interface, so it depends on the component's
    // dynamic type.
    for (const auto& c : object.Components()) {
        if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
    }
    return false;
}

// The first object from `start` up the parent chain with an active, enabled handler of the kind.
template <class Handler>
GameObject* FindHandlerUp(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        if (HasHandler<Handler>(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

// Calls `send` on every handler of the kind on `target`. The receivers are taken first, and each is
// checked again before its call, since a handler may destroy or disable the others.
template <class Handler, class Send>
void Execute(const Ref<GameObject>& target, Send send) {
    const GameObject* object = target.Get();
    if (!object) return;
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object->Components()) {
        // Disabled components are gathered too, because only their state at the time of the call
        // decides.
        if (c->IsAlive() && dynamic_cast<Handler*>(c.get())) receivers.emplace_back(c.get());
    }
    for (const Ref<Component>& receiver : receivers) {
        Component* c = receiver.Get();
        if (c && c->isActiveAndEnabled()) send(*dynamic_cast<Handler*>(c));
    }
}

// The place of an object in draw order: its root's index, then the sibling index at every level.
std::vector<int> DrawPath(const GameObject& object, const std::vector<GameObject*>& roots) {
    // Built leaf first and then reversed: the child at sibling index 3 under the second root gives
    // {1, 3}.
    std::vector<int> path;
    const Transform* t = &object.transform();
    for (; t->parent(); t = t->parent())
        path.push_back(t->GetSiblingIndex());
    const auto root = std::find(roots.begin(), roots.end(), &t->gameObject());
    path.push_back(static_cast<int>(root - roots.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

int Depth(const GameObject& object) {
    int depth = 0;
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        ++depth;
    return depth;
}

// Also drops entries whose object is gone, so the lists shed dead references whenever something
// registers or unregisters.
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, const T& item) {
    std::erase_if(list, [&item](const Ref<T>& ref) { return !ref || ref.Get() == &item; });
}

}  // namespace

EventSystem::EventSystem(Scene& scene) : owner(scene), input(scene.System<InputSystem>()) {
    // The input system exists now, so its sample runs before this hook in every frame.
    owner.AddPhaseHook(FramePhase::Input, [this] { Process(); });
}

EventSystem* EventSystem::current() {
    Scene* scene = Scene::Current();
    return scene ? &scene->System<EventSystem>() : nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    return Raycast(input.position()) != nullptr;
}

bool EventSystem::IsPointerOverGameObject(int /*fingerId*/) const {
    return IsPointerOverGameObject();
}

Graphic* EventSystem::Raycast(glm::vec2 screenPoint) const {
    const std::vector<Graphic*> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 screenPoint) const {
    struct Hit {
        Graphic* graphic;
        int order;
        std::vector<int> path;
    };
    std::vector<Hit> hits;
    std::vector<GameObject*> roots;
    for (const Ref<Graphic>& ref : graphics) {
        Graphic* graphic = ref.Get();
        if (!graphic || !graphic->HitTest(screenPoint)) continue;
        // The root list is fetched only once something is hit, and then shared by the later hits.
        if (roots.empty()) roots = owner.RootObjects();
        hits.push_back({graphic, graphic->sortingOrder(), DrawPath(graphic->gameObject(), roots)});
    }
    // Vectors compare element by element and a longer one ranks above its own prefix, so a child
    // at {0, 2, 1} comes before its parent at {0, 2}. Graphics on the same object tie and keep
    // their registration order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.order != b.order) return a.order > b.order;
        return a.path > b.path;
    });
    std::vector<Graphic*> found;
    found.reserve(hits.size());
    for (const Hit& hit : hits)
        found.push_back(hit.graphic);
    return found;
}

GameObject* EventSystem::HitObject(glm::vec2 screenPoint) const {
    Graphic* hit = Raycast(screenPoint);
    return hit ? &hit->gameObject() : nullptr;
}

void EventSystem::LayoutNow() {
    // Dead references must go first, because the loop below dereferences each entry without a
    // check.
    std::erase_if(layoutGroups, [](const Ref<LayoutGroup>& ref) { return !ref; });
    // Rebuilding runs over this local list, so groups that register or unregister meanwhile can't
    // invalidate the iteration.
    std::vector<std::pair<int, Ref<LayoutGroup>>> active;
    for (const Ref<LayoutGroup>& group : layoutGroups) {
        if (group->isActiveAndEnabled()) active.emplace_back(Depth(group->gameObject()), group);
    }
    std::stable_sort(active.begin(), active.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, group] : active) {
        // An earlier rebuild may have destroyed or disabled this group.
        if (LayoutGroup* g = group.Get(); g && g->isActiveAndEnabled()) g->Rebuild();
    }
}

void EventSystem::Register(Graphic& graphic) {
    // Removing first keeps a graphic that registers twice from being listed, and hit, twice.
    RemoveFrom(graphics, graphic);
    graphics.emplace_back(&graphic);
}

void EventSystem::Unregister(Graphic& graphic) {
    RemoveFrom(graphics, graphic);
}

void EventSystem::Register(LayoutGroup& group) {
    RemoveFrom(layoutGroups, group);
    layoutGroups.emplace_back(&group);
}

void EventSystem::Unregister(LayoutGroup& group) {
    RemoveFrom(layoutGroups, group);
}

void EventSystem::Process() {
    LayoutNow();
    // The first match wins, so a frame with a new press does no drag or lift work.
    if (input.pressedThisFrame())
        Press();
    else if (input.held())
        Move();
    else if (input.releasedThisFrame())
        Lift();
}

void EventSystem::Press() {
    // Starting from fresh data leaves nothing of the previous gesture behind.
    data = PointerEventData{};
    data.position = data.pressPosition = input.position();
    GameObject* hit = HitObject(data.position);
    data.pointerEnter = hit;
    data.rawPointerPress = hit;
    data.eligibleForClick = true;
    data.pointerClick = FindHandlerUp<IPointerClickHandler>(hit);
    GameObject* down = FindHandlerUp<IPointerDownHandler>(hit);
    // With no pointer-down handler the click target takes the press, so a plain Button still
    // counts as pressed and a drag on another object can cancel its click.
    data.pointerPress = down ? down : data.pointerClick.Get();
    data.pointerDrag = FindHandlerUp<IDragHandler>(hit);
    if (down) Execute<IPointerDownHandler>(down, [this](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Move() {
    data.position = input.position();
    data.delta = input.delta();
    data.pointerEnter = HitObject(data.position);
    // The object under the pointer is updated before this exit, so it stays current even when
    // nothing can be dragged.
    if (data.delta == glm::vec2(0.0f) || !data.pointerDrag) return;
    // From a press at (100, 100), reaching (106, 108) is a distance of exactly 10, which starts a
    // drag at the default threshold. The distance is measured straight from the press point, not
    // summed along the way.
    if (!data.dragging && glm::length(data.position - data.pressPosition) >= threshold) {
        data.dragging = true;
        Execute<IBeginDragHandler>(data.pointerDrag, [this](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    if (!data.dragging) return;
    // A drag on the press target itself leaves the press alone, so a click may still follow on
    // lifting.
    if (data.pointerPress && data.pointerPress != data.pointerDrag) {
        // The copy keeps the receiver while the field is cleared ahead of the call, and the
        // cleared field stops Lift from sending a second up.
        const Ref<GameObject> press = data.pointerPress;
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    Execute<IDragHandler>(data.pointerDrag, [this](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Lift() {
    data.position = input.position();
    data.delta = input.delta();
    GameObject* hit = HitObject(data.position);
    data.pointerEnter = hit;
    // Up, click and end-drag go out in this order, and all of them need the targets that are
    // cleared afterwards.
    Execute<IPointerUpHandler>(data.pointerPress, [this](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* click = FindHandlerUp<IPointerClickHandler>(hit);
    // The click handlers found are compared, not the hits, so press and lift may land on different
    // children of one button.
    if (data.eligibleForClick && click && data.pointerClick == click) {
        data.clickCount = 1;
        Execute<IPointerClickHandler>(click, [this](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag, [this](IEndDragHandler& h) { h.OnEndDrag(data); });
    // Position, delta and click count stay readable through pointer() until the next press.
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerClick = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    data.eligibleForClick = false;
}

}  // namespace engine
