/*
 * Drives single tweens through their life, from creation over delay, start, updates and loops to
 * completion, kill or loss of the target, and checks values and callback order at chosen frames.
 * Most tests create a tween on the shared object, let the recorder watch it, step a number of
 * frames and compare. Start values are read at the first update and not at creation, which several
 * tests show by moving the target in between. The later tests cover calls made from inside
 * callbacks, bulk kills, pause, time scale, refused settings and scene teardown.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenRecorder.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::TweenHandle;
using engine::Tweens;
using tween_test::Events;
using tween_test::TweenRecorder;

// Steps of 1/32 s: a 0.5 s tween takes 16 frames, and every value below is exact.
class TweenTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = Create("mover");
    }
    engine::Transform& t() { return go->transform(); }
    float x() { return t().position().x; }

    engine::GameObject* go = nullptr;
    TweenRecorder recorder;
};

TEST_F(TweenTest, CompletionRunsStartUpdatesCompleteThenKill) {
    TweenHandle h = Tweens::MoveX(t(), 1, 0.5f).SetEase(Ease::Linear);
    recorder.Watch(h, "a");
    StepFrames(15);
    EXPECT_TRUE(h.IsActive());
    EXPECT_LT(x(), 1.0f);
    StepFrames(1);
    EXPECT_EQ(x(), 1.0f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(recorder.Milestones(), (Events{"a.start", "a.step", "a.complete", "a.kill"}));
    EXPECT_EQ(recorder.Count("a.update"), 16);
    // The last four events are update, step, complete and kill, so the final update comes before
    // the completion callbacks.
    EXPECT_EQ(recorder.events[recorder.events.size() - 4], "a.update");
    StepFrames(4);
    // One start, 16 updates, one step, one complete and one kill make 20. The four extra frames
    // must add nothing.
    EXPECT_EQ(recorder.events.size(), 20u);
}

TEST_F(TweenTest, KillWithoutCompleteRunsOnlyKillAndLeavesTheValue) {
    TweenHandle h = Tweens::MoveX(t(), 1, 0.5f).SetEase(Ease::Linear);
    recorder.Watch(h, "a");
    StepFrames(4);
    // Clearing here leaves just the events that the kill itself causes.
    recorder.events.clear();
    h.Kill();
    EXPECT_EQ(recorder.events, (Events{"a.kill"}));
    EXPECT_FLOAT_EQ(x(), 0.25f);
    EXPECT_FALSE(h.IsActive());
    h.Kill();  // twice is a no-op
    StepFrames(20);
    EXPECT_EQ(recorder.events, (Events{"a.kill"}));
    EXPECT_FLOAT_EQ(x(), 0.25f);
}

TEST_F(TweenTest, KillWithCompleteWritesTheEndThenCompleteThenKill) {
    TweenHandle h = Tweens::MoveX(t(), 1, 0.5f);
    recorder.Watch(h, "a");
    StepFrames(4);
    recorder.events.clear();
    // With true, the kill first writes the end value and reports a last update, then completes, so
    // x jumps from partway to 1.
    h.Kill(true);
    EXPECT_EQ(x(), 1.0f);
    EXPECT_EQ(recorder.events, (Events{"a.update", "a.step", "a.complete", "a.kill"}));
}

TEST_F(TweenTest, CompletingATweenThatNeverRanTakesItsStartValuesFirst) {
    t().SetPosition({2, 0, 0});
    TweenHandle h = Tweens::MoveX(t(), 3, 1).SetRelative().SetDelay(5);
    recorder.Watch(h, "a");
    // Complete skips the 5 s delay but still has to read the start value, because the end is
    // relative: 2 + 3 = 5. The start callback does not run, as the milestones show.
    h.Complete();
    EXPECT_EQ(x(), 5.0f);
    EXPECT_EQ(recorder.Milestones(), (Events{"a.step", "a.complete", "a.kill"}));
}

TEST_F(TweenTest, DestroyedTargetDropsTheTweenWithoutCallbacks) {
    TweenHandle h = Tweens::MoveX(t(), 1, 0.5f);
    recorder.Watch(h, "a");
    StepFrames(3);
    recorder.events.clear();
    engine::Destroy(go);
    // 30 frames go well past the 16 of the tween, so a late completion would show up here.
    StepFrames(30);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(scene->System<engine::TweenSystem>().ActiveCount(), 0);
    h.Kill(true);  // harmless on a dropped tween
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(TweenTest, TargetDestroyedByItsOwnUpdateStopsFurtherCallbacks) {
    TweenHandle h = Tweens::MoveX(t(), 1, 0);
    recorder.Watch(h, "a");
    // This replaces the recorder's update handler, so it logs the event itself. With zero duration
    // the tween would complete in this same update; destroying the target first means that step,
    // complete and kill do not follow.
    h.OnUpdate([this] {
        recorder.events.push_back("a.update");
        engine::Destroy(go);
    });
    StepFrames(1);
    EXPECT_EQ(recorder.events, (Events{"a.start", "a.update"}));
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, StartValuesAreTakenAtTheFirstUpdate) {
    TweenHandle h = Tweens::MoveX(t(), 10, 1).SetEase(Ease::Linear);
    t().SetPosition({5, 0, 0});  // after creating the tween, before the frame
    StepFrames(1);
    // One frame is 1/32 of the way from 5 to 10, measured from the moved position and not from the
    // one at creation.
    EXPECT_FLOAT_EQ(x(), 5 + 5.0f / 32);
    StepFrames(31);
    EXPECT_EQ(x(), 10.0f);
}

// Creates a tween in its first Update and reads the value in LateUpdate of the same frame.
class Launcher final : public engine::Component {
public:
    // Zero means that no tween has been made yet, which works because the first frame has number
    // 1.
    int createdFrame = 0;
    float lateX = -1;

protected:
    void Update() override {
        if (createdFrame != 0) return;
        createdFrame = engine::Time::frameCount();
        Tweens::MoveX(transform(), 1, 1).SetEase(Ease::Linear);
    }
    void LateUpdate() override {
        // The frame check keeps the value of the creation frame; later frames would overwrite it
        // with further progress.
        if (engine::Time::frameCount() == createdFrame) lateX = transform().position().x;
    }
};

TEST_F(TweenTest, TweenMadeInUpdateFirstUpdatesInTheSameFrameWithItsDeltaTime) {
    auto* launcher = go->AddComponent<Launcher>();
    StepFrames(1);
    EXPECT_EQ(launcher->createdFrame, 1);
    EXPECT_FLOAT_EQ(launcher->lateX, 1.0f / 32);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdateInOrder) {
    TweenHandle h = Tweens::MoveX(t(), 7, 0);
    recorder.Watch(h, "a");
    // Even a tween without duration writes nothing at creation; the value changes in the frame's
    // tween phase.
    EXPECT_EQ(x(), 0.0f);
    StepFrames(1);
    EXPECT_EQ(x(), 7.0f);
    EXPECT_EQ(recorder.events, (Events{"a.start", "a.update", "a.step", "a.complete", "a.kill"}));
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, DelayPostponesTheFirstUpdateAndItsStartValues) {
    TweenHandle h = Tweens::MoveX(t(), 1, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
    recorder.Watch(h, "a");
    StepFrames(7);
    EXPECT_TRUE(recorder.events.empty());
    t().SetPosition({0.5f, 0, 0});  // still in the delay: the tween starts from here
    // The delay of 0.25 s ends exactly on frame 8 with no time left over. The tween starts and
    // updates with zero progress, so x keeps the value it was just given.
    StepFrames(1);
    EXPECT_EQ(recorder.events, (Events{"a.start", "a.update"}));
    EXPECT_EQ(x(), 0.5f);
    EXPECT_EQ(h.Elapsed(), 0.0f);
    StepFrames(8);
    // Halfway from 0.5 to 1 gives 0.75.
    EXPECT_FLOAT_EQ(x(), 0.75f);
    StepFrames(8);
    EXPECT_EQ(x(), 1.0f);
    EXPECT_EQ(recorder.Milestones(), (Events{"a.start", "a.step", "a.complete", "a.kill"}));
}

TEST_F(TweenTest, ASupersedingTweenKillsTheOlderOnceItStartsFromTheOldersValue) {
    TweenHandle older = Tweens::MoveX(t(), 10, 1).SetEase(Ease::Linear);
    recorder.Watch(older, "a");
    StepFrames(8);
    // The delay of 0.09375 s is three frames, so the newer tween starts in frame 11 of the older
    // one.
    TweenHandle newer = Tweens::MoveX(t(), 0, 0.5f).SetEase(Ease::Linear).SetDelay(0.09375f).Supersede(older);
    recorder.Watch(newer, "b");
    StepFrames(2);  // the newer one's delay: the older one still plays
    EXPECT_TRUE(older.IsActive());
    // After 10 of 32 frames the older tween is at 10 * 10/32 = 3.125.
    EXPECT_FLOAT_EQ(x(), 3.125f);
    recorder.events.clear();
    StepFrames(1);
    // The older tween was made first and updates first, reaching 10 * 11/32 = 3.4375. The newer
    // one then kills it and starts from that value, so the handover shows no jump.
    EXPECT_EQ(recorder.events, (Events{"a.update", "a.kill", "b.start", "b.update"}));
    EXPECT_FALSE(older.IsActive());
    EXPECT_FLOAT_EQ(x(), 3.4375f);
    StepFrames(8);
    EXPECT_FLOAT_EQ(x(), 3.4375f / 2);
}

TEST_F(TweenTest, DelayLeftOverWithinAFrameIsPlayed) {
    // 0.2 s is not a whole number of frames. The part of the seventh frame beyond the delay has to
    // count as progress instead of being lost.
    Tweens::MoveX(t(), 1, 1).SetEase(Ease::Linear).SetDelay(0.2f);
    StepFrames(7);  // 0.21875 s: 0.01875 s past the delay
    EXPECT_NEAR(x(), 0.01875f, 1e-6f);
}

// One loop setup and the positions expected from it. A loop count of -1 runs without end, and the
// length of the list decides how many loops are stepped.
struct LoopCase {
    LoopType type;
    int loops;
    std::vector<float> atLoopEnds;  // x after each 16-frame loop
};

class LoopTest : public TweenTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, LoopEndsLandExactlyAndCountSteps) {
    const LoopCase c = GetParam();
    TweenHandle h = Tweens::MoveX(t(), 1, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    recorder.Watch(h, "a");
    for (size_t i = 0; i < c.atLoopEnds.size(); ++i) {
        StepFrames(16);
        // The position is read on the last frame of a loop, so a restarting tween shows its end
        // value 1 here and not the rewound start.
        EXPECT_EQ(x(), c.atLoopEnds[i]) << "after loop " << i + 1;
        EXPECT_EQ(recorder.Count("a.step"), static_cast<int>(i) + 1);
    }
    // An endless tween must still be active after the listed loops and must not have reported
    // completion.
    const bool finite = c.loops > 0;
    EXPECT_EQ(h.IsActive(), !finite);
    EXPECT_EQ(recorder.Count("a.complete"), finite ? 1 : 0);
}

// A yoyo ends at 1 after an odd number of loops and back at 0 after an even number, so both finite
// counts are covered.
INSTANTIATE_TEST_SUITE_P(Loops, LoopTest,
                         testing::Values(LoopCase{LoopType::Restart, 3, {1, 1, 1}},
                                         LoopCase{LoopType::Yoyo, 3, {1, 0, 1}},
                                         LoopCase{LoopType::Yoyo, 2, {1, 0}},
                                         LoopCase{LoopType::Yoyo, -1, {1, 0, 1, 0, 1, 0, 1, 0}},
                                         LoopCase{LoopType::Restart, -1, {1, 1, 1, 1}}));

TEST_F(TweenTest, RestartBeginsTheNextLoopFromTheStartAndYoyoTurnsBack) {
    TweenHandle restart = Tweens::MoveX(t(), 1, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
    engine::GameObject* other = Create("other");
    Tweens::MoveX(other->transform(), 1, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // Frame 17 is one frame into the second loop: the restarted tween is 1/16 along again, while
    // the yoyo has come back to 15/16.
    StepFrames(17);
    EXPECT_FLOAT_EQ(x(), 1.0f / 16);
    EXPECT_FLOAT_EQ(other->transform().position().x, 15.0f / 16);
    EXPECT_EQ(restart.CompletedLoops(), 1);
    // Elapsed(false) gives the time within the current loop; the default adds the finished loop of
    // 0.5 s.
    EXPECT_FLOAT_EQ(restart.Elapsed(false), 1.0f / 32);
    EXPECT_FLOAT_EQ(restart.Elapsed(), 0.5f + 1.0f / 32);
}

TEST_F(TweenTest, RelativeEndsAreOffsetsFromTheStartAtTheFirstUpdate) {
    t().SetPosition({3, 0, 0});
    Tweens::Move(t(), {1, 2, 0}, 0.5f).SetRelative();
    // The offset applies to the position at the first update, so x ends at 4 + 1 = 5 and not at 3
    // + 1.
    t().SetPosition({4, 0, 0});
    StepFrames(16);
    EXPECT_EQ(t().position(), glm::vec3(5, 2, 0));
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
    Tweens::MoveX(t(), 1, 1);
    StepFrames(16);
    // Halfway in time, out-quad gives 1 - (1 - 0.5)^2 = 0.75; a linear ease would give 0.5.
    EXPECT_FLOAT_EQ(x(), 0.75f);
}

TEST_F(TweenTest, ACurveFromContentShapesTheProgress) {
    // The middle point lifts the progress to 0.9 at half time, so x is 9 after 16 of 32 frames.
    const auto curve = engine::AnimationCurve::FromPoints({{0, 0}, {0.5f, 0.9f}, {1, 1}},
                                                          engine::CurveInterpolation::Linear);
    Tweens::MoveX(t(), 10, 1).SetEase(curve);
    StepFrames(16);
    EXPECT_FLOAT_EQ(x(), 9.0f);
    StepFrames(16);
    EXPECT_EQ(x(), 10.0f);
}

TEST_F(TweenTest, RotateFastTakesTheShortWayAndBeyond360TurnsThroughTheAngles) {
    engine::GameObject* fast = Create("fast");
    engine::GameObject* spin = Create("spin");
    Tweens::Rotate(fast->transform(), {0, 270, 0}, 1, engine::RotateMode::Fast).SetEase(Ease::Linear);
    Tweens::Rotate(spin->transform(), {0, 720, 0}, 1, engine::RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    StepFrames(4);  // 1/8 of the way
    // Fast goes -90 the short way: -11.25 degrees; beyond 360 has turned 90 degrees.
    EXPECT_NEAR(fast->transform().eulerAngles().y, 360 - 11.25f, 1e-3f);
    // A yaw of 90 degrees turns forward from +z to +x.
    const glm::vec3 right = spin->transform().forward();
    EXPECT_NEAR(right.x, 1, 1e-5f);
    EXPECT_NEAR(right.z, 0, 1e-5f);
    StepFrames(12);  // halfway
    // Halfway through the short turn of -90 degrees the yaw is -45, which reads as 315.
    EXPECT_NEAR(fast->transform().eulerAngles().y, 315, 1e-3f);
    EXPECT_NEAR(spin->transform().forward().z, 1, 1e-5f);  // one full turn
    StepFrames(16);
    EXPECT_NEAR(fast->transform().eulerAngles().y, 270, 1e-3f);
    EXPECT_NEAR(spin->transform().forward().z, 1, 1e-5f);
}

TEST_F(TweenTest, RotateAddModesTurnAboutWorldOrOwnAxes) {
    t().SetEulerAngles({0, 90, 0});  // local x now points along world -z
    engine::GameObject* other = Create("other");
    other->transform().SetEulerAngles({0, 90, 0});
    // The same start rotation on two objects separates the modes: this turn uses the world's z
    // axis, the next one the object's own x axis.
    Tweens::Rotate(t(), {0, 0, 90}, 0.5f, engine::RotateMode::WorldAxisAdd);
    Tweens::Rotate(other->transform(), {90, 0, 0}, 0.5f, engine::RotateMode::LocalAxisAdd);
    StepFrames(16);
    // Rolling about world z turns the forward (+x) into +y; pitching about own x looks down.
    EXPECT_NEAR(t().forward().y, 1, 1e-5f);
    EXPECT_NEAR(other->transform().forward().y, -1, 1e-5f);
}

TEST_F(TweenTest, ACallbackMayKillAnotherTweenOrItselfMidPass) {
    engine::GameObject* b = Create("b");
    engine::GameObject* c = Create("c");
    // These are declared before the callbacks that capture them by reference; the update handler
    // set below uses all three handles.
    TweenHandle hb;
    TweenHandle hc;
    TweenHandle ha = Tweens::MoveX(t(), 1, 1).SetEase(Ease::Linear);
    hb = Tweens::MoveX(b->transform(), 1, 1).SetEase(Ease::Linear);
    hc = Tweens::MoveX(c->transform(), 1, 1).SetEase(Ease::Linear);
    recorder.Watch(ha, "a");
    recorder.Watch(hb, "b");
    recorder.Watch(hc, "c");
    hb.OnUpdate([&] {
        recorder.events.push_back("b.update");
        // True in the second frame, so the first pass runs undisturbed and gives a baseline for
        // the order of events.
        if (hb.Elapsed() >= 2.0f / 32) {
            ha.Kill();  // already updated this frame
            hc.Kill();  // not updated yet this frame
            hb.Kill();  // itself
        }
    });
    StepFrames(2);
    // In the second pass c has no update, because it is killed before its turn. The kill callbacks
    // run at once, in the order of the Kill calls.
    EXPECT_EQ(recorder.events, (Events{"a.start", "a.update", "b.start", "b.update", "c.start", "c.update",
                                       "a.update", "b.update", "a.kill", "c.kill", "b.kill"}));
    StepFrames(3);
    EXPECT_EQ(recorder.events.size(), 11u);
    // c was moved in the first frame and not in the second, so it stays one step along.
    EXPECT_FLOAT_EQ(c->transform().position().x, 1.0f / 32);
    EXPECT_EQ(scene->System<engine::TweenSystem>().ActiveCount(), 0);
}

TEST_F(TweenTest, CompletingItselfFromItsOwnCallbacksEndsOnce) {
    TweenHandle fromUpdate = Tweens::MoveX(t(), 1, 1);
    recorder.Watch(fromUpdate, "u");
    fromUpdate.OnUpdate([&] {
        recorder.events.push_back("u.update");
        // Completing from inside the update must run step, complete and kill once, and the update
        // that is still under way must not repeat them.
        fromUpdate.Complete();
    });
    engine::GameObject* other = Create("other");
    TweenHandle fromComplete = Tweens::MoveX(other->transform(), 1, 0);
    recorder.Watch(fromComplete, "c");
    fromComplete.OnComplete([&] {
        recorder.events.push_back("c.complete");
        // Asking for completion from within the complete callback must not call it again; the
        // tween just goes on to its kill.
        fromComplete.Kill(true);
    });
    StepFrames(2);
    EXPECT_EQ(x(), 1.0f);
    EXPECT_EQ(recorder.Count("u.complete"), 1);
    EXPECT_EQ(recorder.Count("u.kill"), 1);
    EXPECT_EQ(recorder.Milestones(), (Events{"u.start", "u.step", "u.complete", "u.kill", "c.start", "c.step",
                                             "c.complete", "c.kill"}));
    EXPECT_FALSE(fromUpdate.IsActive() || fromComplete.IsActive());
}

TEST_F(TweenTest, ATweenMadeByACallbackStartsInTheNextFrame) {
    // Declared outside the callback because the callback assigns it and the test reads it
    // afterwards.
    TweenHandle second;
    Tweens::MoveX(t(), 1, 0).OnComplete([&] { second = Tweens::MoveY(t(), 1, 1).SetEase(Ease::Linear); });
    StepFrames(1);
    EXPECT_TRUE(second.IsActive());
    // The new tween is active but has not been updated: a tween made during the pass waits for the
    // next one, where y becomes 1/32.
    EXPECT_EQ(t().position().y, 0.0f);
    StepFrames(1);
    EXPECT_FLOAT_EQ(t().position().y, 1.0f / 32);
}

TEST_F(TweenTest, KillByTargetAndKillAll) {
    engine::GameObject* other = Create("other");
    TweenHandle move = Tweens::MoveX(t(), 1, 1);
    TweenHandle scale = Tweens::Scale(t(), 2, 1);
    TweenHandle untouched = Tweens::MoveX(other->transform(), 1, 1);
    StepFrames(2);
    EXPECT_TRUE(Tweens::IsTweening(t()));
    // Returns the number of tweens ended on this transform. With true they finish first, so both
    // position and scale show their end values.
    EXPECT_EQ(Tweens::Kill(t(), true), 2);
    EXPECT_EQ(x(), 1.0f);
    EXPECT_EQ(t().localScale(), glm::vec3(2));
    EXPECT_FALSE(move.IsActive() || scale.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(t()));
    EXPECT_TRUE(untouched.IsActive());
    // Just the other object's tween is left to count. Without completion it keeps its partial
    // value.
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_FALSE(untouched.IsActive());
    EXPECT_LT(other->transform().position().x, 1.0f);
}

TEST_F(TweenTest, PauseHoldsTheTweenUntilPlay) {
    TweenHandle h = Tweens::MoveX(t(), 1, 0.5f).SetEase(Ease::Linear);
    StepFrames(4);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    StepFrames(10);
    EXPECT_FLOAT_EQ(x(), 0.25f);
    h.Play();
    // The 10 paused frames do not count: 4 + 12 gives the 16 frames of the tween.
    StepFrames(12);
    EXPECT_EQ(x(), 1.0f);
}

TEST_F(TweenTest, ScaledTimeDrivesTweensUnlessTheyIgnoreIt) {
    engine::GameObject* ui = Create("ui");
    Tweens::MoveX(t(), 1, 1).SetEase(Ease::Linear);
    Tweens::MoveX(ui->transform(), 1, 1).SetEase(Ease::Linear).SetIgnoreTimeScale();
    // 8 frames are 0.25 s of unscaled time and 0.125 s at half speed, and over a duration of 1 s
    // those are also the x values.
    scene->SetTimeScale(0.5f);
    StepFrames(8);
    EXPECT_FLOAT_EQ(x(), 0.125f);
    EXPECT_FLOAT_EQ(ui->transform().position().x, 0.25f);
}

TEST_F(TweenTest, BadSettingsAreRefusedWithADebugLine) {
    // A negative duration is logged and then behaves like zero, so the tween ends in its first
    // frame.
    TweenHandle h = Tweens::MoveX(t(), 1, -2);
    EXPECT_TRUE(log.Contains("tween: duration"));
    StepFrames(1);
    EXPECT_EQ(x(), 1.0f);
    TweenHandle late = Tweens::MoveX(t(), 2, 1);
    StepFrames(1);
    // The delay can be set just until the start; by now the tween has had its first update.
    late.SetDelay(3);
    EXPECT_TRUE(log.Contains("SetDelay after the tween started"));
    TweenHandle none;
    EXPECT_FALSE(none.IsActive());
    // Calls on an empty handle do nothing and can still be chained.
    none.SetEase(Ease::InQuad).Kill();
}

TEST_F(TweenTest, SceneTeardownDropsRunningTweensSilently) {
    int callbacks = 0;
    Tweens::MoveX(t(), 1, 1).OnKill([&] { ++callbacks; }).OnComplete([&] { ++callbacks; });
    StepFrames(2);
    // Destroys the scene with the tween still running. Neither callback may run, as with a
    // destroyed target.
    scene.reset();
    EXPECT_EQ(callbacks, 0);
}

}  // namespace
