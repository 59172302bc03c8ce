/*
 * Checks which gun the boss takes on its first frame and how its model shows it. A saved gun index
 * wins over the level; without one the level decides, and the result ends up in currentGunIndex,
 * in the prefs and in the meshes of the model's gun children. The prefs are shared state, so the
 * fixture installs a fresh in-memory store for each test. Tests write Level or memGunBoss before
 * they call CreateBoss, because that helper already steps the frame in which the gun is chosen.
 */
#include "battle/BossEquipment.h"

#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/PlayerPrefsUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

class BossEquipmentTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
    }
    void TearDown() override {
        engine::Prefs::Install(nullptr);
        EngineTest::TearDown();
    }
    // A boss whose first child has the children 0–3 (gun 2 and second pistol 3 with mesh filters),
    // with `meshes` gun meshes, after its first frame.
    BossEquipment* CreateBoss(int meshes = kBossGunCount) {
        engine::GameObject* root = Create("Boss");
        engine::GameObject* model = Create("Model", &root->transform());
        for (const char* name : {"Body", "Head", "gun", "gun1"})
            Create(name, &model->transform());
        for (int i : {2, 3})
            model->transform().GetChild(i)->gameObject().AddComponent<engine::MeshFilter>();
        // Starts hidden, so a test that finds it active knows the component switched it on.
        model->transform().GetChild(3)->gameObject().SetActive(false);
        auto* equipment = root->AddComponent<BossEquipment>();
        // The meshes go in after AddComponent but before the first frame, so the choice has to
        // wait for that frame to see their number.
        for (int i = 0; i < meshes; ++i)
            equipment->luxuryGuns.push_back({"BossGun" + std::to_string(i)});
        StepFrames(1);
        return equipment;
    }
    [[nodiscard]] static engine::GameObject& ModelChild(BossEquipment& boss, int i) {
        return boss.transform().GetChild(0)->GetChild(i)->gameObject();
    }
};

struct LevelCase {
    int level;
    int gun;
};

class BossGunByLevelTest : public BossEquipmentTest, public ::testing::WithParamInterface<LevelCase> {};

// The expected guns from level 3 up follow level / 3 - 1: level 9 gives gun 2 and level 18 gives
// gun 5.
TEST_P(BossGunByLevelTest, UnsavedGunFollowsTheLevelAndIsSaved) {
    PlayerPrefsUtil::Level.Set(GetParam().level);
    BossEquipment* boss = CreateBoss();
    EXPECT_EQ(boss->currentGunIndex, GetParam().gun);
    EXPECT_EQ(static_cast<int>(boss->CurrentGun()), GetParam().gun);
    EXPECT_EQ(PlayerPrefsUtil::memGunBoss.Get(), GetParam().gun);
    EXPECT_EQ(ModelChild(*boss, 2).GetComponent<engine::MeshFilter>()->mesh().name,
              "BossGun" + std::to_string(GetParam().gun));
}

// Levels 1 and 2 (a remote army can put a boss there) take the first gun instead of −1.
INSTANTIATE_TEST_SUITE_P(Levels, BossGunByLevelTest,
                         ::testing::Values(LevelCase{1, 0}, LevelCase{2, 0}, LevelCase{3, 0}, LevelCase{6, 1},
                                           LevelCase{9, 2}, LevelCase{12, 3}, LevelCase{15, 4},
                                           LevelCase{18, 5}));

TEST_F(BossEquipmentTest, AboveLevel18TheGunIsRandomFromTwoAndKeptForTheRetry) {
    PlayerPrefsUtil::Level.Set(21);
    const int first = CreateBoss()->currentGunIndex;
    EXPECT_GE(first, 2);
    EXPECT_LE(first, 5);
    EXPECT_EQ(PlayerPrefsUtil::memGunBoss.Get(), first);
    // Each new boss reads the gun the first one saved. If every boss drew again from four guns,
    // five matches in a row would be a rare accident.
    for (int retry = 0; retry < 5; ++retry)
        EXPECT_EQ(CreateBoss()->currentGunIndex, first);
}

TEST_F(BossEquipmentTest, RandomDrawCoversTwoToFive) {
    std::set<int> seen;
    // With an even draw over four guns, 200 tries leave one out so rarely that the exact set can
    // be expected.
    for (int i = 0; i < 200; ++i)
        seen.insert(BossEquipment::ChooseGun(30, kBossGunCount));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
}

TEST_F(BossEquipmentTest, DualPistolShowsTheSecondPistolWithTheSameMesh) {
    PlayerPrefsUtil::memGunBoss.Set(0);
    BossEquipment* boss = CreateBoss();
    EXPECT_TRUE(ModelChild(*boss, 3).activeSelf());
    EXPECT_EQ(ModelChild(*boss, 3).GetComponent<engine::MeshFilter>()->mesh().name, "BossGun0");
}

TEST_F(BossEquipmentTest, OtherGunsLeaveTheSecondPistolHidden) {
    PlayerPrefsUtil::memGunBoss.Set(3);
    BossEquipment* boss = CreateBoss();
    EXPECT_FALSE(ModelChild(*boss, 3).activeSelf());
    EXPECT_EQ(boss->CurrentGun(), BossGuns::Nova);
}

TEST_F(BossEquipmentTest, LevelGunBeyondTheMeshesIsClampedToTheLastMesh) {
    // Level 15 asks for gun 4, but three meshes end at index 2.
    PlayerPrefsUtil::Level.Set(15);
    BossEquipment* boss = CreateBoss(3);
    EXPECT_EQ(boss->currentGunIndex, 2);
    EXPECT_EQ(ModelChild(*boss, 2).GetComponent<engine::MeshFilter>()->mesh().name, "BossGun2");
}

TEST_F(BossEquipmentTest, SavedGunWithoutMeshKeepsTheGunAndSkipsTheSwap) {
    // Unlike a gun taken from the level, a saved one is not clamped to the meshes: index 5 stays,
    // and the mesh swap is left out with a log line.
    PlayerPrefsUtil::memGunBoss.Set(5);
    BossEquipment* boss = CreateBoss(3);
    EXPECT_EQ(boss->CurrentGun(), BossGuns::Canon);
    EXPECT_EQ(ModelChild(*boss, 2).GetComponent<engine::MeshFilter>()->mesh().name, "");
    EXPECT_TRUE(log.Contains("has no mesh for gun 5"));
}

TEST_F(BossEquipmentTest, SavedValueThatIsNoGunBecomesTheLastGun) {
    // A value past the last gun is pulled back to it instead of being cast to an enum value that
    // does not exist.
    PlayerPrefsUtil::memGunBoss.Set(40);
    EXPECT_EQ(CreateBoss()->CurrentGun(), BossGuns::Canon);
    EXPECT_TRUE(log.Contains("is no gun"));
}

TEST_F(BossEquipmentTest, NoMeshesAtAllStillGivesAGun) {
    // Level 30 would draw from 2 to 5; with an empty mesh list the index falls to 0, not to -1.
    PlayerPrefsUtil::Level.Set(30);
    BossEquipment* boss = CreateBoss(0);
    EXPECT_EQ(boss->currentGunIndex, 0);
}

}  // namespace
