// The base's ads over the scene's real scheduler, its live adapter and the simulated ad network: the
// five upgrade buttons' rewarded ads, and the interstitial on the way back from a base battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsHelper.h"
#include "content/scene/AdsContent.h"
#include "engine/core/GameTimeClock.h"
#include "platform/SimulatedAdMediation.h"
#include "tests/base/BaseFixture.h"

namespace base_test {
namespace {

using ShowScript = platform::SimulatedAdMediation::ShowScript;
using LoadOutcome = platform::SimulatedAdMediation::LoadOutcome;

// One upgrade button of the panel (named by the placement its rewarded ad is shown for) and its
// tower type.
struct UpgradeButton {
    const char* placement;
    int type;
    BuildingPanel::ObjectRef BuildingPanel::*button;
};

const UpgradeButton kButtons[] = {
    {"UpdateMainTower", 0, &BuildingPanel::upgradeMainTowerBtn},
    {"UpdateHeroTower", 2, &BuildingPanel::upgradeHeroTowerBtn},
    {"UpdateWarrioTower", 1, &BuildingPanel::upgradeWarriorTowerBtn},
    {"UpdateDefTower", 3, &BuildingPanel::upgradeDefendTower1Btn},
    {"UpdateDef2Tower", 4, &BuildingPanel::upgradeDefendTower2Btn},
};

class BaseAdsTest : public BaseTest {
protected:
    void SetUp() override {
        BaseTest::SetUp();
        platform::Services::AttachScene(*scene);
        engine::GameTimeClock::Follow(*scene, kEpochMs);
    }

    // The base opened with every tower at level 1 and no coins, the ad units filled meanwhile.
    void OpenPoorBase() {
        BuildAndOpenBase();
        StepFrames(40 * 2);
        for (int type = 0; type < 5; ++type)
            tower(type).LoadBuilding(1, 1, 0);
        SetCoins(0);
        base().UpdateUI();
    }

    [[nodiscard]] int Calls(std::string_view call) const { return services.journal->Count("ads", call); }
    [[nodiscard]] static int GapSeconds() {
        const auto* ads = kalvo::sdk::AdsHelper::Instance;
        return ads ? static_cast<int>(ads->currConfig->giftDeltatime / 1000) : 0;
    }

    // Presses every upgrade button in turn, each time letting its ad run out; returns each tower's
    // level afterwards, in button order.
    std::vector<int> PressEveryButton() {
        std::vector<int> levels;
        for (const UpgradeButton& entry : kButtons) {
            Press(panel().*entry.button);
            // The ad's reward at 4 s, its close at 5 s, the unit's reload, and the scheduler's
            // least time between two rewarded ads.
            StepFrames(40 * std::max(7, GapSeconds() + 1));
        }
        for (const UpgradeButton& entry : kButtons)
            levels.push_back(tower(entry.type).level);
        return levels;
    }
};

TEST_F(BaseAdsTest, EachUpgradeButtonsRewardedAdBuildsItsTowerUpOnceForFree) {
    OpenPoorBase();
    EXPECT_EQ(PressEveryButton(), std::vector<int>(5, 2));
    EXPECT_EQ(Calls("showRewardedAd"), 5);
    EXPECT_EQ(coins(), 0);
    // The free levels are in the saved record: a second scene reads them.
    EXPECT_NE(PlayerPrefsUtil::DataBuildingPlayer.Get().find("\"level\":2"), std::string::npos);
}

TEST_F(BaseAdsTest, AnAdClosedWithoutItsRewardBuildsNothing) {
    services.adMediation->ScriptShow(content::kAdsRewardedUnit, {.rewarded = false});
    OpenPoorBase();
    EXPECT_EQ(PressEveryButton(), std::vector<int>(5, 1));
    EXPECT_EQ(Calls("showRewardedAd"), 5);
    EXPECT_EQ(Calls("onRewardedAdHidden"), 5);
}

TEST_F(BaseAdsTest, WithoutAnAdReadyAPressBuildsNothingButSavesTheRecord) {
    services.adMediation->SetDefaultLoad(LoadOutcome::NoFill);
    OpenPoorBase();
    PlayerPrefsUtil::DataBuildingPlayer.Set("");
    EXPECT_EQ(PressEveryButton(), std::vector<int>(5, 1));
    EXPECT_EQ(Calls("showRewardedAd"), 0);
    EXPECT_NE(PlayerPrefsUtil::DataBuildingPlayer.Get().find("\"level\":1"), std::string::npos);
}

TEST_F(BaseAdsTest, BackFromABaseBattleFromLevelFiveAnInterstitialIsShown) {
    for (const int level : {4, 5}) {
        PlayerPrefsUtil::Level.Set(level);
        if (level == 4) {
            BuildAndOpenBase();
            StepFrames(40 * 2);
        }
        const int before = Calls("showInterstitial");
        Press(panel().backToMainBase);
        StepFrames(40 * 4);
        EXPECT_EQ(Calls("showInterstitial") - before, level == 5 ? 1 : 0) << "level " << level;
    }
}

}  // namespace
}  // namespace base_test
