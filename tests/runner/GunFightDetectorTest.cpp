// The duel trigger of an enemy soldier on the track: which contacts start a duel, the soldier's step
// back, the trigger's removal, and at most one duel per soldier.
#include "runner/GunFightDetector.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/EnemyTroopAnimator.h"
#include "content/hazards/HazardsContent.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "runner/AllyFightingHandler.h"
#include "tests/runner/HazardFixture.h"

namespace {

using testing_support::HazardTest;

constexpr float kTol = 1e-3f;
// The soldier stands here; its trigger lies 12 units in front of it (towards the crowd).
constexpr glm::vec3 kSoldierAt{0, 0, 30};
constexpr glm::vec3 kTriggerAt{0, 0, 18};

class GunFightDetectorTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        Begin();
        second = Member({-20, 0, 0}, "Second");  // out of the trigger's reach: the crowd outlives a duel
        soldier = engine::Instantiate(engine::TemplateRegistry::Load(content::hazards::kTrackEnemyPath),
                                      kSoldierAt, engine::EulerToQuat({0, 180, 0}));
        detector = soldier->GetComponentInChildren<GunFightDetector>();
        handler = crowd->gameObject().GetComponent<AllyFightingHandler>();
        StepFrames(1);
    }

    [[nodiscard]] static engine::Collider& ColliderOf(engine::GameObject* member, std::string_view child) {
        return *member->transform().Find(child)->gameObject().GetComponent<engine::Collider>();
    }

    // Steps until `seconds` of scene time have passed since `from`.
    void StepFor(double from, double seconds) {
        while (scene->time().time + 1e-9 < from + seconds)
            scene->Step();
    }

    engine::GameObject* second = nullptr;
    engine::GameObject* soldier = nullptr;
    GunFightDetector* detector = nullptr;
    AllyFightingHandler* handler = nullptr;
};

TEST_F(GunFightDetectorTest, TheCrowdCarriesItsDuelHandlerAndTheSoldierItsTrigger) {
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(detector, nullptr);
    EXPECT_EQ(detector->transform().parent(), &soldier->transform());
    EXPECT_TRUE(detector->ready);
}

TEST_F(GunFightDetectorTest, TheFirstMemberToReachTheTriggerIsSentToADuel) {
    engine::GameObject* hero = Hero();
    hero->transform().SetPosition(kTriggerAt);
    StepFrames(1);
    const double touched = scene->time().time;

    EXPECT_FALSE(detector->ready);
    EXPECT_FALSE(crowd->IsMember(hero));
    EXPECT_TRUE(crowd->IsMember(second));
    EXPECT_EQ(detector->alliesController.Get(), crowd);
    EXPECT_EQ(detector->gunFightHandler.Get(), handler);
    ASSERT_EQ(handler->triggeredAllies.size(), 1u);
    EXPECT_EQ(handler->triggeredAllies.front().Get(), hero);
    EXPECT_EQ(handler->triggeredEnemies.front().Get(), soldier);

    // The soldier steps 3 units back towards the crowd in 0.5 s, then stands idle.
    StepFor(touched, 0.5 + 1.0 / 40);
    EXPECT_NEAR(glm::distance(soldier->transform().position(), kSoldierAt - glm::vec3(0, 0, 3)), 0.0f, kTol);
    EXPECT_EQ(soldier->GetComponent<EnemyTroopAnimator>()->currentState, AnimationStates::Idle);

    // The trigger goes 1 s after the contact, with the death sound.
    engine::Ref<GunFightDetector> trigger(detector);
    StepFor(touched, 1.0 - 2.0 / 40);
    EXPECT_TRUE(trigger);
    StepFor(touched, 1.0 + 3.0 / 40);
    EXPECT_FALSE(trigger);
    EXPECT_GE(AudioCount("PlayOneShot", "Death"), 1);
}

TEST_F(GunFightDetectorTest, ASoldierStartsAtMostOneDuel) {
    engine::GameObject* hero = Hero();
    engine::GameObject* third = Member({20, 0, 0}, "Third");
    detector->OnTriggerEnter(ColliderOf(hero, "StandardCollider"));
    detector->OnTriggerEnter(ColliderOf(third, "StandardCollider"));
    EXPECT_EQ(handler->triggeredAllies.size(), 1u);
    EXPECT_FALSE(crowd->IsMember(hero));
    EXPECT_TRUE(crowd->IsMember(third));
}

// Contacts that start no duel: what they leave behind.
enum class Toucher { HitBoxOfAMember, StandardColliderOfTheRoot, FreeNeutralSoldier };

struct ContactCase {
    Toucher toucher;
    bool removed;  // the trigger still goes 1 s later
};

void PrintTo(const ContactCase& c, std::ostream* os) {
    static constexpr const char* names[] = {"hit box of a member", "standard collider of the crowd's root",
                                            "free neutral soldier"};
    *os << names[static_cast<int>(c.toucher)];
}

class NoDuelContactTest : public GunFightDetectorTest, public testing::WithParamInterface<ContactCase> {
protected:
    engine::Collider& TouchingCollider() {
        switch (GetParam().toucher) {
            case Toucher::HitBoxOfAMember:
                return ColliderOf(Hero(), "HitBox");
            case Toucher::StandardColliderOfTheRoot: {
                // Tagged like a member's collider, but its parent is the crowd's root, not a member.
                engine::GameObject* stray = Create("Stray", &crowd->transform());
                stray->transform().SetPosition({0, 0, -50});  // touching nothing else
                stray->SetTag(std::string(Utilities::NEUTRAL_STANDARD_COLLIDER_TAG));
                return *stray->AddComponent<engine::SphereCollider>();
            }
            case Toucher::FreeNeutralSoldier:
                break;
        }
        return ColliderOf(Neutral({0, 0, 10}), "StandardCollider");
    }
};

TEST_P(NoDuelContactTest, StartsNoDuelAndKeepsTheTriggerReady) {
    engine::Ref<GunFightDetector> trigger(detector);
    detector->OnTriggerEnter(TouchingCollider());
    EXPECT_TRUE(detector->ready);
    EXPECT_TRUE(handler->triggeredAllies.empty());
    EXPECT_TRUE(crowd->IsMember(Hero()));
    EXPECT_EQ(soldier->transform().position(), kSoldierAt);
    StepFrames(45);
    EXPECT_EQ(trigger.Get() == nullptr, GetParam().removed);
}

INSTANTIATE_TEST_SUITE_P(Contacts, NoDuelContactTest,
                         testing::Values(ContactCase{Toucher::HitBoxOfAMember, true},
                                         ContactCase{Toucher::StandardColliderOfTheRoot, true},
                                         ContactCase{Toucher::FreeNeutralSoldier, false}));

TEST_F(GunFightDetectorTest, AReadyTriggerTouchedFirstByAHitBoxStillTakesTheNextMember) {
    engine::GameObject* hero = Hero();
    detector->OnTriggerEnter(ColliderOf(hero, "HitBox"));
    StepFrames(10);
    detector->OnTriggerEnter(ColliderOf(hero, "StandardCollider"));
    EXPECT_FALSE(detector->ready);
    EXPECT_FALSE(crowd->IsMember(hero));
}

}  // namespace
