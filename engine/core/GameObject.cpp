/*
 * Keeps the cached active state of an object tree and delivers calls by method name. SetActive and
 * parent changes both lead to RefreshActivation, which runs the hooks of this object's components
 * and then descends into the children. Messages go through a table of component and method indices
 * that holds only while the version and the component count match; once a receiver changes either,
 * delivery continues by name.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/util/Log.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : ownerScene(&scene), objectName(std::move(name)), objectTransform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int value) {
    if (value < 0 || value > 31) {
        Log::Debug("engine: layer " + std::to_string(value) + " out of range on '" + objectName + "'");
        return;
    }
    // An unchanged layer returns before the counter moves, so readers that compare the count need
    // not read the layers again.
    if (value == objectLayer) return;
    objectLayer = value;
    ++layerChanges;
}

void GameObject::SetActive(bool value) {
    if (selfActive == value || destroyed) return;
    selfActive = value;
    RefreshActivation();
}

void GameObject::OnParentChanged(bool /*wasActiveInHierarchy*/) {
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    const Transform* parent = objectTransform.parent();
    // Reads the parent's cached flag, so a parent must be refreshed before its children. An object
    // with selfActive true under an inactive parent gets false.
    const bool now = selfActive && (!parent || parent->gameObject().hierarchyActive);
    // With no change here the descendants cannot change either, so the whole subtree is left
    // alone.
    if (now == hierarchyActive || destroyed) return;
    hierarchyActive = now;
    // Every component reads the new state before any hook runs.
    for (const auto& component : components)
        component->ownerActive = now;
    Scheduler& scheduler = ownerScene->scheduler();
    // Walks by index and reads the size each time, because a hook may add components and
    // invalidate iterators.
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.destroyed || c.awaitingConstruction) continue;
        if (now) {
            if (!c.awakened) {
                ownerScene->WakeComponent(c);
            } else if (c.isEnabled) {
                c.OnEnable();
                ownerScene->QueueStart(c);
            }
        } else {
            scheduler.StopAll(c);  // sequences end for good when their object goes inactive
            if (c.awakened && c.isEnabled) c.OnDisable();
        }
        if (hierarchyActive != now) return;  // a hook changed the state again; that call finished the job
    }
    if (objectTransform.childCount() == 0) return;
    // Works on a copy, since hooks may move or add children; the parent test below drops those
    // that have left.
    const std::vector<Transform*> children = objectTransform.Children();
    for (Transform* child : children) {
        GameObject& go = child->gameObject();
        if (!go.destroyed && child->parent() == &objectTransform) go.RefreshActivation();
    }
}

// Owner and ownerActive are set before Register, because registering may run Awake and OnEnable at
// once and those hooks use both.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner = this;
    c.ownerActive = hierarchyActive;
    contactHooks = 0xFF;  // the new component may have any of them
    components.push_back(std::move(component));
    ComponentsChanged();
    ownerScene->Register(c);
}

// The returned index holds only until the table is next cleared. A name without receivers also
// gets a route, an empty one, so repeating it costs no new search of the components.
size_t GameObject::RouteOf(std::string_view method) {
    if (!messageRoutes) messageRoutes = std::make_unique<MessageRoutes>();
    std::vector<MessageRoute>& routes = messageRoutes->routes;
    // Tested before the search, so once 16 names are kept the next lookup starts the table over,
    // whatever its name.
    if (!RoutesCurrent() || routes.size() >= kMaxMessageRoutes) {
        // A message being delivered meanwhile sees the change and looks the rest up by name.
        ComponentsChanged();
        routes.clear();
        // Stored after the version was raised above; the other way round the new table would be
        // stale at once.
        messageRoutes->version = componentsVersion;
        messageRoutes->componentCount = components.size();
    }
    for (size_t r = 0; r < routes.size(); ++r)
        if (routes[r].method == method) return r;
    MessageRoute& route = routes.emplace_back();
    route.method = method;
    for (size_t i = 0; i < components.size(); ++i) {
        const std::vector<Component::Method>& methods = components[i]->methods;
        for (size_t m = 0; m < methods.size(); ++m) {
            if (methods[m].name != method) continue;
            route.receivers.emplace_back(static_cast<uint32_t>(i), static_cast<uint32_t>(m));
            // One match is enough, as RegisterMethod keeps names unique within a component.
            break;
        }
    }
    return routes.size() - 1;
}

bool GameObject::CallOnComponents(std::string_view method, const MethodArg& arg) {
    const size_t r = RouteOf(method);
    // Read after RouteOf, which may itself raise the version.
    const unsigned version = componentsVersion;
    bool received = false;
    // The route is read afresh after each call: a receiver may send other messages (adding routes)
    // or change the components, and then the rest are looked up by name as they stand.
    for (size_t k = 0; k < messageRoutes->routes[r].receivers.size(); ++k) {
        const auto [index, slot] = messageRoutes->routes[r].receivers[k];
        Component& c = *components[index];
        if (!c.IsAlive()) continue;
        const auto fn = c.methods[slot].fn;  // the method may register others while it runs
        (*fn)(arg);
        received = true;
        // The count check inside RoutesCurrent catches removals, which do not raise the version.
        // With receivers at 0, 2 and 4, a change made by 2 sends the rest by name from index 3.
        if (componentsVersion != version || !RoutesCurrent())
            return CallOnComponentsFrom(index + 1, method, arg) || received;
    }
    return received;
}

bool GameObject::CallOnComponentsFrom(size_t first, std::string_view method, const MethodArg& arg) {
    bool received = false;
    // By index: a receiver may add components.
    for (size_t i = first; i < components.size(); ++i) {
        Component& c = *components[i];
        // HasMethod is asked first so that CallMethod does not log a miss for each component
        // without the method.
        if (!c.IsAlive() || !c.HasMethod(method)) continue;
        c.CallMethod(method, arg);
        received = true;
    }
    return received;
}

bool GameObject::SendMessage(std::string_view method, const MethodArg& arg) {
    const bool received = CallOnComponents(method, arg);
    if (!received)
        Log::Debug("engine: message '" + std::string(method) + "' has no receiver on '" + objectName + "'");
    return received;
}

bool GameObject::BroadcastMessage(std::string_view method, const MethodArg& arg) {
    bool received = CallOnComponents(method, arg);
    // Taken after this object's own receivers ran, so children they added are reached too.
    const std::vector<Transform*> children = objectTransform.Children();
    for (Transform* child : children) {
        GameObject& go = child->gameObject();
        // The call stands left of the ||, so every active child is still visited after one has
        // received the message.
        if (go.IsAlive() && go.activeInHierarchy()) received = go.BroadcastMessage(method, arg) || received;
    }
    return received;
}

int GameObject::RootIndex() const {
    int index = 0;
    for (GameObject* root : ownerScene->RootObjects()) {
        if (root == this) return index;
        ++index;
    }
    // Not among the scene's roots, as for an object with a parent.
    return -1;
}

}  // namespace engine
