/*
 * Runs the simulated sign-in against a stepped scene, so its delay is measured in frames instead
 * of real time. The SignIn helper starts one attempt, steps until the callback sets `answered` and
 * returns the number of frames taken. It does not clear that flag, so a test that signs in again
 * has to do so first.
 */
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/Services.h"
#include "platform/SimulatedSignIn.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

class SimulatedSignInTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sim = Services::InstallSimulated();
        // Needs both the scene from the base SetUp and the services installed just above, hence
        // the order.
        Services::AttachScene(*scene);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Services::Reset();
    }
    // Signs in and steps up to `frames` frames; the frames it took, or none.
    std::optional<int> SignIn(int frames = 200) {
        Services::SignIn().Authenticate([this](bool ok, const SignInUser& signedIn) {
            success = ok;
            user = signedIn;
            where = std::this_thread::get_id();
            answered = true;
        });
        // Counts from 1, so the result is the number of frames stepped when the answer was seen:
        // 48 × 1/32 s = 1.5 s.
        for (int i = 1; i <= frames; ++i) {
            StepFrames(1);
            if (answered) return i;
        }
        return std::nullopt;
    }

    SimulatedServices sim;
    bool answered = false;
    bool success = false;
    SignInUser user;
    std::thread::id where;
};

TEST_F(SimulatedSignInTest, TheDefaultUserSignsInAfterOneAndAHalfSecondsOnTheServiceThread) {
    EXPECT_EQ(SignIn(), 48) << "1.5 s at 1/32 s a frame";
    EXPECT_TRUE(success);
    EXPECT_EQ(user.id, "g-sim-0001");
    EXPECT_EQ(where, sim.signIn->ThreadId());
    EXPECT_EQ(sim.journal->Calls("signin").back(), (JournalEntry{"signin", "answer", "Success g-sim-0001"}));
}

TEST_F(SimulatedSignInTest, ScriptedFailureAndHang) {
    sim.signIn->AnswerFailure();
    ASSERT_TRUE(SignIn());
    EXPECT_FALSE(success);
    // A failed attempt hands over a default user, not the one from an earlier script.
    EXPECT_EQ(user, SignInUser{});
    // Left true, this would make the next SignIn return after its first frame, answered or not.
    answered = false;
    sim.signIn->Hang();
    // 400 frames are 12.5 s, far beyond the usual 1.5 s, so no answer here means hanging and not
    // slowness.
    EXPECT_FALSE(SignIn(400));
    sim.signIn->AnswerSuccess({"p-42", "Ann", "img"});
    answered = false;
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(user, (SignInUser{"p-42", "Ann", "img"}));
}

}  // namespace
}  // namespace platform
