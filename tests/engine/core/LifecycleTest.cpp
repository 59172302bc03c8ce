/*
 * Pins down when a component's hooks run and what lookups return while objects are created,
 * switched on and off, moved, destroyed and torn down. Most cases put recorders on objects, step
 * the scene and compare the journal with the exact list expected. Taking the journal also empties
 * it, so a comparison covers what happened since the last take, and a bare take drops set-up
 * entries. The last case covers systems kept per scene and reads static values that outlive the
 * scenes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;

// Records every hook it receives, tagged with its label, into a shared journal.
class Recorder final : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string label)
        : journal(journal), label(std::move(label)) {}
    int configured = 0;
    // Stays -1 until Awake runs, then holds the value that configured had at that moment. This
    // shows whether a field set after creation was set in time.
    int seenInAwake = -1;

protected:
    void Awake() override {
        seenInAwake = configured;
        Note("Awake");
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* hook) { journal.push_back(label + "." + hook); }
    std::vector<std::string>& journal;
    std::string label;
};

class LifecycleTest : public testing_support::EngineTest {
public:
    // The members are public so that a component class declared inside a test can reach them
    // through a reference to the fixture, as Spawner does.
    std::vector<std::string> journal;
    using EngineTest::Create;
    Recorder* AddRecorder(GameObject* go, const char* label) {
        return go->AddComponent<Recorder>(journal, label);
    }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

using Journal = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInEngineOrder) {
    // Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first
    // frame, comes ahead of Update and is not repeated in the second.
    AddRecorder(Create("a"), "a");
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, UpdatesFollowCreationOrderAcrossObjects) {
    GameObject* first = Create("first");
    GameObject* second = Create("second");
    // Components are added in the reverse of their objects' order, so b before a shows that the
    // creation of the components decides. The passes do not interleave either: both Starts come
    // before the first Update.
    AddRecorder(second, "b");
    AddRecorder(first, "a");
    Take();
    StepFrames(1);
    EXPECT_EQ(Take(),
              (Journal{"b.Start", "a.Start", "b.Update", "a.Update", "b.LateUpdate", "a.LateUpdate"}));
}

// Has a LateUpdate of its own but no Update.
class LateOnly final : public Component {
public:
    explicit LateOnly(std::vector<std::string>& journal) : journal(journal) {}

protected:
    void LateUpdate() override { journal.push_back("late.LateUpdate"); }

private:
    std::vector<std::string>& journal;
};

// Has no hook at all.
class Plain final : public Component {};

// Components without a hook are left out of its pass; the others keep their creation order and
// their every frame, through disabling, destroying neighbours and new arrivals.
TEST_F(LifecycleTest, EachHookReachesExactlyTheComponentsThatHaveIt) {
    GameObject* object = Create("o");
    object->AddComponent<LateOnly>(journal);
    Recorder* a = AddRecorder(object, "a");
    Component* plain = object->AddComponent<Plain>();
    AddRecorder(Create("p"), "b");
    StepFrames(2);
    Take();
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"a.Update", "b.Update", "late.LateUpdate", "a.LateUpdate", "b.LateUpdate"}));
    // Disabling takes effect at once, so a.OnDisable leads the list and a is absent from both
    // passes of the next frame. The new c gets its Start in that frame, ahead of the updates.
    a->SetEnabled(false);
    engine::Destroy(plain);
    AddRecorder(object, "c");
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"a.OnDisable", "c.Awake", "c.OnEnable", "c.Start", "b.Update", "c.Update",
                               "late.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
    // Enabled again, a returns to its old place ahead of b and does not move to the end.
    a->SetEnabled(true);
    Take();
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"a.Update", "b.Update", "c.Update", "late.LateUpdate", "a.LateUpdate",
                               "b.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroysSpreadOverFramesLeaveTheLookupsInCreationOrder) {
    // Objects and single components die at the front, middle and back over several frames; the
    // scene's lists close up behind them each frame.
    std::vector<std::string> journal;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 8; ++i) {
        objects.push_back(Create(("o" + std::to_string(i)).c_str()));
        objects.back()->AddComponent<Plain>();
        objects.back()->AddComponent<LateOnly>(journal);
    }
    // Lists the objects that have a living Plain first, then those with a LateOnly, marked L, both
    // in the order in which the scene returns them.
    const auto names = [this] {
        std::vector<std::string> found;
        for (const Plain* p : scene->FindObjectsOfType<Plain>())
            found.push_back(p->gameObject().name());
        for (const LateOnly* l : scene->FindObjectsOfType<LateOnly>())
            found.push_back(l->gameObject().name() + "L");
        return found;
    };
    engine::Destroy(objects[5]);
    StepFrames(1);
    engine::Destroy(objects[6]->GetComponent<Plain>());
    engine::Destroy(objects[0]);
    StepFrames(1);
    engine::Destroy(objects[7]);
    engine::Destroy(objects[2]->GetComponent<LateOnly>());
    GameObject* late = Create("late");
    late->AddComponent<Plain>();
    StepFrames(1);
    // By now objects 0, 5 and 7 are gone, 6 has lost its Plain and 2 its LateOnly. The new object
    // has only a Plain and comes last among them.
    EXPECT_EQ(names(),
              (std::vector<std::string>{"o1", "o2", "o3", "o4", "late", "o1L", "o3L", "o4L", "o6L"}));
    engine::Destroy(objects[1]);
    engine::Destroy(late);
    StepFrames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"o2", "o3", "o4", "o3L", "o4L", "o6L"}));
    // The four are o2, o3, o4 and o6; an object counts even when it has lost one of its
    // components.
    EXPECT_EQ(scene->ObjectCount(), 4u);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
    GameObject* go = Create("a");
    go->SetActive(false);
    // Added to an inactive object, the component gets no hook at all, not even Awake, however many
    // frames pass.
    AddRecorder(go, "a");
    StepFrames(2);
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable"}));
    // Switched off and on before its first frame, the component does not wake a second time, and
    // the Start it is still owed comes once in the next frame.
    go->SetActive(false);
    go->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"a.OnDisable", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentActivationReachesChildren) {
    GameObject* parent = Create("parent");
    GameObject* child = Create("child", &parent->transform());
    AddRecorder(child, "c");
    Take();
    // Only the parent's flag changes here. The child keeps its own flag and reads inactive through
    // the hierarchy, so its component is disabled at once.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Take(), (Journal{"c.OnDisable"}));
    // Leaving the inactive parent makes the child active again, since its own flag was never
    // cleared. SetParent itself triggers OnEnable, without a frame in between.
    child->transform().SetParent(nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(Take(), (Journal{"c.OnEnable"}));
}

// Reads, in its own OnEnable and OnDisable, whether a sibling and a child component are active.
class ActivityWatcher final : public Component {
public:
    Component* sibling = nullptr;
    Component* child = nullptr;
    std::vector<std::string> seen;

protected:
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }

private:
    void Note(const char* hook) {
        // The first OnEnable runs inside AddComponent, before the test can set the two pointers.
        // It is skipped, so the list starts with the first switch-off.
        if (!sibling || !child) return;
        seen.push_back(std::string(hook) + (sibling->isActiveAndEnabled() ? " sibling on" : " sibling off") +
                       (child->isActiveAndEnabled() ? ", child on" : ", child off"));
    }
};

TEST_F(LifecycleTest, AHookSeesItsOwnObjectsNewStateAndItsChildrenStillInTheOld) {
    GameObject* parent = Create("parent");
    GameObject* child = Create("child", &parent->transform());
    auto* watcher = parent->AddComponent<ActivityWatcher>();
    watcher->sibling = parent->AddComponent<Plain>();
    watcher->child = child->AddComponent<Plain>();
    // The parent's hooks run before the change has reached its children. During OnDisable the
    // sibling already reads off and the child still on; after SetActive returns, the child has
    // followed. A hook must not take its children's state for its own.
    parent->SetActive(false);
    EXPECT_FALSE(watcher->child->isActiveAndEnabled());
    parent->SetActive(true);
    EXPECT_TRUE(watcher->child->isActiveAndEnabled());
    EXPECT_EQ(watcher->seen,
              (std::vector<std::string>{"disable sibling off, child on", "enable sibling on, child off"}));
    // A component added to an inactive object, and a child moved under one, read inactive.
    parent->SetActive(false);
    Component* late = parent->AddComponent<Plain>();
    GameObject* moved = Create("moved");
    Component* movedPlain = moved->AddComponent<Plain>();
    // The moved object was active when its component was added, so the inactive state must come
    // from the new parent.
    moved->transform().SetParent(&parent->transform());
    EXPECT_FALSE(late->isActiveAndEnabled());
    EXPECT_FALSE(movedPlain->isActiveAndEnabled());
    parent->SetActive(true);
    EXPECT_TRUE(late->isActiveAndEnabled());
    EXPECT_TRUE(movedPlain->isActiveAndEnabled());
}

TEST_F(LifecycleTest, DisabledComponentGetsNoStartUntilEnabled) {
    Recorder* r = AddRecorder(Create("a"), "a");
    // Disabled before its first frame, the component is still owed its Start. That comes with the
    // first frame after enabling and not from SetEnabled itself.
    r->SetEnabled(false);
    StepFrames(2);
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    r->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ConstructionScopeDefersAwakeUntilFieldsAreSet) {
    Recorder* r = nullptr;
    {
        // While the scope lives, AddComponent returns without calling Awake; the end of the block
        // runs the held hooks. Without it Awake would run inside AddComponent and see configured
        // as 0, not 7.
        engine::Scene::ConstructionScope scope(*scene);
        r = AddRecorder(Create("a"), "a");
        r->configured = 7;
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(r->seenInAwake, 7);
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyedObjectReadsNullAndGetsNoMoreCallbacks) {
    GameObject* parent = Create("parent");
    GameObject* child = Create("child", &parent->transform());
    Recorder* r = AddRecorder(child, "c");
    // One handle refers to the object destroyed directly, the other to a component on its child,
    // which goes down with it.
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> recorderRef(r);
    StepFrames(1);
    Take();
    EXPECT_TRUE(parentRef.Reads(parent));
    EXPECT_FALSE(parentRef.Reads(child));
    // The closing hooks of the child's component run inside this call, before any frame, and both
    // handles read null right after it.
    engine::Destroy(parent);
    EXPECT_EQ(Take(), (Journal{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(parentRef.Reads(parent));  // the stored pointer matches, the object is gone
    EXPECT_FALSE(recorderRef);
    engine::Destroy(parent);  // twice: no-op (memory lives until the frame ends)
    StepFrames(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(scene->ObjectCount(), 0u);
    EXPECT_EQ(scene->Find("child"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = Create("a");
    Recorder* r = AddRecorder(go, "a");
    // The lookup stops finding the component at once, although no frame has ended yet.
    engine::Destroy(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(go->IsAlive());
    EXPECT_TRUE(go->Components().empty());
    // An object that loses a component and then goes whole in the same frame.
    GameObject* gone = Create("b");
    // Three changes fall into one frame: b's component goes, its object follows, and the surviving
    // object gains a new recorder. One object with one component must remain, so a removal may
    // neither be counted twice nor take the newcomer along.
    engine::Destroy(AddRecorder(gone, "b"));
    AddRecorder(go, "a2");
    engine::Destroy(gone);
    StepFrames(1);
    EXPECT_EQ(scene->ObjectCount(), 1u);
    EXPECT_EQ(go->Components().size(), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsItsTime) {
    GameObject* go = Create("a");
    Ref<GameObject> ref(go);
    // With a step of 1/32 s the delay is 16 frames. After 15 frames 0.46875 s have passed and the
    // object must live; the sixteenth reaches exactly 0.5 s, and reaching the time is enough.
    engine::Destroy(go, 0.5f);
    StepFrames(15);  // 15/32 s
    EXPECT_TRUE(ref);
    StepFrames(1);  // 16/32 s
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    class Spawner final : public Component {
    public:
        explicit Spawner(LifecycleTest& test) : test(test) {}
        LifecycleTest& test;
        bool done = false;

    protected:
        void Update() override {
            // Without this guard the second frame would spawn another recorder and its entries
            // would spoil the second comparison.
            if (done) return;
            done = true;
            // The newcomer wakes inside this call but is left out of the rest of the frame, even
            // of the late pass that is still to come.
            test.AddRecorder(test.Create("late"), "late");
        }
    };
    Create("spawner")->AddComponent<Spawner>(*this);
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"late.Awake", "late.OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneTeardownDestroysEverything) {
    AddRecorder(Create("a"), "a");
    StepFrames(1);
    Take();
    // Destroying the scene runs the closing hooks without another frame. The journal belongs to
    // the fixture, so it can still be read afterwards.
    scene.reset();
    EXPECT_EQ(Take(), (Journal{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, LookupsFindLiveActiveObjects) {
    GameObject* root = Create("root");
    GameObject* child = Create("child", &root->transform());
    child->SetTag("Player");
    AddRecorder(child, "c");
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), child->GetComponent<Recorder>());
    // The search through the parents begins with the object itself, so the child finds its own
    // recorder although the root has none.
    EXPECT_EQ(child->GetComponentInParent<Recorder>(), child->GetComponent<Recorder>());
    EXPECT_EQ(scene->FindWithTag("Player"), child);
    EXPECT_EQ(scene->FindObjectOfType<Recorder>(), child->GetComponent<Recorder>());
    // An inactive object drops out of these lookups; the search through the children finds it
    // again only when given true.
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(scene->FindWithTag("Player"), nullptr);
    EXPECT_EQ(scene->FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, ApplicationPauseReachesComponentsOfActiveObjectsInCreationOrder) {
    AddRecorder(Create("a"), "a");
    GameObject* hidden = Create("hidden");
    AddRecorder(hidden, "hidden");
    AddRecorder(Create("b"), "b");
    // The component was woken while its object was active, so its absence from the journal is due
    // to the object's state and not to a missing Awake.
    hidden->SetActive(false);
    StepFrames(1);
    Take();
    scene->SendApplicationPause(true);
    scene->SendApplicationPause(false);
    EXPECT_EQ(Take(), (Journal{"a.Pause", "b.Pause", "a.Resume", "b.Resume"}));
}

// A facility of each scene that counts the scenes' facilities alive and notes what it sees of its
// sibling facility while the scene is torn down.
struct Counted final : engine::SceneSystem {
    explicit Counted(engine::Scene& /*scene*/) { ++alive; }
    ~Counted() override { --alive; }
    // Shared by all scenes: construction adds one and destruction takes one away, so the value
    // tells how many scenes currently have this system.
    static inline int alive = 0;
};
struct Watching final : engine::SceneSystem {
    explicit Watching(engine::Scene& scene) : scene(scene) {}
    // Asks the scene during its teardown, so the scene must still answer lookups then. The answer
    // is static because this object is gone when the test reads it.
    ~Watching() override { sawCounted = scene.FindSystem<Counted>() != nullptr; }
    engine::Scene& scene;
    static inline bool sawCounted = false;
};

TEST(SceneSystemTest, EachSceneHasItsOwnSystemsAndTearsThemDownNewestFirst) {
    {
        engine::Scene first;
        EXPECT_EQ(first.FindSystem<Counted>(), nullptr);
        // Made before Counted, so that teardown from newest to oldest removes Counted first.
        // Created the other way round, the watcher would still find it.
        first.System<Watching>();
        Counted& mine = first.System<Counted>();
        // System creates on the first request and returns the same instance afterwards, while
        // FindSystem never creates, as the null above shows.
        EXPECT_EQ(&first.System<Counted>(), &mine);
        EXPECT_EQ(first.FindSystem<Counted>(), &mine);
        {
            // The inner scene makes a system of its own, which raises the count to 2. Its end
            // brings the count back to 1 and leaves the outer scene's system in place.
            engine::Scene second;
            EXPECT_EQ(second.FindSystem<Counted>(), nullptr);
            EXPECT_NE(&second.System<Counted>(), &mine);
            EXPECT_EQ(Counted::alive, 2);
        }
        EXPECT_EQ(first.FindSystem<Counted>(), &mine);
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
    // Made after the watcher, the counter went first and was no longer found.
    EXPECT_FALSE(Watching::sawCounted);
}

}  // namespace
