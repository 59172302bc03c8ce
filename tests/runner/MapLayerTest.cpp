/*
 * Checks where a chosen module list ends up in the scene: start boxes, then modules end to end
 * along a heading that a turn can change, then a castle or a bonus chest. Straight modules are
 * placed by their centre, so an expected coordinate is the end of the previous piece plus half the
 * next one's length. Laying also fills the builder's environment lists and map length, and it
 * draws pickups from the global random source, with a saved counter that shifts the chance of a
 * key or gift. Tests therefore set the list, counters and random source before calling
 * InstantiateMap.
 */
#include "runner/MapLayer.h"

#include <gtest/gtest.h>

#include "battle/BonusLevelController.h"
#include "battle/EndgameController.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/util/Random.h"
#include "tests/support/RunnerFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// The tolerance is there because rotations in float arithmetic rarely land exactly on whole
// coordinates.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class MapLayerTest : public testing_support::RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        PlayerPrefsUtil::Level.Set(10);
        box = Module("T/Start", {.type = Map_item_type::Module_empty2, .length = 12.5f});
        // posStart counts the start boxes in front of the module that is laid first. T/S50 and
        // T/End25 go without it, as no test here begins with them.
        s25 = Module("T/S25", {.length = 25.0f, .posStart = 4});
        s50 = Module("T/S50", {.length = 50.0f});
        end25 = Module("T/End25", {.length = 25.0f});
        turnLeft =
            Module("T/TurnLeft",
                   {.type = Map_item_type::Turning, .length = 25.0f, .from = {0, 0, 1}, .to = {-1, 0, 0}});
        anchored = Module("T/Anchored", {.length = 25.0f, .anchor = true});
        castle = Castle("T/Castle");
        for (const char* item : {"T/Key", "T/Gift", "T/Sword", "T/Chest"}) {
            // The registered lambda outlives this loop, so it captures its own copy of the name.
            // The object gets the same name, which is how Laid finds it.
            const std::string name = item;
            engine::TemplateRegistry::Register(name,
                                               [name](engine::Scene& s) { return s.CreateGameObject(name); });
        }
        builder = Builder([this](LevelController& b) {
            b.prefabStart = box;
            b.listCastle = {castle};
            b.keyItemPrefab = engine::TemplateRegistry::Load("T/Key");
            b.giftItemPrefab = engine::TemplateRegistry::Load("T/Gift");
            b.attackItemPrefab = engine::TemplateRegistry::Load("T/Sword");
            b.mapItemFinalBonus = engine::TemplateRegistry::Load("T/Chest");
        });
        // The list holds one castle, so 0 is the only valid index.
        builder->idxCastleCurr = 0;
    }

    // The laid copies (child 0 aside) named `name`.
    std::vector<engine::GameObject*> Laid(const std::string& name) const {
        // Matches keep the order of the children, so a test can index the result: entry 1 of a
        // module used twice is its second copy.
        std::vector<engine::GameObject*> found;
        const auto& children = builder->transform().Children();
        for (std::size_t i = 1; i < children.size(); ++i)
            if (children[i]->gameObject().name() == name) found.push_back(&children[i]->gameObject());
        return found;
    }

    // A wrong count is reported without stopping the test. Null comes back when nothing matched;
    // with several copies the first is returned.
    engine::GameObject* Single(const std::string& name) const {
        const auto found = Laid(name);
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? nullptr : found.front();
    }

    ItemMapModel *box = nullptr, *s25 = nullptr, *s50 = nullptr, *end25 = nullptr, *turnLeft = nullptr,
                 *anchored = nullptr;
    BattleController* castle = nullptr;
    LevelController* builder = nullptr;
};

