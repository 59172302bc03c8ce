// The game's own ad callers over the real scheduler, its live adapter and the simulated network,
// in the game's scene.
#include <gtest/gtest.h>

#include "ads/AdsHelper.h"
#include "ads/AdsMax.h"
#include "ads/MyAdsHelperBridge.h"
#include "battle/BattleController.h"
#include "content/scene/AdsContent.h"
#include "content/scene/GameScene.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/UIController.h"
#include "engine/core/GameTimeClock.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/physics/Physics.h"
#include "platform/Services.h"
#include "platform/SimulatedAdMediation.h"
#include "runner/LevelController.h"
#include "sdk/FIRhelper.h"
#include "sdk/MutilLanguage.h"
#include "tests/support/EngineFixture.h"

namespace {

using kalvo::sdk::AdsHelper;
using kalvo::sdk::PlayerPrefsUtil;

// Runs the built game scene against simulated services and preferences held in memory. The journal
// records both the calls made to the ad network and the events it sends back, so the tests can
// count either by name.
class AdsCallersTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene->SetFixedStep(1.0f / 40.0f);
        // An in-memory store gives each test empty preferences, so levels and ad counters do not
        // carry over from one test to the next.
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
        engine::Resources::SetRoot(CROWDRUN_RESOURCES_DIR);
        services = platform::Services::InstallSimulated();
        // This instance and the run state below outlive a scene, so they are reset before each
        // test and again after it.
        MutilLanguage::ResetInstance();
        kalvo::sdk::FIRhelper::ResetRunState();
        platform::Services::AttachScene(*scene);
        engine::GameTimeClock::Follow(*scene, kEpochMs);
        finger = &engine::ScriptedFinger::Install(*scene);
    }

    void TearDown() override {
        // The scene is torn down first, while the services and preferences are still installed for
        // anything that uses them as it goes.
        EngineTest::TearDown();
        kalvo::sdk::FIRhelper::ResetRunState();
        MutilLanguage::ResetInstance();
        platform::Services::Reset();
        engine::Physics::ResetSettings();
        engine::Prefs::Install(nullptr);
    }

    // Builds the scene at `level` and lets the start-up preloads fill the ad units.
    void Start(int level) {
        // The level is stored before the scene is built, because the start-up code already reads
        // it.
        PlayerPrefsUtil::Level.Set(level);
        game = content::BuildGameScene(*scene);
        // Long enough to include the banner, which comes three seconds after the start.
        scene->StepSeconds(3.5);
    }
    [[nodiscard]] int Calls(std::string_view call) const { return services.journal->Count("ads", call); }
    static engine::Prefs& prefs() { return engine::Prefs::Installed(); }

    platform::SimulatedServices services;
    engine::ScriptedFinger* finger = nullptr;
    content::GameScene game;
};

TEST_F(AdsCallersTest, TheSceneCarriesTheSchedulerItsAdaptersAndTheBridge) {
    Start(1);
    AdsHelper* ads = AdsHelper::Instance;
    ASSERT_NE(ads, nullptr);
    ASSERT_EQ(ads->listAds.size(), 2u);
    EXPECT_EQ(ads->listAds[0].first, 0);
    EXPECT_EQ(ads->listAds[1].first, 6);
    EXPECT_TRUE(ads->isFullLoadStart && ads->isGiftLoadStart && ads->isFullLoadWhenClose &&
                ads->isGiftLoadWhenClose);
    EXPECT_EQ(ads->typeShowAnd, 1);
    ASSERT_NE(MyAdsHelperBridge::Instance, nullptr);
    EXPECT_EQ(scene->Find("MyAdsHelperBridge"), &MyAdsHelperBridge::Instance->gameObject());
    EXPECT_TRUE(log.Contains("mysdk: loadAppOpenAdFull cfcountopenshow=-1, countopenshow=1, cflv=3, lv=1"));
    // The key has to be the very first ad call, ahead of any request for an ad.
    EXPECT_EQ(services.journal->Calls("ads").front().call, "setSdkKey");
    EXPECT_EQ(Calls("createBanner"), 1) << "the banner 3 s after start";
    EXPECT_TRUE(services.adMediation->BannerShown(content::kAdsBannerUnit));
    EXPECT_TRUE(ads->isFull4Show(false, true));
    EXPECT_TRUE(ads->isGift4Show(true));
}

TEST_F(AdsCallersTest, GameOverOpensTheLosePanelOnceAfterTheInterstitialCloses) {
    Start(5);
    game.master->OnGameOver();
    // The interstitial is asked for about three seconds after the game is over, so at 3.1 s it has
    // just opened and the panel is still waiting for it to close.
    scene->StepSeconds(3.1);
    EXPECT_EQ(Calls("showInterstitial"), 1);
    EXPECT_EQ(log.Count("GameMaster: lose panel opened"), 0) << "the ad is on screen";
    scene->StepSeconds(3.0);
    EXPECT_EQ(Calls("onInterstitialHidden"), 1);
    EXPECT_EQ(log.Count("GameMaster: lose panel opened"), 1);
}

