// One physics step of a running crowd: `n` member spheres (trigger hit boxes one level below each
// member, as in the game) on a crowd root that moves forward every step, against a track of 200
// static boxes (100 ground tiles, 100 trigger obstacles). Members ignore each other by layer, and so
// do the track's pieces.
// Reported per step, for 100, 300 and 1,000 members, with a fitted growth curve (expected near
// linear: every member is re-posed and tests a handful of nearby boxes).
//
// BM_BulletReferenceStep does the same work on Bullet's collision world directly, the way a program
// written for Bullet alone would: the track is static and never re-posed, only the members' bounds
// are updated, layers are group/mask bits filtered in the broadphase, the broadphase predicts
// motion and spheres meet boxes in Bullet's dedicated test as in the engine, and the touching pairs
// are read from the persistent manifolds. Its time is the
// floor the engine's step is measured against.

#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr int kMemberLayer = 9;
constexpr int kTrackLayer = 10;
constexpr int kTiles = 100;
constexpr float kTileLength = 10.0f;
constexpr float kStep = 1.0f / 40.0f;
constexpr float kRunSpeed = 12.0f;  // world units per second
constexpr float kSpacing = 0.8f;    // between members of the formation

// Counts the contacts its member hears, as a hit box's handler would look at them.
class HitCounter final : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider&) override { ++contacts; }
    void OnTriggerStay(engine::Collider&) override { ++contacts; }
    long contacts = 0;
};

void BuildTrack(engine::Scene& scene) {
    for (int i = 0; i < kTiles; ++i) {
        engine::GameObject* tile = scene.CreateGameObject("tile");
        tile->SetLayer(kTrackLayer);
        tile->transform().SetPosition({0, -0.5f, i * kTileLength});
        tile->AddComponent<engine::BoxCollider>()->size = {30, 1, kTileLength};
        engine::GameObject* obstacle = scene.CreateGameObject("obstacle");
        obstacle->SetLayer(kTrackLayer);
        obstacle->transform().SetPosition({(i % 2 ? 3.0f : -3.0f), 1, i * kTileLength + 5});
        auto* box = obstacle->AddComponent<engine::BoxCollider>();
        box->size = {4, 2, 1};
        box->isTrigger = true;
    }
}

engine::GameObject* BuildCrowd(engine::Scene& scene, int members) {
    engine::GameObject* root = scene.CreateGameObject("crowd");
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(members))));
    for (int i = 0; i < members; ++i) {
        engine::GameObject* member = scene.CreateGameObject("member", &root->transform());
        member->transform().SetLocalPosition(
            {(i % columns - columns * 0.5f) * kSpacing, 0.0f, -(i / columns) * kSpacing});
        engine::GameObject* hitBox = scene.CreateGameObject("hitbox", &member->transform());
        hitBox->SetLayer(kMemberLayer);
        hitBox->transform().SetLocalPosition({0, 0.3f, 0});  // the sphere dips into the ground tile
        auto* sphere = hitBox->AddComponent<engine::SphereCollider>();
        sphere->radius = 0.35f;
        sphere->isTrigger = true;
        hitBox->AddComponent<HitCounter>();
    }
    return root;
}

// The counters of a stepping benchmark: touching pairs per step (the first step included) and time
// per member.
void Report(benchmark::State& state, int members, long contacts) {
    state.counters["contacts_per_step"] =
        benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(state.iterations() + 1));
    state.counters["per_member"] =
        benchmark::Counter(static_cast<double>(members),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(members);
}

void BM_PhysicsStep(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    engine::Physics::ResetSettings();
    engine::Physics::IgnoreLayerCollision(kMemberLayer, kMemberLayer);
    // The track's pieces never meet each other (the game's track triggers touch only the crowd), so
    // the step has the reference's pairs: members against the track.
    engine::Physics::IgnoreLayerCollision(kTrackLayer, kTrackLayer);
    auto scene = std::make_unique<engine::Scene>();
    BuildTrack(*scene);
    engine::GameObject* crowd = BuildCrowd(*scene, members);
    auto& world = scene->System<engine::PhysicsWorld>();
    world.Step(kStep);  // the first step enters every pair; measure the running state

    const float trackEnd = (kTiles - 5) * kTileLength;
    for (auto _ : state) {
        glm::vec3 p = crowd->transform().position();
        p.z = p.z + kRunSpeed * kStep > trackEnd ? 0.0f : p.z + kRunSpeed * kStep;
        crowd->transform().SetPosition(p);
        world.Step(kStep);
    }
    long contacts = 0;
    for (HitCounter* counter : scene->FindObjectsOfType<HitCounter>())
        contacts += counter->contacts;
    Report(state, members, contacts);
    scene.reset();
    engine::Physics::ResetSettings();
}

