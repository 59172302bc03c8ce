#include <gtest/gtest.h>

#include <vector>

#include "battle/CharactersDeathFX.h"
#include "battle/PoolingBullet.h"
#include "runner/MachineGunObstacle.h"
#include "tests/runner/HazardFixture.h"

namespace {

using testing_support::HazardTest;

class MachineGunObstacleTest : public HazardTest {
protected:
    // The hero and `extra` more members standing in the gun's zone at the origin.
    void CrowdInZone(int extra) {
        Begin();
        for (int i = 0; i < extra; ++i)
            Member({0.5f * static_cast<float>(i + 1), 0, 0}, "Member" + std::to_string(i));
        gun = Zone();
    }

    MachineGunObstacle* Zone() {
        engine::GameObject* zone = Create("Zone");
        zone->SetLayer(content::hazards::kHazardSensorLayer);
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->size = {10, 4, 6};
        box->center = {0, 2, 0};
        box->isTrigger = true;
        auto* turret = zone->AddComponent<MachineGunObstacle>();
        engine::GameObject* point = Create("FirePoint", &zone->transform());
        point->transform().SetPosition({8, 1, 0});
        point->transform().SetEulerAngles({0, 180, 0});
        turret->firePoint.emplace_back(point);
        return turret;
    }

    // The frames (counted from the first after the set-up) on which the crowd shrank, within `frames`.
    std::vector<int> DeathFrames(int frames) {
        std::vector<int> deaths;
        std::size_t size = crowd->AlliesCrowd.size();
        for (int frame = 1; frame <= frames; ++frame) {
            StepFrames(1);
            if (crowd->AlliesCrowd.size() < size) deaths.push_back(frame);
            size = crowd->AlliesCrowd.size();
        }
        return deaths;
    }

    MachineGunObstacle* gun = nullptr;
};

TEST_F(MachineGunObstacleTest, KillsOnTheSixthFrameAfterTheResetAndEverySixthAfter) {
    CrowdInZone(3);
    // Frame 1 reports the entry and resets the counter.
    EXPECT_EQ(DeathFrames(19), (std::vector<int>{7, 13, 19}));
    EXPECT_EQ(crowd->AlliesCrowd.size(), 1u);
}

TEST_F(MachineGunObstacleTest, KillsWhateverTheInvulnerability) {
    CrowdInZone(1);
    movement->boosting = true;
    crowd->UpdateCrowdImmortalityStatus(true);
    EXPECT_EQ(DeathFrames(7), (std::vector<int>{7}));
}

TEST_F(MachineGunObstacleTest, ShowsTheDeathAndRemovesTheTargetCollider) {
    CrowdInZone(1);
    const std::vector<AlliesController::MemberRef> before = crowd->AlliesCrowd;
    StepFrames(7);
    int dying = 0;
    for (const auto& member : before) {
        if (crowd->IsMember(member.Get())) continue;
        ++dying;
        EXPECT_TRUE(member->GetComponent<CharactersDeathFX>()->isDying());
        EXPECT_EQ(member->transform().Find("StandardCollider"), nullptr);
    }
    EXPECT_EQ(dying, 1);
    EXPECT_FALSE(gun->target);  // the destroyed collider is not held
}

TEST_F(MachineGunObstacleTest, ADeadMemberStillInsideIsNeverAimedAtOrKilledAgain) {
    CrowdInZone(2);
    engine::GameObject* dead = crowd->AlliesCrowd.back().Get();
    crowd->KillAnAlly(dead);  // its collider stays in the zone, created last
    EXPECT_EQ(DeathFrames(13), (std::vector<int>{7, 13}));
    EXPECT_FALSE(dead->GetComponent<CharactersDeathFX>()->isDying());
    EXPECT_NE(dead->transform().Find("StandardCollider"), nullptr);
    EXPECT_EQ(master->gameStates, GAME_STATES::ENDGAME);  // the last member died: game over, once
}

TEST_F(MachineGunObstacleTest, NobodyInsideKeepsTheCounterAtZero) {
    Begin();
    Hero()->transform().SetPosition({0, 0, 50});
    gun = Zone();
    StepFrames(10);
    EXPECT_EQ(gun->time, 0.0f);
    EXPECT_EQ(crowd->AlliesCrowd.size(), 1u);
}

TEST_F(MachineGunObstacleTest, FiresCosmeticBulletsEveryTenthOfASecond) {
    PoolingBullet* pools = content::effects::CreateBulletPool(*scene);
    CrowdInZone(3);
    StepFrames(2);  // the target is seen on frame 2, which fires the first burst
    EXPECT_EQ(pools->listNormalBulletUse.size(), 1u);
    // The reload waits 0.1 s (4 frames): bursts on frames 2 and 6, each sound 0.05 s after its burst.
    StepFrames(7);
    EXPECT_EQ(AudioCount("PlayOneShot", "MachineGunSound"), 2);
    // The bullets are only for show: they end in the members' hit boxes, which take no harm from them.
    EXPECT_EQ(crowd->AlliesCrowd.size(), 3u);
}

}  // namespace
