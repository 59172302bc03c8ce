// The opponent picker: the slots, the spin, the card of the loaded base and the Fight button.
#include "base/RandomPlayer.h"

#include <gtest/gtest.h>

#include "base/ConquerSystemController.h"
#include "base/MainBuilding.h"
#include "base/OtherPlayerObj.h"
#include "base/WarriorBuilding.h"
#include "core/GameMaster.h"
#include "engine/util/Random.h"
#include "tests/base/BaseFixture.h"

namespace {

// Drives the opponent picker through time: a list fills the slots, the start button appears after
// a delay, a spin moves a highlight over the slots, and the chosen opponent's base is loaded and
// shown on a card. Fight does nothing until that card is up. The waits are built from the picker's
// own constants where they can be, and turned into frames with this rate, which must match the
// step of the test base. Opponents are made up with equal towers so that a test varies only what
// it checks.
constexpr int kFramesPerSecond = 40;

class RandomPlayerTest : public base_test::BaseTest {
protected:
    void Open(const std::vector<InfoOtherPlayer>& opponents) {
        BuildAndOpenBase();
        // The picker belongs to the base panel, so the base is opened before the list is handed
        // over.
        system().GetAllPlayer(opponents);
    }
    [[nodiscard]] RandomPlayer& picker() const {
        return *panel().randomPlayerPanel->GetComponent<RandomPlayer>();
    }
    [[nodiscard]] OtherPlayerObj& slot(int i) const {
        return *picker().parentT->transform().GetChild(i)->gameObject().GetComponent<OtherPlayerObj>();
    }
    // The cast drops a part of a frame and the added one makes up for it, so a delay of exactly
    // this length has passed afterwards.
    void Seconds(float seconds) { StepFrames(static_cast<int>(seconds * kFramesPerSecond) + 1); }