TEST_F(MapLayerTest, StraightTurnStraightEndPutsTheCastleOnTheNewHeading) {
    // The start boxes reach z = 25, so the straight 25 is centred at 37.5 and ends at 50, and the
    // turn's pivot lies 12.5 further on. From there the road runs toward -x: 12.5 out of the turn
    // plus half of 50 gives -37.5. That piece ends at -62.5, the end module is centred at -75, and
    // the castle stands at its far edge, -87.5.
    builder->listCurr = {s25, turnLeft, s50, end25};
    builder->InstantiateMap();

    ExpectVec(Single("T/S25")->transform().position(), {0, 0, 37.5f}, "straight 25");
    engine::GameObject* turn = Single("T/TurnLeft");
    ExpectVec(turn->transform().position(), {0, 0, 62.5f}, "turn pivot");
    EXPECT_NEAR(turn->transform().eulerAngles().y, 0.0f, 1e-3f) << "a turn is laid unrotated";
    engine::GameObject* straight50 = Single("T/S50");
    ExpectVec(straight50->transform().position(), {-37.5f, 0, 62.5f}, "straight 50");
    ExpectVec(straight50->transform().forward(), {-1, 0, 0}, "turned to the new heading");
    ExpectVec(Single("T/End25")->transform().position(), {-75.0f, 0, 62.5f}, "end");

    engine::GameObject* laidCastle = Single("T/Castle");
    ExpectVec(laidCastle->transform().position(), {-87.5f, 0, 62.5f}, "castle");
    EXPECT_NEAR(MapLayer::YawOf(laidCastle->transform().forward()), -90.0f, 1e-3f);
    EXPECT_NEAR(builder->tempoDirectionUnityAngle, -90.0f, 1e-4f);
    EXPECT_EQ(builder->currBattle.Get(), laidCastle->GetComponent<BattleController>());

    // The first 25 is the start section. The turn counts toward the length even though it adds no
    // environment entry.
    EXPECT_FLOAT_EQ(builder->mapLength, 25.0f + 25.0f + 25.0f + 50.0f + 25.0f);
    ASSERT_EQ(builder->environmentPos.size(), 4u)
        << "start, straight 25, straight 50, end; the turn adds none";
    ExpectVec(builder->environmentPos[0], {0, 0, 12.5f});
    // With the turn left out, entry 2 is the straight 50, and its forward vector is the heading
    // after the turn.
    ExpectVec(builder->environmentPos[2], {-37.5f, 0, 62.5f});
    ExpectVec(builder->environmentForward[2], {-1, 0, 0});
    EXPECT_FLOAT_EQ(builder->environmentLength[3], 25.0f);
}

// Four boxes cover 25 units, 6.25 each, while a copy of T/Start is 12.5 long, so two copies fill
// the section.
TEST_F(MapLayerTest, FourStartBoxesLayTwoCopies) {
    builder->listCurr = {s25, end25};
    builder->InstantiateMap();
    const auto boxes = Laid("T/Start");
    ASSERT_EQ(boxes.size(), 2u);
    ExpectVec(boxes[0]->transform().position(), {0, 0, 6.25f});
    ExpectVec(boxes[1]->transform().position(), {0, 0, 18.75f});
    EXPECT_FLOAT_EQ(builder->mapLength, 25.0f + 50.0f);
}

// One box covers 6.25, less than a 12.5 copy, so nothing is laid. The first module still begins
// past it, and the environment entry keeps a length of 12.5.
TEST_F(MapLayerTest, OneStartBoxLaysNoneButKeepsTheStartSegment) {
    s25->posStart = 1;
    builder->listCurr = {s25, end25};
    builder->InstantiateMap();
    EXPECT_TRUE(Laid("T/Start").empty());
    ASSERT_FALSE(builder->environmentPos.empty());
    ExpectVec(builder->environmentPos[0], {0, 0, 12.5f});
    EXPECT_FLOAT_EQ(builder->environmentLength[0], 12.5f);
    ExpectVec(Single("T/S25")->transform().position(), {0, 0, 6.25f + 12.5f});
}

// The boxes end at 25, so the pivot is at 25 + 12.5 = 37.5. The straight 50 then leaves along -x,
// and its z stays at the pivot's.
TEST_F(MapLayerTest, AFirstTurnStartsTwelveAndAHalfPastTheBoxes) {
    turnLeft->posStart = 4;
    builder->listCurr = {turnLeft, s50, end25};
    builder->InstantiateMap();
    ExpectVec(Single("T/TurnLeft")->transform().position(), {0, 0, 37.5f});
    ExpectVec(Single("T/S50")->transform().position(), {-37.5f, 0, 37.5f});
}

