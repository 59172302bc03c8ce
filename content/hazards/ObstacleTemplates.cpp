// One template per obstacle class, each a root carrying the class with its configured fields and
// the deadly parts it moves. Sizes are world units on a 16-unit path; soldiers are 1 unit wide and
// 2 tall, so a part below 2 units of height reaches them.
#include <functional>
#include <string>
#include <vector>

#include "content/crowd/CrowdContent.h"
#include "content/hazards/HazardParts.h"
#include "content/hazards/HazardsContent.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/media/Animator.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "runner/DestroyableObstacleFxPos.h"
#include "runner/FragileObstacle.h"
#include "runner/MachineGunObstacle.h"
#include "runner/Obstacle11_SpikeWall_Stab.h"
#include "runner/Obstacle12_StabbingSpikes_Stab.h"
#include "runner/Obstacle13_SpikePit.h"
#include "runner/Obstacle15_SpikeBarrier_Open.h"
#include "runner/Obstacle15_SpikeBarrier_Spin.h"
#include "runner/Obstacle16_RollingSpikeCylinder_Movement.h"
#include "runner/Obstacle19_DualRotatingPendulums.h"
#include "runner/Obstacle1_MovingLongBox.h"
#include "runner/Obstacle1_MovingPanel.h"
#include "runner/Obstacle22.h"
#include "runner/Obstacle2_MobileSphere.h"
#include "runner/Obstacle30_BoxingStuff.h"
#include "runner/Obstacle31_BearTrap.h"
#include "runner/Obstacle3_ImmobileSphere.h"
#include "runner/Obstacle4_Springs_Bounce.h"
#include "runner/Obstacle5_Saw_GoAround.h"
#include "runner/Obstacle5_Saw_Horizontal_Movement.h"
#include "runner/Obstacle5_Saw_ManualTrigger.h"
#include "runner/Obstacle8_SlamHammer.h"
#include "runner/Obstacle9_Axe.h"
#include "runner/Obstacle_Boxing.h"
#include "runner/Obstacle_RollingBall.h"
#include "runner/Obstacle_SelfSpinner.h"
#include "runner/Obstacle_XMovement.h"

