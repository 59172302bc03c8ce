/*
 * Drives an animator frame by frame and checks which state it plays, how far it has got and in
 * which frame each clip event arrives. The fixture registers clips, then a controller that names
 * them, and binds the animator last, because binding takes the clips as the table holds them at
 * that moment. Events reach a probe on the same game object, which notes the frame and can run a
 * hook that plays, rebinds or destroys in the middle of delivery. Play and trigger requests made
 * between steps take effect in the next stepped frame, so the expected numbers count from there.
 */
#include "engine/media/Animator.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/engine/media/MediaFixture.h"

namespace {

using engine::AnimationClip;
using engine::AnimationClipTable;
using engine::AnimationEvent;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorState;
using engine::MethodArg;

// Records the animation events it receives with the frame they arrived in.
class EventProbe final : public engine::Component {
public:
    struct Call {
        std::string name;
        int frame;
        MethodArg arg;
    };
    std::vector<Call> calls;
    // Optional hook for reacting from inside delivery. It may be empty, and tests replace or clear
    // it between steps.
    std::function<void(const std::string&)> onCall;

    // Registers one handler per name. Each handler copies its name and records the call before
    // running the hook, so a hook that destroys or rebinds the model cannot lose the entry.
    explicit EventProbe(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            RegisterMethod(name, [this, name](const MethodArg& arg) {
                calls.push_back({name, engine::Time::frameCount(), arg});
                if (onCall) onCall(name);
            });
    }
    // Frames are in order of arrival, with one entry per call, so a double delivery shows up as a
    // repeated number. The result is empty if the event did not arrive.
    [[nodiscard]] std::vector<int> FramesOf(const std::string& name) const {
        std::vector<int> frames;
        for (const Call& c : calls)
            if (c.name == name) frames.push_back(c.frame);
        return frames;
    }
};

// One second loops and one-shots with events at known times; frames are 1/32 s, so an event at t
// seconds into a state started in frame f arrives in frame f + ceil(32 t) − 1 (and f for t = 0).
class AnimatorTest : public media_testing::MediaTest {
protected:
    // The order matters: the base fixture first, then clips, then the controller, and
    // SetController last, since it looks up both tables. Tests that change a clip afterwards must
    // bind again to see it.
    void SetUp() override {
        MediaTest::SetUp();
        // Registering a name a second time replaces the clip for later bindings; several tests
        // rely on this to swap "run" or "flip".
        AnimationClipTable::Register({"run", 1.0f, true, {{0.0f, "Begin", {}}, {0.25f, "Step", {}}}});
        AnimationClipTable::Register({"shoot", 1.0f, false, {{0.0f, "Aim", {}}, {0.5f, "Fire", 3}}});
        AnimationClipTable::Register({"flip", 0.5f, false, {{0.25f, "Land", std::string("soft")}}});
        AnimatorController controller;
        controller.name = "Troop";
        controller.parameters = {{"Running_Straight_Multiplier", engine::AnimatorParameterType::Float, 1.0f},
                                 {"Jump", engine::AnimatorParameterType::Trigger, 0.0f}};
        engine::AnimatorLayer layer;
        // Idle names a clip that is not registered, so it fires no events and counts as 1 s long.
        // Flip has an exit: at normalized time 1.0 it goes to Run with no fade.
        layer.states = {
            AnimatorState{"Idle", "missing", 1.0f, "", std::nullopt},
            AnimatorState{"Run", "run", 1.0f, "Running_Straight_Multiplier", std::nullopt},
            AnimatorState{"Shoot1", "shoot", 1.0f, "", std::nullopt},
            AnimatorState{"Flip", "flip", 1.0f, "", engine::AnimatorExitTransition{"Run", 1.0f, 0.0f}}};
        layer.defaultState = "Idle";
        // The fade of 0.25 is a share of the length of the state being left: from Idle, 0.25 of 1
        // s is 8 frames.
        layer.triggers = {{"Jump", "Flip", "", 0.25f, 0.0f}};
        controller.layers = {layer};
        engine::AnimatorControllerTable::Register(controller);

        engine::GameObject* model = Create("Model");
        probe =
            model->AddComponent<EventProbe>(std::vector<std::string>{"Begin", "Step", "Aim", "Fire", "Land"});
        animator = model->AddComponent<Animator>();
        ASSERT_TRUE(animator->SetController("Troop"));
    }

