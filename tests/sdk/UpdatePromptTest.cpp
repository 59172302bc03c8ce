/*
 * Checks when the update prompt appears and what it leaves in the preferences. A prompt can come
 * from parserUpdateGame, which takes a document, or from checkUpdate, which works at start from
 * the stored update_ values. Both put it on the manager's canvas, so the tests follow the two
 * through the same prompt object and the same keys. Status 1 is an optional prompt held back for
 * 600 minutes after the last showing, 2 is a forced one without a close button, and 0 means none.
 */
#include "sdk/UpdatePrompt.h"

#include <string>

#include "content/scene/UpdatePopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "sdk/SDKManager.h"
#include "sdk/UpdateGameController.h"
#include "tests/sdk/SdkFixture.h"

namespace kalvo::sdk {
namespace {

class UpdatePromptTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // The popup's template is registered before anything can ask for a prompt, and cleared
        // only after the base TearDown has dealt with the objects.
        content::RegisterUpdatePopup();
        canvas = content::CreateUpdateCanvas(*scene);
        manager = Spawn<SDKManager>("SDKManager");
        manager->canvasUpdate = canvas;
    }
    void TearDown() override {
        SdkTest::TearDown();
        engine::TemplateRegistry::Clear();
    }

    // Null until a prompt has been created; a closed prompt is still returned, merely inactive.
    UpdateGameController* Prompt() {
        engine::GameObject* prompt = manager->updateGameController.Get();
        return prompt ? prompt->GetComponent<UpdateGameController>() : nullptr;
    }
    // Looks at the whole hierarchy, so a prompt under a switched-off canvas counts as hidden.
    bool Shown() {
        UpdateGameController* prompt = Prompt();
        return prompt && prompt->gameObject().activeInHierarchy();
    }
    // Pretends that a prompt was last shown this many minutes before the fixture's fixed clock.
    void ShownMinutesAgo(int minutes) {
        prefs().SetInt("update_ver_show", 1);
        prefs().SetInt("update_memtime_show", UpdatePrompt::NowMinutes() - minutes);
    }
    // status is pasted in unquoted and extra must bring its own leading comma: Document("1") gives
    // {"status":1,"version":2,"gameid":"com.kalvo.game"}.
    static std::string Document(const std::string& status,
                                const std::string& extra = R"(,"gameid":"com.kalvo.game")") {
        return R"({"status":)" + status + R"(,"version":2)" + extra + "}";
    }

    engine::GameObject* canvas = nullptr;
    SDKManager* manager = nullptr;
};

TEST_F(UpdatePromptTest, AnOptionalPromptIsShownAtMostOncePerSixHundredMinutes) {
    // nullopt means the document was accepted, whether or not a prompt came up; a refused one
    // returns a key name instead.
    ASSERT_EQ(UpdatePrompt::parserUpdateGame(Document("1", R"(,"gameid":"com.kalvo.game","title":"Hi!")")),
              std::nullopt);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Prompt()->statusUpdate, 1);
    EXPECT_TRUE(Prompt()->btClose->activeSelf());
    EXPECT_EQ(Prompt()->txtTitle->text(), "A new version is out") << "titles of 3 characters or less stay";
    EXPECT_EQ(prefs().GetInt("update_ver_show", 0), 1);
    // Exact equality holds because the clock is fixed.
    EXPECT_EQ(prefs().GetInt("update_memtime_show", 0), UpdatePrompt::NowMinutes());
    EXPECT_EQ(prefs().GetInt("update_ver", 1), 1) << "a shown optional prompt keeps the stored version";
    Prompt()->onclickClose();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(canvas->activeSelf());

    // Either side of the limit: 599 minutes is too soon, 601 is due.
    for (const auto& [minutes, due] : {std::pair{599, false}, std::pair{601, true}}) {
        ShownMinutesAgo(minutes);
        ASSERT_EQ(UpdatePrompt::parserUpdateGame(Document("1")), std::nullopt);
        EXPECT_EQ(Shown(), due) << minutes;
        // Stored as 0 in both rounds, so an optional prompt from a document is not repeated by
        // checkUpdate. The fallback -1 tells a stored 0 from a missing key.
        EXPECT_EQ(prefs().GetInt("update_status", -1), 0);
        // Only a prompt held back stores the new version. The due round cannot check the opposite,
        // since the round before already left 2 there.
        if (!due) {
            EXPECT_EQ(prefs().GetInt("update_ver", 1), 2);
        }
        Prompt()->onclickClose();
    }
}

