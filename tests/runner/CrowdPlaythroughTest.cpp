// The crowd plays a small laid level with a scripted finger: tap to play, hold and steer through
// neutral soldiers, a boost pad, two turns, up to the castle's first detector.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleController.h"
#include "content/levels/LevelContent.h"
#include "core/ButtonController.h"
#include "core/PlayerPrefsUtil.h"
#include "core/Utilities.h"
#include "engine/physics/Collider.h"
#include "runner/AllyTurningNavigator.h"
#include "runner/LevelController.h"
#include "tests/support/CrowdFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;
using testing_support::CrowdTest;

constexpr glm::vec2 kFinger{540.0f, 400.0f};
// Enough frames for any stretch of the test level (the whole level takes well under this).
constexpr int kFrameLimit = 2000;

// Stands in for the end-of-level dispatcher at the castle's first detector, on a box of its own at
// the detector's place: the first crowd member's standard collider switches the run to the castle
// approach (ENDGAME, PRE_BATTLE), once.
class PreBattleProbe final : public engine::Component {
public:
    int hits = 0;
    void OnTriggerEnter(engine::Collider& other) override {
        if (!other.gameObject().CompareTag(Utilities::NEUTRAL_STANDARD_COLLIDER_TAG)) return;
        gameObject().GetComponent<engine::BoxCollider>()->SetEnabled(false);
        ++hits;
        GameMaster::Instance->gameStates = GAME_STATES::ENDGAME;
        GameMaster::Instance->endgameStates = ENDGAME_STATES::PRE_BATTLE;
    }
};

class CrowdPlaythroughTest : public CrowdTest {
protected:
    void SetUp() override {
        CrowdTest::SetUp();
        PlayerPrefsUtil::Level.Set(20);  // a generated level: modules laid end to end
        builder = content::CreateLevelBuilder(*scene);
        content::crowd::DressLevelTemplates();
        builder->alliesController = crowd;
        builder->testing = true;
        builder->testingModules = {Prototype(builder->mapItemModule, "WallGate"),
                                   Prototype(builder->mapItemSpeed, "BoostStraight"),
                                   builder->mapItemTurn[0],  // forward to left
                                   Prototype(builder->mapItemModule, "SawLane"),
                                   builder->mapItemTurn[1],  // left back to forward
                                   Prototype(builder->mapItemModule, "WallGate")};
        ui->panelStart = Create("PanelStart");
        startButton = ui->panelStart->AddComponent<ButtonController>();
        StepFrames(1);  // the hero is created and the map laid
        AddCastleProbe();
    }

    static LevelController::ModuleRef Prototype(const LevelController::ModuleList& list,
                                                const std::string& name) {
        for (const auto& module : list)
            if (module && module->pathRes.ends_with("/" + name)) return module;
        ADD_FAILURE() << "no module " << name;
        return nullptr;
    }

    // The castle comes with its detectors; the probe stands on a child of the first one, with a box
    // of the same size, as the scene has no dispatcher here.
    void AddCastleProbe() {
        ASSERT_TRUE(builder->currBattle);
        engine::Transform* anchor = builder->currBattle->transform().Find("EndgameDetector_PreBattle");
        ASSERT_NE(anchor, nullptr);
        detectorBox = anchor->gameObject().GetComponent<engine::BoxCollider>();
        ASSERT_NE(detectorBox, nullptr);
        engine::GameObject* stand = scene->CreateGameObject("PreBattleProbe", anchor);
        stand->SetLayer(anchor->gameObject().layer());
        auto* box = stand->AddComponent<engine::BoxCollider>();
        box->size = detectorBox->size;
        box->center = detectorBox->center;
        box->isTrigger = true;
        probe = stand->AddComponent<PreBattleProbe>();
    }

    // The tap on the start panel: the press button fires on pointer down, in the frame of the press.
    void TapToPlayAndHold() {
        finger->Press(kFinger);
        startButton->CallFunc();
        StepFrames(1);
    }

    // Steps frames (finger as it is) until `done` holds; false when the limit is reached first.
    template <class Done>
    bool StepUntil(Done done) {
        for (int i = 0; i < kFrameLimit; ++i) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }

    [[nodiscard]] int IndexOf(const std::string& name) const {
        const std::vector<std::string> names = MemberNames();
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    }

    LevelController* builder = nullptr;
    ButtonController* startButton = nullptr;
    PreBattleProbe* probe = nullptr;
    engine::BoxCollider* detectorBox = nullptr;
};