    EventProbe* probe = nullptr;
    Animator* animator = nullptr;
};

// Run starts in frame 2, so Step at 0.25 s arrives in frame 2 + 8 − 1 = 9 and then every 32
// frames. The second Begin falls on the wrap at 1 s, in frame 2 + 32 − 1 = 33. Normalized time
// keeps counting whole loops: 96 frames give 3.0, not 0.
TEST_F(AnimatorTest, LoopingClipFiresEachEventOncePerLoop) {
    StepFrames(1);
    animator->Play("Run");
    StepFrames(96);  // frames 2–97 play 3 s of the loop
    EXPECT_EQ(probe->FramesOf("Begin"), (std::vector<int>{2, 33, 65, 97}));
    EXPECT_EQ(probe->FramesOf("Step"), (std::vector<int>{9, 41, 73}));
    EXPECT_FLOAT_EQ(animator->GetCurrentState().normalizedTime, 3.0f);
}

// NaN compares false with every time, so such an event has no place in the order of the clip. It
// must neither fire nor disturb Begin and Step, whose frames are the same as for the plain clip.
TEST_F(AnimatorTest, AnEventWithNoTimeNeverFiresAndLeavesTheOthersOfItsClip) {
    AnimationClipTable::Register(
        {"run",
         1.0f,
         true,
         {{0.0f, "Begin", {}}, {0.25f, "Step", {}}, {std::numeric_limits<float>::quiet_NaN(), "Land", {}}}});
    // The animator still holds the "run" clip from SetUp; without this second binding the NaN
    // event would not be under test.
    ASSERT_TRUE(animator->SetController("Troop"));
    StepFrames(1);
    animator->Play("Run");
    StepFrames(96);
    EXPECT_EQ(probe->FramesOf("Begin"), (std::vector<int>{2, 33, 65, 97}));
    EXPECT_EQ(probe->FramesOf("Step"), (std::vector<int>{9, 41, 73}));
    EXPECT_TRUE(probe->FramesOf("Land").empty());
}

TEST_F(AnimatorTest, EventAtTimeZeroFiresOnceWhenTheStateStarts) {
    animator->Play("Shoot1");
    StepFrames(1);
    EXPECT_EQ(probe->FramesOf("Aim"), (std::vector<int>{1}));
    StepFrames(64);  // a non-looping clip does not fire again after its end
    EXPECT_EQ(probe->FramesOf("Aim").size(), 1u);
    // Fire sits at 0.5 s of a state started in frame 1: 1 + 16 − 1 = 16.
    EXPECT_EQ(probe->FramesOf("Fire"), (std::vector<int>{16}));
}

// Each layer plays its own states' clips, rates and exits.
TEST_F(AnimatorTest, LayersPlayTheirOwnStates) {
    AnimatorController controller;
    controller.name = "Layered";
    controller.parameters = {{"Upper_Speed", engine::AnimatorParameterType::Float, 2.0f}};
    engine::AnimatorLayer legs;
    legs.states = {AnimatorState{"Idle", "missing", 1.0f, "", std::nullopt},
                   AnimatorState{"Run", "run", 1.0f, "", std::nullopt}};
    legs.defaultState = "Run";
    engine::AnimatorLayer arms;
    arms.name = "Upper";
    // Here "Land" is the name of a state that plays "flip", not the event of that name. Shoot1
    // runs at rate 2, so its 1 s clip ends after 0.5 s, in frame 16, and its exit moves this layer
    // to Land with no fade.
    arms.states = {AnimatorState{"Shoot1", "shoot", 1.0f, "Upper_Speed",
                                 engine::AnimatorExitTransition{"Land", 1.0f, 0.0f}},
                   AnimatorState{"Land", "flip", 1.0f, "", std::nullopt}};
    controller.layers = {legs, arms};
    engine::AnimatorControllerTable::Register(controller);
    ASSERT_TRUE(animator->SetController("Layered"));
    // Both layers start in their default or first state without a Play call. Step arrives in frame
    // 1 + 8 − 1 = 8; Fire at 0.5 s of clip time takes 0.25 s at rate 2, so it lands in frame 8 as
    // well.
    StepFrames(16);
    EXPECT_EQ(probe->FramesOf("Step"), (std::vector<int>{8}));
    EXPECT_EQ(probe->FramesOf("Fire"), (std::vector<int>{8}));  // at twice the rate
    EXPECT_EQ(animator->GetCurrentState(0).name, "Run");
    EXPECT_TRUE(animator->GetCurrentState(0).loop);
    EXPECT_EQ(animator->GetCurrentState(1).name, "Land");
    EXPECT_FLOAT_EQ(animator->GetCurrentState(1).length, 0.5f);
}

// Shoot1 lasts 1 s, so the normalized start equals seconds into the clip. The state starts in
// frame 2: from 0.25, Fire at 0.5 s is 8 frames off and arrives in frame 2 + 8 − 1 = 9. A start of
// exactly 0.5 still fires, in frame 2, while 0.6 is already past it.
struct StartCase {
    float normalizedStart;
    int fireFrame;  // 0: the event does not fire
};

class CrossFadeStartTest : public AnimatorTest, public testing::WithParamInterface<StartCase> {};

TEST_P(CrossFadeStartTest, EventsBeforeTheNormalizedStartDoNotFire) {
    animator->Play("Run");
    StepFrames(1);
    animator->CrossFade("Shoot1", 0.15f, 0, GetParam().normalizedStart);
    // 40 frames are 1.25 s, longer than both the fade and the clip, so Shoot1 is the current state
    // and a Fire that is due has arrived.
    StepFrames(40);
    const std::vector<int> expected =
        GetParam().fireFrame ? std::vector<int>{GetParam().fireFrame} : std::vector<int>{};
    EXPECT_EQ(probe->FramesOf("Fire"), expected);
    // Aim sits at time 0, so a start above 0 skips it.
    EXPECT_EQ(probe->FramesOf("Aim").empty(), GetParam().normalizedStart > 0);
    EXPECT_EQ(animator->GetCurrentState().name, "Shoot1");
}

INSTANTIATE_TEST_SUITE_P(Starts, CrossFadeStartTest,
                         testing::Values(StartCase{0.0f, 17}, StartCase{0.25f, 9}, StartCase{0.5f, 2},
                                         StartCase{0.6f, 0}));

// The two factors multiply. Step is due after 0.25 s of clip time, which is 8 frames at rate 1, 4
// at rate 2 and 16 at rate 0.5. A stepFrame of 0 means no Step within the 16 frames played, as at
// rate 0.
struct RateCase {
    float animatorSpeed;
    float multiplier;  // the state's speed parameter
    int stepFrame;     // frame of the first "Step" (0.25 s into the clip)
};

class AnimatorRateTest : public AnimatorTest, public testing::WithParamInterface<RateCase> {};

TEST_P(AnimatorRateTest, SpeedAndSpeedParameterScaleTheRate) {
    animator->speed = GetParam().animatorSpeed;
    animator->SetFloat("Running_Straight_Multiplier", GetParam().multiplier);
    animator->Play("Run");
    // 16 is the least that works here: at rate 0.5 Step arrives in the very last frame.
    StepFrames(16);
    EXPECT_EQ(probe->FramesOf("Step").empty() ? 0 : probe->FramesOf("Step").front(), GetParam().stepFrame);
    EXPECT_FLOAT_EQ(animator->GetCurrentState().normalizedTime,
                    16 * kStep * GetParam().animatorSpeed * GetParam().multiplier);
}

INSTANTIATE_TEST_SUITE_P(Rates, AnimatorRateTest,
                         testing::Values(RateCase{1.0f, 1.0f, 8}, RateCase{2.0f, 1.0f, 4},
                                         RateCase{1.0f, 2.0f, 4}, RateCase{0.5f, 1.0f, 16},
                                         RateCase{0.0f, 1.0f, 0}));

// Ids and names address the same stored value, so a write through one must be read back through
// the other.
TEST_F(AnimatorTest, AParameterSetByIdIsTheOneSetByName) {
    const std::string name = "Running_Straight_Multiplier";
    const int id = Animator::StringToHash(name);
    EXPECT_EQ(Animator::StringToHash(name), id);
    EXPECT_NE(Animator::StringToHash("Jump"), id);
    animator->SetFloat(id, 2.0f);
    EXPECT_EQ(animator->GetFloat(name), 2.0f);
    // Values are kept to the bit, whichever way they are written.
    animator->SetFloat(name, -0.0f);
    // Since -0.0f == 0.0f, an ordinary comparison could not tell these writes apart, and a setter
    // that skipped "equal" values would keep the old sign. Only the sign bit shows it.
    EXPECT_TRUE(std::signbit(animator->GetFloat(id)));
    animator->SetFloat(id, 0.0f);
    EXPECT_FALSE(std::signbit(animator->GetFloat(name)));
    animator->SetFloat(id, 2.0f);
    animator->Play("Run");
    StepFrames(16);
    EXPECT_FLOAT_EQ(animator->GetCurrentState().normalizedTime, 16 * kStep * 2.0f);
    // An id names the same parameter after the controller is bound again.
    ASSERT_TRUE(animator->SetController("Troop"));
    // Binding resets the parameter from 2 to the controller's default of 1, while the id stays
    // valid.
    EXPECT_EQ(animator->GetFloat(id), 1.0f);
    // A parameter of another type or one the controller lacks: logged as by name, nothing changes.
    animator->SetFloat(Animator::StringToHash("Jump"), 5.0f);
    animator->SetFloat(Animator::StringToHash("Nope"), 5.0f);
    EXPECT_TRUE(log.Contains("animator 'Model' cannot set float parameter 'Jump': it has none"));
    EXPECT_TRUE(log.Contains("animator 'Model' cannot set float parameter 'Nope': it has none"));
    // Reading a parameter that the controller lacks gives 0.
    EXPECT_EQ(animator->GetFloat(Animator::StringToHash("Nope")), 0.0f);
    EXPECT_EQ(animator->GetFloat(id), 1.0f);
}

TEST_F(AnimatorTest, EventsPassTheirArgument) {
    animator->Play("Shoot1");
    animator->Play("Flip");  // the later request wins within a frame
    // Land arrives in frame 8. Flip ends in frame 16 and leaves for Run, whose Begin would come
    // one frame later, so exactly one call is recorded.
    StepFrames(16);
    ASSERT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(probe->calls[0].name, "Land");
    EXPECT_EQ(std::get<std::string>(probe->calls[0].arg), "soft");
    // From 0.4 s, Fire at 0.5 s is 3.2 frames away and arrives in the fourth, which makes it the
    // last call.
    animator->Play("Shoot1", 0, 0.4f);
    StepFrames(4);
    EXPECT_EQ(std::get<int>(probe->calls.back().arg), 3);
}

// The trigger is taken in frame 2, and Flip advances from that frame on while it fades in. Its
// Land is therefore due in frame 2 + 8 − 1 = 9, and its end in frame 2 + 16 − 1 = 17. Run gets its
// first advance in frame 18, where Begin fires.
TEST_F(AnimatorTest, TriggerCrossFadesToItsTargetAndExitTimeReturnsToRun) {
    StepFrames(1);
    animator->SetTrigger("Jump");
    StepFrames(1);
    EXPECT_TRUE(animator->IsInTransition());
    // During a fade the state being left remains the current one, and the target is reported as
    // the next.
    EXPECT_EQ(animator->GetCurrentState().name, "Idle");
    EXPECT_EQ(animator->GetNextState().name, "Flip");
    StepFrames(8);  // 0.25 of Idle's 1 s length
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->GetCurrentState().name, "Flip");
    StepFrames(7);  // Flip (0.5 s) reaches its end and leaves for Run at once
    EXPECT_EQ(animator->GetCurrentState().name, "Run");
    EXPECT_EQ(probe->FramesOf("Land"), (std::vector<int>{9}));
    StepFrames(1);  // Run's first advance
    EXPECT_EQ(probe->FramesOf("Begin"), (std::vector<int>{18}));
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndChangeNothing) {
    animator->Play("Run");
    StepFrames(1);
    animator->CrossFade("Swim", 0.1f);
    animator->Play("Run", 3);
    animator->SetFloat("Nope", 2.0f);
    animator->SetTrigger("Running_Straight_Multiplier");
    EXPECT_TRUE(log.Contains("engine: animator 'Model' has no state 'Swim'"));
    EXPECT_TRUE(log.Contains("has no layer 3"));
    // One message is for the unknown 'Nope' and one for SetTrigger on a Float parameter: a wrong
    // type is reported just like a missing name.
    EXPECT_EQ(log.Count("parameter"), 2);
    EXPECT_TRUE(log.Contains("state 'Idle' plays unknown clip 'missing'"));
    EXPECT_EQ(animator->GetCurrentState().name, "Run");
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FALSE(animator->HasState(0, "Swim"));
    // Layer -1 is accepted here and finds Flip, whereas Play refuses layer 3.
    EXPECT_TRUE(animator->HasState(-1, "Flip"));

    // With no controller bound, Play logs and does nothing, and the current state reads as an
    // empty record instead of failing.
    auto* bare = Create("Bare")->AddComponent<Animator>();
    bare->Play("Run");
    EXPECT_FALSE(bare->SetController("Nope"));
    EXPECT_TRUE(log.Contains("animator 'Bare' has no controller to play 'Run'"));
    EXPECT_TRUE(log.Contains("animator 'Bare': no controller 'Nope'"));
    EXPECT_EQ(bare->GetCurrentState().name, "");
}

