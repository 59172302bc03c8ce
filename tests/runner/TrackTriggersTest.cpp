/*
 * Drives a simulated crowd over boost, jump and turn triggers, presses trap buttons directly, and
 * checks the resulting movement state, sounds, animators and turn data. Most scenes call StartRun,
 * build their objects, then advance frames so that the triggers can react before anything is read.
 * PathTrigger supplies the pads and Run supplies the held finger that moves the crowd onto them.
 * The boost pads sit under a holder together with a marker and an effect, because the trigger acts
 * on objects around its pad as well as on the crowd.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/levels/LevelContent.h"
#include "engine/physics/Collider.h"
#include "runner/AllyTurningNavigator.h"
#include "runner/BoostingTrigger.h"
#include "runner/JumperTrigger.h"
#include "runner/Obstacle_Trigger_Interface.h"
#include "runner/TriggerButton.h"
#include "runner/TurningDetector.h"
#include "tests/support/CrowdFixture.h"

namespace {

using testing_support::CrowdTest;

// A trap that records the order in which a button fired it.
class RecordingTrap final : public Obstacle_Trigger_Interface {
public:
    // The trap keeps a reference, not a copy, so the journal must outlive it. Several traps can
    // share one journal, which is what makes their relative order visible.
    explicit RecordingTrap(std::vector<std::string>& journal) : journal(journal) {}
    void ChangeTrapStatus() override { journal.push_back(gameObject().name()); }

private:
    std::vector<std::string>& journal;
};

class TrackTriggersTest : public CrowdTest {
protected:
    // A box trigger across the path at `z`, on the track-trigger layer.
    engine::GameObject* PathTrigger(const char* name, float z, engine::Transform* parent = nullptr) {
        engine::GameObject* pad = Create(name, parent);
        pad->transform().SetPosition({0, 0, z});
        // The layer decides which colliders can reach the pad. A test that wants other colliders
        // to reach it has to change the layer after this call.
        pad->SetLayer(content::crowd::kTrackTriggerLayer);
        auto* box = pad->AddComponent<engine::BoxCollider>();
        box->size = {16, 4, 1};
        box->isTrigger = true;
        return pad;
    }
    // Runs the crowd forward with the finger held.
    void Run(int frames) {
        // The press takes the first frame and the hold the remaining ones, so Run(10) scripts one
        // press and nine held frames to match the ten frames stepped. Pass at least 1, or the hold
        // length becomes negative.
        finger->Press({540, 300}).Hold(frames - 1);
        StepFrames(frames);
    }
};

TEST_F(TrackTriggersTest, BoostPadBoostsShowsItsEffectAndHidesItsMarker) {
    StartRun();
    engine::GameObject* holder = Create("BoostPad");
    engine::GameObject* marker = Create("Marker", &holder->transform());
    engine::GameObject* pad = PathTrigger("Pad", 3.0f, &holder->transform());
    auto* boost = pad->AddComponent<BoostingTrigger>();
    boost->grapFX = Create("GrabFX", &holder->transform());
    // The effect starts hidden, so finding it active after the run shows that the trigger switched
    // it on.
    boost->grapFX->SetActive(false);
    Run(10);
    EXPECT_TRUE(movement->boosting);
    EXPECT_TRUE(boost->grapFX->activeSelf());
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(AudioCount("PlayOneShot", "Boost"), 1);
}

TEST_F(TrackTriggersTest, SecondEntryIntoTheBoostPadRepeatsTheBoost) {
    StartRun();
    engine::GameObject* holder = Create("BoostPad");
    Create("Marker", &holder->transform());
    // The pad lies at z = 0, where the hero can touch it without a scripted finger, so StepFrames
    // is enough for the first entry.
    PathTrigger("Pad", 0.0f, &holder->transform())->AddComponent<BoostingTrigger>();
    StepFrames(3);
    ASSERT_TRUE(movement->boosting);
    // A recognisable value stands in for a boost that is well under way. Reading less than 1.0 at
    // the end is possible only if the second entry started the time again.
    movement->boostingTime = 2.0f;
    // Moving 20 units back ends the overlap, and the two frames let physics notice that. Returning
    // at once would leave one continuous contact and no second entry.
    Hero()->transform().SetPosition({0, 0, -20});
    StepFrames(2);
    Hero()->transform().SetPosition({0, 0, 0});
    StepFrames(6);
    EXPECT_LT(movement->boostingTime, 1.0f);
    EXPECT_EQ(AudioCount("PlayOneShot", "Boost"), 2);
}

TEST_F(TrackTriggersTest, BoostPadIgnoresCollidersOutsideTheCrowd) {
    StartRun();
    engine::GameObject* holder = Create("BoostPad");
    Create("Marker", &holder->transform());
    engine::GameObject* pad = PathTrigger("Pad", 20.0f, &holder->transform());
    pad->SetLayer(0);  // reached by any collider, to show the rule itself
    pad->AddComponent<BoostingTrigger>();
    // The neutral character stands exactly on the pad, so the missing boost comes from who touched
    // it and not from distance.
    Neutral({0, 0, 20});
    StepFrames(3);
    EXPECT_FALSE(movement->boosting);
}

TEST_F(TrackTriggersTest, JumpPadSoundsOncePerPadAndPausesTheRunningLoop) {
    StartRun();
    // With these two followers more than one character crosses the pad, which gives the sound a
    // chance to repeat if it were tied to characters instead of the pad.
    Member({-2, 0, -1});
    Member({2, 0, -2});
    auto* jump = PathTrigger("JumpPad", 1.0f)->AddComponent<JumperTrigger>();
    Run(12);
    EXPECT_TRUE(jump->triggered);
    StepFrames(4);
    EXPECT_EQ(AudioCount("PlayOneShot", "Jump"), 1);
    // The count is taken while the loop is still paused, so the later comparison sees just the
    // restart: if it was 1 here, it must be 2 after the 40 frames.
    const int plays = AudioCount("Play", "Running");
    finger->Idle(1);  // lift so the movement's own sounds stay quiet while the pause runs out
    StepFrames(1);
    StepFrames(40);
    EXPECT_EQ(AudioCount("Play", "Running"), plays + 1);
}

TEST_F(TrackTriggersTest, ButtonFiresItsScriptedTrapsOnceInOrder) {
    StartRun();
    std::vector<std::string> journal;
    engine::GameObject* module = Create("Module");
    auto* button = Create("TriggerButton", &module->transform())->AddComponent<TriggerButton>();
    button->usingScript = true;
    button->trapElements = {Create("TrapA", &module->transform())->AddComponent<RecordingTrap>(journal),
                            Create("TrapB", &module->transform())->AddComponent<RecordingTrap>(journal)};
    // One frame lets the button finish its start-up before it is pressed.
    StepFrames(1);
    // Three presses with two traps would write six entries if the button stayed enabled. The
    // journal must hold two, in the order of trapElements.
    button->OnButtonTriggered();
    button->OnButtonTriggered();
    button->OnButtonTriggered();
    EXPECT_EQ(journal, (std::vector<std::string>{"TrapA", "TrapB"}));
    EXPECT_FALSE(button->buttonEnabled);
    StepFrames(4);
    EXPECT_EQ(AudioCount("PlayOneShot", "ButtonTrigger"), 1);
}

TEST_F(TrackTriggersTest, ButtonWithoutScriptDrivesTheAnimatorOfItsParentOrOfTheIndexedChild) {
    engine::GameObject* module = Create("Module");
    auto* parentAnimator = module->AddComponent<engine::Animator>();
    engine::GameObject* buttonObject = Create("TriggerButton", &module->transform());
    // The button object has an animator of its own, so the test can tell it apart from the
    // parent's: the first plays the button, the second the obstacle.
    auto* own = buttonObject->AddComponent<engine::Animator>();
    auto* button = buttonObject->AddComponent<TriggerButton>();
    engine::GameObject* other = Create("Module2");
    Create("Plate", &other->transform());
    auto* trapAnimator = Create("Trap", &other->transform())->AddComponent<engine::Animator>();
    engine::GameObject* indexedObject = Create("TriggerButton2", &other->transform());
    auto* indexed = indexedObject->AddComponent<TriggerButton>();
    // The index counts the children of the button's parent from zero: Plate is 0, Trap is 1 and
    // the button itself is 2. Creation order therefore matters here.
    indexed->trapAnimatorIndex = 1;
    StepFrames(1);
    EXPECT_EQ(button->buttonAnimator.Get(), own);
    EXPECT_EQ(button->obstacleAnimator.Get(), parentAnimator);
    EXPECT_EQ(indexed->obstacleAnimator.Get(), trapAnimator);
}

TEST_F(TrackTriggersTest, TurnModuleDetectorStartsEachMembersTurnAboutItsPivot) {
    StartRun();
    Member({-3, 0, -1}, "Left");
    const std::string& path = content::LevelTemplatesCatalogue().turns[0];  // forward to left
    engine::GameObject* turn =
        engine::Instantiate(engine::TemplateRegistry::Load(path), {0, 0, 20}, glm::quat(1, 0, 0, 0));
    content::crowd::DressModule(*scene, *turn);
    ASSERT_NE(turn->transform().Find("TurningDetector")->gameObject().GetComponent<TurningDetector>(),
              nullptr);
    Run(40);
    EXPECT_EQ(master->ingameStates, INGAME_STATES::TURNING);
    const glm::vec3 pivot = turn->transform().Find("RotationAnchor")->position();
    for (const auto& navigator : crowd->AllyTurningNavigators) {
        // Both values are compared exactly, so the detector must hand over the anchor's world
        // position and a pure left direction, (-1, 0, 0), without rounding.
        EXPECT_EQ(navigator->rotationAnchor, pivot);
        EXPECT_EQ(navigator->toDirection, glm::vec3(-1, 0, 0));
    }
}

}  // namespace