TEST_F(UpdatePromptTest, AForcedPromptIsStoredShownWithoutCloseAndComesBackAtEveryStart) {
    ASSERT_EQ(
        UpdatePrompt::parserUpdateGame(Document("2", R"(,"gameid":"com.kalvo.game","des":"Please update")")),
        std::nullopt);
    ASSERT_TRUE(Shown());
    EXPECT_FALSE(Prompt()->btClose->activeSelf());
    EXPECT_EQ(Prompt()->txtDes->text(), "Please update");
    // Status and texts are stored so that a later start can show the prompt without a document.
    EXPECT_EQ(prefs().GetInt("update_status", 0), 2);
    EXPECT_EQ(prefs().GetString("update_des"), "Please update");
    Prompt()->onClickUpdate();
    EXPECT_TRUE(Shown()) << "a forced prompt stays";
    EXPECT_NE(sim.android->OpenedUrls().back().find("com.kalvo.game"), std::string::npos);
    Prompt()->onclickClose();
    // Two starts in a row, because showing a forced prompt must not use up its stored status.
    for (int start = 0; start < 2; ++start) {
        UpdatePrompt::checkUpdate();
        EXPECT_TRUE(Shown());
        Prompt()->onclickClose();
    }
    // The document lifts it: a forced prompt on screen goes away.
    UpdatePrompt::checkUpdate();
    ASSERT_EQ(UpdatePrompt::parserUpdateGame(Document("0")), std::nullopt);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(prefs().GetInt("update_status", -1), 0);
    UpdatePrompt::checkUpdate();
    EXPECT_FALSE(Shown());
}

TEST_F(UpdatePromptTest, AForcedPromptThatLeadsNowhereIsStoredButNeverShown) {
    // Neither the id nor the link gives the update button a usable target. The status is stored
    // all the same, so the prompt can appear once a target exists.
    ASSERT_EQ(UpdatePrompt::parserUpdateGame(Document("2", R"(,"gameid":"abc","link":"http://x")")),
              std::nullopt);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(prefs().GetInt("update_status", 0), 2);
    UpdatePrompt::checkUpdate();
    EXPECT_FALSE(Shown());
    // With a usable link in the preferences, the same stored status now brings the prompt up.
    prefs().SetString("update_link", "https://kalvo.example/update");
    UpdatePrompt::checkUpdate();
    EXPECT_TRUE(Shown());
    Prompt()->onClickUpdate();
    EXPECT_EQ(sim.android->OpenedUrls().back(), "https://kalvo.example/update");
}

TEST_F(UpdatePromptTest, OtherStatusesAreStoredAndStatusThreeShowsAtStart) {
    // Status 3 shows nothing when the document arrives, only at the next start, and unlike status
    // 2 it can be closed.
    ASSERT_EQ(UpdatePrompt::parserUpdateGame(Document("3")), std::nullopt);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(prefs().GetInt("update_status", 0), 3);
    prefs().SetString("update_gameid", "com.kalvo.game");
    UpdatePrompt::checkUpdate();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Prompt()->btClose->activeSelf());
}

TEST_F(UpdatePromptTest, DocumentNumbersAndRequiredMembers) {
    // Halves round to the even number, so 2.5 gives 2, where rounding up would give 3.
    ASSERT_EQ(UpdatePrompt::parserUpdateGame(R"({"status":"2","version":2.5,"gameid":"com.kalvo.game"})"),
              std::nullopt);
    EXPECT_EQ(prefs().GetInt("update_ver", 0), 2) << "2.5 goes to the even neighbour";
    EXPECT_EQ(prefs().GetInt("update_status", 0), 2) << "a numeric string counts";
    // In turn: no gameid, no version, a boolean status, a numeric gameid, a numeric title, and an
    // array in place of an object. One wrong member refuses the whole document, even the optional
    // title.
    for (const std::string text :
         {R"({"status":1,"version":2})", R"({"status":1,"gameid":"g"})",
          R"({"status":true,"version":2,"gameid":"g"})", R"({"status":1,"version":2,"gameid":5})",
          R"({"status":1,"version":2,"gameid":"g","title":3})", "[2]"})
        EXPECT_EQ(UpdatePrompt::parserUpdateGame(text), "cf_game_update_android") << text;
    // Emptied first, so a status key found afterwards could only come from the version 0 document.
    // That document is still accepted, not refused.
    prefs().DeleteAll();
    ASSERT_EQ(UpdatePrompt::parserUpdateGame(R"({"status":2,"version":0,"gameid":"com.kalvo.game"})"),
              std::nullopt);
    EXPECT_FALSE(prefs().HasKey("update_status")) << "a version below 1 does nothing";
}

TEST_F(UpdatePromptTest, AtStartAStoredOptionalPromptFollowsTheSixHundredMinuteRule) {
    for (const auto& [minutes, due] : {std::pair{599, false}, std::pair{601, true}}) {
        // The values are written anew in each round, because a showing sets the status to 0.
        prefs().SetInt("update_ver", 2);
        prefs().SetInt("update_status", 1);
        prefs().SetString("update_link", "https://kalvo.example/update");
        ShownMinutesAgo(minutes);
        UpdatePrompt::checkUpdate();
        EXPECT_EQ(Shown(), due) << minutes;
        // A prompt not yet due keeps its status 1 and gets its chance at a later start; a shown
        // one is used up.
        EXPECT_EQ(prefs().GetInt("update_status", -1), due ? 0 : 1);
        if (due) {
            EXPECT_EQ(prefs().GetInt("update_memtime_show", 0), UpdatePrompt::NowMinutes());
            Prompt()->onclickClose();
        }
    }
    prefs().SetInt("update_status", 1);
    // Status and link are in place and 10000 minutes are well past the limit, so only the version
    // can hold this prompt back.
    prefs().SetInt("update_ver", 0);
    ShownMinutesAgo(10000);
    UpdatePrompt::checkUpdate();
    EXPECT_FALSE(Shown()) << "a version below 1 shows nothing";
}

}  // namespace
}  // namespace kalvo::sdk