TEST_F(MapLayerTest, LayingAgainReplacesTheMapButKeepsChildZero) {
    builder->listCurr = {s25, end25};
    builder->InstantiateMap();
    // No frame runs between the two layings or before the checks, so the old copies have to leave
    // the child list within this call.
    builder->InstantiateMap();
    EXPECT_EQ(builder->transform().GetChild(0)->gameObject().name(), "Ground");
    EXPECT_EQ(Laid("T/S25").size(), 1u);
    EXPECT_EQ(Laid("T/Castle").size(), 1u);
    // The sum is the ground, two start boxes, two modules and the castle.
    EXPECT_EQ(builder->transform().childCount(), 1 + 2 + 2 + 1);
}

TEST_F(MapLayerTest, EndgameDispatcherGetsTheLiveCastle) {
    engine::GameObject* dispatcher = Create("Endgame");
    // The dispatcher exists before the laying, which hands it the castle copy in the scene, not
    // the prototype from listCastle.
    dispatcher->AddComponent<EndgameController>();
    builder->listCurr = {s25, end25};
    builder->InstantiateMap();
    ASSERT_NE(EndgameController::Instance, nullptr);
    EXPECT_EQ(EndgameController::Instance->battleController.Get(), builder->currBattle.Get());
}

TEST_F(MapLayerTest, ThreeLayingsWithoutPickupsForceOne) {
    // At a counter of 3 a draw of 50 hits, while at 0 even a 10 misses, as the next test shows.
    // Placing the key sets the counter back to 0.
    PlayerPrefsUtil::countKeyGift.Set(3);
    // sword plan 99 (none), then the key-or-gift draw (certain at a counter of 3) and 60: a key.
    engine::Random::Install(std::make_unique<engine::ScriptedRandom>(std::initializer_list<int>{99, 50, 60}));
    builder->listCurr = {anchored, end25};
    builder->InstantiateMap();
    engine::GameObject* key = Single("T/Key");
    ASSERT_NE(key, nullptr);
    // The anchor sits one unit above the module's origin, hence the offset.
    ExpectVec(key->transform().position(), Single("T/Anchored")->transform().position() + glm::vec3(0, 1, 0));
    EXPECT_EQ(PlayerPrefsUtil::countKeyGift.Get(), 0);
    EXPECT_EQ(anchored->itemAnchor.Get(), &Single("T/Anchored")->transform().GetChild(0)->gameObject())
        << "the prototype's anchor is the laid copy's";
}

TEST_F(MapLayerTest, KeyOrGiftChanceWithDefaults) {
    // Chance 30 + 0 − 21 = 9: a draw of 9 places a gift (second draw 10), a draw of 10 nothing.
    engine::Random::Install(std::make_unique<engine::ScriptedRandom>(std::initializer_list<int>{99, 9, 10}));
    builder->listCurr = {anchored, end25};
    builder->InstantiateMap();
    EXPECT_EQ(Laid("T/Gift").size(), 1u);
    EXPECT_EQ(PlayerPrefsUtil::countKeyGift.Get(), 0);

    // The first source is used up, so a new one is installed. A miss needs no further draw,
    // because there is no kind to choose. The gift of the first laying must also be gone.
    engine::Random::Install(std::make_unique<engine::ScriptedRandom>(std::initializer_list<int>{99, 10}));
    builder->InstantiateMap();
    EXPECT_TRUE(Laid("T/Gift").empty());
    EXPECT_EQ(PlayerPrefsUtil::countKeyGift.Get(), 1) << "a laying without key and gift is counted";
}

