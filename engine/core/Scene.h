#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

// The nine phases of one frame, in order.
enum class FramePhase {
    Input,       // 1. input sample, then UI pointer dispatch
    Dispatch,    // 2. HTTP completions, then the main-thread dispatcher's queue
    Physics,     // 3. physics step and contact callbacks
    Update,      // 4. Start of new components, then Update, in creation order
    Routines,    // 5. timed sequences and delayed calls that are due, FIFO
    Tweens,      // 6. tweens
    Animation,   // 7. animators (and their events), particles
    LateUpdate,  // 8. LateUpdate (cameras)
    Cleanup,     // 9. deferred destroys
};

// A per-scene facility (physics world, input, tweens…), created on first use by `Scene::System`
// and destroyed after every object of the scene.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
};

// Owns every game object and runs the frame loop. The most recently constructed (or stepped)
// scene is the current one, which `Time` and the free functions read. Main thread only.
class Scene final {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] static Scene* Current();
    void MakeCurrent();

    // A new active object, last child of `parent` (or a new root).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

    // Runs one frame of all nine phases with the fixed step.
    void Step();
    void StepFrames(int frames);
    // Steps whole frames until at least `seconds` of scaled time have passed.
    void StepSeconds(double seconds);
    // The application goes to the background (true) or comes back (false): every component of an
    // active object hears `OnApplicationPause`, in creation order. Between frames, main thread.
    void SendApplicationPause(bool paused);

    // Frame step: 1 / fps (also sets the target frame rate), or an exact step for tests.
    void SetTargetFrameRate(int fps);
    void SetFixedStep(float seconds);
    [[nodiscard]] const TimeState& time() const { return clock; }
    void SetTimeScale(float scale) { clock.timeScale = scale < 0 ? 0 : scale; }

    // Runs `hook` in `phase` each frame, after the phase's built-in work, in registration order.
    int AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(int id);

    // The scene's facility of type T, created on first use with `T(Scene&)`.
    template <class T>
    requires std::is_base_of_v<SceneSystem, T> T& System() {
        if (T* known = FindSystem<T>()) return *known;
        auto& slot = systems[std::type_index(typeid(T))];
        if (!slot) {
            auto created = std::make_unique<T>(*this);
            T* raw = created.get();
            slot = std::move(created);
            systemOrder.push_back(raw);
            Remember(SystemIndex<T>(), raw);
            return *raw;
        }
        return static_cast<T&>(*slot);
    }
    template <class T>
    [[nodiscard]] T* FindSystem() const {
        const size_t index = SystemIndex<T>();
        return index < systemsByIndex.size() ? static_cast<T*>(systemsByIndex[index]) : nullptr;
    }

    [[nodiscard]] Scheduler& scheduler() { return routineScheduler; }
    // True while the scene destroys its objects in its destructor: hooks may skip game reactions.
    [[nodiscard]] bool isTearingDown() const { return tearingDown; }

    // Marks the object (and its subtree) dead at once: OnDisable and OnDestroy run now, handles read
    // null and no further callback comes; the memory is freed in phase 9. Twice is a no-op.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys after `seconds` of scaled time, unless already destroyed.
    void Destroy(GameObject* object, float seconds);

    // Lookups over live objects (active ones unless asked).
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<GameObject*> RootObjects() const;
    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : componentOrder) {
            if (!c || !c->IsAlive()) continue;
            if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* c : componentOrder) {
            if (!c || !c->IsAlive()) continue;
            if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
        }
        return found;
    }
    [[nodiscard]] size_t ObjectCount() const { return liveObjects; }

    // While a scope is open, Awake/OnEnable of new components wait; when the outermost scope closes
    // they run in creation order for every component whose object is then active. Templates and
    // scene building use it so that configured fields are set before Awake.
    class ConstructionScope final {
    public:
        explicit ConstructionScope(Scene& scene);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Scene& scene;
    };

private:
    friend class GameObject;
    friend class Component;

    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };

    // A small number per system type, the same in every scene: where the scene keeps that system
    // for lookups without hashing.
    template <class T>
    [[nodiscard]] static size_t SystemIndex() {
        static const size_t index = NextSystemIndex();
        return index;
    }
    static size_t NextSystemIndex();
    void Remember(size_t index, SceneSystem* system);

    void Register(Component& component);
    [[nodiscard]] static bool OverridesUpdate(Component& component);
    [[nodiscard]] static bool OverridesLateUpdate(Component& component);
    void WakeComponent(Component& component);
    void QueueStart(Component& component);
    void RunPhase(FramePhase phase);
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    // Update (or LateUpdate) of every started, live, active and enabled component of `order`, then
    // drops those found to have none.
    void RunHook(std::vector<Component*>& order, bool late);
    void FreeDestroyed();
    void DestroyTree(GameObject& object);
    void TearDownComponent(Component& component, bool objectWasActive);

    TimeState clock;
    Scheduler routineScheduler{clock};
    std::vector<std::unique_ptr<GameObject>> objects;
    size_t liveObjects = 0;
    std::vector<Component*> componentOrder;  // creation order; null where destroyed
    // Creation order, less those found to have no Update (or LateUpdate) of their own.
    std::vector<Component*> updateOrder;
    std::vector<Component*> lateUpdateOrder;
    std::vector<Component*> startQueue;
    std::vector<Component*> pendingAwake;
    std::vector<std::unique_ptr<Component>> destroyedComponents;
    // Live objects that lost a component of their own since the last cleanup (may repeat).
    std::vector<GameObject*> objectsLosingComponents;
    bool hasDestroyedObjects = false;
    // The first places of `objects` and `componentOrder` that hold a dead entry (none: kNoneDead).
    static constexpr size_t kNoneDead = static_cast<size_t>(-1);
    size_t firstDeadObject = kNoneDead;
    size_t firstDeadComponent = kNoneDead;
    int constructionDepth = 0;
    int nextHookId = 1;
    std::vector<Hook> hooks;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems;
    std::vector<SceneSystem*> systemOrder;
    std::vector<SceneSystem*> systemsByIndex;  // by SystemIndex; null where none (or torn down)
    bool tearingDown = false;
};

// Free functions over the object's own scene, as game code expects them.
void Destroy(GameObject* object, float seconds = 0);
void Destroy(Component* component);

}  // namespace engine
