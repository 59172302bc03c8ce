/*
 * Puts obstacles, a button and enemy bullets on soldiers, steps a few frames, and reads back who
 * died, who is still in the crowd, which objects are gone and which sounds were requested. A table
 * of contact cases crosses the collider's tag with invulnerability, boosting and the parent's tag;
 * the single tests cover effect points, soldiers outside the crowd, the button and pooled bullets.
 * Each test starts from TwoMembers and sets its flags before StepFrames, because a contact is
 * judged while frames run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BulletController.h"
#include "battle/CharactersDeathFX.h"
#include "battle/PoolingBullet.h"
#include "engine/media/ParticleSystem.h"
#include "runner/AllyCollidingHandler.h"
#include "runner/DestroyableObstacleFxPos.h"
#include "runner/TriggerButton.h"
#include "tests/runner/HazardFixture.h"

namespace {

using testing_support::HazardTest;

// Smashes means the obstacle's parent object is destroyed and the hero lives; Nothing means both
// are still there afterwards.
enum class Outcome { Dies, Smashes, Nothing };

// One row of the contact table: four inputs and the outcome they must give. The tag only views its
// text, so it has to point at storage that outlives the test run, as the constants used in the
// table do.
struct ContactCase {
    std::string_view tag;
    bool invulnerable;
    bool boosting;
    bool destroyableParent;
    Outcome outcome;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a
// failing case; without it the struct would appear as raw bytes.
void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.tag << (c.invulnerable ? " invulnerable" : " mortal") << (c.boosting ? " boosting" : "")
        << (c.destroyableParent ? " destroyable" : "");
}

class AllyCollidingHandlerTest : public HazardTest {
protected:
    // The hero and a second member (so a death does not empty the crowd), both standing at the origin.
    void TwoMembers() {
        Begin();
        // Created at x = 3, clear of a part placed on the hero at the origin. The contact table
        // relies on this when it expects the second member to survive each case.
        second = Member({3, 0, 0}, "Second");
    }

    // An obstacle part at the origin tagged `tag`, under a "Destroyable Obstacle" parent when asked.
    engine::GameObject* ObstacleAtHero(std::string_view tag, bool destroyable) {
        engine::GameObject* parent = Create("ObstacleBody");
        // The two tags sit on different objects: this one on the parent, the collider tag on the
        // part below it. The table varies them independently.
        if (destroyable) parent->SetTag(std::string(Utilities::DESTROYABLE_OBSTACLE_TAG));
        body = parent;
        return Part("ObstaclePart", {0, 0, 0}, tag, content::hazards::kObstacleLayer, &parent->transform());
    }

    engine::GameObject* second = nullptr;
    // A Ref reads as null once its object is destroyed, which is how the tests see a smash. A raw
    // pointer would dangle there.
    engine::Ref<engine::GameObject> body;
};

class ContactTableTest : public AllyCollidingHandlerTest, public testing::WithParamInterface<ContactCase> {};

TEST_P(ContactTableTest, DecidesByTagInvulnerabilityBoostAndParent) {
    const ContactCase& c = GetParam();
    TwoMembers();
    engine::GameObject* hero = Hero();
    ObstacleAtHero(c.tag, c.destroyableParent);
    // Both flags are written directly instead of through the crowd, so the table can build mixed
    // states such as a mortal hero in a boosting crowd.
    movement->boosting = c.boosting;
    Status(hero)->invulnerable = c.invulnerable;
    StepFrames(6);  // enter, stays, and the sounds start 0.05 s after their requests

    const bool died = Status(hero)->isDeath;
    // Each check follows from the single expected outcome. For the row {kObstacle, true, true,
    // true, Smashes}: not dead, still a member, body gone, no Death sound, one Explosion sound.
    // For a Dies row: dead, out of the crowd, body intact, one Death sound and no Explosion.
    EXPECT_EQ(died, c.outcome == Outcome::Dies);
    EXPECT_EQ(crowd->IsMember(hero), c.outcome != Outcome::Dies);
    EXPECT_EQ(body.Get() == nullptr, c.outcome == Outcome::Smashes);
    EXPECT_EQ(AudioCount("PlayOneShot", "Death"), died ? 1 : 0);
    EXPECT_EQ(AudioCount("PlayOneShot", "Explosion"), c.outcome == Outcome::Smashes ? 1 : 0);
    // The harm must stay with the member that was touched, whatever the outcome.
    EXPECT_TRUE(crowd->IsMember(second));
}

constexpr std::string_view kObstacle = Utilities::OBSTACLE_STANDARD_COLLIDER_TAG;
constexpr std::string_view kFragile = Utilities::FRAGILE_OBSTACLE_STANDARD_COLLIDER;
constexpr std::string_view kOther = "Untagged";

INSTANTIATE_TEST_SUITE_P(Contacts, ContactTableTest,
                         testing::Values(
                             // An ordinary obstacle kills a mortal member, whatever the boost and the parent.
                             ContactCase{kObstacle, false, false, false, Outcome::Dies},
                             ContactCase{kObstacle, false, false, true, Outcome::Dies},
                             ContactCase{kObstacle, false, true, false,
                                         Outcome::Dies},  // landed during a boost
                             ContactCase{kObstacle, false, true, true, Outcome::Dies},
                             // Invulnerable: a boosting crowd smashes destructible obstacles and passes the
                             // others; a jumping member passes everything.
                             ContactCase{kObstacle, true, true, true, Outcome::Smashes},
                             ContactCase{kObstacle, true, true, false, Outcome::Nothing},
                             ContactCase{kObstacle, true, false, true, Outcome::Nothing},
                             ContactCase{kObstacle, true, false, false, Outcome::Nothing},
                             // A fragile obstacle kills always.
                             ContactCase{kFragile, false, false, false, Outcome::Dies},
                             ContactCase{kFragile, true, true, false, Outcome::Dies},
                             ContactCase{kFragile, true, true, true, Outcome::Dies},
                             ContactCase{kFragile, true, false, false, Outcome::Dies},
                             // Other tags do no harm.
                             ContactCase{kOther, false, false, false, Outcome::Nothing},
                             ContactCase{kOther, true, true, true, Outcome::Nothing}));

// A smash must record the world position of each effect point and spawn one effect there, so two
// points give two entries and two particle systems.
TEST_F(AllyCollidingHandlerTest, SmashShowsAnExplosionAtEachEffectPoint) {
    TwoMembers();
    ObstacleAtHero(kObstacle, true);
    // The effect points belong to the obstacle's parent, the object that carries the destroyable
    // tag, not to the part that is touched.
    auto* points = body->AddComponent<DestroyableObstacleFxPos>();
    for (float x : {-1.0f, 1.0f}) {
        engine::GameObject* point = Create("FxPos", &body->transform());
        point->transform().SetPosition({x, 1, 0});
        points->destructionFxPos.emplace_back(point);
    }
    movement->boosting = true;
    // Boosting alone is not enough: with a mortal hero this same contact kills, as the table's row
    // for a mortal, boosting member under a destroyable parent shows. This call makes the crowd
    // invulnerable, so the contact becomes a smash.
    crowd->UpdateCrowdImmortalityStatus(true);
    StepFrames(3);
    auto* handler = Hero()->transform().Find("HitBox")->gameObject().GetComponent<AllyCollidingHandler>();
    // Fatal on a wrong size, because the next two lines index the vector. The entries must come in
    // the order of destructionFxPos, x = -1 first.
    ASSERT_EQ(handler->tempoFx.size(), 2u);
    EXPECT_EQ(handler->tempoFx[0], glm::vec3(-1, 1, 0));
    EXPECT_EQ(handler->tempoFx[1], glm::vec3(1, 1, 0));
    int explosions = 0;
    // Counted by object name, since the scene holds other particle systems too, such as the
    // BloodFX under a member's hit box.
    for (const auto* particles : scene->FindObjectsOfType<engine::ParticleSystem>())
        if (particles->gameObject().name() == "DestructionFX") ++explosions;
    EXPECT_EQ(explosions, 2);
    EXPECT_TRUE(crowd->IsMember(Hero()));
}

TEST_F(AllyCollidingHandlerTest, ANeutralSoldierDiesNeutralAndLeavesTheCrowdAlone) {
    TwoMembers();
    // Twenty units ahead of the crowd, so the obstacle placed on it later touches neither member.
    engine::GameObject* neutral = Neutral({0, 0, 20});
    StepFrames(1);
    Part("Saw", {0, 0, 20}, kObstacle);
    StepFrames(3);
    EXPECT_TRUE(Status(neutral)->isDeath);
    EXPECT_TRUE(neutral->GetComponent<CharactersDeathFX>()->isDying());
    // The soldier's third child must be switched off as part of the death.
    EXPECT_FALSE(neutral->transform().GetChild(2)->gameObject().activeSelf());
    EXPECT_EQ(MemberNames(), (std::vector<std::string>{"Main Player", "Second"}));
    // Unlike the death of a crowd member, which the contact table expects to be heard once, this
    // one is silent.
    EXPECT_EQ(AudioCount("PlayOneShot", "Death"), 0);
}

TEST_F(AllyCollidingHandlerTest, AFragileObstacleKillsANeutralSoldierOutsideTheCrowd) {
    TwoMembers();
    engine::GameObject* neutral = Neutral({0, 0, 20});
    StepFrames(1);
    Part("Wall", {0, 0, 20}, kFragile);
    StepFrames(2);
    EXPECT_TRUE(Status(neutral)->isDeath);
    EXPECT_EQ(MemberNames(), (std::vector<std::string>{"Main Player", "Second"}));
    EXPECT_EQ(master->gameStates, GAME_STATES::MENU);  // no game over from a soldier that never joined
}

TEST_F(AllyCollidingHandlerTest, TheFirstMemberOnAButtonPressesItOnce) {
    TwoMembers();
    // Both members now stand on the button, so there are two possible pressers. One sound after
    // five frames shows that neither the second member nor the continuing contact presses it
    // again.
    second->transform().SetPosition({0, 0, 0});
    engine::GameObject* holder = Create("TriggerButton");
    auto* button = holder->AddComponent<TriggerButton>();
    // The tagged collider is a child, while the TriggerButton component sits on its parent, so the
    // handler has to get from the part it touches to the holder.
    Part("ButtonCollider", {0, 0, 0}, Utilities::TRIGGER_BUTTON_TAG, 0, &holder->transform());
    StepFrames(5);
    EXPECT_FALSE(button->buttonEnabled);
    EXPECT_EQ(AudioCount("PlayOneShot", "ButtonTrigger"), 1);
}

// Adds the bullet pool to the two-member setup. The pool needs the scene, so the base SetUp has to
// run first.
class EnemyBulletTest : public AllyCollidingHandlerTest {
protected:
    void SetUp() override {
        AllyCollidingHandlerTest::SetUp();
        pools = content::effects::CreateBulletPool(*scene);
    }

    // A pooled bullet of pool `pool` parked on the hero, not moving.
    engine::GameObject* BulletOnHero(int pool) {
        engine::GameObject* bullet =
            pools->SpawnBullet({0, 1, 0}, nullptr, content::effects::kEnemyBulletLayer, {0, 0, 0},
                               BulletMoveType::Straight, pool);
        return bullet;
    }

    PoolingBullet* pools = nullptr;
};

TEST_F(EnemyBulletTest, NeverKillsAndGoesBackToItsPool) {
    TwoMembers();
    // The free lists are measured before anything is spawned. Equal sizes at the end mean each
    // bullet went back to the list of its own colour, not merely that it was hidden.
    const std::size_t blueFree = pools->listBlueBulletFree.size();
    const std::size_t normalFree = pools->listNormalBulletFree.size();
    engine::GameObject* blue = BulletOnHero(BulletPoolType::Blue);
    engine::GameObject* yellow = BulletOnHero(BulletPoolType::Normal);
    // Stops here if the pool handed out no bullet, since both pointers are dereferenced below.
    ASSERT_TRUE(blue && yellow);
    StepFrames(1);
    EXPECT_FALSE(blue->activeSelf());
    EXPECT_FALSE(yellow->activeSelf());
    EXPECT_EQ(pools->listBlueBulletFree.size(), blueFree);
    EXPECT_EQ(pools->listNormalBulletFree.size(), normalFree);
    EXPECT_FALSE(Status(Hero())->isDeath);
    EXPECT_EQ(crowd->AlliesCrowd.size(), 2u);
}

TEST_F(EnemyBulletTest, BloodBurstsAreRateLimited) {
    TwoMembers();
    engine::Transform* bloodTransform = Hero()->transform().Find("HitBox")->Find("BloodFX");
    ASSERT_NE(bloodTransform, nullptr);
    engine::GameObject* blood = &bloodTransform->gameObject();
    // Three bullets reach the hero within the same frame, yet only one burst may be counted as
    // playing.
    for (int i = 0; i < 3; ++i)
        BulletOnHero(BulletPoolType::Normal);
    StepFrames(1);
    EXPECT_EQ(delayer->PlayingAllyBloodFx(), 1);
    EXPECT_TRUE(blood->GetComponent<engine::ParticleSystem>()->isPlaying());
}

}  // namespace
