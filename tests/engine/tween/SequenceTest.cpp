/*
 * Builds timelines out of tweens, gaps and callbacks, steps the scene frame by frame and checks
 * values, callback order and handle state along the way. A sequence must be put together before
 * its first update, because later additions are refused. Once added, a tween is driven by its
 * sequence, which decides when it reads its start value and when its kill callback runs. Two
 * objects serve as independent targets, and the recorder gathers callbacks from both tweens and
 * sequences so that their relative order can be compared.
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
using engine::SequenceHandle;
using engine::TweenHandle;
using engine::Tweens;
using tween_test::Events;
using tween_test::TweenRecorder;

// Steps of 1/32 s: a 0.25 s item takes 8 frames.
class SequenceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        a = Create("a");
        b = Create("b");
    }
    float ax() { return a->transform().position().x; }
    // The returned tween plays by itself unless it is added to a sequence before it starts. Linear
    // ease keeps midpoints simple: going from 1 to 3, it stands at 2 after 4 of its 8 frames.
    TweenHandle MoveA(float to) { return Tweens::MoveX(a->transform(), to, 0.25f).SetEase(Ease::Linear); }

    engine::GameObject* a = nullptr;
    engine::GameObject* b = nullptr;
    TweenRecorder recorder;
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackRunInTimelineOrder) {
    TweenHandle a1 = MoveA(1);
    TweenHandle b1 = Tweens::ScaleX(b->transform(), 2, 0.25f).SetEase(Ease::Linear);
    TweenHandle a2 = MoveA(3);
    recorder.Watch(a1, "a1");
    recorder.Watch(b1, "b1");
    recorder.Watch(a2, "a2");
    SequenceHandle seq = Tweens::Sequence();
    // Join places b1 beside a1, so both cover 0 to 0.25 s. The gap lasts until 0.5 s, the callback
    // sits at that moment and a2 covers 0.5 to 0.75 s, which makes 24 frames.
    seq.Append(a1)
        .Join(b1)
        .AppendInterval(0.25f)
        .AppendCallback([&] { recorder.events.push_back("cb"); })
        .Append(a2);
    recorder.Watch(seq, "seq");
    EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);

    StepFrames(8);
    EXPECT_EQ(ax(), 1.0f);
    EXPECT_EQ(b->transform().localScale().x, 2.0f);
    StepFrames(8);
    EXPECT_EQ(ax(), 1.0f);
    // Frame 16 lands exactly on 0.5 s. a2 has started there with zero progress, which is why its
    // start is recorded while x is still 1.
    EXPECT_EQ(recorder.Milestones().back(), "a2.start");
    StepFrames(4);
    EXPECT_FLOAT_EQ(ax(), 2.0f);
    StepFrames(4);
    EXPECT_EQ(ax(), 3.0f);
    EXPECT_FALSE(seq.IsActive());
    // a1 and b1 complete at 0.25 s, but their kill callbacks wait until the whole sequence has
    // completed. Children are then killed in the order they were added, and the sequence comes
    // last.
    EXPECT_EQ(recorder.Milestones(),
              (Events{"seq.start", "a1.start", "b1.start", "a1.step", "a1.complete", "b1.step", "b1.complete",
                      "cb", "a2.start", "a2.step", "a2.complete", "seq.step", "seq.complete", "a1.kill",
                      "b1.kill", "a2.kill", "seq.kill"}));
    EXPECT_EQ(recorder.Count("seq.update"), 24);
}

TEST_F(SequenceTest, NestedTweensTakeTheirStartValuesWhenTheSequenceReachesThem) {
    SequenceHandle seq = Tweens::Sequence();
    seq.Append(MoveA(1)).AppendInterval(0.25f).Append(MoveA(3));
    StepFrames(12);
    // The second move reads its start at 0.5 s, in frame 16. Frame 20 is halfway from 10 to 3, so
    // x is 10 - 3.5 = 6.5.
    a->transform().SetPosition({10, 0, 0});  // in the interval, before the second move
    StepFrames(8);
    EXPECT_FLOAT_EQ(ax(), 6.5f);
    StepFrames(4);
    EXPECT_EQ(ax(), 3.0f);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackAndRestartRewindsIt) {
    int calls = 0;
    SequenceHandle yoyo = Tweens::Sequence();
    // The two loops are one pass forward and one back, 16 frames each. After 24 frames the way
    // back has reached the joint between the moves at x = 1, and after 32 it is at the start value
    // 0.
    yoyo.Append(MoveA(1)).Append(MoveA(2)).SetLoops(2, LoopType::Yoyo);
    StepFrames(16);
    EXPECT_EQ(ax(), 2.0f);
    StepFrames(8);
    EXPECT_EQ(ax(), 1.0f);
    StepFrames(8);
    EXPECT_EQ(ax(), 0.0f);
    EXPECT_FALSE(yoyo.IsActive());

    SequenceHandle restart = Tweens::Sequence();
    restart.Append(Tweens::MoveX(b->transform(), 1, 0.25f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .SetLoops(2, LoopType::Restart);
    // The loop ends on this frame with the end value in place and the callback at the end of the
    // timeline already run. The rewind shows one frame later, when x is 1/8 of the way again.
    StepFrames(8);
    EXPECT_EQ(b->transform().position().x, 1.0f);
    EXPECT_EQ(calls, 1);
    StepFrames(1);
    EXPECT_FLOAT_EQ(b->transform().position().x, 0.125f);
    StepFrames(7);
    EXPECT_EQ(b->transform().position().x, 1.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(restart.IsActive());
}

TEST_F(SequenceTest, InsertAndPrependPlaceItemsOnTheTimeline) {
    std::vector<std::string> order;
    SequenceHandle seq = Tweens::Sequence();
    // Prepend pushes the x move back by 0.5 s, to 0.5 through 0.75 s. Insert and InsertCallback
    // use absolute times on that shifted timeline, 0.125 s and 0.25 s, and fall inside the
    // prepended move, so the length stays 0.75 s.
    seq.Append(MoveA(1).OnStart([&] { order.push_back("append"); }))
        .Prepend(Tweens::MoveY(b->transform(), 1, 0.5f).OnStart([&] { order.push_back("prepend"); }))
        .Insert(0.125f, Tweens::MoveZ(b->transform(), 1, 0.125f).OnStart([&] { order.push_back("insert"); }))
        .InsertCallback(0.25f, [&] { order.push_back("callback"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
    StepFrames(24);
    EXPECT_EQ(order, (std::vector<std::string>{"prepend", "insert", "callback", "append"}));
    EXPECT_EQ(ax(), 1.0f);
    EXPECT_EQ(b->transform().position(), glm::vec3(0, 1, 1));
}

TEST_F(SequenceTest, ASequenceNestsInAnotherSequence) {
    SequenceHandle inner = Tweens::Sequence();
    inner.Append(MoveA(1)).Append(MoveA(2));
    SequenceHandle outer = Tweens::Sequence();
    // The inner sequence counts as one item of 0.5 s. The move to 4 therefore starts from 2 at
    // frame 16 and passes 3 four frames later.
    outer.Append(inner).Append(MoveA(4));
    StepFrames(16);
    EXPECT_EQ(ax(), 2.0f);
    StepFrames(4);
    EXPECT_FLOAT_EQ(ax(), 3.0f);
    StepFrames(4);
    EXPECT_EQ(ax(), 4.0f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, KillingTheSequenceEndsItsChildrenWithTheirKillCallbacks) {
    TweenHandle a1 = MoveA(1);
    SequenceHandle seq = Tweens::Sequence();
    seq.Append(a1);
    recorder.Watch(a1, "a1");
    recorder.Watch(seq, "seq");
    StepFrames(2);
    a1.Kill();  // a nested tween is controlled by its sequence
    // The refused Kill leaves the tween running and writes a log line instead.
    EXPECT_TRUE(a1.IsActive());
    EXPECT_TRUE(log.Contains("inside a sequence is ignored"));
    seq.Kill();
    // Killing the sequence reports the child before the sequence itself. No end value is written:
    // x stays at 2/8 = 0.25 from the two frames played.
    EXPECT_EQ(recorder.Milestones(), (Events{"seq.start", "a1.start", "a1.kill", "seq.kill"}));
    EXPECT_FALSE(a1.IsActive());
    EXPECT_FLOAT_EQ(ax(), 0.25f);
}

TEST_F(SequenceTest, CompletingASequenceBeforeItRunsPlaysEverythingToTheEnd) {
    SequenceHandle seq = Tweens::Sequence();
    int calls = 0;
    seq.Append(MoveA(1)).AppendCallback([&] { ++calls; }).Append(MoveA(5));
    // No frame has run yet, so Complete has to play the items in timeline order itself. The move
    // to 5 comes last and decides x, and the callback between the moves still runs once.
    seq.Complete();
    EXPECT_EQ(ax(), 5.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, ADestroyedNestedTargetIsSkippedAndTheRestPlaysOn) {
    TweenHandle a1 = MoveA(1);
    recorder.Watch(a1, "a1");
    SequenceHandle seq = Tweens::Sequence();
    // The joined move lasts 16 frames, twice as long as a1, so the sequence still has work left
    // when a is destroyed after frame 2.
    seq.Append(a1).Join(Tweens::MoveX(b->transform(), 1, 0.5f).SetEase(Ease::Linear));
    recorder.Watch(seq, "seq");
    StepFrames(2);
    engine::Destroy(a);
    StepFrames(14);
    EXPECT_EQ(b->transform().position().x, 1.0f);
    EXPECT_EQ(recorder.Milestones(),
              (Events{"seq.start", "a1.start", "seq.step", "seq.complete", "seq.kill"}));
}

TEST_F(SequenceTest, ASequenceBoundToAnOwnerIsDroppedWithIt) {
    // The sequence belongs to b although it moves a. Destroying b must stop it, while a survives
    // and keeps its last value, 2/8 = 0.25.
    SequenceHandle seq = Tweens::Sequence(*b);
    seq.Append(MoveA(1));
    recorder.Watch(seq, "seq");
    StepFrames(2);
    engine::Destroy(b);
    StepFrames(10);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(recorder.Milestones(), (Events{"seq.start"}));
    EXPECT_FLOAT_EQ(ax(), 0.25f);
}

TEST_F(SequenceTest, OnlyFreshTweensJoinAndOnlyBeforeTheFirstUpdate) {
    TweenHandle running = MoveA(1);
    StepFrames(1);
    SequenceHandle seq = Tweens::Sequence();
    // This tween has already had an update, so it is refused and keeps playing alone. The duration
    // of 0.25 s checked below comes from MoveA(2).
    seq.Append(running);
    EXPECT_TRUE(log.Contains("only a fresh tween"));
    seq.Append(MoveA(2));
    StepFrames(1);
    log.Clear();
    seq.AppendInterval(1);
    EXPECT_TRUE(log.Contains("cannot change after its first update"));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.25f);
    SequenceHandle self = Tweens::Sequence();
    // The sequence is still fresh here, so the refusal is about nesting in itself and not about a
    // late change.
    self.Append(self);
    EXPECT_TRUE(log.Contains("cannot contain itself"));
}

TEST_F(SequenceTest, ACallbackOnlySequenceCompletesOnItsFirstUpdate) {
    int calls = 0;
    SequenceHandle seq = Tweens::Sequence();
    // With no tween or interval the timeline has zero length, so its first update both runs the
    // callback and ends it.
    seq.AppendCallback([&] { ++calls; });
    StepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(seq.IsActive());
}

}  // namespace