BENCHMARK(BM_PhysicsStep)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The broadphase setting the engine uses: bounds reach one half-size ahead of a moving object.
constexpr float kBoundsPrediction = 2.0f;

// The scene of BM_PhysicsStep built on Bullet alone.
class BulletTrack {
public:
    explicit BulletTrack(int members)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration) {
        world.setForceUpdateAllAabbs(false);
        broadphase.setVelocityPrediction(kBoundsPrediction);
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        tileShape.setMargin(0.01f);
        obstacleShape.setMargin(0.01f);
        for (int i = 0; i < kTiles; ++i) {
            AddStatic(tileShape, {0, -0.5f, i * kTileLength});
            AddStatic(obstacleShape, {(i % 2 ? 3.0f : -3.0f), 1, i * kTileLength + 5}, true);
        }
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(members))));
        for (int i = 0; i < members; ++i) {
            const btVector3 local{(i % columns - columns * 0.5f) * kSpacing, 0.3f, -(i / columns) * kSpacing};
            auto& member = objects.emplace_back(std::make_unique<btCollisionObject>());
            member->setCollisionShape(&memberShape);
            member->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
            member->setActivationState(DISABLE_DEACTIVATION);
            offsets.push_back(local);
            members_.push_back(member.get());
            world.addCollisionObject(member.get(), kMemberBit, kTrackBit);
        }
        MoveCrowd(0.0f);
    }

    // Places every member around the crowd's position along the track.
    void MoveCrowd(float z) {
        btTransform placed;
        placed.setIdentity();
        for (std::size_t i = 0; i < members_.size(); ++i) {
            placed.setOrigin(offsets[i] + btVector3(0, 0, z));
            members_[i]->setWorldTransform(placed);
        }
    }

    // One step; the number of member pairs that touch.
    long Step() {
        world.performDiscreteCollisionDetection();
        long touching = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
            for (int i = 0; i < manifold.getNumContacts(); ++i) {
                if (manifold.getContactPoint(i).getDistance() <= 0.0f) {
                    ++touching;
                    break;
                }
            }
        }
        return touching;
    }

    ~BulletTrack() {
        for (auto& object : objects)
            world.removeCollisionObject(object.get());
    }

private:
    static constexpr int kMemberBit = 1 << kMemberLayer;
    static constexpr int kTrackBit = 1 << kTrackLayer;

    void AddStatic(btCollisionShape& shape, const btVector3& at, bool trigger = false) {
        auto& object = objects.emplace_back(std::make_unique<btCollisionObject>());
        object->setCollisionShape(&shape);
        if (trigger)
            object->setCollisionFlags(object->getCollisionFlags() |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        btTransform placed;
        placed.setIdentity();
        placed.setOrigin(at);
        object->setWorldTransform(placed);
        world.addCollisionObject(object.get(), kTrackBit, kMemberBit);
        object->setActivationState(ISLAND_SLEEPING);  // never re-posed: its bounds are never updated
    }

    btDefaultCollisionConfiguration configuration;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btBoxShape tileShape{btVector3(15, 0.5f, kTileLength * 0.5f)};
    btBoxShape obstacleShape{btVector3(2, 1, 0.5f)};
    btSphereShape memberShape{0.35f};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> members_;
    std::vector<btVector3> offsets;
};

void BM_BulletReferenceStep(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    BulletTrack track(members);
    long contacts = track.Step();
    float z = 0.0f;
    const float trackEnd = (kTiles - 5) * kTileLength;
    for (auto _ : state) {
        z = z + kRunSpeed * kStep > trackEnd ? 0.0f : z + kRunSpeed * kStep;
        track.MoveCrowd(z);
        contacts += track.Step();
    }
    Report(state, members, contacts);
}

BENCHMARK(BM_BulletReferenceStep)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
