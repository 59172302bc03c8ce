/*
 * The tests call an enemy model's animation events, by name or directly, and check what leaves its
 * muzzle points. Gunfire takes bullets from the shared pool and is checked through the pool's use
 * list, the bullet's direction, the muzzle flash and the audio log. Rockets and shells also need a
 * fight to be on, either a castle battle or a bonus level with allies, so those tests set one up
 * first. The death event is passed up to a parent object. Positions and flashes are read right
 * after the event, sounds some frames later.
 */
#include "battle/EnemyAnimationEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BaseEnemyObj.h"
#include "battle/BattleController.h"
#include "battle/BonusLevelController.h"
#include "battle/CharactersDeathFX.h"
#include "battle/RocketController.h"
#include "content/effects/EffectsContent.h"
#include "engine/core/Template.h"
#include "engine/media/ParticleSystem.h"
#include "tests/battle/BattleEffectsFixture.h"

namespace {

using testing_support::BattleEffectsTest;

// Directions and positions pass through rotations built from angles, so they are compared with a
// small margin instead of exactly.
constexpr float kTol = 1e-4f;

// An enemy model at (0, 0, 30) facing the crowd (-z), with a mesh (child 0), a holster (1), a machine
// gun (2), a pistol and six muzzle points, each with its flash as first child. The crowd's hero
// stands at the origin after the first frame.
class EnemyAnimationEventTest : public BattleEffectsTest {
protected:
    void SetUp() override {
        BattleEffectsTest::SetUp();
        // The templates have to be registered before the rocket prefab is loaded from the registry
        // below.
        content::effects::RegisterEffectTemplates();
        model = scene->CreateGameObject("EnemyModel");
        model->transform().SetPosition({0, 0, 30});
        // The half turn makes the model's forward (0, 0, -1) and its right (-1, 0, 0). Local x
        // offsets are mirrored too: the rocket point's local x of 0.5 becomes -0.5 in the world.
        model->transform().SetEulerAngles({0, 180, 0});
        // These three are created before the muzzle points so that they keep child indices 0 to 2.
        // The machine gun is looked up as the third child, so a new part placed before it would
        // break that.
        for (const char* part : {"Mesh", "Holster", "MachineGun"})
            scene->CreateGameObject(part, &model->transform());
        events = model->AddComponent<EnemyAnimationEvent>();
        events->gun = Point("Pistol", {0.3f, 1.2f, 0.2f});
        events->firePoint = Point("FirePoint", {0.3f, 1.4f, 0.5f});
        events->firePoint1 = Point("FirePoint1", {-0.3f, 1.4f, 0.5f});
        events->firePointRifle = Point("FirePointRifle", {0.0f, 1.5f, 0.8f});
        // The turn of -90 degrees points this muzzle's right axis along the model's forward.
        // Machine gun bullets follow the right axis, so they head for the crowd.
        events->firePointMachineGun = Point("FirePointMachineGun", {0.2f, 1.3f, 1.0f}, {0, -90, 0});
        events->firePointRocket = Point("FirePointRocket", {0.5f, 2.0f, 0.0f});
        events->firePointCanon = Point("FirePointCanon", {-0.5f, 1.0f, 0.0f});
        events->rocketPrefab = engine::TemplateRegistry::Load(content::effects::kRocketPath);
        StepFrames(1);
    }

    // A muzzle point under the model at a local position and turn, with its flash as first child.
    engine::GameObject* Point(const char* name, const glm::vec3& local, const glm::vec3& euler = {0, 0, 0}) {
        engine::GameObject* point = scene->CreateGameObject(name, &model->transform());
        point->transform().SetLocalPosition(local);
        point->transform().SetLocalEulerAngles(euler);
        engine::Scene::ConstructionScope scope(*scene);
        auto* flash =
            scene->CreateGameObject("Flash", &point->transform())->AddComponent<engine::ParticleSystem>();
        flash->main.loop = false;
        // A flash that started by itself would make Flashed true without any event having run.
        flash->main.playOnAwake = false;
        return point;
    }

    [[nodiscard]] static bool Flashed(const engine::Ref<engine::GameObject>& point) {
        return point->transform()
            .GetChild(0)
            ->gameObject()
            .GetComponent<engine::ParticleSystem>()
            ->isPlaying();
    }

    // A castle battle with one ally record.
    void StartCastleBattle() {
        engine::GameObject* castle = scene->CreateGameObject("Castle");
        battle = castle->AddComponent<BattleController>();
        StepFrames(1);
        // The record is there to make the ally list non-empty, which rockets require. It sits on
        // the castle object itself, not on a member of the crowd.
        battle->allyCrowd.emplace_back(castle->AddComponent<BaseEnemyObj>());
    }

