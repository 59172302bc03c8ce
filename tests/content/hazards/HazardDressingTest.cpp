/*
 * Checks hazards and soldiers by copying registered templates and examining or running the copies.
 * Most tests follow one order: create the level builder, dress the templates, then build a copy,
 * because a copy shows only the dressing its template had at that moment. Some tests walk the
 * level catalogue to check placement across its modules, others step frames to measure how a
 * single hazard moves. The last one plays a level made of one hazard module and expects the crowd
 * to shrink.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/hazards/HazardsContent.h"
#include "content/levels/LevelContent.h"
#include "core/PlayerPrefsUtil.h"
#include "core/Utilities.h"
#include "engine/core/Template.h"
#include "engine/media/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/util/Log.h"
#include "runner/AllyCollidingHandler.h"
#include "runner/AllyStatus.h"
#include "runner/GunFightDetector.h"
#include "runner/ItemPickUp.h"
#include "runner/LevelController.h"
#include "runner/MachineGunObstacle.h"
#include "runner/Obstacle11_SpikeWall_Stab.h"
#include "runner/Obstacle_RollingBall.h"
#include "runner/Obstacle_Trigger_Interface.h"
#include "runner/TriggerButton.h"
#include "tests/support/CrowdFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;
using testing_support::CrowdTest;

class HazardDressingTest : public CrowdTest {
protected:
    // Copies of the template at `path`.
    engine::GameObject* Build(const std::string& path) {
        return engine::Instantiate(engine::TemplateRegistry::Load(path));
    }

    // The names of `root` and every object below it.
    static void Names(const engine::Transform& root, std::vector<std::string>& names) {
        // The root comes before its children, and names are appended, so one vector can collect
        // several modules in turn.
        names.push_back(root.gameObject().name());
        for (const engine::Transform* child : root.Children())
            Names(*child, names);
    }

    // Colliders below `root` tagged as deadly.
    static int DeadlyParts(engine::GameObject& root) {
        int count = 0;
        // Inactive objects are included, so a part that is switched on later still counts. The
        // count is of colliders: an object with two of them adds 2.
        for (const auto* collider : root.GetComponentsInChildren<engine::Collider>(true)) {
            const engine::GameObject& object = collider->gameObject();
            if (object.CompareTag(Utilities::OBSTACLE_STANDARD_COLLIDER_TAG) ||
                object.CompareTag(Utilities::FRAGILE_OBSTACLE_STANDARD_COLLIDER))
                ++count;
        }
        return count;
    }
};

TEST_F(HazardDressingTest, EveryObstacleClassHasATemplateWithADeadlyPart) {
    // Loading a class's template by its path relies on this registration.
    content::hazards::RegisterHazardTemplates();
    // A new obstacle class needs this number raised along with its template.
    ASSERT_EQ(content::hazards::HazardClassNames().size(), 26u);
    for (const std::string& name : content::hazards::HazardClassNames()) {
        engine::GameObject* copy = Build(content::hazards::HazardPath(name));
        ASSERT_NE(copy, nullptr) << name;
        // The machine gun kills through its zone's frame counter instead.
        if (name == "MachineGunObstacle") {
            EXPECT_NE(copy->GetComponentInChildren<MachineGunObstacle>(), nullptr);
        } else {
            EXPECT_GT(DeadlyParts(*copy), 0) << name;
        }
    }
}

TEST_F(HazardDressingTest, SoldiersCarryTheirHitBoxHandlerAndDeathEffect) {
    StepFrames(1);
    engine::GameObject* hitBox = &Hero()->transform().Find("HitBox")->gameObject();
    auto* handler = hitBox->GetComponent<AllyCollidingHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->bloodFx);
    EXPECT_TRUE(handler->destructionFXPrefab);
    EXPECT_EQ(handler->selfStatus.Get(), Hero()->GetComponent<AllyStatus>());
}

TEST_F(HazardDressingTest, NoWaitingSoldierStandsInTheSweepOfItsModulesHazards) {
    // Both dressing steps have to precede the copies below: one puts the soldiers on the modules,
    // the other the hazards.
    content::CreateLevelBuilder(*scene);
    content::crowd::DressLevelTemplates();
    content::hazards::DressHazardTemplates();
    const content::LevelCatalogue& catalogue = content::LevelTemplatesCatalogue();
    // A hazard's moving part reaches at most 1.5 units along the path from where it hangs, and a
    // soldier's hit box 0.4.
    constexpr float kReach = 2.0f;
    int soldiers = 0;
    for (const auto* list : {&catalogue.fixedMaps, &catalogue.jumps, &catalogue.modules, &catalogue.speeds}) {
        for (const std::string& path : *list) {
            engine::GameObject* module = Build(path);
            ASSERT_NE(module, nullptr) << path;
            std::vector<const engine::Transform*> hazards;
            for (const auto* collider : module->GetComponentsInChildren<engine::Collider>(true))
                if (collider->gameObject().CompareTag(Utilities::OBSTACLE_STANDARD_COLLIDER_TAG) &&
                    !collider->gameObject().GetComponentInParent<Obstacle_RollingBall>())
                    hazards.push_back(&collider->transform());
            for (const auto* handler : module->GetComponentsInChildren<AllyCollidingHandler>(true)) {
                ++soldiers;
                const glm::vec3 at = handler->transform().position();
                for (const engine::Transform* hazard : hazards) {
                    // The pivot of the hazard's motion: the obstacle object the deadly part hangs on.
                    const engine::Transform* pivot = hazard->parent() ? hazard->parent() : hazard;
                    // Only the distance along the path counts, whatever the sideways offset. 1.5
                    // and 0.4 add up to 1.9, rounded up to 2: a pivot at z 10 and a soldier at z
                    // 12.5 pass with 2.5, while a soldier at z 11.8 fails.
                    EXPECT_GT(std::abs(pivot->position().z - at.z), kReach)
                        << path << ": " << handler->transform().parent()->gameObject().name() << " and "
                        << pivot->gameObject().name();
                }
            }
        }
    }
    // Guards against a pass with nothing compared, which would happen if the modules came without
    // soldiers.
    EXPECT_GT(soldiers, 100);
}

TEST_F(HazardDressingTest, DressedModulesCarryEveryObstacleClassAndTheirTraps) {
    content::CreateLevelBuilder(*scene);
    content::crowd::DressLevelTemplates();
    content::hazards::DressHazardTemplates();
    const content::LevelCatalogue& catalogue = content::LevelTemplatesCatalogue();
    std::vector<std::string> placed;
    for (const auto* list : {&catalogue.fixedMaps, &catalogue.jumps, &catalogue.modules, &catalogue.speeds}) {
        for (const std::string& path : *list) {
            engine::GameObject* module = Build(path);
            ASSERT_NE(module, nullptr) << path;
            Names(module->transform(), placed);
        }
    }
    // Placement is recognised by object name, so a hazard's object on a module must keep the name
    // of its class.
    for (const std::string& name : content::hazards::HazardClassNames())
        EXPECT_NE(std::find(placed.begin(), placed.end(), name), placed.end())
            << name << " is placed nowhere";

    engine::GameObject* traps = Build("Modules/Module/TrapButton");
    auto* button = traps->transform().Find("TriggerButton")->gameObject().GetComponent<TriggerButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->usingScript);
    EXPECT_EQ(button->trapElements.size(), 5u);
    // Stepped on, the plate goes down and stays down.
    StepFrames(1);
    // A capture of its own, hiding the fixture's, that starts just before the press; the check
    // below then covers the button's animation and not the set-up.
    engine::LogCapture log;
    button->OnButtonTriggered();
    StepFrames(20);
    EXPECT_EQ(button->buttonAnimator->GetCurrentState().name, "Pressed");
    EXPECT_FALSE(log.Contains("cannot set trigger parameter"));
}

TEST_F(HazardDressingTest, EnemySoldiersWaitForDuelsOnTheirModules) {
    content::CreateLevelBuilder(*scene);
    content::crowd::DressLevelTemplates();
    content::hazards::DressHazardTemplates();
    for (const char* path :
         {"Modules/Module/SawLane", "Modules/Module/PushBlocks", "Modules/Jump/LongLeap"}) {
        engine::GameObject* module = Build(path);
        ASSERT_NE(module, nullptr) << path;
        const std::vector<GunFightDetector*> detectors = module->GetComponentsInChildren<GunFightDetector>();
        ASSERT_EQ(detectors.size(), 1u) << path;
        // The trigger lies in front of the soldier, on the crowd's side and inside the module.
        const engine::Transform* soldier = detectors.front()->transform().parent();
        ASSERT_NE(soldier, nullptr);
        EXPECT_EQ(soldier->gameObject().name(), "EnemySoldier");
        const auto* box = detectors.front()->gameObject().GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The box's centre is local to the detector, so it is turned into world space before being
        // compared with the soldier. The crowd runs towards growing z and must meet the smaller z
        // first.
        const glm::vec3 trigger = detectors.front()->transform().TransformPoint(box->center);
        EXPECT_LT(trigger.z, soldier->position().z) << path;
        EXPECT_TRUE(detectors.front()->ready);
    }
}

TEST_F(HazardDressingTest, ThePushBlocksWallsStabFromEitherFenceToTheirAnchors) {
    content::CreateLevelBuilder(*scene);
    content::hazards::DressHazardTemplates();
    engine::GameObject* module = Build("Modules/Module/PushBlocks");
    ASSERT_NE(module, nullptr);
    const auto walls = module->GetComponentsInChildren<Obstacle11_SpikeWall_Stab>();
    ASSERT_EQ(walls.size(), 2u);
    // Each wall's reach across the path over a few strokes after its first, from its anchor outwards.
    float inner[2] = {1e9f, 1e9f}, outer[2] = {0, 0};
    // The first stroke is left out of the measurement, which covers the 320 frames after it.
    StepFrames(41);
    for (int frame = 0; frame < 40 * 8; ++frame) {
        StepFrames(1);
        for (int i = 0; i < 2; ++i) {
            // The absolute value folds both sides of the path together, so the two walls can be
            // measured alike as distances from its middle.
            const float x = std::abs(walls[i]->transform().position().x);
            inner[i] = std::min(inner[i], x);
            outer[i] = std::max(outer[i], x);
        }
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(inner[i], 5.0f, 0.05f) << i;
        // movementRange carries a sign, and the factor turns it outwards for either wall. A left
        // wall with a range of 3 and a right wall with -3 are both expected to reach 5 + 3 = 8.
        EXPECT_NEAR(outer[i], 5.0f + walls[i]->movementRange * (walls[i]->leftSide ? 1.0f : -1.0f), 0.05f)
            << i;
    }
}

// The gun covers the turret's side of the path; the far side stays open for a crowd to pass.
TEST_F(HazardDressingTest, TheLaserFenceGunLeavesTheLeftOfThePathOpen) {
    content::CreateLevelBuilder(*scene);
    content::hazards::DressHazardTemplates();
    engine::GameObject* module = Build("Modules/Module/LaserFence");
    ASSERT_NE(module, nullptr);
    const auto guns = module->GetComponentsInChildren<MachineGunObstacle>();
    ASSERT_EQ(guns.size(), 1u);
    const auto* zone = guns.front()->gameObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(zone, nullptr);
    StepFrames(1);
    const engine::Bounds box = zone->bounds();
    const float fence = Utilities::RUNNING_PATH_WIDTH * 0.5f;
    EXPECT_GE(box.max().x, fence - 0.5f);  // up to the turret's fence
    // The left fence lies at -fence, so min.x + fence is the width left open. With fences at -8
    // and 8 and a zone starting at x = -1, it would be 7.
    EXPECT_GE(box.min().x + fence, 6.0f);  // 6 units or more left open
    EXPECT_NEAR(box.max().z - box.min().z, 6.0f, 0.01f);
}

TEST_F(HazardDressingTest, PickupsAndCoinsComeLive) {
    LevelController* builder = content::CreateLevelBuilder(*scene);
    content::hazards::DressHazardTemplates();
    // The builder's item prefabs are equipped before they are copied, or the copies would lack
    // their ItemPickUp.
    content::hazards::EquipBuilderPickups(*builder);
    engine::GameObject* key = engine::Instantiate(builder->keyItemPrefab);
    ASSERT_NE(key->GetComponent<ItemPickUp>(), nullptr);
    EXPECT_EQ(key->GetComponent<ItemPickUp>()->itemType, ItemType::Key);
    EXPECT_EQ(engine::Instantiate(builder->attackItemPrefab)->GetComponent<ItemPickUp>()->itemType,
              ItemType::Sword);
    engine::GameObject* gold = Build(content::LevelTemplatesCatalogue().bonusMaps.front());
    EXPECT_EQ(gold->GetComponentsInChildren<ItemPickUp>().size(), 6u * 3u);
}

TEST_F(HazardDressingTest, ALaidLevelLosesMembersToItsHazards) {
    // The level is stored before the builder is created, so it is already there when the level is
    // laid.
    PlayerPrefsUtil::Level.Set(20);
    LevelController* builder = content::CreateLevelBuilder(*scene);
    content::crowd::DressLevelTemplates();
    content::hazards::DressHazardTemplates();
    builder->alliesController = crowd;
    builder->testing = true;
    for (const auto& module : builder->mapItemModule)
        if (module && module->pathRes.ends_with("/Gauntlet")) builder->testingModules = {module, module};
    ASSERT_EQ(builder->testingModules.size(), 2u);
    StepFrames(1);
    master->gameStates = GAME_STATES::INGAME;
    finger->Press({540, 400}).Hold(1200);
    std::size_t most = crowd->AlliesCrowd.size();
    bool lost = false;
    for (int frame = 0; frame < 1200 && !lost && master->gameStates == GAME_STATES::INGAME; ++frame) {
        StepFrames(1);
        // Compared with the largest size so far, not the starting one, because the crowd may
        // gather soldiers first. Sizes 1, 4, 3 count as a loss at 3, although 3 is more than 1.
        // The peak is updated only after the comparison.
        lost = crowd->AlliesCrowd.size() < most;
        most = std::max(most, crowd->AlliesCrowd.size());
    }
    // Losing the last member may end the run, so reaching ENDGAME is accepted as well.
    EXPECT_TRUE(lost || master->gameStates == GAME_STATES::ENDGAME);
    EXPECT_GT(log.Count("checkplay: lay Modules/Module/Gauntlet"), 0);
}

}  // namespace