TEST_F(MapLayerTest, PlannedSwordGoesToTheNextAnchoredModuleFromItsSlot) {
    ItemMapModel* plain = Module("T/Plain", {.length = 25.0f});
    // sword plan 10 (< 30), slot 2; modules 0 and 1 anchored: key-or-gift draws 99, 99 miss, and
    // module 0 and 1 are below the slot; modules 2 and 3 have no anchor; module 4 gets the sword.
    engine::Random::Install(
        std::make_unique<engine::ScriptedRandom>(std::initializer_list<int>{10, 2, 99, 99, 99}));
    ItemMapModel* anchored2 = Module("T/Anchored2", {.length = 25.0f, .anchor = true});
    // T/Anchored stands at places 0 and 4, so its second copy marks the expected spot, and a sword
    // placed on the first copy would fail the check.
    builder->listCurr = {anchored, anchored2, plain, plain, anchored, end25};
    builder->InstantiateMap();
    const auto swords = Laid("T/Sword");
    ASSERT_EQ(swords.size(), 1u);
    EXPECT_NEAR(swords[0]->transform().position().z, Laid("T/Anchored")[1]->transform().position().z, 1e-4f);
}

TEST_F(MapLayerTest, BonusMapEndsInTheFinalBonusChest) {
    PlayerPrefsUtil::memIdxbonusMap.Set(0);
    ItemMapModel* gold = Module("T/Gold", {.length = 100.0f, .posStart = 4});
    builder->listCurr = {gold};
    builder->InstantiateMap();
    // The start section takes 25 units, so the gold module is centred at 25 + 50 = 75 and ends at
    // 125. The chest stands there, where a normal map has its castle.
    ExpectVec(Single("T/Gold")->transform().position(), {0, 0, 75.0f});
    ExpectVec(Single("T/Chest")->transform().position(), {0, 0, 125.0f});
    EXPECT_TRUE(Laid("T/Castle").empty());
}

TEST_F(MapLayerTest, TapToSpawnBonusLevelHasNoChestNoCastle) {
    PlayerPrefsUtil::memIdxbonusMap.Set(1);
    engine::TemplateRegistry::Register("T/Arena", [](engine::Scene& s) {
        engine::GameObject* root = s.CreateGameObject("T/Arena");
        // The arena keeps the position given in its own template, z = 40, instead of being placed
        // by its length behind start boxes.
        root->transform().SetLocalPosition({0, 0, 40});
        root->AddComponent<ItemMapModel>()->pathRes = "T/Arena";
        root->AddComponent<BonusLevelController>();
        return root;
    });
    ItemMapModel* arena = Prototype("T/Arena")->GetComponent<ItemMapModel>();
    // The master has to exist before the laying, because InstantiateMap sets its flag.
    GameMaster* master = scene->CreateGameObject("GameMaster")->AddComponent<GameMaster>();
    builder->listCurr = {arena};
    builder->InstantiateMap();
    EXPECT_TRUE(master->isBonusLevel) << "the run flow knows a tap-to-spawn level is being played";
    ExpectVec(Single("T/Arena")->transform().localPosition(), {0, 0, 40});
    EXPECT_FALSE(builder->transform().GetChild(0)->gameObject().activeSelf()) << "child 0 is hidden";
    EXPECT_TRUE(Laid("T/Chest").empty());
    EXPECT_TRUE(Laid("T/Castle").empty());
}

// Yaw is measured in degrees from +z toward +x, so left is negative.
TEST_F(MapLayerTest, YawOfDirections) {
    EXPECT_FLOAT_EQ(MapLayer::YawOf({0, 0, 1}), 0.0f);
    EXPECT_FLOAT_EQ(MapLayer::YawOf({1, 0, 0}), 90.0f);
    EXPECT_FLOAT_EQ(MapLayer::YawOf({-1, 0, 0}), -90.0f);
    EXPECT_FLOAT_EQ(MapLayer::YawOf({0, 0, -1}), 180.0f);
    // std::atan2 gives -180 degrees for a negative zero x with z at -1, so this case makes sure
    // that the sign of a zero doesn't flip the result for straight back.
    EXPECT_FLOAT_EQ(MapLayer::YawOf({-0.0f, 0, -1}), 180.0f);
}

}  // namespace