namespace content::hazards {

namespace {

using engine::GameObject;
using engine::Scene;
using parts::Child;
using parts::Deadly;
using parts::Sensor;

// Makes `layer` touch only `other`.
void TouchOnly(int layer, int other) {
    // Covers the 32 layer indices, `layer` itself included, and leaves only the pair with `other`
    // enabled. If `other` lies outside 0 to 31, `layer` ends up touching nothing.
    for (int i = 0; i < 32; ++i)
        engine::Physics::IgnoreLayerCollision(layer, i, i != other);
}

// The local position is the template's own offset from its anchor. Place adds to it instead of
// replacing it: the manual saw, built at y -2.5 and placed with {5.5, 0, 2}, ends at {5.5, -2.5,
// 2} and stays under the path.
GameObject* Root(Scene& scene, std::string_view className, const glm::vec3& localPosition = glm::vec3(0.0f)) {
    GameObject* root = scene.CreateGameObject(std::string(className));
    root->transform().SetLocalPosition(localPosition);
    return root;
}

// A root carrying `T`, configured by `configure`, with one deadly box.
template <class T>
GameObject* Simple(Scene& scene, std::string_view className, const glm::vec3& size, const glm::vec3& center,
                   const std::function<void(T&)>& configure = {}, const glm::vec3& at = glm::vec3(0.0f)) {
    // The box hangs on a child of the root, so it follows whatever moves or turns the root.
    // `configure` may be left empty; otherwise it runs once the component exists and overrides the
    // class's own field values.
    GameObject* root = Root(scene, className, at);
    Deadly(scene, *root, size, center);
    T* component = root->AddComponent<T>();
    if (configure) configure(*component);
    return root;
}

// Registers the controller on first use, so a builder needs no separate animation setup. The
// returned animator is for builders that have to hand it to their component.
engine::Animator* OneStateAnimator(GameObject& object, std::string_view controller, std::string_view state) {
    auto* animator = object.AddComponent<engine::Animator>();
    animator->SetController(parts::OneStateController(controller, state));
    return animator;
}

GameObject* BuildMachineGun(Scene& scene) {
    // The turret stands on the right fence and covers its side of the path, 9 of its 16 units across
    // and 6 deep: a crowd that keeps to the left passes it. Across the whole path the gun would take
    // the rearmost member (the hero, who runs at the crowd's back) on every crossing, as nobody enters
    // after it to reset the gun's count.
    GameObject* root = Root(scene, "MachineGunObstacle", {7.5f, 0, 0});
    // The root stands at x 7.5, so the zone's centre is at x 3.5 and its 9 unit width runs from x
    // -1 to 8, the right edge of the path.
    GameObject* zone = Child(scene, *root, "Zone", {-4.0f, 0, 0});
    Sensor(*zone, {9, 4, 6}, {0, 2, 0});
    auto* gun = zone->AddComponent<MachineGunObstacle>();
    for (int i = 0; i < 2; ++i) {
        // The two points sit at z -0.5 and 0.5, either side of the root.
        GameObject* point = Child(scene, *root, "FirePoint" + std::to_string(i), {0, 1.2f, -0.5f + i});
        point->transform().SetEulerAngles({0, 180, 0});  // right axis along world -x, across the path
        auto* flash = point->AddComponent<engine::ParticleSystem>();
        // Keeps the flash dark when the turret appears; it shows only once something plays it.
        flash->main.playOnAwake = false;
        // Point and flash are added in the same pass, so equal indices in the two lists belong to
        // the same barrel.
        gun->firePoint.emplace_back(point);
        gun->fxShoot.emplace_back(flash);
    }
    return root;
}

// Two separate children share the root: the wall, which carries the body and the deadly box, and
// the sensor, which carries the class. When the wall is knocked away its deadly box goes with it,
// while the sensor stays where it was.
GameObject* BuildFragileWall(Scene& scene) {
    GameObject* root = Root(scene, "FragileObstacle");
    GameObject* wall = Child(scene, *root, "Wall");
    auto* body = wall->AddComponent<engine::Rigidbody>();
    // Light and weightless, so the knock throws it far ahead of the crowd.
    body->mass = 0.1f;
    body->useGravity = false;
    // Holds the wall still until the constraints are lifted; with so little mass a light touch
    // could otherwise shift it.
    body->constraints = engine::RigidbodyConstraints::FreezeAll;
    Deadly(scene, *wall, {6, 2.5f, 0.5f}, {0, 1.25f, 0}, Utilities::FRAGILE_OBSTACLE_STANDARD_COLLIDER);
    GameObject* sensor = Child(scene, *root, "Sensor");
    // Same box as the deadly part but on the sensor layer: members' standard colliders meet this
    // one, hit boxes the other.
    Sensor(*sensor, {6, 2.5f, 0.5f}, {0, 1.25f, 0});
    sensor->AddComponent<FragileObstacle>()->rig = body;
    return root;
}

// Two tags are in play: the root has the destroyable tag, while its deadly child keeps the
// standard obstacle collider tag. Code that starts from the collider has to go up to the parent to
// find the destroyable one.
GameObject* BuildDestroyable(Scene& scene) {
    GameObject* root = Root(scene, "DestroyableObstacle");
    root->SetTag(std::string(Utilities::DESTROYABLE_OBSTACLE_TAG));
    Deadly(scene, *root, {2, 2, 2}, {0, 1, 0});
    auto* points = root->AddComponent<DestroyableObstacleFxPos>();
    for (const glm::vec3& at : {glm::vec3(-0.5f, 1, 0), glm::vec3(0.5f, 1.5f, 0)})
        points->destructionFxPos.emplace_back(Child(scene, *root, "FxPos", at));
    return root;
}

GameObject* BuildDestructionFx(Scene& scene) {
    GameObject* root = scene.CreateGameObject("DestructionFX");
    // A burst that ends by itself. EquipSoldier gives this template to each soldier's contact
    // handler as its destruction effect.
    root->AddComponent<engine::ParticleSystem>()->main.loop = false;
    return root;
}

GameObject* BuildCoin(Scene& scene) {
    GameObject* root = scene.CreateGameObject("CoinItem");
    // Has to exist before EquipPickup runs, which looks for the mesh among the root's children and
    // leaves the pickup's mesh unset if it finds none.
    Child(scene, *root, std::string(Utilities::CHARACTER_MESH_NAME));
    // The number is cast to ItemType inside EquipPickup, so it has to stay in step with that enum.
    EquipPickup(scene, *root, 2);
    return root;
}

// The pivots hang 8 units up and each box 7 below its pivot. Hanging straight down, a box is
// centred at y 1 and covers y 0.25 to 1.75, within a soldier's height.
GameObject* BuildPendulums(Scene& scene) {
    GameObject* root = Root(scene, "Obstacle19_DualRotatingPendulums", {0, 8, 0});
    auto* pendulums = root->AddComponent<Obstacle19_DualRotatingPendulums>();
    GameObject* first = Child(scene, *root, "Pendulum1", {-3, 0, 0});
    GameObject* second = Child(scene, *root, "Pendulum2", {3, 0, 0});
    Deadly(scene, *first, {1.5f, 1.5f, 0.5f}, {0, -7, 0});
    Deadly(scene, *second, {1.5f, 1.5f, 0.5f}, {0, -7, 0});
    pendulums->rotatingPart1 = first;
    pendulums->rotatingPart2 = second;
    return root;
}

// The animator sits on the root and the class on the sensor child, next to the trigger. The sensor
// needs its own object because Sensor changes the layer of the object it is given.
GameObject* BuildBearTrap(Scene& scene) {
    GameObject* root = Root(scene, "Obstacle31_BearTrap");
    OneStateAnimator(*root, "Obstacles/BearTrap", Obstacle31_BearTrap::kSpringState);
    Deadly(scene, *root, {2, 0.5f, 2}, {0, 0.25f, 0});
    GameObject* sensor = Child(scene, *root, "Sensor");
    Sensor(*sensor, {2, 1, 2}, {0, 0.5f, 0});
    sensor->AddComponent<Obstacle31_BearTrap>();
    return root;
}

GameObject* BuildBoxing(Scene& scene) {
    GameObject* root = Root(scene, "Obstacle_Boxing");
    OneStateAnimator(*root, "Obstacles/Boxing", Obstacle_Boxing::kPunchState);
    Deadly(scene, *root, {1, 1, 1}, {0, 1, 0});
    // The right side of an assignment is evaluated first, so the "Springs" child is already there
    // when the component is added.
    root->AddComponent<Obstacle_Boxing>()->springs = Child(scene, *root, "Springs");
    return root;
}

// Makes two complete Obstacle_Boxing objects, each with its own animator, deadly box and class,
// and keeps them in a list on the root.
GameObject* BuildBoxingStuff(Scene& scene) {
    GameObject* root = Root(scene, "Obstacle30_BoxingStuff");
    auto* holder = root->AddComponent<Obstacle30_BoxingStuff>();
    for (int i = 0; i < 2; ++i) {
        GameObject* glove = BuildBoxing(scene);
        glove->transform().SetParent(&root->transform(), false);
        // Set after the reparenting, so it counts from this root: the gloves stand at z 0 and z 3.
        glove->transform().SetLocalPosition({0, 0, 3.0f * i});
        holder->boxings.emplace_back(glove);
    }
    return root;
}

GameObject* BuildTrapAnimation(Scene& scene) {
    GameObject* root = Root(scene, "Obstacle22");
    Deadly(scene, *root, {1, 2, 1}, {0, 1, 0});
    // The animator on the right is made first, so it is already on the root when Obstacle22 is
    // added.
    root->AddComponent<Obstacle22>()->anim =
        OneStateAnimator(*root, "Obstacles/Obstacle22", Obstacle22::kTrapState);
    return root;
}

// The sensor lies on the root itself, which puts the root on the sensor layer; the ball's deadly
// part has a child of its own on the obstacle layer. In "CrusherRun" the root is placed at z -28,
// so the ball waits at z 2 of the module and the last path point lies at z -53.
GameObject* BuildRollingBall(Scene& scene) {
    // The sensor spans the path; the ball waits 30 units ahead and rolls back down the track.
    GameObject* root = Root(scene, "Obstacle_RollingBall");
    Sensor(*root, {16, 4, 1}, {0, 2, 0});
    auto* rolling = root->AddComponent<Obstacle_RollingBall>();
    GameObject* ball = Child(scene, *root, "Ball", {0, 1.5f, 30});
    Deadly(scene, *ball, {3, 3, 3}, {0, 0, 0});
    rolling->theBall = ball;
    // The points are children of the root, not of the ball, so they stay put while it rolls. They
    // are listed from the ball's end of the track to the near end, weaving from x 2 to x -2 on the
    // way.
    for (const glm::vec3& at :
         {glm::vec3(0, 1.5f, 25), glm::vec3(2, 1.5f, 10), glm::vec3(-2, 1.5f, -5), glm::vec3(0, 1.5f, -25)})
        rolling->tranPaths.emplace_back(Child(scene, *root, "PathPoint", at));
    return root;
}

// One row of the registry: `className` becomes the resource path and `build` makes a new copy of
// the obstacle in the given scene.
struct HazardEntry {
    std::string className;
    engine::Template::Factory build;
};

// The order here is the order of registration and of HazardClassNames. The key in each row is what
// the dressing code looks up; the same name passed on to the builder only names the root object. A
// new obstacle needs a row here before an anchor or a module's extras can use it.
const std::vector<HazardEntry>& Entries() {
    static const std::vector<HazardEntry> entries = {
        {"Obstacle1_MovingLongBox",
         [](Scene& s) {
             // A centre at half the box's height stands the box on its root: 2 tall and centred at
             // y 1, it covers y 0 to 2. Most boxes below follow the same pattern.
             return Simple<Obstacle1_MovingLongBox>(s, "Obstacle1_MovingLongBox", {6, 2, 1}, {0, 1, 0},
                                                    [](auto& o) { o.movingTime = 2.0f; });
         }},
        {"Obstacle1_MovingPanel",
         [](Scene& s) {
             return Simple<Obstacle1_MovingPanel>(s, "Obstacle1_MovingPanel", {4, 3, 0.5f}, {0, 1.5f, 0},
                                                  [](auto& o) { o.horizontalMove = true; });
         }},
        {"Obstacle2_MobileSphere",
         [](Scene& s) {
             // The root starts a full jump height above its anchor, and the box covers the 3 units
             // above the root.
             return Simple<Obstacle2_MobileSphere>(s, "Obstacle2_MobileSphere", {3, 3, 3}, {0, 1.5f, 0}, {},
                                                   {0, Utilities::OBS2_MOBILE_SPHERE_JUMPING_HEIGHT, 0});
         }},
        {"Obstacle3_ImmobileSphere",
         [](Scene& s) {
             return Simple<Obstacle3_ImmobileSphere>(s, "Obstacle3_ImmobileSphere", {2, 2, 2}, {0, 1, 0});
         }},
        {"Obstacle4_Springs_Bounce",
         [](Scene& s) {
             // The box lies wholly to the right of the root, from x 0 to 3. "PillarHop" places the
             // root at x -7, so there it covers x -7 to -4.
             return Simple<Obstacle4_Springs_Bounce>(s, "Obstacle4_Springs_Bounce", {3, 1, 1},
                                                     {1.5f, 0.5f, 0});
         }},
        {"Obstacle5_Saw_GoAround",
         [](Scene& s) {
             return Simple<Obstacle5_Saw_GoAround>(s, "Obstacle5_Saw_GoAround", {0.3f, 2, 2}, {0, 1, 0});
         }},
        {"Obstacle5_Saw_Horizontal_Movement",
         [](Scene& s) {
             return Simple<Obstacle5_Saw_Horizontal_Movement>(s, "Obstacle5_Saw_Horizontal_Movement",
                                                              {0.3f, 2, 2}, {0, 1, 0},
                                                              [](auto& o) { o.movementRange = 8.0f; });
         }},
        {"Obstacle5_Saw_ManualTrigger",
         [](Scene& s) {
             // Hidden under the path until its button raises it.
             return Simple<Obstacle5_Saw_ManualTrigger>(s, "Obstacle5_Saw_ManualTrigger", {0.3f, 2, 2},
                                                        {0, 1, 0}, {}, {0, -2.5f, 0});
         }},
        {"Obstacle8_SlamHammer",
         [](Scene& s) {
             // Pivot on the left fence, raised; the head lands 4 units into the path.
             GameObject* root =
                 Simple<Obstacle8_SlamHammer>(s, "Obstacle8_SlamHammer", {2, 2, 2}, {4, 0, 0}, {}, {0, 1, 0});
             // Simple has no rotation argument, so the tilt is set afterwards. At 45 degrees the
             // head's centre is about 2.8 units out and 3.8 up; level, it is 4 out and 1 up,
             // covering y 0 to 2. DressObstacleAnchor replaces this rotation for a hammer on the
             // right.
             root->transform().SetEulerAngles({0, 0, 45});
             return root;
         }},
        {"Obstacle9_Axe",
         [](Scene& s) {
             // Same geometry as the pendulums: pivot at y 8, blade centred at y 1 when it hangs
             // straight down.
             return Simple<Obstacle9_Axe>(s, "Obstacle9_Axe", {1.5f, 1.5f, 0.5f}, {0, -7, 0}, {}, {0, 8, 0});
         }},
        {"Obstacle11_SpikeWall_Stab",
         [](Scene& s) {
             // The side is left open here: DressObstacleAnchor sets it from the sign of the
             // anchor's x and moves a right wall outwards.
             return Simple<Obstacle11_SpikeWall_Stab>(s, "Obstacle11_SpikeWall_Stab", {3, 2, 1.5f},
                                                      {0, 1, 0});
         }},
        {"Obstacle12_StabbingSpikes_Stab",
         [](Scene& s) {
             // Below the path; each stab brings the spikes up to it.
             return Simple<Obstacle12_StabbingSpikes_Stab>(s, "Obstacle12_StabbingSpikes_Stab", {4, 1.5f, 2},
                                                           {0, 0.75f, 0}, {}, {0, -2.4f, 0});
         }},
        {"Obstacle13_SpikePit",
         [](Scene& s) {
             return Simple<Obstacle13_SpikePit>(s, "Obstacle13_SpikePit", {4, 0.5f, 3}, {0, 0.25f, 0},
                                                [](auto& o) { o.movingTime = 1.5f; });
         }},
        {"Obstacle15_SpikeBarrier_Open",
         [](Scene& s) {
             // Pivot on the left fence, the arm across the path; opening lifts the arm.
             return Simple<Obstacle15_SpikeBarrier_Open>(
                 s, "Obstacle15_SpikeBarrier_Open", {14, 1.5f, 0.5f}, {7, 0.75f, 0},
                 [](auto& o) { o.startRotateCloclwise = false; }, {-7, 0, 0});
         }},
        {"Obstacle15_SpikeBarrier_Spin",
         [](Scene& s) {
             // Centred on its pivot one unit up, the bar reaches 4 units to either side and covers
             // y 0.75 to 1.25.
             return Simple<Obstacle15_SpikeBarrier_Spin>(s, "Obstacle15_SpikeBarrier_Spin", {8, 0.5f, 0.5f},
                                                         {0, 0, 0}, {}, {0, 1, 0});
         }},
        {"Obstacle16_RollingSpikeCylinder_Movement",
         [](Scene& s) {
             return Simple<Obstacle16_RollingSpikeCylinder_Movement>(
                 s, "Obstacle16_RollingSpikeCylinder_Movement", {14, 1.5f, 1.5f}, {0, 0.75f, 0},
                 [](auto& o) {
                     // Equals the height of 3 at which the root starts; the underside of the box
                     // is level with the root, so consider the two values together when changing
                     // either.
                     o.yRange = 3.0f;
                     o.zRange = 10.0f;
                 },
                 {0, 3, 0});
         }},
        {"Obstacle19_DualRotatingPendulums", BuildPendulums},
        {"Obstacle22", BuildTrapAnimation},
        {"Obstacle30_BoxingStuff", BuildBoxingStuff},
        {"Obstacle31_BearTrap", BuildBearTrap},
        {"Obstacle_Boxing", BuildBoxing},
        {"Obstacle_RollingBall", BuildRollingBall},
        {"Obstacle_SelfSpinner",
         [](Scene& s) {
             return Simple<Obstacle_SelfSpinner>(s, "Obstacle_SelfSpinner", {8, 1, 0.5f}, {0, 0.5f, 0},
                                                 [](auto& o) { o.timePerRound = 2.0f; });
         }},
        {"Obstacle_XMovement",
         [](Scene& s) {
             return Simple<Obstacle_XMovement>(s, "Obstacle_XMovement", {3, 2, 1}, {0, 1, 0});
         }},
        {"MachineGunObstacle", BuildMachineGun},
        {"FragileObstacle", BuildFragileWall},
    };
    return entries;
}

}  // namespace

// Doesn't check the name: an unknown class gives a path with no template, which Place logs and
// skips.
std::string HazardPath(std::string_view className) {
    return "Hazards/" + std::string(className);
}

void ConfigureHazardLayers() {
    // The rows below read the crowd's layers by name.
    crowd::ConfigureCrowdLayers();
    // The crowd's layers are set up before this point because the calls below find their partner
    // layers by name; with the steps swapped, those lookups could come before the names are set.
    engine::Layers::SetName(kObstacleLayer, std::string(kObstacleLayerName));
    engine::Layers::SetName(kHazardSensorLayer, std::string(kHazardSensorLayerName));
    // The hit box layer's name is written out here, so it has to match the one the crowd's setup
    // uses.
    TouchOnly(kObstacleLayer, engine::Layers::NameToLayer("Ally Hit Box"));
    TouchOnly(kHazardSensorLayer, engine::Layers::NameToLayer(Utilities::ALLY_CHARACTER_LAYER));
}

// Copied from Entries once, on the first call. The destructible obstacle, the destruction effect,
// the coin and the enemy soldier are not in that table, so they are missing from this list too.
const std::vector<std::string>& HazardClassNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const HazardEntry& entry : Entries())
            list.push_back(entry.className);
        return list;
    }();
    return names;
}

// Stores factories only; no object is built until a template is used. EquipSoldier and
// DressHazards call this each time they dress something, so it has to stay repeatable and free of
// side effects on a scene.
void RegisterHazardTemplates() {
    for (const HazardEntry& entry : Entries())
        engine::TemplateRegistry::Register(HazardPath(entry.className), entry.build);
    // These four have fixed paths of their own instead of one made by HazardPath, and the dressing
    // code loads them through the same constants.
    engine::TemplateRegistry::Register(std::string(kDestroyableObstaclePath), BuildDestroyable);
    engine::TemplateRegistry::Register(std::string(kDestructionFxPath), BuildDestructionFx);
    engine::TemplateRegistry::Register(std::string(kCoinItemPath), BuildCoin);
    engine::TemplateRegistry::Register(std::string(kTrackEnemyPath), parts::BuildTrackEnemy);
}

}  // namespace content::hazards
