// The bonus levels' interstitials over the real scheduler, its live adapter and the simulated ad
// network, in the game's scene: the tap-to-spawn arena's two endings and the final-bonus chest each
// open one end panel, at the close, at the missed-callback report, or at once when no ad shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/AllyLevelBonus.h"
#include "battle/BonusLevelController.h"
#include "battle/EnemyLevelBonus.h"
#include "battle/FinalBonusCtr.h"
#include "content/scene/AdsContent.h"
#include "content/scene/GameScene.h"
#include "content/scene/Panels.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/PopupManager.h"
#include "core/UIController.h"
#include "engine/core/GameTimeClock.h"
#include "platform/Services.h"
#include "platform/SimulatedAdMediation.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;
using ShowScript = platform::SimulatedAdMediation::ShowScript;

enum class Ending { ArenaWin, ArenaLoss, Chest };

struct EndingCase {
    const char* name;
    Ending ending;
};

// The game's scene on level 5 with the bonus map of the ending due (the arena, or the gold run that
// ends at the chest); the ad network fills its units at start-up unless told otherwise.
class BonusEndingAdsTest : public testing_support::GameSceneTest,
                           public testing::WithParamInterface<EndingCase> {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        platform::Services::AttachScene(*scene);
        engine::GameTimeClock::Follow(*scene, kEpochMs);
    }

    void Start() {
        PlayerPrefsUtil::Level.Set(5);
        PlayerPrefsUtil::memIdxbonusMap.Set(GetParam().ending == Ending::Chest ? 0 : 3);
        Build();
        StepFrames(140);  // past the splash screen; the units have filled
        if (game.popups->current) {
            finger->TapElement(std::string(content::panels::kCloseButton));
            StepFrames(3);
        }
    }

    // Plays the ending up to the moment its interstitial is asked for (at most 20 s).
    void PlayToTheAd() {
        const int shows = Calls("showInterstitial");
        if (GetParam().ending == Ending::Chest) {
            ASSERT_NE(FinalBonusCtr::Instance, nullptr);
            FinalBonusCtr::Instance->DeployAlly();
        } else {
            BonusLevelController* controller = BonusLevelController::Instance;
            ASSERT_NE(controller, nullptr);
            finger->TapElement("btnSpawnAlly");
            StepFrames(130);
            if (GetParam().ending == Ending::ArenaWin) {
                while (controller->turnCount > 0)
                    StepFrames(40);
                for (const auto& enemy : std::vector(controller->listAllEnemies))
                    if (enemy) enemy->GetComponent<EnemyLevelBonus>()->Die();
            } else {
                for (const auto& ally : std::vector(controller->listAllies)) {
                    auto* fighter = ally->GetComponent<AllyLevelBonus>();
                    fighter->damageCount = fighter->HitLimit();
                }
            }
        }
        for (int frame = 0; frame < 40 * 20 && Calls("showInterstitial") == shows && !PanelShown(); ++frame)
            StepFrames(1);
    }

    [[nodiscard]] bool PanelShown() const { return game.ui->winPanel->activeSelf(); }
    [[nodiscard]] int Calls(std::string_view call) const { return services.journal->Count("ads", call); }
    // Hides the end panel, so that a second opening shows.
    void HidePanel() const { game.ui->winPanel->SetActive(false); }
};

TEST_P(BonusEndingAdsTest, AClosedInterstitialOpensThePanelOnce) {
    Start();
    PlayToTheAd();
    ASSERT_EQ(Calls("showInterstitial"), 1);
    EXPECT_FALSE(PanelShown()) << "the ad is on screen";
    StepFrames(40 * 3);
    EXPECT_EQ(Calls("onInterstitialHidden"), 1);
    EXPECT_TRUE(PanelShown());
    HidePanel();
    StepFrames(40 * 4);
    EXPECT_FALSE(PanelShown());
}

TEST_P(BonusEndingAdsTest, AMissedCallbackReportOpensThePanelAndALateCloseNothingMore) {
    services.adMediation->SetDefaultShow({.hidden = false});
    Start();
    PlayToTheAd();
    ASSERT_EQ(Calls("showInterstitial"), 1);
    StepFrames(40 * 3 - 8);
    EXPECT_FALSE(PanelShown()) << "the scheduler waits 3 s for the close";
    StepFrames(12);
    EXPECT_TRUE(PanelShown()) << "the missed-callback report";
    const int coins = game.stats->currentCoins;
    HidePanel();
    services.adMediation->Emit({platform::AdEventKind::InterstitialHidden, content::kAdsInterstitialUnit, 0});
    StepFrames(40 * 4);
    EXPECT_EQ(Calls("onInterstitialHidden"), 1);
    EXPECT_FALSE(PanelShown()) << "the late close opens nothing more";
    EXPECT_EQ(game.stats->currentCoins, coins) << "and pays nothing more";
}

TEST_P(BonusEndingAdsTest, AnAdNotShownOpensThePanelAtOnce) {
    services.adMediation->SetDefaultLoad(platform::SimulatedAdMediation::LoadOutcome::NoFill);
    Start();
    PlayToTheAd();
    EXPECT_EQ(Calls("showInterstitial"), 0);
    EXPECT_TRUE(PanelShown());
    HidePanel();
    StepFrames(40 * 4);
    EXPECT_FALSE(PanelShown());
}

INSTANTIATE_TEST_SUITE_P(Endings, BonusEndingAdsTest,
                         testing::Values(EndingCase{"ArenaWin", Ending::ArenaWin},
                                         EndingCase{"ArenaLoss", Ending::ArenaLoss},
                                         EndingCase{"Chest", Ending::Chest}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