    // Launched objects are found by name among the scene's roots. Cannon shells carry the name
    // "Rocket" as well, so they are counted here too.
    [[nodiscard]] std::vector<engine::GameObject*> Rockets() const {
        std::vector<engine::GameObject*> found;
        for (engine::GameObject* root : scene->RootObjects())
            if (root->name() == "Rocket") found.push_back(root);
        return found;
    }

    engine::GameObject* model = nullptr;
    EnemyAnimationEvent* events = nullptr;
    BattleController* battle = nullptr;
};

// One gunfire event: its bullets, their motion's direction, its sound and the muzzle that flashes.
struct GunfireCase {
    // The method's name, as CallMethod looks it up.
    const char* event;
    int bullets;
    const char* muzzle;  // the point the bullets leave from
    const char* axis;    // "forward" or "right" of the muzzle, or "model" (the model's forward)
    float dropY;         // subtracted from the axis's y by the motion
    const char* sound;   // null: none
    const char* flash;   // null: none
};

// Each case gets a fresh set-up, so the use list holds only the bullets of the one event under
// test.
class EnemyGunfireTest : public EnemyAnimationEventTest, public ::testing::WithParamInterface<GunfireCase> {};

TEST_P(EnemyGunfireTest, FiresPooledEnemyBulletsWithSoundAndFlash) {
    const GunfireCase c = GetParam();
    // An unknown name ends the case here, since the checks below would only report missing
    // bullets.
    ASSERT_TRUE(events->CallMethod(c.event));
    const engine::Transform& muzzle = *model->transform().Find(c.muzzle);
    const std::string axis = c.axis;
    // A case's axis depends on how its muzzle is turned. FirePoint has no turn of its own, so its
    // right is the model's right, (-1, 0, 0), and with a drop of 0.2 the expected y is -0.2 and z
    // is 0. For the turned machine gun point, right is (0, 0, -1).
    const glm::vec3 along = axis == "forward" ? muzzle.forward()
                            : axis == "right" ? muzzle.right()
                                              : model->transform().forward();
    ASSERT_EQ(pool->listNormalBulletUse.size(), static_cast<size_t>(c.bullets));
    for (const auto& bullet : pool->listNormalBulletUse) {
        EXPECT_EQ(bullet->layer(), EnemyBulletLayer());
        // This holds only before a frame runs, because the bullets then move away from the muzzle.
        EXPECT_NEAR(glm::distance(bullet->transform().position(), muzzle.position()), 0.0f, kTol);
        const glm::vec3 dir = bullet->GetComponent<BulletController>()->dir;
        // The drop is subtracted without normalizing again: a rifle bullet along (0, 0, -1) with a
        // drop of 0.2 has y = -0.2 and still z = -1. The x part is not compared, so a sideways
        // spread would pass.
        EXPECT_NEAR(dir.y, along.y - c.dropY, kTol);
        EXPECT_NEAR(dir.z, along.z, kTol);
    }
    if (c.flash) {
        EXPECT_TRUE(Flashed(&model->transform().Find(c.flash)->gameObject()));
    } else {
        // The only case without a flash fires from the rifle point, so that is the muzzle that
        // must stay dark.
        EXPECT_FALSE(Flashed(events->firePointRifle));
    }
    StepFrames(3);
    if (c.sound) {
        EXPECT_EQ(AudioCount("PlayOneShot", c.sound), 1);
    } else {
        EXPECT_EQ(AudioCount("PlayOneShot"), 0);
    }
}

// PlayRifleGunSound and PlayRifleGunFX fire the same bullet from the same muzzle. They differ only
// in that the first also plays a sound and shows the flash.
INSTANTIATE_TEST_SUITE_P(
    Events, EnemyGunfireTest,
    ::testing::Values(
        GunfireCase{"PlayShotGunFX", 6, "FirePointRifle", "model", 0.05f, "ShotGunSound", "FirePointRifle"},
        GunfireCase{"PlayRifleGunSound", 1, "FirePointRifle", "model", 0.2f, "RifleBurst1", "FirePointRifle"},
        GunfireCase{"PlayRifleGunFX", 1, "FirePointRifle", "model", 0.2f, nullptr, nullptr},
        GunfireCase{"PlayMachineGunFX", 1, "FirePointMachineGun", "right", 0.0f, "MachineGunSound",
                    "FirePointMachineGun"},
        GunfireCase{"PlayDualHandGun1", 1, "FirePoint", "right", 0.2f, "PistolSound3", "FirePoint"},
        GunfireCase{"PlayDualHandGun2", 1, "FirePoint1", "right", 0.2f, "PistolSound3", "FirePoint1"}));

TEST_F(EnemyAnimationEventTest, ThePistolFiresAlongItsPointWithAThrottledSoundAndTheGunsFlash) {
    events->PlayPistolFX();
    ASSERT_EQ(pool->listNormalBulletUse.size(), 1u);
    EXPECT_NEAR(glm::distance(pool->listNormalBulletUse.front()->GetComponent<BulletController>()->dir,
                              events->firePoint->transform().forward()),
                0.0f, kTol);
    // The bullet leaves along firePoint, but the flash belongs to the gun object, a different
    // point of the model.
    EXPECT_TRUE(Flashed(events->gun));
    EXPECT_EQ(audio->count4PlayFireEndgame, 1);
    StepFrames(3);
    // Either of the two clips may be played, so their counts are added and the sum must be 1.
    EXPECT_EQ(AudioCount("PlayOneShot", "PistolSound1") + AudioCount("PlayOneShot", "PistolSound2"), 1);
}

TEST_F(EnemyAnimationEventTest, WithTwentyGunfireSoundsCountedThePistolIsSilentButStillFires) {
    // Twenty is a count at which the sound is refused. The refused sound is not counted either, so
    // the value is still 20 at the end, while bullet and flash do not depend on it.
    audio->count4PlayFireEndgame = 20;
    events->PlayPistolFX();
    EXPECT_EQ(pool->listNormalBulletUse.size(), 1u);
    EXPECT_TRUE(Flashed(events->gun));
    StepFrames(3);
    EXPECT_EQ(AudioCount("PlayOneShot"), 0);
    EXPECT_EQ(audio->count4PlayFireEndgame, 20);
}

TEST_F(EnemyAnimationEventTest, TheMachineGunBecomesTheHeldGun) {
    events->PlayMachineGunFX();
    // The event replaces the pistol assigned in the set-up with the model's third child, so later
    // flashes of the gun would come from there.
    EXPECT_EQ(events->gun->name(), "MachineGun");
}

TEST_F(EnemyAnimationEventTest, WithoutABattleRocketsAndShellsDoNothingAtAll) {
    events->PlayRocketFX();
    events->PlayCanonGunFX();
    EXPECT_TRUE(Rockets().empty());
    // Not even the flash may show, so the check for a fight has to come before any visible effect.
    EXPECT_FALSE(Flashed(events->firePointRocket));
    StepFrames(3);
    EXPECT_EQ(AudioCount("PlayOneShot"), 0);
}

TEST_F(EnemyAnimationEventTest, ABattleWithoutAlliesLaunchesNothing) {
    StartCastleBattle();
    // The battle controller still exists, which shows that its presence alone is not enough for a
    // launch.
    battle->allyCrowd.clear();
    events->PlayRocketFX();
    EXPECT_TRUE(Rockets().empty());
}

// A bonus level is on while its controller lives and has allies; rockets fly only then.
TEST_F(EnemyAnimationEventTest, ABonusLevelWithAlliesLaunchesRocketsAndShells) {
    engine::GameObject* map = scene->CreateGameObject("BonusMap");
    auto* bonus = map->AddComponent<BonusLevelController>();
    // No frame has run yet, so the instance must be set as soon as the component is added.
    ASSERT_EQ(BonusLevelController::Instance, bonus);
    events->PlayRocketFX();
    EXPECT_TRUE(Rockets().empty()) << "no ally yet";

    bonus->listAllies.emplace_back(Hero());
    EXPECT_TRUE(EnemyAnimationEvent::IsFightOn());
    events->PlayRocketFX();
    events->PlayCanonGunFX();
    EXPECT_EQ(Rockets().size(), 2u);

    engine::Destroy(map);
    // The instance must be cleared at once on destruction, again without a frame in between.
    // Otherwise the next event would still take the fight to be on.
    EXPECT_EQ(BonusLevelController::Instance, nullptr);
    EXPECT_FALSE(EnemyAnimationEvent::IsFightOn());
    events->PlayRocketFX();
    // The two earlier rockets are still there and the third launch was refused.
    EXPECT_EQ(Rockets().size(), 2u);
}

TEST_F(EnemyAnimationEventTest, DuringACastleBattleARocketRisesAlongTheMuzzleAndDivesOnACrowdMember) {
    StartCastleBattle();
    const glm::vec3 target = Hero()->transform().position();
    const glm::vec3 muzzle = events->firePointRocket->transform().position();
    const glm::vec3 launch = events->firePointRocket->transform().right();
    events->PlayRocketFX();
    const std::vector<engine::GameObject*> rockets = Rockets();
    ASSERT_EQ(rockets.size(), 1u);
    engine::GameObject* rocket = rockets.front();
    EXPECT_NEAR(glm::distance(rocket->transform().position(), muzzle), 0.0f, kTol);
    EXPECT_TRUE(Flashed(events->firePointRocket));
    const double launched = scene->time().time;
    StepUntil(launched + 1.0);
    // The rise takes one second and covers 13 times the launch direction with 1.1 added to its y.
    // Here the muzzle is at (-0.5, 2, 30) and the direction is (-1, 0, 0), so the top is (-13.5,
    // 16.3, 30).
    const glm::vec3 top = muzzle + 13.0f * glm::vec3(launch.x, launch.y + 1.1f, launch.z);
    EXPECT_NEAR(glm::distance(rocket->transform().position(), top), 0.0f, 1e-3f);
    // The dive takes a second more. The extra sixteenth lets the last step pass the two-second
    // mark, so the rocket is at the target and not just short of it.
    StepUntil(launched + 2.0 + 1.0 / 16);
    EXPECT_NEAR(glm::distance(rocket->transform().position(), target), 0.0f, 1e-3f);
    EXPECT_EQ(AudioCount("PlayOneShot", "MissileLaunch"), 1);
}

TEST_F(EnemyAnimationEventTest, ACannonShellLeavesAgainstItsMuzzlesRightAxis) {
    StartCastleBattle();
    const glm::vec3 muzzle = events->firePointCanon->transform().position();
    // The sign is the reverse of the rocket's. From (0.5, 1, 30) along (1, 0, 0) the shell's top
    // is (13.5, 15.3, 30).
    const glm::vec3 launch = -events->firePointCanon->transform().right();
    events->PlayCanonGunFX();
    ASSERT_EQ(Rockets().size(), 1u);
    engine::GameObject* shell = Rockets().front();
    StepUntil(scene->time().time + 1.0);
    const glm::vec3 top = muzzle + 13.0f * glm::vec3(launch.x, launch.y + 1.1f, launch.z);
    EXPECT_NEAR(glm::distance(shell->transform().position(), top), 0.0f, 1e-3f);
}

TEST_F(EnemyAnimationEventTest, TheDeathEventRaisesTheBossDeathAbove) {
    engine::GameObject* boss = scene->CreateGameObject("Boss");
    scene->CreateGameObject("Mesh", &boss->transform());
    content::effects::AddDeathFX(*boss, true);
    // The death effect is on the boss and the event on the model, so the model has to be placed
    // below the boss for the event to find it.
    model->transform().SetParent(&boss->transform());
    events->PlayDeadFX();
    EXPECT_TRUE(boss->GetComponent<CharactersDeathFX>()->isDying());
    EXPECT_NE(boss->transform().Find("BossExplosion"), nullptr);
}

TEST_F(EnemyAnimationEventTest, ABareModelFiresNothingAndSaysWhatIsMissing) {
    engine::GameObject* bare = scene->CreateGameObject("BareModel");
    auto* bareEvents = bare->AddComponent<EnemyAnimationEvent>();
    // A fight must be on, or the rocket and shell events would stop at that check and never get to
    // the missing muzzle points.
    StartCastleBattle();
    // CallMethod returns true because the method exists, even though it fires nothing. Only the
    // log tells what was missing.
    for (const char* event :
         {"PlayPistolFX", "PlayShotGunFX", "PlayRifleGunSound", "PlayRifleGunFX", "PlayMachineGunFX",
          "PlayDualHandGun1", "PlayDualHandGun2", "PlayRocketFX", "PlayCanonGunFX", "PlayDeadFX"})
        EXPECT_TRUE(bareEvents->CallMethod(event)) << event;
    EXPECT_TRUE(pool->listNormalBulletUse.empty());
    EXPECT_TRUE(Rockets().empty());
    EXPECT_TRUE(log.Contains("'BareModel' has no firePointRifle"));
    EXPECT_TRUE(log.Contains("'BareModel' has no third child"));
    EXPECT_TRUE(log.Contains("'BareModel' has no death effect"));
}

}  // namespace
