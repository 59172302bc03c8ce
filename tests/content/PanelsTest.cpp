// The game's screens as the player reads them: the result panel's labels and title, and interface
// texts from the string tables in the player's language.
#include <gtest/gtest.h>

#include <string>

#include "content/scene/Panels.h"
#include "core/GameMaster.h"
#include "core/JsonDecoder.h"
#include "core/UIController.h"
#include "engine/data/Resources.h"
#include "engine/ui/Text.h"
#include "platform/SimulatedAndroidPlugin.h"
#include "sdk/TextMutil.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// Build is left to each test, unlike in the scene tests, so that a test can first choose the
// country the simulated device answers with.
class PanelsTest : public testing_support::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // No country answer by default, so a test that sets none is not switched to another
        // language by one.
        services.android->SetCountryAnswer(std::nullopt);
    }

    [[nodiscard]] std::string TextAt(const std::string& path) const {
        engine::Transform* found = game.canvas->transform().Find(path);
        auto* text = found ? found->gameObject().GetComponent<engine::Text>() : nullptr;
        // A wrong path and an object without a Text both give this marker, so the comparison fails
        // with a readable message instead of a null dereference.
        return text ? text->text() : "<none>";
    }
};

struct ResultCase {
    bool isWin;
    bool isBonus;
    const char* label;
};

class ResultPanelTest : public PanelsTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultPanelTest, TheSkipLabelAndTitleFollowTheResult) {
    const ResultCase& result = GetParam();
    Build();
    StepFrames(1);
    // Set to a state other than the expected one, so the check after the panel opens proves that
    // opening it resets the state.
    game.master->endgameStates = ENDGAME_STATES::FIGHTING;
    game.ui->OpenEndGamePanel(result.isWin, result.isBonus);
    StepFrames(1);
    EXPECT_EQ(game.master->endgameStates, ENDGAME_STATES::PRE_BATTLE);
    ASSERT_TRUE(Shown(game.ui->winPanel));
    StepFrames(130);  // the skip button comes up once the reward has counted up
    EXPECT_TRUE(Shown(game.ui->noThanksBtn));
    EXPECT_EQ(TextAt("endgamePanel/winPanel/skipButton/Label"), result.label);
    // The title follows isWin alone, while the label also looks at isBonus after a loss: {false,
    // true} reads CONTINUE with the title hidden.
    EXPECT_EQ(Shown(&game.ui->winPanel->transform().Find(content::panels::kWinTitle)->gameObject()),
              result.isWin);
}

INSTANTIATE_TEST_SUITE_P(Results, ResultPanelTest,
                         ::testing::Values(ResultCase{true, false, "NO, THANKS"},
                                           ResultCase{true, true, "NO, THANKS"},
                                           ResultCase{false, false, "TRY AGAIN"},
                                           ResultCase{false, true, "CONTINUE"}));

TEST_F(PanelsTest, AMexicanPlayerReadsTheTapToPlayCaptionInSpanish) {
    services.android->SetCountryAnswer("mx");
    Build();
    StepFrames(1);
    EXPECT_EQ(TextAt("panelStart/TapToPlay"), "TAP TO PLAY");
    EXPECT_EQ(TextAt("MainMenu/openShopBtn/Label"), "SHOP")
        << "a caption reads its key, not its object's name";
    // The country answer arrives outside the frame loop. WaitIdle lets that work finish, and the
    // two frames after it carry the answer into the texts.
    services.android->WaitIdle();
    StepFrames(2);
    EXPECT_EQ(TextAt("panelStart/TapToPlay"), "TOCA PARA JUGAR");
    EXPECT_EQ(TextAt("MainMenu/openShopBtn/Label"), "TIENDA");
}

TEST_F(PanelsTest, EveryBoundTextHasItsKeyInEveryLanguage) {
    Build();
    int bound = 0;
    for (const char* language : {"default", "en", "es", "de", "tr", "vi", "ru", "ja"}) {
        const engine::TextAsset* table = engine::Resources::LoadText(std::string("Langs/") + language);
        ASSERT_NE(table, nullptr) << language;
        const MyJson::JsonValue value = MyJson::JsonDecoder::DecodeText(table->text);
        ASSERT_NE(value.AsObject(), nullptr) << language;
        // The argument includes inactive objects, since most screens are hidden at this point.
        for (const TextMutil* binding : scene->FindObjectsOfType<TextMutil>(true)) {
            if (binding->key.empty()) continue;
            // Counted once per language: 5 bound texts in 8 tables give 40. The final check only
            // guards against a scene in which nothing was bound.
            ++bound;
            EXPECT_TRUE(value.AsObject()->Contains(binding->key))
                << language << ": " << binding->key << " on " << binding->gameObject().name();
        }
    }
    EXPECT_GT(bound, 0);
}

}  // namespace
