// What a conquest in the game's scene shows: the battle camera with its clouds, its moves and its
// dance view, the opponent's flag, and the dances of the side that won.
#include <functional>

#include <gtest/gtest.h>

#include "base/MainBuilding.h"
#include "content/FlagSprites.h"
#include "core/AudioManager.h"
#include "engine/media/Renderer.h"
#include "sdk/FlagManager.h"
#include "tests/base/ConquestFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// Plays whole conquests in the game's scene and reads back what a player would see and hear. A
// test loads an opponent, fixes the strength of one or both sides, starts the battle and steps
// frames, then compares the camera, clouds, flag, music and animator states with the controller's
// own constants. The strengths must be set after loading and before the start. Camera positions
// along z are measured from the first attacker, so they follow wherever that fighter stands at the
// moment of the check.
class ConquerSystemViewTest : public base_test::ConquestTest {
protected:
    void SetUp() override {
        ConquestTest::SetUp();
        content::RegisterFlagSprites();  // as the game's start-up does
    }
    [[nodiscard]] engine::Transform& camera() const { return battle().mainCam->transform(); }
    [[nodiscard]] float battleX() const { return battle().transform().position().x; }
    [[nodiscard]] float FirstAttackerZ() const { return battle().listAlly.front()->transform().position().z; }
    [[nodiscard]] std::string Clouds() const {
        // The clouds are taken as the camera's first child. A missing child or animator gives a
        // marker text, so the test fails on a readable comparison and not on a null pointer.
        const engine::Transform* clouds = camera().GetChild(0);
        const auto* animator = clouds ? clouds->gameObject().GetComponent<engine::Animator>() : nullptr;
        return animator ? animator->GetCurrentState().name : "<no clouds>";
    }
    [[nodiscard]] static std::string Music() {
        const AudioManager* audio = AudioManager::Instance;
        return audio && audio->musicSource ? audio->musicSource->clip : "<no music>";
    }
    [[nodiscard]] std::string Flag() const {
        const auto& main = *battle().otherBuilding->BuildingOfType(0);
        // Find goes by name, so the flag object must stay a child of the building currently shown
        // and be called "Flag"; the texture sits on its first child.
        engine::Transform* flag = main.currentBuilding->transform().Find("Flag");
        return flag->GetChild(0)->gameObject().GetComponent<engine::Renderer>()->material().mainTexture;
    }
    [[nodiscard]] static std::string FlagOf(const char* country) {
        return kalvo::sdk::FlagManager::Instance().getFlagTexture(country, "us")->name;
    }
    // Steps until `done` holds, at most `seconds`; false when it never did.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        // The limit is counted in frames: 20 seconds at 40 frames each give 800 steps. The
        // condition is tested before each step, and once more after the last, so a change made by
        // the final frame still counts.
        for (int frame = 0; frame < static_cast<int>(seconds * kFps); ++frame) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }
    // Fights a battle that one side wins at once, then waits for the camera's rise over the result.
    void FightUntilRisen(bool attackersWin) {
        Load(5);
        // Just the chosen side is strengthened; the other keeps the values it was loaded with.
        // 100000 health keeps the winner standing whatever the order of the blows.
        SetSide(attackersWin ? battle().listAlly : battle().listEnemy, 1000, 100000);
        Start();
        // A fatal assertion leaves this helper but not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(StepUntil([this] { return battle().isEnd; }, 20.0f));
        StepSeconds(ConquerSystemController::kCameraMoveSeconds);
        EXPECT_NEAR(camera().position().y,
                    ConquerSystemController::kFightHeight + ConquerSystemController::kEndRise, 1e-3f);
        EXPECT_NEAR(camera().eulerAngles().x, ConquerSystemController::kFightPitch, 1e-2f);
    }
    static void ExpectPose(const engine::Transform& t, const glm::vec3& at, float pitch) {
        EXPECT_NEAR(t.position().x, at.x, 1e-3f);
        EXPECT_NEAR(t.position().y, at.y, 1e-3f);
        EXPECT_NEAR(t.position().z, at.z, 1e-3f);
        EXPECT_NEAR(t.eulerAngles().x, pitch, 1e-2f);
    }
};

