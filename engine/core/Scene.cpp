/*
 * Owns a scene's game objects and systems and drives them one fixed step at a time. Step advances
 * the clock, then runs phase hooks, queued Starts, Updates, routines and LateUpdates in a set
 * order, walking raw-pointer lists that Register fills. Destroying only notifies and marks;
 * FreeDestroyed releases the memory near the end of the frame, so those walks can hold plain
 * pointers while handlers create and destroy objects. Components wake on registration, or when the
 * outermost ConstructionScope closes, and waking queues their Start.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>

#include "engine/util/Log.h"
#include "engine/util/MainThreadDispatcher.h"

namespace engine {
namespace {

Scene*& CurrentScene() {
    static Scene* current = nullptr;
    return current;
}

// Entries of a dispatch walk fetched this far ahead: the components lie scattered over the heap.
constexpr size_t kFetchAhead = 8;

}  // namespace

Scene::Scene() {
    MakeCurrent();
}

Scene::~Scene() {
    // Teardown handlers that ask for Scene::Current must get this scene, even if another one was
    // current.
    MakeCurrent();
    tearingDown = true;
    // Roots are enough, as DestroyTree reaches the children. The list is a copy, and a root that
    // an earlier root's handler already destroyed is skipped by Destroy.
    for (GameObject* root : RootObjects())
        Destroy(root);
    routineScheduler.Clear();
    FreeDestroyed();
    objects.clear();
    // Systems go last, newest first: objects may still talk to them while they are torn down.
    for (auto it = systemOrder.rbegin(); it != systemOrder.rend(); ++it) {
        // The index slot is nulled before the system is destroyed, so a lookup by index from its
        // destructor cannot find the dying system.
        std::replace(systemsByIndex.begin(), systemsByIndex.end(), *it, static_cast<SceneSystem*>(nullptr));
        for (auto& [type, system] : systems) {
            if (system.get() == *it) system.reset();
        }
    }
    systemsByIndex.clear();
    systems.clear();
    if (CurrentScene() == this) CurrentScene() = nullptr;
}

Scene* Scene::Current() {
    return CurrentScene();
}

void Scene::MakeCurrent() {
    CurrentScene() = this;
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    // The index equals the object's position in `objects`; FreeDestroyed relies on it to know
    // where compaction must start.
    raw->sceneIndex = objects.size();
    objects.push_back(std::move(object));
    ++liveObjects;
    if (parent) {
        raw->objectTransform.parentTransform = parent;
        parent->children.push_back(&raw->objectTransform);
        // A child created under an inactive parent starts inactive, so components registered on it
        // are not woken.
        raw->hierarchyActive = parent->gameObject().activeInHierarchy();
    }
    return raw;
}

size_t Scene::NextSystemIndex() {
    // One counter serves all scenes, so an index means the same in each of them and a scene's
    // table can have null gaps.
    static size_t next = 0;
    return next++;
}

void Scene::Remember(size_t index, SceneSystem* system) {
    if (systemsByIndex.size() <= index) systemsByIndex.resize(index + 1, nullptr);
    systemsByIndex[index] = system;
}

// ---- frame loop -------------------------------------------------------------------------------

void Scene::Step() {
    MakeCurrent();
    clock.unscaledDeltaTime = clock.fixedStep;
    clock.deltaTime = clock.fixedStep * clock.timeScale;
    clock.time += clock.deltaTime;
    clock.unscaledTime += clock.unscaledDeltaTime;
    ++clock.frameCount;

    // Time has already advanced here, so Input hooks see this frame's time, one step past the
    // last.
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Dispatch);
    MainThreadDispatcher::Main().Drain();
    RunPhase(FramePhase::Physics);
    RunStarts();
    RunUpdates();
    RunPhase(FramePhase::Update);
    routineScheduler.RunDue();
    RunPhase(FramePhase::Routines);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Animation);
    RunLateUpdates();
    RunPhase(FramePhase::LateUpdate);
    // Runs after the component walks, whose lists hold raw pointers. What a Cleanup hook destroys
    // keeps its memory until the next frame gets here.
    FreeDestroyed();
    RunPhase(FramePhase::Cleanup);
}

void Scene::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Step();
}

void Scene::StepSeconds(double seconds) {
    const double step = static_cast<double>(clock.fixedStep) * clock.timeScale;
    if (step <= 0) {
        Log::Debug("engine: StepSeconds with scaled time stopped does nothing");
        return;
    }
    // Rounds up to whole frames. With a scaled step of 0.25, 0.6 s gives 2.4 and so 3 frames. The
    // small subtraction keeps a quotient such as 2.0000000001 from costing an extra frame.
    const int frames = static_cast<int>(std::ceil(seconds / step - 1e-9));
    StepFrames(frames);
}

void Scene::SendApplicationPause(bool paused) {
    MakeCurrent();
    // By index: a handler may create components (they hear the next change).
    const size_t count = componentOrder.size();
    for (size_t i = 0; i < count; ++i) {
        // Slots of components destroyed since the last FreeDestroyed are null.
        Component* c = componentOrder[i];
        if (c && c->IsAlive() && c->gameObject().activeInHierarchy()) c->OnApplicationPause(paused);
    }
}

void Scene::SetTargetFrameRate(int fps) {
    if (fps <= 0) return;
    clock.targetFrameRate = fps;
    // Changes the simulated step too: 50 fps gives 0.02 s per frame. SetFixedStep, in contrast,
    // leaves targetFrameRate alone.
    clock.fixedStep = 1.0f / static_cast<float>(fps);
}

void Scene::SetFixedStep(float seconds) {
    if (seconds > 0) clock.fixedStep = seconds;
}

int Scene::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    const int id = nextHookId++;
    hooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Scene::RemovePhaseHook(int id) {
    for (Hook& h : hooks) {
        // Only emptied, not erased: RunPhase may be walking the list by index, and erasing would
        // shift the hooks after this one.
        if (h.id == id) h.fn = nullptr;
    }
}

void Scene::RunPhase(FramePhase phase) {
    // By index: a hook may add hooks (a system created on first use).
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].phase != phase || !hooks[i].fn) continue;
        // Called through a copy, because the hook may add hooks and reallocate the list, or remove
        // itself and so destroy its own closure while it runs.
        auto fn = hooks[i].fn;
        fn();
    }
}

void Scene::RunStarts() {
    // Components that Start creates start in this same pass, up to a sane depth.
    for (int round = 0; round < 16 && !startQueue.empty(); ++round) {
        // The queue is swapped out so that QueueStart can append while this batch runs. Entries
        // still queued after 16 rounds wait for the next frame.
        std::vector<Component*> batch;
        batch.swap(startQueue);
        for (Component* c : batch) {
            if (!c->IsAlive()) continue;
            // Cleared before the active check, so a component skipped here as inactive can be
            // queued again later.
            c->startQueued = false;
            if (c->started || !c->isActiveAndEnabled()) continue;
            c->started = true;
            c->Start();
        }
    }
}

void Scene::RunUpdates() {
    RunHook(updateOrder, false);
}

void Scene::RunLateUpdates() {
    RunHook(lateUpdateOrder, true);
}

void Scene::RunHook(std::vector<Component*>& order, bool late) {
    const auto hasNone = [late](const Component* c) { return late ? c->noLateUpdate : c->noUpdate; };
    // By index and count: components added meanwhile wait for the next frame.
    const size_t count = order.size();
    bool prune = false;
    for (size_t i = 0; i < count; ++i) {
        // The entry is dereferenced without a check: destroyed components stay in this list, with
        // their memory, until FreeDestroyed.
        if (i + kFetchAhead < count) order[i + kFetchAhead]->Prefetch();
        Component* c = order[i];
        // Not destroyed (isActiveAndEnabled) means alive: the scene marks the dead destroyed first.
        if (c->started && c->isActiveAndEnabled()) {
            if (late) {
                c->LateUpdate();
            } else {
                c->Update();
            }
        }
        // Read after the call, so a flag raised during it counts at once.
        prune = prune || hasNone(c);
    }
    // Erased only after the walk, since removing entries during it would shift the indices.
    if (prune) std::erase_if(order, hasNone);
}

// ---- components -------------------------------------------------------------------------------

// Whether the component's class has an Update (LateUpdate) of its own. GCC reads the function a
// virtual call would reach; elsewhere every component counts as having one until its first call.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
namespace {
using Hook = void (*)(Component*);
// Overrides nothing, so its methods resolve to Component's own and serve as the reference for
// comparison.
struct PlainComponent final : Component {};
template <void (Component::*Method)()>
bool Overrides(Component& c) {
    static PlainComponent plain;
    static const Hook own = reinterpret_cast<Hook>(plain.*Method);
    // Binding the method to an object resolves it through that object's virtual table, without
    // calling it. An address other than the base's means the class has its own version.
    return reinterpret_cast<Hook>(c.*Method) != own;
}
}  // namespace
bool Scene::OverridesUpdate(Component& c) {
    return Overrides<&Component::Update>(c);
}
bool Scene::OverridesLateUpdate(Component& c) {
    return Overrides<&Component::LateUpdate>(c);
}
#pragma GCC diagnostic pop
#else
bool Scene::OverridesUpdate(Component&) {
    return true;
}
bool Scene::OverridesLateUpdate(Component&) {
    return true;
}
#endif

void Scene::Register(Component& component) {
    component.sceneIndex = componentOrder.size();
    componentOrder.push_back(&component);
    // The component must be fully constructed by now: during a base constructor, virtual lookup
    // still reaches the base's version and the override would be missed.
    if (OverridesUpdate(component)) updateOrder.push_back(&component);
    if (OverridesLateUpdate(component)) lateUpdateOrder.push_back(&component);
    if (constructionDepth > 0) {
        component.awaitingConstruction = true;
        pendingAwake.push_back(&component);
        return;
    }
    if (component.gameObject().activeInHierarchy()) WakeComponent(component);
}

void Scene::WakeComponent(Component& c) {
    if (c.awakened || c.destroyed) return;
    // Set before the call, so anything in Awake that leads back here does not run it twice.
    c.awakened = true;
    c.Awake();
    // Checked again because Awake may have destroyed or disabled the component, or deactivated its
    // object.
    if (c.destroyed || !c.isEnabled || !c.gameObject().activeInHierarchy()) return;
    c.OnEnable();
    QueueStart(c);
}

void Scene::QueueStart(Component& c) {
    // The startQueued flag keeps a component from entering the queue twice.
    if (c.started || c.startQueued || c.destroyed) return;
    c.startQueued = true;
    startQueue.push_back(&c);
}

Scene::ConstructionScope::ConstructionScope(Scene& scene) : scene(scene) {
    ++scene.constructionDepth;
}

Scene::ConstructionScope::~ConstructionScope() {
    // Only the outermost scope wakes components, so a whole group of objects is built before any
    // Awake in it runs.
    if (--scene.constructionDepth > 0) return;
    // Awake may build more objects (and open scopes of its own): take the list as it grows.
    for (size_t i = 0; i < scene.pendingAwake.size(); ++i) {
        Component* c = scene.pendingAwake[i];
        if (!c->IsAlive()) continue;
        c->awaitingConstruction = false;
        if (c->gameObject().activeInHierarchy()) scene.WakeComponent(*c);
    }
    scene.pendingAwake.clear();
}

// ---- destruction ------------------------------------------------------------------------------

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed) return;
    DestroyTree(*object);
    object->objectTransform.DetachFromParent();
}

void Scene::DestroyTree(GameObject& object) {
    // Marked first, so a handler that destroys the same object again returns early instead of
    // recursing.
    object.destroyed = true;
    firstDeadObject = std::min(firstDeadObject, object.sceneIndex);
    const bool wasActive = object.hierarchyActive;
    // By index, since a handler may add components to the object and reallocate the list.
    for (size_t i = 0; i < object.components.size(); ++i)
        TearDownComponent(*object.components[i], wasActive);
    routineScheduler.Cancel(object);
    // A copy, because handlers run below may reparent or detach children.
    const std::vector<Transform*> children = object.objectTransform.Children();
    for (Transform* child : children) {
        if (!child->gameObject().destroyed) DestroyTree(child->gameObject());
    }
    // Comes after all handlers, so references to the object still resolve while its components and
    // children are torn down.
    object.MarkDead();
    --liveObjects;
    hasDestroyedObjects = true;
}

void Scene::TearDownComponent(Component& c, bool objectWasActive) {
    if (c.destroyed) return;
    routineScheduler.StopAll(c);
    routineScheduler.Cancel(c);
    // OnDisable is owed only to a component that was awake, enabled and on an active object; one
    // that never woke gets neither callback.
    const bool wasEnabled = c.awakened && c.isEnabled && objectWasActive;
    c.destroyed = true;
    if (c.awakened) {
        if (wasEnabled) c.OnDisable();
        c.OnDestroy();
    }
    c.MarkDead();
    if (c.sceneIndex < componentOrder.size() && componentOrder[c.sceneIndex] == &c) {
        // Nulled rather than erased, so the other components keep their indices and a walk in
        // progress stays valid.
        componentOrder[c.sceneIndex] = nullptr;
        firstDeadComponent = std::min(firstDeadComponent, c.sceneIndex);
    }
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed) return;
    TearDownComponent(*component, component->gameObject().activeInHierarchy());
    // The object still owns the component; this entry tells FreeDestroyed where to release it.
    // Duplicates do no harm, as the second pass finds nothing left.
    objectsLosingComponents.push_back(&component->gameObject());
    hasDestroyedObjects = true;
}

void Scene::Destroy(GameObject* object, float seconds) {
    if (!object || object->destroyed) return;
    if (seconds <= 0) {
        Destroy(object);
        return;
    }
    // The Ref reads null if the object is gone by then, and Destroy ignores null.
    routineScheduler.After(*object, seconds, [this, ref = Ref<GameObject>(object)] { Destroy(ref.Get()); });
}

void Scene::FreeDestroyed() {
    if (!hasDestroyedObjects) return;
    hasDestroyedObjects = false;
    // The raw-pointer lists are cleaned before their owners release anything, because the tests
    // read the components themselves.
    std::erase_if(startQueue, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(pendingAwake, [](Component* c) { return !c->IsAlive(); });
    // The dispatch lists are pruned while their components still exist; they are freed below.
    std::erase_if(updateOrder, [](const Component* c) { return c->destroyed; });
    std::erase_if(lateUpdateOrder, [](const Component* c) { return c->destroyed; });
    // Objects destroyed whole go with their components below; the others only lose the destroyed ones.
    for (GameObject* object : objectsLosingComponents) {
        if (object->destroyed) continue;
        std::erase_if(object->components, [](const std::unique_ptr<Component>& c) { return c->destroyed; });
    }
    objectsLosingComponents.clear();
    // Only what follows the first dead entry moves (and is numbered again).
    const size_t firstObject = std::min(firstDeadObject, objects.size());
    // Removal keeps creation order. With A, B, C, D, E and B and D dead, the walk starts at 1: A
    // is untouched, C becomes 1 and E becomes 2.
    objects.erase(std::remove_if(objects.begin() + static_cast<std::ptrdiff_t>(firstObject), objects.end(),
                                 [](const std::unique_ptr<GameObject>& o) { return o->destroyed; }),
                  objects.end());
    for (size_t i = firstObject; i < objects.size(); ++i)
        objects[i]->sceneIndex = i;
    const size_t firstComponent = std::min(firstDeadComponent, componentOrder.size());
    componentOrder.erase(std::remove(componentOrder.begin() + static_cast<std::ptrdiff_t>(firstComponent),
                                     componentOrder.end(), nullptr),
                         componentOrder.end());
    for (size_t i = firstComponent; i < componentOrder.size(); ++i)
        componentOrder[i]->sceneIndex = i;
    firstDeadObject = firstDeadComponent = kNoneDead;
}

// ---- lookups ----------------------------------------------------------------------------------

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects) {
        // When several active objects share the name, the one created first is returned.
        if (!o->destroyed && o->hierarchyActive && o->objectName == name) return o.get();
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects) {
        if (!o->destroyed && o->hierarchyActive && o->objectTag == tag) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& o : objects) {
        if (!o->destroyed && o->hierarchyActive && o->objectTag == tag) found.push_back(o.get());
    }
    return found;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects) {
        // Inactive roots are included, unlike in the lookups above, so the destructor reaches them
        // too.
        if (!o->destroyed && !o->objectTransform.parent()) roots.push_back(o.get());
    }
    return roots;
}

void Destroy(GameObject* object, float seconds) {
    // Goes to the scene that holds the object, which need not be the current one.
    if (object) object->scene().Destroy(object, seconds);
}

void Destroy(Component* component) {
    if (component) component->scene().Destroy(component);
}

}  // namespace engine
