/*
 * Exercises SocialHelper's sign-in against a simulated service whose answer each test picks:
 * success, failure or none at all. Calls made through the helper show up in the journal, callbacks
 * land in answers, and saved users go to the preferences. An answer needs frames to arrive, so a
 * test starts a sign-in, waits, and only then looks. stateAuthent reads 2 while a sign-in runs, 1
 * after a success and -1 after a failure; flagAuthent holds the action waiting for it, or -1.
 */
#include "sdk/SocialHelper.h"

#include <thread>
#include <tuple>
#include <vector>

#include "platform/SimulatedSignIn.h"
#include "tests/sdk/SdkFixture.h"

namespace kalvo::sdk {
namespace {

using Answer = std::tuple<int, std::string, std::string, std::string>;

class SocialHelperTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        helper = Spawn<SocialHelper>("SocialHelper");
    }
    void SignIn() {
        helper->authentSocial(
            [this](int status, const std::string& id, const std::string& name, const std::string& image) {
                // Answers are appended rather than overwritten, so a callback that ran twice would
                // show up as a second entry.
                answers.emplace_back(status, id, name, image);
                where = std::this_thread::get_id();
            });
    }
    // 1.5 s of frames and a little more.
    void Wait() { StepFrames(60); }

    SocialHelper* helper = nullptr;
    std::vector<Answer> answers;
    std::thread::id where;
};

TEST_F(SocialHelperTest, CreationInitialisesAndActivatesTheSdkOnce) {
    EXPECT_EQ(sim.journal->Count("signin", "initialize"), 1);
    EXPECT_EQ(sim.journal->Count("signin", "activate"), 1);
    // A second helper must neither take over Instance nor initialise the SDK again.
    Spawn<SocialHelper>("Second");
    StepFrames(1);
    EXPECT_EQ(SocialHelper::Instance, helper);
    EXPECT_EQ(sim.journal->Count("signin", "initialize"), 1);
    EXPECT_FALSE(SocialHelper::checkGamePlayInstalled());
    EXPECT_TRUE(log.Contains("mysdk: checkGamePlayInstalled"));
}

TEST_F(SocialHelperTest, ASuccessSavesTheUserAndAnswersOnTheMainThread) {
    SignIn();
    EXPECT_EQ(helper->stateAuthent, 2);
    EXPECT_TRUE(log.Contains("mysdk: authentSocial 1"));
    Wait();
    ASSERT_EQ(answers.size(), 1u);
    const platform::SignInUser user = platform::SimulatedSignIn::DefaultUser();
    EXPECT_EQ(answers[0], (Answer{1, user.id, user.name, user.image}));
    // The callback stored the thread it ran on; it has to be the one stepping the frames.
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_TRUE(log.Contains("mysdk: authentSocial = True"));
    EXPECT_EQ(helper->stateAuthent, 1);
    EXPECT_EQ(prefs().GetInt("mem_login_game_user", 0), 1);
    EXPECT_EQ(prefs().GetString("GameUserId"), "g-sim-0001");
    EXPECT_EQ(prefs().GetString("GameUserName"), user.name);
}

TEST_F(SocialHelperTest, FailuresAndOneCharacterIdsAnswerZeroOnceAndDropThePendingAction) {
    sim.signIn->AnswerFailure();
    // Without a signed-in user the score cannot be sent, so it is kept as the pending action and a
    // sign-in starts.
    helper->submitScore(LEADER_BOARD_TYPE::TYPE_LEVEL, 50);
    SignIn();  // while signing in: no second request
    Wait();
    EXPECT_EQ(answers, (std::vector<Answer>{{0, "", "", ""}}));
    EXPECT_EQ(sim.journal->Count("signin", "authenticate"), 2);
    EXPECT_EQ(helper->stateAuthent, -1);
    EXPECT_EQ(helper->flagAuthent, -1);
    // The pending score is dropped with the failed sign-in, not kept for a later one.
    EXPECT_EQ(sim.journal->Count("signin", "reportScore"), 0);

    // The service reports success here, but the id "x" has one character, so it is answered as a
    // failure with empty texts and nothing is saved.
    sim.signIn->AnswerSuccess({"x", "Short", ""});
    answers.clear();
    SignIn();
    Wait();
    EXPECT_EQ(answers, (std::vector<Answer>{{0, "", "", ""}}));
    EXPECT_TRUE(log.Contains("mysdk: authentSocial = False"));
    EXPECT_FALSE(prefs().HasKey("GameUserId"));
}

TEST_F(SocialHelperTest, APendingScoreRunsOnceAfterTheSignInAndLaterOnesGoStraightThrough) {
    helper->submitScore(LEADER_BOARD_TYPE::TYPE_LEVEL, 50);
    EXPECT_EQ(helper->flagAuthent, 1);
    // The pending score keeps its place: after the sign-in the score is reported and the
    // leaderboard is not shown.
    helper->showLeaderBoard();  // a sign-in runs: nothing more
    Wait();
    EXPECT_EQ(sim.journal->Count("signin", "authenticate"), 1);
    EXPECT_EQ(sim.journal->Count("signin", "reportScore"), 1);
    EXPECT_EQ(sim.journal->Count("signin", "showLeaderboard"), 0);
    EXPECT_EQ(helper->flagAuthent, -1);
    // Signed in now, each call reaches the service at once; the counts are read without stepping a
    // frame.
    helper->incrementAchievement("ach", 2);
    helper->submitArchivement("ach", 0.5);
    helper->showArchivement();
    helper->showLeaderBoard();
    EXPECT_EQ(sim.journal->Count("signin", "incrementAchievement"), 1);
    EXPECT_EQ(sim.journal->Count("signin", "reportProgress"), 1);
    EXPECT_EQ(sim.journal->Count("signin", "showAchievements"), 1);
    EXPECT_EQ(sim.journal->Count("signin", "showLeaderboard"), 1);
    Wait();
    EXPECT_EQ(sim.journal->Count("signin", "reportScore"), 1) << "run once";
}

TEST_F(SocialHelperTest, AHangingSignInAnswersNothingAndAHelperGoneMeanwhileIsLeftAlone) {
    sim.signIn->Hang();
    SignIn();
    // More than three times the frames of Wait, and still no answer and no change of state.
    StepFrames(200);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(helper->stateAuthent, 2);
    sim.signIn->AnswerSuccess(platform::SimulatedSignIn::DefaultUser());
    // The hanging sign-in left the state at 2, which would block another; 0 lets the next one
    // start.
    helper->stateAuthent = 0;
    SignIn();
    // The helper goes while its answer is still on the way; that answer must neither call back nor
    // save the user.
    engine::Destroy(&helper->gameObject());
    Wait();
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(prefs().HasKey("GameUserId"));
    SignIn();
    EXPECT_TRUE(log.Contains("mysdk: authentSocial without a sign-in helper"));
    EXPECT_EQ(sim.journal->Count("signin", "authenticate"), 2);
}

}  // namespace
}  // namespace kalvo::sdk