    static InfoOtherPlayer Opponent(std::string name, int defenders = 8, int level = 1) {
        InfoOtherPlayer other;
        other.otherCurrentworld = 1;
        // The id is made before the name is moved away on the next line; the other way round it
        // would lose the name.
        other.otherPlayerID = "id-" + name;
        other.otherPlayerName = std::move(name);
        other.otherCurrentCoin = 5000;
        other.otherDefendWarrior = defenders;
        other.otherCountryCode = "de";
        other.otherAtkPower = 400;
        for (int type = 0; type < 5; ++type)
            other.buildingInfos.push_back({type, level});
        return other;
    }
};

TEST_F(RandomPlayerTest, ThreeOpponentsFillThreeSlotsAndEverySpinLandsOnOne) {
    // Ben has no defenders and towers of level 0, both of which must be raised, to 5 and to 1.
    Open({Opponent("Ann"), Opponent("Ben", 0, 0), Opponent("Cat")});
    for (int i = 0; i < RandomPlayer::kSlotCount; ++i)
        EXPECT_EQ(slot(i).gameObject().activeSelf(), i < 3) << i;
    EXPECT_EQ(slot(1).infoOther.otherDefendWarrior, 5) << "no defenders: attacked with 5";
    EXPECT_EQ(slot(1).infoOther.buildingInfos[2].level, 1);
    EXPECT_FALSE(picker().startBtn->activeSelf());
    Seconds(RandomPlayer::kStartDelay);
    ASSERT_TRUE(picker().startBtn->activeSelf());
    EXPECT_TRUE(slot(0).namePlayer->gameObject().activeSelf()) << "revealed within 0.5 s";
    EXPECT_EQ(slot(2).namePlayer->text(), "Cat");

    int totalSpins = 0;
    for (int run = 0; totalSpins < 200; ++run) {
        // Each run has its own fixed seed, so the spins differ between runs but a failure can be
        // repeated exactly.
        engine::Random::InitState(static_cast<std::uint32_t>(run + 1));
        system().GetAllPlayer({Opponent("Ann"), Opponent("Ben", 0, 0), Opponent("Cat")});
        picker().StartRandom();
        EXPECT_FALSE(picker().startBtn->activeSelf());
        for (int frame = 0; frame < 5 * kFramesPerSecond; ++frame) {
            // One frame at a time, because a highlight that passes over an empty slot would be
            // missed by a check after the spin.
            StepFrames(1);
            for (int i = 3; i < RandomPlayer::kSlotCount; ++i)
                ASSERT_FALSE(slot(i).selectImage->activeSelf()) << "run " << run;
        }
        EXPECT_GE(picker().spinCount(), RandomPlayer::kMinSpins);
        EXPECT_LE(picker().spinCount(), RandomPlayer::kMaxSpins);
        // Runs go on until 200 spins have been seen, so the number of runs depends on how long
        // each spin turns out.
        totalSpins += picker().spinCount();
        ASSERT_TRUE(picker().opponentPanel->activeSelf()) << "the card shows after the spin";
        // Hiding and showing the panel puts it back for the next run, where the card must appear
        // anew.
        panel().randomPlayerPanel->SetActive(false);
        panel().randomPlayerPanel->SetActive(true);
    }
}

TEST_F(RandomPlayerTest, TheCardShowsTheLoadedBaseAndFightAttacksTheChosenOpponent) {
    Open({Opponent("Ann", 7, 3)});
    Seconds(RandomPlayer::kStartDelay);
    picker().PrepareTheFight();
    EXPECT_EQ(GameMaster::Instance->otherUserId, "") << "Fight waits for the card";
    picker().StartRandom();
    // The length of a spin is random, so the wait covers the longest one, with one step to spare,
    // and then the card's delay.
    Seconds(RandomPlayer::kSpinSeconds * (RandomPlayer::kMaxSpins + 1) + RandomPlayer::kCardDelay);
    ASSERT_TRUE(picker().opponentPanel->activeSelf());
    const ConquerSystemController& battle = *system().conquerSystem;
    ASSERT_NE(battle.otherBuilding.Get(), nullptr);
    EXPECT_EQ(battle.otherPlayerObj.otherPlayerName, "Ann");
    EXPECT_EQ(GameMaster::Instance->otherUserId, "id-Ann");
    const auto& main = dynamic_cast<const MainBuilding&>(*battle.otherBuilding->BuildingOfType(0));
    const auto& warriors = dynamic_cast<const WarriorBuilding&>(*battle.otherBuilding->BuildingOfType(1));
    EXPECT_EQ(main.level, 3);
    // Guards the sums below, which would also agree if the base had been read before its values
    // were loaded.
    EXPECT_GT(main.heroDamage, 0);
    // The card adds the main building's hero to the 7 defenders, each with the warrior tower's
    // value; health is summed the same way.
    EXPECT_EQ(picker().atk->text(), std::to_string(main.heroDamage + 7 * warriors.warriorDamage) + " ATK");
    EXPECT_EQ(picker().hp->text(), std::to_string(main.heroHealth + 7 * warriors.warriorHealth) + " HP");
    EXPECT_EQ(picker().power->text(), "POWER: 400");
    EXPECT_EQ(picker().world->text(), "WORLD: 1");
    EXPECT_EQ(picker().playerName->text(), "Ann");
    EXPECT_EQ(picker().avatar->sprite(), slot(0).avatar->sprite());

    Press(picker().fightBtn);
    StepFrames(1);
    EXPECT_FALSE(panel().randomPlayerPanel->activeSelf()) << "the attack begins";
}

TEST_F(RandomPlayerTest, HidingThePickerMidSpinStopsEveryStep) {
    Open({Opponent("Ann"), Opponent("Ben")});
    Seconds(RandomPlayer::kStartDelay);
    picker().StartRandom();
    Seconds(1.0f);
    panel().randomPlayerPanel->SetActive(false);
    // Longer than a whole spin with its card takes, so a step left running after the panel was
    // hidden would have loaded a base by now.
    Seconds(6.0f);
    EXPECT_EQ(system().conquerSystem->otherBuilding.Get(), nullptr) << "no base was loaded";
    EXPECT_FALSE(picker().opponentPanel->activeSelf());
}

TEST_F(RandomPlayerTest, AnEmptyListGetsNoStartButton) {
    Open({});
    Seconds(3.0f);
    EXPECT_FALSE(picker().startBtn->activeSelf());
    // Called directly, since there is no button to press: the start itself must cope with an empty
    // list.
    picker().StartRandom();
    Seconds(6.0f);
    EXPECT_FALSE(picker().opponentPanel->activeSelf());
}

}  // namespace