TEST_F(AdsCallersTest, GameOverOpensTheLosePanelOnceWhenTheCloseNeverComes) {
    // Shows made from here on never report that they were closed, which leaves only the
    // missed-callback report to open the panel.
    services.adMediation->SetDefaultShow({.hidden = false});
    Start(5);
    game.master->OnGameOver();
    // The ad opens at about 3 s and the missed-callback report follows 3 s later, so the panel is
    // due near 6 s: not yet at 5.9, open by 6.2.
    scene->StepSeconds(5.9);
    EXPECT_EQ(log.Count("GameMaster: lose panel opened"), 0);
    scene->StepSeconds(0.3);
    EXPECT_EQ(log.Count("GameMaster: lose panel opened"), 1) << "the missed-callback report";
    // The close event is sent by hand after the panel has opened, to show that the pending
    // callback was used up by the earlier report.
    services.adMediation->Emit({platform::AdEventKind::InterstitialHidden, content::kAdsInterstitialUnit, 0});
    scene->StepSeconds(0.1);
    EXPECT_EQ(log.Count("GameMaster: lose panel opened"), 1) << "a late close opens nothing more";
}

TEST_F(AdsCallersTest, BelowTheFirstInterstitialLevelTheLosePanelOpensAtOnce) {
    Start(2);
    game.master->OnGameOver();
    scene->StepSeconds(3.1);
    EXPECT_EQ(Calls("showInterstitial"), 0);
    // With no ad to wait for, the panel is open by the time the interstitial would have appeared.
    EXPECT_EQ(log.Count("GameMaster: lose panel opened"), 1);
}

TEST_F(AdsCallersTest, ACastleEndingOpensItsPanelOnceAfterTheInterstitial) {
    Start(5);
    BattleController* battle = game.builder ? game.builder->currBattle.Get() : nullptr;
    ASSERT_NE(battle, nullptr);
    battle->ShowEndingInterstitial(true);
    scene->StepSeconds(0.5);
    EXPECT_EQ(Calls("showInterstitial"), 1);
    EXPECT_EQ(battle->endPanelsOpened(), 0);
    scene->StepSeconds(2.5);
    EXPECT_EQ(battle->endPanelsOpened(), 1);
    // This runs past the 3 s mark at which a missed-callback report would come, so a second
    // opening would show up in the count.
    scene->StepSeconds(1.0);
    EXPECT_EQ(battle->endPanelsOpened(), 1);
}

TEST_F(AdsCallersTest, ContinuingAfterALossOpensTheMenuOnceAfterTheInterstitial) {
    // The ad closes after 4 s, later than the missed-callback report at 3 s, so a single show
    // produces both and the menu must answer only the first.
    services.adMediation->SetDefaultShow({.hideAfterMs = 4000});
    Start(5);
    UIController* ui = game.ui.Get();
    ASSERT_NE(ui, nullptr);
    // The menu is hidden beforehand so that its opening can be seen. It is hidden again further
    // down for the same reason, to catch a second opening.
    ui->menuUI->SetActive(false);
    ui->ContinueToWatchAd();
    EXPECT_EQ(Calls("showInterstitial"), 1);
    EXPECT_FALSE(ui->menuUI->activeSelf()) << "the ad is on screen";
    scene->StepSeconds(3.1);
    EXPECT_TRUE(ui->menuUI->activeSelf()) << "the missed-callback report at 3 s";
    ui->menuUI->SetActive(false);
    // This brings the time to 4.6 s after the show, past the close at 4 s.
    scene->StepSeconds(1.5);
    EXPECT_EQ(Calls("onInterstitialHidden"), 1);
    EXPECT_FALSE(ui->menuUI->activeSelf()) << "the late close opens nothing more";
}

TEST_F(AdsCallersTest, TheFreeUpgradeVideoAddsOneLevelWhenTheRewardIsEarned) {
    Start(1);
    PlayerStats* stats = game.stats.Get();
    ASSERT_NE(stats, nullptr);
    // The coins match the price of exactly one upgrade, so the first call pays with them and
    // leaves too few for the next.
    stats->currentCoins = stats->playerATK.goldRequire;
    const int before = stats->playerATK.level;
    stats->UpgradeATK();
    ASSERT_EQ(stats->playerATK.level, before + 1);
    ASSERT_TRUE(stats->canWatchVideoToUpgrade) << "the coins ran short: the video is offered";
    // The same call now takes the other path and asks for a video. The level rises only once the
    // reward has been earned.
    stats->UpgradeATK();
    EXPECT_EQ(Calls("showRewardedAd"), 1);
    scene->StepSeconds(6.0);
    EXPECT_EQ(stats->playerATK.level, before + 2);
    EXPECT_EQ(prefs().GetInt("analy_pr_countGiftUpgrade"), 1);
    EXPECT_EQ(prefs().GetInt("mem_ads_count_showGift"), 199);
}

TEST_F(AdsCallersTest, RemoveAdsHidesTheBannerAndStopsInterstitialsButNotRewardedAds) {
    Start(5);
    ASSERT_TRUE(services.adMediation->BannerShown(content::kAdsBannerUnit));
    AdsHelper::setRemoveAds();
    // The banner goes within the call itself, with no frame stepped.
    EXPECT_FALSE(services.adMediation->BannerShown(content::kAdsBannerUnit));
    game.master->OnGameOver();
    scene->StepSeconds(3.1);
    EXPECT_EQ(Calls("showInterstitial"), 0);
    // The lose panel still has to open when its interstitial is suppressed, or the player would be
    // stuck after losing.
    EXPECT_EQ(log.Count("GameMaster: lose panel opened"), 1);
    EXPECT_EQ(AdsHelper::Instance->showGift("test", nullptr), 0);
}

}  // namespace