TEST_F(AnimatorTest, BothStatesFireDuringACrossFade) {
    animator->Play("Run", 0, 0.2f);
    StepFrames(1);
    animator->CrossFade("Shoot1", 0.5f);  // half a second: Run's Step at 0.25 s still fires
    StepFrames(2);
    EXPECT_EQ(probe->FramesOf("Aim"), (std::vector<int>{2}));
    EXPECT_EQ(probe->FramesOf("Step"), (std::vector<int>{2}));
}

// At speed 40 one frame covers 40 / 32 = 1.25 s, so Aim and Fire are both due in it. Once Aim's
// receiver plays Flip, the rest of the events collected for Shoot1 must be dropped.
TEST_F(AnimatorTest, ReceiverThatChangesStateDropsTheRestOfTheFrame) {
    probe->onCall = [this](const std::string& name) {
        if (name == "Aim") animator->Play("Flip");
    };
    animator->Play("Shoot1", 0, 0.0f);
    animator->speed = 40.0f;  // one frame spans Aim and Fire
    StepFrames(1);
    EXPECT_EQ(probe->FramesOf("Fire").size(), 0u);
    EXPECT_EQ(animator->GetCurrentState().name, "Flip");
}

// The receiver replaces "flip" with a clip without events and binds again while Land is being
// delivered. The argument is read after that, so delivery must keep it alive even though the table
// and the animator have let go of the old clip.
TEST_F(AnimatorTest, AnEventOutlivesARebindByItsReceiverWhenTheTableDropsItsClip) {
    std::string seen;
    // A second probe on the same object, built with no names so that it holds just the handler
    // added below. Both probes receive Land.
    auto* rebinder = animator->gameObject().AddComponent<EventProbe>(std::vector<std::string>{});
    rebinder->RegisterMethod("Land", [&](const MethodArg& arg) {
        AnimationClipTable::Register({"flip", 0.5f, false, {}});
        animator->SetController("Troop");
        seen = std::get<std::string>(arg);
    });
    animator->Play("Flip");
    StepFrames(16);
    EXPECT_EQ(seen, "soft");
    EXPECT_EQ(probe->FramesOf("Land").size(), 1u);
    // Binding again put the animator back in the default state.
    EXPECT_EQ(animator->GetCurrentState().name, "Idle");
}

