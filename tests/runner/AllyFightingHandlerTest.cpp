// The crowd's duels: the member leaves at once, walks up to its opponent and turns to it; the oldest
// waiting pair shoots when a walk ends and both die a second later; the last member still duels.
#include "runner/AllyFightingHandler.h"

#include <gtest/gtest.h>

#include <string_view>

#include <string>

#include "battle/CharactersDeathFX.h"
#include "battle/EnemyTroopAnimator.h"
#include "battle/HeroAnimator.h"
#include "battle/PoolingBullet.h"
#include "content/effects/EffectsContent.h"
#include "content/hazards/HazardsContent.h"
#include "core/Utilities.h"
#include "engine/core/Template.h"
#include "runner/AllyTroopAnimator.h"
#include "tests/runner/HazardFixture.h"

namespace {

using testing_support::HazardTest;

// Slack for comparing positions and directions after many small float steps.
constexpr float kTol = 1e-3f;
// Units per second of a duel walk.
constexpr float kWalkSpeed = Utilities::CROWD_STANDARD_MOVING_SPEED * AllyFightingHandler::kWalkSpeedFactor;

// Works on the handler that sits on the crowd's own object. Begin has to run before the lookup,
// and a missing handler fails SetUp fatally, so GoogleTest skips the test body instead of
// dereferencing null.
class AllyFightingHandlerTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        Begin();
        handler = crowd->gameObject().GetComponent<AllyFightingHandler>();
        ASSERT_NE(handler, nullptr);
    }

    // An enemy soldier of the content at a world position, facing the crowd.
    engine::GameObject* Soldier(const glm::vec3& position, const std::string& name) {
        engine::GameObject* soldier =
            engine::Instantiate(engine::TemplateRegistry::Load(content::hazards::kTrackEnemyPath), position,
                                engine::EulerToQuat({0, 180, 0}));
        soldier->SetName(name);
        return soldier;
    }

    // The three kinds of fighter keep their state in different components, so they are tried in
    // turn and the first one present answers. A fighter with none of them gives None, which makes
    // Shooting false.
    [[nodiscard]] static AnimationStates StateOf(const engine::GameObject* fighter) {
        if (const auto* troop = fighter->GetComponent<AllyTroopAnimator>()) return troop->currentState;
        if (const auto* hero = fighter->GetComponent<HeroAnimator>()) return hero->currentState;
        if (const auto* enemy = fighter->GetComponent<EnemyTroopAnimator>()) return enemy->currentState;
        return AnimationStates::None;
    }

    [[nodiscard]] static bool Shooting(const engine::GameObject* fighter) {
        return StateOf(fighter) == AnimationStates::Shooting_1;
    }

    // A fighter without the death component counts as not dying, so a check for false does not
    // prove the component exists.
    [[nodiscard]] static bool Dying(const engine::GameObject* fighter) {
        const auto* death = fighter->GetComponent<CharactersDeathFX>();
        return death && death->isDying();
    }

    // Steps until `seconds` of scene time have passed since `from`.
    void StepFor(double from, double seconds) {
        // The small slack absorbs rounding in the summed frame times: a clock that reads
        // 0.9999999999 for a target of 1 counts as arrived instead of costing an extra frame. The
        // loop stops on the first frame at or past the target, so it can overshoot by part of a
        // frame.
        while (scene->time().time + 1e-9 < from + seconds)
            scene->Step();
    }

    AllyFightingHandler* handler = nullptr;
};

// Follows one duel through its phases, checking just before and just after each expected change.
TEST_F(AllyFightingHandlerTest, TheMemberLeavesWalksUpToItsOpponentTurnsAndBothDieAfterTheShots) {
    engine::GameObject* member = Member({6, 0, 0}, "Walker");
    engine::GameObject* opponent = Soldier({0, 0, 30}, "Opponent");
    StepFrames(1);
    const glm::vec3 destination{0, 0, 20};  // 10 units before the opponent, on the crowd's side
    // The time is computed from the member's position after the first frame. Starting at (6, 0, 0)
    // the way to (0, 0, 20) is about 20.9 units, the square root of 36 + 400.
    const double walk = glm::distance(destination, member->transform().position()) / kWalkSpeed;

    handler->OnGunFightDetected(*opponent, *member);
    const double start = scene->time().time;
    // No frame has run since the call, so these checks show that leaving the crowd, switching off
    // the collider and queueing the pair happen inside the call itself.
    EXPECT_FALSE(crowd->IsMember(member));
    EXPECT_TRUE(crowd->IsMember(Hero()));
    EXPECT_FALSE(member->transform().GetChild(0)->gameObject().activeSelf())
        << "its standard collider is off";
    ASSERT_EQ(handler->triggeredAllies.size(), 1u);

    // Two frames of 1/40 s before the computed arrival: the member must still be on its way and
    // not yet shooting.
    StepFor(start, walk - 2.0 / 40);
    EXPECT_GT(glm::distance(member->transform().position(), destination), kTol);
    EXPECT_FALSE(Shooting(member));

    // One frame of margin after the arrival, enough for the walk's end to be noticed and the
    // shooting to begin.
    StepFor(start, walk + 1.0 / 40);
    EXPECT_NEAR(glm::distance(member->transform().position(), destination), 0.0f, kTol);
    // The member stands at z = 20 and the opponent at z = 30 on the same x, so facing it means
    // pointing along +z.
    EXPECT_NEAR(glm::distance(member->transform().forward(), glm::vec3(0, 0, 1)), 0.0f, kTol)
        << "faces the opponent";
    EXPECT_TRUE(Shooting(member));
    EXPECT_TRUE(Shooting(opponent));
    // The pair leaves the waiting list when it starts to shoot, not when it dies.
    EXPECT_TRUE(handler->triggeredAllies.empty());
    EXPECT_FALSE(Dying(member));
    EXPECT_EQ(AudioCount("PlayOneShot", "Death"), 0);

    const double shots = scene->time().time;
    // Counted from the moment the shooting was seen, which may be a frame after it began, with
    // three frames of margin.
    StepFor(shots, AllyFightingHandler::kShootingTime + 3.0 / 40);
    EXPECT_TRUE(Dying(member));
    EXPECT_TRUE(Dying(opponent));
    // Two fighters die but only one Death sound is requested.
    EXPECT_EQ(AudioCount("PlayOneShot", "Death"), 1);
    EXPECT_TRUE(crowd->IsMember(Hero()));
}

