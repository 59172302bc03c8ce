/*
 * Drives coroutine sequences and named delayed calls on a component by stepping a scene frame by
 * frame, then checks what ran and when. Host writes its steps into a journal or counter, and
 * registered methods write to it or to locals of the test. A frame lasts 1/32 s, so expected frame
 * numbers follow from the delays: 0.25 s is 8 frames. Starting, stopping, hiding and destroying
 * happen between steps, or from inside a running sequence, condition or call, so the tests also
 * pin down which of these take effect at once.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Routine;

// Owns the sequences under test and records them. Its own Update writes to the same journal, which
// shows the order between updates and resumed sequences; a test that compares the whole journal
// has to filter those entries out.
class Host final : public Component {
public:
    std::vector<std::string> journal;
    int counter = 0;

    // The label is taken by value because the parameter then lives in the coroutine frame; a
    // reference to the caller's temporary would dangle after the first wait. The end entry carries
    // the frame it resumed on, as in "a.end@16".
    Routine Steps(std::string label, double seconds) {
        journal.push_back(label + ".begin");
        co_await engine::Wait(seconds);
        journal.push_back(label + ".end@" + std::to_string(engine::Time::frameCount()));
    }
    // Awaits another sequence instead of starting it separately, so the outer part resumes only
    // once the inner one has finished.
    Routine Nested() {
        journal.push_back("outer.begin");
        co_await Steps("inner", 0.25);
        journal.push_back("outer.end@" + std::to_string(engine::Time::frameCount()));
    }
    // Has no end of its own, so it runs until something stops it. The counter reads one for the
    // start plus one for each frame it resumed on.
    Routine Counting() {
        for (;;) {
            ++counter;
            co_await engine::NextFrame();
        }
    }

protected:
    void Update() override { journal.push_back("update"); }
};

class RoutineTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = Create("host");
        host = go->AddComponent<Host>();
    }
    // Plain pointers that don't keep the object alive: a test that destroys go must not use either
    // one afterwards.
    GameObject* go = nullptr;
    Host* host = nullptr;
};

using Journal = std::vector<std::string>;

// The first journal check comes before any frame is stepped, so "a.begin" must have been written
// inside StartRoutine itself.
TEST_F(RoutineTest, RunsAtOnceUpToFirstWaitThenResumesOnTime) {
    host->StartRoutine(host->Steps("a", 0.5));
    EXPECT_EQ(host->journal, (Journal{"a.begin"}));
    host->journal.clear();
    StepFrames(16);  // 0.5 s at 1/32 s
    ASSERT_FALSE(host->journal.empty());
    EXPECT_EQ(host->journal.back(), "a.end@16");
    EXPECT_EQ(host->journal[host->journal.size() - 2], "update");  // per-frame steps come first
}

// A wait that is already due must not resume within StartRoutine, nor be put off past the first
// frame.
TEST_F(RoutineTest, WaitOfZeroStillWaitsOneFrame) {
    host->StartRoutine(host->Steps("a", 0));
    StepFrames(1);
    EXPECT_EQ(host->journal.back(), "a.end@1");
}

// 0.125 s falls due on frame 4 and 0.25 s on frame 8. "early" is not held up by the longer wait
// started before it, while "late" and "same" share frame 8 and keep their starting order.
TEST_F(RoutineTest, DueSequencesResumeInTheOrderTheyBeganWaiting) {
    host->StartRoutine(host->Steps("late", 0.25));
    host->StartRoutine(host->Steps("early", 0.125));
    host->StartRoutine(host->Steps("same", 0.25));
    StepFrames(8);
    Journal ends;
    for (const auto& line : host->journal)
        if (line.find(".end") != std::string::npos) ends.push_back(line);
    EXPECT_EQ(ends, (Journal{"early.end@4", "late.end@8", "same.end@8"}));
}

// The inner wait ends on frame 8 and the outer sequence goes on in that same frame; a hand-over
// that cost a frame would read "outer.end@9".
TEST_F(RoutineTest, NestedSequenceRunsAsOneStep) {
    host->StartRoutine(host->Nested());
    StepFrames(8);
    Journal steps;
    for (const auto& line : host->journal)
        if (line != "update") steps.push_back(line);
    EXPECT_EQ(steps, (Journal{"outer.begin", "inner.begin", "inner.end@8", "outer.end@8"}));
}

TEST_F(RoutineTest, EndsForGoodWhenTheObjectIsHidden) {
    host->StartRoutine(host->Counting());
    StepFrames(2);
    EXPECT_EQ(host->counter, 3);
    go->SetActive(false);
    StepFrames(2);
    // Showing the object again tells an ended sequence from a paused one: a paused one would
    // resume here and take the counter from 3 to 5.
    go->SetActive(true);
    StepFrames(2);
    EXPECT_EQ(host->counter, 3);
    EXPECT_EQ(scene->scheduler().RunningRoutines(), 0u);
}

// Only the parent is switched, and no frame passes between hiding and showing. The child's
// sequence must therefore be lost through the hiding itself, not through a frame spent hidden, and
// its counter stays at the 1 from its start.
TEST_F(RoutineTest, HidingTheParentEndsChildSequences) {
    GameObject* child = Create("child", &go->transform());
    Host* inner = child->AddComponent<Host>();
    inner->StartRoutine(inner->Counting());
    go->SetActive(false);
    go->SetActive(true);
    StepFrames(2);
    EXPECT_EQ(inner->counter, 1);
}

// Unlike hiding the object, disabling the component leaves its sequences alone: one count at the
// start and two frames give 3.
TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsItRunning) {
    host->StartRoutine(host->Counting());
    host->SetEnabled(false);
    StepFrames(2);
    EXPECT_EQ(host->counter, 3);
}

TEST_F(RoutineTest, EndsWhenTheOwnerIsDestroyed) {
    host->StartRoutine(host->Counting());
    engine::Destroy(go);
    // Read before any frame is stepped, so Destroy must end the sequence at once. The frames after
    // it would resume a leftover one on a destroyed owner.
    EXPECT_EQ(scene->scheduler().RunningRoutines(), 0u);
    StepFrames(2);
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatSequence) {
    auto id = host->StartRoutine(host->Counting());
    host->StartRoutine(host->Steps("a", 0.0625));
    host->StopRoutine(id);
    StepFrames(2);
    EXPECT_EQ(host->counter, 1);
    // 0.0625 s is 2 frames. The end entry is last although Update also wrote on that frame,
    // because waits resume after the updates.
    EXPECT_EQ(host->journal.back(), "a.end@2");
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    bool open = false;
    // Captures nothing and takes pointers as parameters: parameters are copied into the coroutine
    // frame, while captures would stay in the lambda object, which would then have to outlive the
    // sequence.
    auto gate = [](Host* h, bool* flag) -> Routine {
        co_await engine::WaitUntil([flag] { return *flag; });
        h->journal.push_back("through@" + std::to_string(engine::Time::frameCount()));
    };
    host->StartRoutine(gate(host, &open));
    StepFrames(3);
    open = true;
    StepFrames(1);
    EXPECT_EQ(host->journal.back(), "through@4");
}

// Each wait checks its own condition, and a condition may end its own sequence.
TEST_F(RoutineTest, EachWaitChecksItsOwnConditionWhichMayEndTheSequence) {
    // The first condition is checked on frames 1 and 2, then passes on frame 3. The second wait
    // begins there but is first checked on frame 4 and passes on frame 5, which gives 3 and 2
    // checks. Neither condition is checked at the moment its wait begins.
    int firstChecks = 0;
    int secondChecks = 0;
    bool open = false;
    auto twoGates = [](Host* h, int* first, int* second, bool* flag) -> Routine {
        co_await engine::WaitUntil([first, flag] {
            ++*first;
            return *flag;
        });
        co_await engine::WaitUntil([second] { return ++*second >= 2; });
        h->journal.push_back("through@" + std::to_string(engine::Time::frameCount()));
    };
    host->StartRoutine(twoGates(host, &firstChecks, &secondChecks, &open));
    StepFrames(2);
    open = true;
    StepFrames(3);
    EXPECT_EQ(firstChecks, 3);
    EXPECT_EQ(secondChecks, 2);
    EXPECT_EQ(host->journal.back(), "through@5");

    // Declared ahead of the sequence because the condition reads it through a pointer.
    // StartRoutine has returned and filled it in by the first check, which comes with the next
    // frame.
    engine::RoutineId id;
    auto selfStop = [](Host* h, engine::RoutineId* self) -> Routine {
        co_await engine::WaitUntil([h, self] {
            h->StopRoutine(*self);
            // Returning true says the wait is over, but the stop made just before has to win, or
            // the body would resume.
            return true;
        });
        ADD_FAILURE() << "resumed after its condition ended it";
    };
    id = host->StartRoutine(selfStop(host, &id));
    StepFrames(2);
    EXPECT_EQ(scene->scheduler().RunningRoutines(), 0u);
}

TEST_F(RoutineTest, SequenceMayDestroyItsOwnObject) {
    auto selfDestruct = [](GameObject* owner) -> Routine {
        co_await engine::NextFrame();
        engine::Destroy(owner);
        // The body still runs on after destroying its owner, up to this wait, and must never come
        // back from it.
        co_await engine::NextFrame();
        ADD_FAILURE() << "resumed after its object was destroyed";
    };
    engine::Ref<GameObject> ref(go);
    host->StartRoutine(selfDestruct(go));
    StepFrames(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene->scheduler().RunningRoutines(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    go->SetActive(false);
    // Calling Counting() only makes the sequence; its body first runs inside StartRoutine. A
    // refused start therefore leaves the counter at 0.
    EXPECT_FALSE(host->StartRoutine(host->Counting()).IsValid());
    EXPECT_EQ(host->counter, 0);
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(RoutineTest, InvokeCallsNamedMethodsAfterTheirDelay) {
    int calls = 0;
    host->RegisterMethod("Ping", [&] { ++calls; });
    host->Invoke("Ping", 0.25f);
    host->Invoke("Ping", 0.5f);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    StepFrames(8);
    EXPECT_EQ(calls, 1);
    // The first call ran on frame 8 and the second is due on frame 16, so the cancel comes in time
    // and stepping on to frame 24 adds nothing.
    host->CancelInvoke("Ping");
    StepFrames(16);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(host->IsInvoking("Ping"));
}

// Calls that ran, repeated or invoked themselves again stay cancellable, and only a waiting call
// reads as invoking.
TEST_F(RoutineTest, CancelReachesEveryWaitingCallAfterOthersRan) {
    int pings = 0;
    int ticks = 0;
    host->RegisterMethod("Ping", [&] {
        // Only the first call invokes again, so the calls fall on frames 8 and 16 and then stop;
        // without the condition they would go on for good.
        if (++pings == 1) host->Invoke("Ping", 0.25f);  // once more, from inside the call
    });
    host->RegisterMethod("Tick", [&] { ++ticks; });
    host->Invoke("Ping", 0.25f);
    StepFrames(20);
    EXPECT_EQ(pings, 2);
    EXPECT_FALSE(host->IsInvoking("Ping"));
    host->Invoke("Ping", 0.25f);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    host->CancelInvoke("Ping");
    EXPECT_FALSE(host->IsInvoking("Ping"));
    host->InvokeRepeating("Tick", 0.125f, 0.25f);
    // The first tick comes after 4 frames and the next ones 8 frames apart, so they land on frames
    // 4, 12 and 20.
    StepFrames(4 + 8 * 2);
    EXPECT_EQ(ticks, 3);
    host->CancelInvoke();
    StepFrames(16);
    EXPECT_EQ(pings, 2);
    EXPECT_EQ(ticks, 3);
}

// A call that runs sees the calls that keep waiting past it in the same pass: it can ask about them
// and cancel them.
TEST_F(RoutineTest, ADueCallSeesAndCancelsACallThatWaitedAheadOfIt) {
    Host* other = Create("other")->AddComponent<Host>();
    int later = 0;
    bool seen = false;
    other->RegisterMethod("Later", [&] { ++later; });
    host->RegisterMethod("Now", [&] {
        seen = other->IsInvoking("Later");
        other->CancelInvoke("Later");
    });
    other->Invoke("Later", 0.5f);  // waits ahead of "Now", and past the frame "Now" runs
    // "Now" runs on frame 8, while "Later" is not due until frame 16; stepping to frame 24 would
    // show it if the cancel had missed.
    host->Invoke("Now", 0.25f);
    StepFrames(24);
    EXPECT_TRUE(seen);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(other->IsInvoking("Later"));
}

// Waits ended long before their time (stopped, cancelled, owner destroyed) never run, read as
// ended at once, and the waits around them keep their order.
TEST_F(RoutineTest, WaitsEndedBeforeTheirTimeStayEndedAndTheOthersKeepTheirOrder) {
    GameObject* doomed = Create("doomed");
    Host* gone = doomed->AddComponent<Host>();
    int checks = 0;
    // Would open on its 101st check, far beyond the 32 frames stepped here, so only StopRoutine
    // can end this wait.
    auto gate = [](int* count) -> Routine { co_await engine::WaitUntil([count] { return ++*count > 100; }); };
    host->RegisterMethod("A",
                         [&] { host->journal.push_back("A@" + std::to_string(engine::Time::frameCount())); });
    host->RegisterMethod("B", [&] { host->journal.push_back("B"); });
    gone->RegisterMethod("C", [&] { host->journal.push_back("C"); });
    host->Invoke("A", 0.5f);
    host->Invoke("B", 0.25f);
    gone->Invoke("C", 0.5f);
    const engine::RoutineId stopped = host->StartRoutine(host->Steps("stopped", 0.25));
    const engine::RoutineId gated = host->StartRoutine(gate(&checks));
    host->StartRoutine(host->Steps("kept", 0.5));
    StepFrames(2);
    host->CancelInvoke("B");
    host->StopRoutine(stopped);
    host->StopRoutine(gated);
    engine::Destroy(doomed);
    EXPECT_FALSE(host->IsInvoking("B"));
    EXPECT_TRUE(host->IsInvoking("A"));
    // Only "kept" is counted: "A" is still waiting too, but a call made by Invoke is not a running
    // sequence.
    EXPECT_EQ(scene->scheduler().RunningRoutines(), 1u);
    const int checksWhenStopped = checks;
    host->journal.clear();
    StepFrames(30);
    std::erase(host->journal, "update");
    // Both fall due on frame 16, and "A" comes first because it began waiting first. Delayed calls
    // and sequences thus share one order.
    EXPECT_EQ(host->journal, (Journal{"A@16", "kept.end@16"}));
    EXPECT_EQ(checks, checksWhenStopped);
    EXPECT_FALSE(host->IsInvoking("A"));
}

// Many waits of several lengths, some ended early: each frame the due ones resume in the order they
// began waiting, past runs of entries that are not due.
TEST_F(RoutineTest, AMixOfManyWaitsResumesInTheOrderTheyBeganWaiting) {
    // In frames these are 8, 1, 16, 4, 1 and 8, as a zero wait still takes one frame.
    const double delays[] = {0.25, 0.03125, 0.5, 0.125, 0.0, 0.25};
    constexpr int kWaits = 40;
    std::vector<engine::RoutineId> ids;
    for (int i = 0; i < kWaits; ++i)
        ids.push_back(host->StartRoutine(host->Steps("r" + std::to_string(i), delays[i % 6])));
    for (int i = 0; i < kWaits; i += 7)
        host->StopRoutine(ids[static_cast<size_t>(i)]);
    host->journal.clear();
    // One frame more than the longest wait of 16, so anything resuming late would show up as well.
    StepFrames(17);
    std::erase(host->journal, "update");
    Journal expected;
    // Frames on the outside and starting order on the inside give the order wanted: r1 (one frame)
    // and r4 (zero) both end on frame 1, in that order. The multiples of 7 are left out since they
    // were stopped above.
    for (int frame = 1; frame <= 17; ++frame) {
        for (int i = 0; i < kWaits; ++i) {
            const int dueFrame = std::max(1, static_cast<int>(delays[i % 6] * 32));  // steps of 1/32 s
            if (i % 7 != 0 && dueFrame == frame)
                expected.push_back("r" + std::to_string(i) + ".end@" + std::to_string(frame));
        }
    }
    EXPECT_EQ(host->journal, expected);
}

TEST_F(RoutineTest, InvokeRepeatingAndDroppedOnDestroy) {
    int calls = 0;
    host->RegisterMethod("Tick", [&] { ++calls; });
    host->InvokeRepeating("Tick", 0.125f, 0.25f);
    StepFrames(4 + 8 * 2);
    EXPECT_EQ(calls, 3);
    engine::Destroy(go);
    // Ticks would have followed on frames 28 and 36, both within these 16 frames.
    StepFrames(16);
    EXPECT_EQ(calls, 3);
}

TEST_F(RoutineTest, SendMessageReachesEveryReceiverAndReportsNone) {
    std::vector<int> received;
    host->RegisterMethod("Hit",
                         [&](const engine::MethodArg& arg) { received.push_back(std::get<int>(arg)); });
    Host* second = go->AddComponent<Host>();
    second->RegisterMethod("Hit", [&](const engine::MethodArg&) { received.push_back(-1); });
    // Both components on the object receive the message in the order they were added. The first
    // handler reads the argument as an int, so the value sent has to be one.
    EXPECT_TRUE(go->SendMessage("Hit", 4));
    EXPECT_EQ(received, (std::vector<int>{4, -1}));
    EXPECT_FALSE(go->SendMessage("Miss"));
    EXPECT_TRUE(log.Contains("Miss"));
}

}  // namespace
