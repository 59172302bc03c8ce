/*
 * Tests how the crowd keeps its books: who is a member, who stands outermost and in the centre,
 * and what joining, dying and resetting do to the lists. The CrowdTest fixture supplies the crowd,
 * movement and master objects and the helpers that place members and neutral soldiers. Tests that
 * move members or turn the running direction by hand then call an update method before reading the
 * anchors, while the gathering tests step frames so that collisions do the work. Expected
 * positions are worked out from the coordinates given to the helpers.
 */
#include "runner/AlliesController.h"

#include <gtest/gtest.h>

#include "battle/HeroAnimator.h"
#include "engine/media/Renderer.h"
#include "runner/AlliesGatherer.h"
#include "tests/support/CrowdFixture.h"

namespace {

using testing_support::CrowdTest;

constexpr char kLosePanelLine[] = "GameMaster: lose panel opened";

class AlliesControllerTest : public CrowdTest {};

TEST_F(AlliesControllerTest, ResetLeavesTheHeroAloneAtTheOriginAsCentre) {
    StartRun();
    // An extra member and a displaced hero give Reset something to undo.
    Member({2, 0, 3});
    Hero()->transform().SetPosition({4, 0, 50});
    crowd->Reset();
    ASSERT_EQ(crowd->AlliesCrowd.size(), 1u);
    engine::GameObject* hero = Hero();
    EXPECT_EQ(hero->name(), "Main Player");
    EXPECT_EQ(hero->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(hero->transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(crowd->CenterChar(), hero);
    EXPECT_TRUE(crowd->AlliesStatus.front()->centerChar);
    // With one member left, every outermost position falls to the hero.
    EXPECT_EQ(crowd->LeftChar(), hero);
    EXPECT_EQ(crowd->RightChar(), hero);
    EXPECT_EQ(crowd->TopChar(), hero);
    EXPECT_EQ(crowd->transform().childCount(), 1);
    // The hero is driven through its own animator, whose controller sits on the mesh.
    auto* heroAnimator = dynamic_cast<HeroAnimator*>(crowd->CharacterAnimators.front().Get());
    ASSERT_NE(heroAnimator, nullptr);
    EXPECT_NE(heroAnimator->selfAnimator.Get(), nullptr);
    EXPECT_FALSE(log.Contains("no animation controller"));
}

TEST_F(AlliesControllerTest, CrowdOfOneKeepsTheRearAnchor) {
    StartRun();
    // A marker value: recomputing the anchor from the hero would give (0, 0, 9) instead.
    crowd->backwardAnchor = {1, 2, 3};
    Hero()->transform().SetPosition({0, 0, 9});
    crowd->UpdateAllCrowdData();
    EXPECT_EQ(crowd->backwardAnchor, glm::vec3(1, 2, 3));
}

// A running direction with the members expected at each edge. The numbers index AlliesCrowd, so
// they rely on M1 and M2 joining in that order after the hero.
struct AnchorCase {
    glm::vec3 forward;
    int left, right, front, rear;  // member indices: 0 hero, 1 at (-2, 0, 1), 2 at (3, 0, -2)
};

class AnchorTest : public AlliesControllerTest, public testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, OutermostMembersDependOnTheRunningDirection) {
    const AnchorCase& c = GetParam();
    StartRun();
    Member({-2, 0, 1}, "M1");
    Member({3, 0, -2}, "M2");
    // Only the forward direction is changed; left and right have to follow from it.
    movement->ForwardDirection = c.forward;
    crowd->UpdateCrowdAnchors();
    EXPECT_EQ(crowd->LeftChar(), crowd->AlliesCrowd[c.left].Get());
    EXPECT_EQ(crowd->RightChar(), crowd->AlliesCrowd[c.right].Get());
    EXPECT_EQ(crowd->TopChar(), crowd->AlliesCrowd[c.front].Get());
    // The rear is kept as a position, not as a member like the other three.
    EXPECT_EQ(crowd->backwardAnchor, crowd->AlliesCrowd[c.rear]->transform().position());
}

// Running +X, left is +z: M1 (z 1) is left and M2 (z -2) right, while x decides the front, M2 at
// 3. Running -X swaps all four. The diagonal direction lies on no axis, and every edge then falls
// to member 0, the hero.
INSTANTIATE_TEST_SUITE_P(Directions, AnchorTest,
                         testing::Values(AnchorCase{{0, 0, 1}, 1, 2, 1, 2}, AnchorCase{{1, 0, 0}, 1, 2, 2, 1},
                                         AnchorCase{{-1, 0, 0}, 2, 1, 1, 2},
                                         AnchorCase{{0.6f, 0, 0.8f}, 0, 0, 0, 0}));

TEST_F(AlliesControllerTest, TiesKeepTheEarlierMember) {
    StartRun();
    Hero()->transform().SetPosition({-1, 0, 0});
    // Stands exactly where the hero does, so only the order in the list can decide between them.
    engine::GameObject* twin = Member({-1, 0, 0}, "Twin");
    crowd->UpdateAllCrowdData();
    EXPECT_EQ(crowd->LeftChar(), Hero());
    EXPECT_EQ(crowd->CenterChar(), Hero());
    EXPECT_NE(crowd->CenterChar(), twin);
}

TEST_F(AlliesControllerTest, KillingAnotherMemberKeepsTheCentreAndKillingTheCentreMovesIt) {
    StartRun();
    Member({-4, 0, 0}, "Left");
    engine::GameObject* right = Member({4, 0, 0}, "Right");
    engine::GameObject* near = Member({1, 0, 0}, "Near");
    // The outermost members at -4 and 4 have their middle at 0, where the hero stands.
    ASSERT_EQ(crowd->CenterChar(), Hero());
    crowd->KillAnAlly(right);
    EXPECT_EQ(crowd->CenterChar(), Hero());  // not recomputed, though the middle moved
    // The dead are moved under another parent, so a later rebuild from the crowd's children does
    // not find them.
    EXPECT_EQ(right->transform().parent(), &crowd->deadCharsContainer->transform());
    crowd->KillAnAlly(Hero());
    // Middle of Left (-4) and Near (1) is -1.5: Near is 2.5 away, Left 2.5: the earlier one wins.
    EXPECT_EQ(crowd->CenterChar()->name(), "Left");
    EXPECT_NE(crowd->CenterChar(), near);
    EXPECT_EQ(MemberNames(), (std::vector<std::string>{"Left", "Near"}));
}

TEST_F(AlliesControllerTest, KillingTheLastMemberEndsTheRunOnce) {
    StartRun();
    engine::GameObject* other = Member({1, 0, 0});
    crowd->KillAnAlly(other);
    // Killing a non-member or null must change nothing; otherwise the end of the run could be
    // triggered twice.
    crowd->KillAnAlly(other);  // not a member any more
    engine::GameObject* hero = Hero();
    crowd->KillAnAlly(hero);
    crowd->KillAnAlly(hero);
    crowd->KillAnAlly(nullptr);
    // The four lists run parallel to each other and have to empty together.
    EXPECT_TRUE(crowd->AlliesCrowd.empty());
    EXPECT_TRUE(crowd->CharacterAnimators.empty());
    EXPECT_TRUE(crowd->AlliesStatus.empty());
    EXPECT_TRUE(crowd->AllyTurningNavigators.empty());
    EXPECT_EQ(master->gameStates, GAME_STATES::ENDGAME);
    // 130 frames at 1/40 s are 3.25 s, long enough for the panel to open and for a second opening
    // to show in the count.
    StepFrames(130);
    EXPECT_EQ(log.Count(kLosePanelLine), 1);
}

TEST_F(AlliesControllerTest, DeadChildrenAndChildrenWithoutStatusAreNotMembers) {
    StartRun();
    engine::GameObject* dead = Member({1, 0, 0}, "Dead");
    // Still a child of the crowd, so only this flag can keep it out of the rebuilt list.
    dead->GetComponent<AllyStatus>()->isDeath = true;
    Create("Prop", &crowd->transform());
    crowd->UpdateCrowdMembers();
    EXPECT_EQ(MemberNames(), (std::vector<std::string>{"Main Player"}));
}

TEST_F(AlliesControllerTest, RebuildGivesEveryMemberTheCrowdsDirectionsMaterialAndBoost) {
    StartRun();
    movement->StartBoosting();
    engine::GameObject* late = Member({1, 0, 0}, "Late");
    // Checked before the explicit rebuild below: someone who joins during a boost is protected at
    // once.
    EXPECT_TRUE(late->GetComponent<AllyStatus>()->invulnerable);
    // Both directions are changed after Late joined, so matching values can only come from the
    // rebuild.
    movement->ForwardDirection = {-1, 0, 0};
    movement->RightDirection = {0, 0, 1};
    crowd->UpdateCrowdMembers();
    for (const auto& status : crowd->AlliesStatus) {
        EXPECT_EQ(status->forwardDirection, glm::vec3(-1, 0, 0));
        EXPECT_EQ(status->rightDirection, glm::vec3(0, 0, 1));
    }
    auto* mesh = late->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    EXPECT_EQ(mesh->sharedMaterial(), crowd->allyMaterial);
}

TEST_F(AlliesControllerTest, GathererJoinsOnceAndMovesItsColliderToTheAllyLayer) {
    StartRun();
    engine::GameObject* soldier = Neutral({0, 0, 1}, "Soldier");
    StepFrames(2);
    EXPECT_EQ(MemberNames(), (std::vector<std::string>{"Main Player", "Soldier"}));
    // Child 0 carries the collider. On the ally layer it can in turn pick up other soldiers, which
    // the chain test below depends on.
    EXPECT_EQ(soldier->transform().GetChild(0)->gameObject().layer(), content::crowd::kAllyCharacterLayer);
    // Switched off on joining, so the same soldier cannot be gathered twice.
    EXPECT_FALSE(soldier->transform().Find("Gatherer")->gameObject().activeSelf());
    // Joining changes the parent but must not shift the soldier in the world.
    EXPECT_EQ(soldier->transform().position(), glm::vec3(0, 0, 1));
    EXPECT_EQ(AudioCount("PlayOneShot", "ConnectAllies"), 0);  // starts 0.05 s after the request
    // Five frames in all make 0.125 s, well past the 0.05 s delay of the sound.
    StepFrames(3);
    EXPECT_EQ(AudioCount("PlayOneShot", "ConnectAllies"), 1);
}

TEST_F(AlliesControllerTest, GathererIgnoresACollidersWhoseGrandparentHoldsNoCrowd) {
    StartRun();
    // A member's collider that left the crowd (a duel walker under another root), on the ally layer.
    engine::GameObject* walker = Member({10, 0, 0}, "Walker");
    crowd->KillAnAlly(walker);
    // The collider sits on a child of the walker, so its grandparent becomes this object, which
    // has no crowd component.
    engine::GameObject* stray = Create("Stray");
    walker->transform().SetParent(&stray->transform(), true);
    engine::GameObject* soldier = Neutral({10, 0, 1}, "Soldier");
    StepFrames(2);
    EXPECT_EQ(soldier->transform().parent(), nullptr);
    // The gatherer stays active after an ignored contact, so the soldier is still free to join a
    // crowd later.
    EXPECT_TRUE(soldier->transform().Find("Gatherer")->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("is not in a crowd; ignored"));
}

TEST_F(AlliesControllerTest, RowOfSoldiersJoinsInAChain) {
    StartRun();
    // A row across the path, two units apart: only the nearest touch the hero, the outer ones
    // are reached through the soldiers that joined before them.
    Neutral({1, 0, 0.5f}, "R1");
    Neutral({-1, 0, 0.5f}, "L1");
    Neutral({3, 0, 0.5f}, "R2");
    Neutral({-3, 0, 0.5f}, "L2");
    Neutral({5, 0, 0.5f}, "R3");
    StepFrames(6);
    const std::vector<std::string> names = MemberNames();
    ASSERT_EQ(names.size(), 6u);
    // The index in the member list stands for the order of joining.
    auto position = [&names](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    // Order is checked along each side only; R1 and L1 both touch the hero, so either may come
    // first.
    EXPECT_LT(position("R1"), position("R2"));
    EXPECT_LT(position("R2"), position("R3"));
    EXPECT_LT(position("L1"), position("L2"));
}

TEST_F(AlliesControllerTest, ListsEditedToDifferentLengthsAreReadEachByItsOwnLength) {
    StartRun();
    Member({1, 0, 0});
    Member({-1, 0, 0});
    // Leaves three members with two animators, one navigator and two statuses, so an index valid
    // for one list can be past the end of another.
    crowd->CharacterAnimators.pop_back();
    crowd->AllyTurningNavigators.resize(1);
    crowd->AlliesStatus.pop_back();
    // Steering, boosting and turning follow in sequence, so that the code paths reading these
    // lists run with the unequal lengths.
    finger->Press({540, 300}).Drag({90, 0}, 5);
    StepFrames(6);
    movement->StartBoosting();
    master->ingameStates = INGAME_STATES::TURNING;
    StepFrames(3);
    movement->UpdateCrowdTurningStatus(glm::vec3(0.0f));
    EXPECT_EQ(crowd->AlliesCrowd.size(), 3u);
}

}  // namespace