TEST_F(ConquerSystemViewTest, TheStartOpensTheCloudsShowsTheFlagAndTakesTheCameraOverTheAttackers) {
    BuildAndOpenBase();
    ASSERT_EQ(battle().mainCam.Get(), system().scroll->mainCam.Get()) << "the base camera films the battle";
    ASSERT_EQ(camera().GetChild(0)->gameObject().name(), "Clouds");
    Load(5);
    // With 1 damage against 100000 health on both sides, no blow decides the battle while the
    // camera and the music are being checked.
    SetSide(battle().listAlly, 1, 100000);
    SetSide(battle().listEnemy, 1, 100000);
    system().TransitionIn(battle().mainCam.Get());  // closed, as the Fight button leaves them
    Start();
    StepSeconds(1.0f);
    EXPECT_EQ(Clouds(), "CloudsTransitionOut");
    EXPECT_EQ(Flag(), FlagOf("fr"));
    // About 2.5 seconds after the start the camera has its fight pitch while the first music still
    // plays. The crowd is expected 4 seconds later, so the order of these checks follows the
    // opening's timing.
    StepSeconds(1.5f);
    EXPECT_NEAR(camera().eulerAngles().x, ConquerSystemController::kFightPitch, 1e-2f);
    EXPECT_EQ(Music(), "BeforeTheFight");
    StepSeconds(4.0f);
    EXPECT_EQ(Music(), "BattleCrowd") << "the run to the towers has its own music";
    ExpectPose(camera(), {battleX(), ConquerSystemController::kFightHeight, FirstAttackerZ() - 10.0f},
               ConquerSystemController::kFightPitch);
}

TEST_F(ConquerSystemViewTest, AnOpponentWithoutACountryFliesTheDefaultFlag) {
    for (const char* country : {"", "x"}) {
        SCOPED_TRACE(country);
        // The scene is built on the first pass and reused on the second, so the second opponent
        // also shows that loading replaces an earlier one.
        if (!game.base) Build();
        Load(5, 50000, country);
        Start();
        StepSeconds(1.0f);
        EXPECT_EQ(Flag(), FlagOf("us"));
    }
}

TEST_F(ConquerSystemViewTest, AWinnersDanceIsFilmedFromAboveAndTheBaseCameraComesBackAfter) {
    PlayerPrefsUtil::CurrentChanceAttack.Set(1);
    BuildAndOpenBase();
    // Copied before the battle moves the camera, to be compared with the pose after the return to
    // the base.
    const glm::vec3 overview = system().scroll->originalPos;
    ASSERT_NO_FATAL_FAILURE(FightUntilRisen(true));

    ASSERT_TRUE(StepUntil([this] { return battle().isDance; }, 30.0f));
    StepSeconds(ConquerSystemController::kDanceCameraSeconds);
    ExpectPose(camera(), {battleX(), ConquerSystemController::kDanceHeight, FirstAttackerZ() - 20.0f},
               ConquerSystemController::kDancePitch);
    for (const auto& fighter : battle().listAlly) {
        EXPECT_NEAR(fighter->transform().eulerAngles().y, 180.0f, 1e-2f);
        // During a cross-fade the dance is still the next state, and afterwards it is the current
        // one. Taking the next state when it has a name accepts both moments.
        EXPECT_EQ(fighter->anim->GetNextState().name.empty() ? fighter->anim->GetCurrentState().name
                                                             : fighter->anim->GetNextState().name,
                  "Dance");
    }

    StepSeconds(ConquerSystemController::kDanceSeconds);
    system().BackToMainBase();
    // The extra second lets the clouds finish before the camera is compared with its pose over the
    // base.
    StepSeconds(BuildingSystem::kCloudsSeconds + 1.0f);
    ExpectPose(camera(), overview, ScrollAndPinch::kOverviewPitch);
}

TEST_F(ConquerSystemViewTest, TheDefendersOfAWonBaseDanceAndTheCameraRises) {
    BuildAndOpenBase();
    ASSERT_NO_FATAL_FAILURE(FightUntilRisen(false));
    for (const auto& fighter : battle().listEnemy) {
        // Defenders have a dance state of their own, and it must already be the current one when
        // the camera has risen.
        EXPECT_EQ(fighter->anim->GetCurrentState().name, "DanceE");
        EXPECT_EQ(fighter->warriorState, WarriorState::Other);
    }
}

}  // namespace