TEST_F(CrowdPlaythroughTest, RunsTheLaidLevelToTheCastle) {
    ASSERT_EQ(MemberNames(), (std::vector<std::string>{"Main Player"}));
    TapToPlayAndHold();
    ASSERT_EQ(master->gameStates, GAME_STATES::INGAME);
    EXPECT_FALSE(ui->panelStart->activeSelf());

    // Steer a little to the left while running into the first row of soldiers (z ≈ 31): the inner
    // soldiers touch the hero, the outer ones join through them.
    finger->Drag({-45.0f, 0.0f}, 20);
    ASSERT_TRUE(StepUntil([&] { return Hero()->transform().position().z > 36.0f; }));
    ASSERT_EQ(crowd->AlliesCrowd.size(), 7u) << testing::PrintToString(MemberNames());
    EXPECT_LT(IndexOf("NeutralSoldier_1"), IndexOf("NeutralSoldier_0"));  // x -1 before x -3
    EXPECT_LT(IndexOf("NeutralSoldier_2"), IndexOf("NeutralSoldier_3"));  // x 1 before x 3
    EXPECT_LT(Hero()->transform().position().x, 0.0f);
    EXPECT_EQ(master->ingameStates, INGAME_STATES::USUAL_BEHAVIOR);

    // The boost pad at the speed module's entry.
    ASSERT_TRUE(StepUntil([&] { return movement->boosting; }));
    EXPECT_EQ(AudioCount("PlayOneShot", "Boost"), 0);  // effects start a moment later
    for (const auto& status : crowd->AlliesStatus)
        EXPECT_TRUE(status->invulnerable);
    const float z = Hero()->transform().position().z;
    StepFrames(1);
    EXPECT_NEAR(Hero()->transform().position().z - z, 35.2f / 40.0f, 1e-4f);
    // Soldiers that join during the boost are invulnerable at once.
    ASSERT_TRUE(StepUntil([&] { return crowd->AlliesCrowd.size() == 11u; }));
    for (const auto& status : crowd->AlliesStatus)
        EXPECT_TRUE(status->invulnerable);

    // The first turn: TURNING while the members go round, then running towards -x.
    ASSERT_TRUE(StepUntil([&] { return master->ingameStates == INGAME_STATES::TURNING; }));
    EXPECT_EQ(movement->ForwardDirection, glm::vec3(0, 0, 1));
    ASSERT_TRUE(StepUntil([&] { return master->ingameStates == INGAME_STATES::USUAL_BEHAVIOR; }));
    EXPECT_EQ(movement->ForwardDirection, glm::vec3(-1, 0, 0));
    EXPECT_EQ(movement->RightDirection, glm::vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(movement->CurrentForwardUnityAngle, -90.0f);
    const float x = Hero()->transform().position().x;
    StepFrames(2);
    EXPECT_LT(Hero()->transform().position().x, x);

    // The second turn brings the crowd back to +z.
    ASSERT_TRUE(StepUntil([&] { return master->ingameStates == INGAME_STATES::TURNING; }));
    ASSERT_TRUE(StepUntil([&] { return master->ingameStates == INGAME_STATES::USUAL_BEHAVIOR; }));
    EXPECT_EQ(movement->ForwardDirection, glm::vec3(0, 0, 1));
    EXPECT_EQ(crowd->AlliesCrowd.size(), 19u);  // and the eight soldiers of the straight between the turns
    for (const auto& status : crowd->AlliesStatus)
        EXPECT_EQ(status->forwardDirection, glm::vec3(0, 0, 1));

    // The castle's first detector: the crowd walks on by itself from there.
    ASSERT_TRUE(StepUntil([&] { return probe->hits > 0; }));
    EXPECT_EQ(probe->hits, 1);
    EXPECT_EQ(master->gameStates, GAME_STATES::ENDGAME);
    EXPECT_FALSE(detectorBox->enabled()) << "the castle's own first detector fired too";
    finger->Idle(1);
    const float atDetector = Hero()->transform().position().z;
    StepFrames(10);
    EXPECT_GT(Hero()->transform().position().z, atDetector);
    EXPECT_GT(master->currentRunDistance, 0.5f * builder->mapLength);
}

TEST_F(CrowdPlaythroughTest, KillingTheLastMemberEndsTheRunOnce) {
    TapToPlayAndHold();
    ASSERT_TRUE(StepUntil([&] { return crowd->AlliesCrowd.size() == 7u; }));
    const std::vector<AlliesController::MemberRef> members = crowd->AlliesCrowd;
    for (const auto& member : members) {
        EXPECT_EQ(master->gameStates, GAME_STATES::INGAME);
        crowd->KillAnAlly(member.Get());
        crowd->KillAnAlly(member.Get());
    }
    EXPECT_TRUE(crowd->AlliesCrowd.empty());
    EXPECT_EQ(master->gameStates, GAME_STATES::ENDGAME);
    StepFrames(130);
    EXPECT_EQ(log.Count("GameMaster: lose panel opened"), 1);
    // The next run starts from a fresh crowd.
    master->gameStates = GAME_STATES::MENU;
    master->OnReset();
    EXPECT_EQ(MemberNames(), (std::vector<std::string>{"Main Player"}));
}

}  // namespace