// The waiting allies and enemies form queues, and the end of any walk releases the front pair,
// whoever did the walking. Here the far pair enters first and the near walk ends first, so the two
// orders differ.
TEST_F(AllyFightingHandlerTest, TheOldestPairShootsWhenAnyWalkEnds) {
    engine::GameObject* farMember = Member({0, 0, -40}, "Far");   // 60 units to walk
    engine::GameObject* nearMember = Member({3, 0, 15}, "Near");  // 5 units to walk
    engine::GameObject* farOpponent = Soldier({0, 0, 30}, "FarOpponent");
    engine::GameObject* nearOpponent = Soldier({3, 0, 30}, "NearOpponent");
    StepFrames(1);
    handler->OnGunFightDetected(*farOpponent, *farMember);
    handler->OnGunFightDetected(*nearOpponent, *nearMember);
    const double start = scene->time().time;

    // The near walk ends first, but the pair that entered first is the one that shoots.
    StepFor(start, 5.0 / kWalkSpeed + 1.0 / 40);
    EXPECT_TRUE(Shooting(farMember));
    EXPECT_TRUE(Shooting(farOpponent));
    EXPECT_FALSE(Shooting(nearMember));
    EXPECT_FALSE(Shooting(nearOpponent));
    ASSERT_EQ(handler->triggeredAllies.size(), 1u);
    EXPECT_EQ(handler->triggeredAllies.front().Get(), nearMember);

    // The far member's own walk ends only now and releases the pair still waiting, the near one,
    // which leaves both lists empty.
    StepFor(start, 60.0 / kWalkSpeed + 1.0 / 40);
    EXPECT_TRUE(Shooting(nearMember));
    EXPECT_TRUE(Shooting(nearOpponent));
    EXPECT_TRUE(handler->triggeredAllies.empty());
    EXPECT_TRUE(handler->triggeredEnemies.empty());
}

// The hero is the only member, so sending him empties the crowd and ends the run within the call.
// The duel must not depend on the crowd having members or on the run going on.
TEST_F(AllyFightingHandlerTest, SendingTheLastMemberEndsTheRunAtOnceAndTheDuelStillPlaysOut) {
    StartRun();
    engine::GameObject* hero = Hero();
    engine::GameObject* opponent = Soldier({0, 0, 30}, "Opponent");
    StepFrames(1);
    // Read after the frame is stepped, because the run may already have moved the hero and the
    // walk time depends on where he starts.
    const glm::vec3 from = hero->transform().position();
    handler->OnGunFightDetected(*opponent, *hero);
    const double start = scene->time().time;
    EXPECT_TRUE(crowd->AlliesCrowd.empty());
    EXPECT_EQ(master->gameStates, GAME_STATES::ENDGAME);

    const double walk = glm::distance(glm::vec3(0, 0, 20), from) / kWalkSpeed;
    StepFor(start, walk + AllyFightingHandler::kShootingTime + 3.0 / 40);
    EXPECT_TRUE(Dying(hero));
    EXPECT_TRUE(Dying(opponent));
}

TEST_F(AllyFightingHandlerTest, BothSidesOfADuelFireTheirGunsThroughTheirClips) {
    PoolingBullet* pool = content::effects::CreateBulletPool(*scene);
    // Only 2 units from its stopping place at z = 20, which leaves most of the 40 frames for
    // shooting.
    engine::GameObject* member = Member({0, 0, 18}, "Walker");
    engine::GameObject* opponent = Soldier({0, 0, 30}, "Opponent");
    StepFrames(1);
    handler->OnGunFightDetected(*opponent, *member);
    StepFrames(40);  // a short walk, then more than one loop of each shooting clip
    int enemyShots = 0;
    int allyShots = 0;
    for (const auto& bullet : pool->listNormalBulletUse) {
        // Entries of the list may be empty, and the layer is read from the bullet, so these are
        // skipped.
        if (!bullet) continue;
        // The layer tells the two sides apart, since both fire from the same normal pool.
        if (bullet->layer() == content::effects::kEnemyBulletLayer) ++enemyShots;
        if (bullet->layer() == content::effects::kAllyBulletLayer) ++allyShots;
    }
    EXPECT_GT(enemyShots, 0) << "the soldier's rifle";
    EXPECT_GT(allyShots, 0) << "the member's pistol";
    // None of these fragments may appear in the log; if one does, the failure prints all logged
    // lines.
    for (std::string_view part :
         {"EnemyAnimationEvent:", "allyevents:", "CharactersDeathFX:", "lies outside"})
        EXPECT_FALSE(log.Contains(part)) << testing::PrintToString(log.Lines());
}

// Calls the walk-end step directly with both queues empty, which it must survive without taking a
// pair from them. The 45 frames, 1.125 s, give a wrongly scheduled death time to show itself.
TEST_F(AllyFightingHandlerTest, AWalkEndingWithNoPairWaitingDoesNothing) {
    handler->PlayFightingAnimation();
    EXPECT_TRUE(handler->triggeredAllies.empty());
    StepFrames(45);
    EXPECT_FALSE(Dying(Hero()));
}

}  // namespace
