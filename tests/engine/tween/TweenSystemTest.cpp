/*
 * Checks when the system lets go of tweens that end in different ways: by finishing, by a kill
 * between frames or in the middle of a pass, by being superseded, or by a pass of another scene.
 * Callbacks do the killing while the list is being walked, and the handles then show whether the
 * tween objects are really gone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::TweenHandle;
using engine::Tweens;

// Steps of 1/32 s. A handle's tween is released once the system's list lets go of it: a tween
// that ended in a frame must be gone from the list by the end of that frame's tween phase.
class TweenSystemTest : public testing_support::EngineTest {
protected:
    TweenHandle Move(const char* name, float to, float seconds) {
        return Tweens::MoveX(Create(name)->transform(), to, seconds).SetEase(Ease::Linear);
    }
    // Stricter than an inactive handle: a killed tween can be inactive and still be held by the
    // list.
    static bool Released(const TweenHandle& h) { return h.Lock() == nullptr; }
    engine::TweenSystem& system() { return scene->System<engine::TweenSystem>(); }
};

TEST_F(TweenSystemTest, TweensEndedAnyWayDuringAFrameLeaveTheListThatFrame) {
    TweenHandle outside = Move("outside", 1, 1);
    TweenHandle done = Move("done", 1, kStep);
    TweenHandle early = Move("early", 1, 1);
    TweenHandle older = Move("older", 1, 1);
    TweenHandle first = Move("first", 1, 1);
    TweenHandle killer = Move("killer", 1, 1);
    TweenHandle late = Move("late", 1, 1);
    // older is killed when newer starts, which happens in the first frame and after older has been
    // updated.
    TweenHandle newer = Move("newer", 1, 1).Supersede(older);
    TweenHandle second = Move("second", 1, 1);
    std::vector<std::string> order;
    first.OnUpdate([&] { order.emplace_back("first"); });
    second.OnUpdate([&] { order.emplace_back("second"); });
    TweenHandle madeAndKilled;
    TweenHandle madeAndKept;
    killer.OnStart([&] {
        early.Kill();  // already updated this frame
        late.Kill();   // not updated yet
        madeAndKilled = Move("made and killed", 1, 1);
        madeAndKilled.Kill();
        // A tween made during the pass waits for the next frame, so its elapsed time is one step
        // after two frames.
        madeAndKept = Move("made and kept", 1, 1);
    });
    outside.Kill();  // between frames
    // Killing between frames does not release the tween at once; the list holds it until the next
    // pass.
    ASSERT_FALSE(Released(outside));

    StepFrames(1);
    for (const TweenHandle* gone : {&outside, &done, &early, &late, &older, &madeAndKilled})
        EXPECT_TRUE(Released(*gone));
    for (const TweenHandle* kept : {&first, &killer, &newer, &second, &madeAndKept})
        EXPECT_TRUE(kept->IsActive());
    EXPECT_EQ(system().ActiveCount(), 5);
    StepFrames(1);
    // The survivors keep their order.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first", "second"}));
    EXPECT_EQ(madeAndKept.Elapsed(), kStep);
}

TEST_F(TweenSystemTest, ATweenKilledByAnotherScenesPassRunInsideThisOneLeavesThatFrame) {
    engine::Scene other;
    other.SetFixedStep(kStep);
    TweenHandle passed = Move("passed", 1, 1);
    TweenHandle stepper = Move("stepper", 1, 1);
    TweenHandle killer = Tweens::MoveX(other.CreateGameObject("killer")->transform(), 1, 1);
    killer.OnUpdate([&] { passed.Kill(); });
    // Stepping the other scene here runs its tween pass inside this one. Its killer ends a tween
    // of the outer scene that was already updated this frame, and the outer pass must still drop
    // it before the frame ends.
    stepper.OnUpdate([&] { other.Step(); });
    StepFrames(1);
    EXPECT_TRUE(Released(passed));
    EXPECT_TRUE(stepper.IsActive());
    EXPECT_EQ(system().ActiveCount(), 1);
}

}  // namespace