// Animators of one controller play what the clip table held when each was last bound.
TEST_F(AnimatorTest, AnimatorsOfOneControllerEachKeepTheClipsTheyWereBoundTo) {
    Animator* other = Create("Other")->AddComponent<Animator>();
    ASSERT_TRUE(other->SetController("Troop"));
    // Swapped between two bindings: animator and other keep the 1 s clip with Step, while later
    // gets this 2 s clip with no events. After 16 frames, 0.5 s, they stand at 0.5 and 0.25.
    AnimationClipTable::Register({"run", 2.0f, true, {}});
    Animator* later = Create("Later")->AddComponent<Animator>();
    ASSERT_TRUE(later->SetController("Troop"));
    for (Animator* a : {animator, other, later})
        a->Play("Run");
    StepFrames(16);
    EXPECT_FLOAT_EQ(animator->GetCurrentState().length, 1.0f);
    EXPECT_FLOAT_EQ(other->GetCurrentState().normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(later->GetCurrentState().length, 2.0f);
    EXPECT_FLOAT_EQ(later->GetCurrentState().normalizedTime, 0.25f);
    EXPECT_EQ(probe->FramesOf("Step"), (std::vector<int>{8}));
    // Bound again, the first plays the new clip; the second keeps the old one until it is too.
    ASSERT_TRUE(animator->SetController("Troop"));
    animator->Play("Run");
    StepFrames(16);
    EXPECT_FLOAT_EQ(animator->GetCurrentState().length, 2.0f);
    EXPECT_FLOAT_EQ(other->GetCurrentState().length, 1.0f);
    // Still the single Step of the first run: the new clip has no events, whereas the old one
    // would have added a Step in frame 24.
    EXPECT_EQ(probe->FramesOf("Step"), (std::vector<int>{8}));
}

// Speed 40 makes Aim and Fire due in the same frame. Destroying the model on Aim must hold back
// Fire at once, not just from the next frame on.
TEST_F(AnimatorTest, ReceiverThatDestroysTheModelStopsEvents) {
    int received = 0;  // the probe itself is freed at the end of the frame
    probe->onCall = [this, &received](const std::string&) {
        ++received;
        engine::Destroy(&animator->gameObject());
    };
    animator->Play("Shoot1");
    animator->speed = 40.0f;
    StepFrames(3);
    EXPECT_EQ(received, 1);
}

// Triggers are looked at during a frame's advance and events are delivered after it, so a trigger
// set by Begin waits one frame. The quiet frames before, and the second SetTrigger at the end,
// check that an idle stretch does not make the animator miss a later trigger.
TEST_F(AnimatorTest, ATriggerSetByAnEventOrAfterQuietFramesIsTakenTheNextFrame) {
    StepFrames(20);  // many frames with no trigger set
    probe->onCall = [this](const std::string& name) {
        if (name == "Begin") animator->SetTrigger("Jump");
    };
    animator->Play("Run");
    StepFrames(1);  // Run's Begin sets the trigger after the frame's advance
    EXPECT_FALSE(animator->IsInTransition());
    // Without this, Begin would set Jump again as soon as Flip returns to Run.
    probe->onCall = nullptr;
    StepFrames(1);
    EXPECT_EQ(animator->GetNextState().name, "Flip");
    // Long enough for the 8 frames of fade and the 16 frames of Flip, so the second trigger is set
    // while Run plays again.
    StepFrames(40);
    animator->SetTrigger("Jump");
    StepFrames(1);
    EXPECT_EQ(animator->GetNextState().name, "Flip");
}

// m0 is delivered first and, from inside its event, destroys model m5 and m9's animator and
// creates another. The two destroyed ones must not fire in that frame, the new one must wait for
// the next, and the others keep their creation order.
TEST_F(AnimatorTest, AnimatorsDestroyedOrCreatedByAnEventWaitOutTheFrameInCreationOrder) {
    std::vector<std::string> order;
    std::vector<engine::GameObject*> models;
    const auto add = [&](const std::string& name) {
        engine::GameObject* model = Create(name.c_str());
        auto* listener = model->AddComponent<EventProbe>(std::vector<std::string>{"Begin"});
        // The name is captured by value because the caller passes a temporary string.
        listener->onCall = [&order, name](const std::string&) { order.push_back(name); };
        auto* a = model->AddComponent<Animator>();
        a->SetController("Troop");
        a->Play("Run");
        models.push_back(model);
        return listener;
    };
    for (int i = 0; i < 12; ++i)
        add("m" + std::to_string(i));
    models[0]->GetComponent<EventProbe>()->onCall = [&](const std::string&) {
        order.push_back("m0");
        // In the first frame m0 is the first entry, so the size is 1 and the changes are made. In
        // the second round "late" is already in the list when m0 fires, so they are not repeated.
        if (order.size() > 1) return;
        engine::Destroy(models[5]);
        engine::Destroy(models[9]->GetComponent<Animator>());
        add("late");
    };
    StepFrames(1);
    EXPECT_EQ(order,
              (std::vector<std::string>{"m0", "m1", "m2", "m3", "m4", "m6", "m7", "m8", "m10", "m11"}));
    order.clear();
    // These are frames 2 to 32. The late animator starts in frame 2, and the others reach 1 s in
    // frame 1 + 32 − 1 = 32. The second Begin of the late one would come in frame 33, so it
    // appears once.
    StepFrames(31);  // the late one starts; a second after their start the others loop
    EXPECT_EQ(order, (std::vector<std::string>{"late", "m0", "m1", "m2", "m3", "m4", "m6", "m7", "m8", "m10",
                                               "m11"}));
}

// By default, turning the object off and on returns to Idle and also resets parameters, here from
// 3 to 1. With keepStateOnDisable set, the state and its time survive instead.
TEST_F(AnimatorTest, ReenablingRestartsTheDefaultStateUnlessKept) {
    animator->Play("Run");
    animator->SetFloat("Running_Straight_Multiplier", 3.0f);
    animator->gameObject().SetActive(false);
    animator->gameObject().SetActive(true);
    EXPECT_EQ(animator->GetCurrentState().name, "Idle");
    EXPECT_FLOAT_EQ(animator->GetFloat("Running_Straight_Multiplier"), 1.0f);

    animator->keepStateOnDisable = true;
    animator->Play("Run");
    animator->SetEnabled(false);
    StepFrames(4);  // a disabled animator does not advance
    animator->SetEnabled(true);
    EXPECT_EQ(animator->GetCurrentState().name, "Run");
    EXPECT_FLOAT_EQ(animator->GetCurrentState().normalizedTime, 0.0f);
}

}  // namespace
