// The game's scene with remote configuration, remote images, the update prompt and sign-in.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "content/scene/GameScene.h"
#include "core/PlayerPrefsUtil.h"
#include "core/UIController.h"
#include "engine/core/Time.h"
#include "engine/data/DataServices.h"
#include "engine/data/Http.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "platform/Services.h"
#include "platform/SimulatedAndroidPlugin.h"
#include "platform/SimulatedRemoteConfig.h"
#include "runner/RemoteLevelData.h"
#include "sdk/FIRhelper.h"
#include "sdk/ImageLoader.h"
#include "sdk/MutilLanguage.h"
#include "sdk/SDKManager.h"
#include "sdk/SocialHelper.h"
#include "sdk/UpdateGameController.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PictureBytes.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// Runs the whole scene against simulated services and a real HTTP server on this machine. Unlike
// the other scene tests it installs each service itself, and it leaves the build to the tests
// because the configuration values have to be in place first.
class RemoteConfigSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 40 frames make one second of game time, so the 120 frames of the first test are 3 s.
        scene->SetFixedStep(1.0f / 40.0f);
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
        engine::Resources::SetRoot(CROWDRUN_RESOURCES_DIR);
        services = platform::Services::InstallSimulated();
        platform::Services::AttachScene(*scene);
        engine::AttachDataServices(*scene);
        dataDir =
            std::filesystem::temp_directory_path() / ("crowdrun-remote-scene-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Application::SetPersistentDataPath(dataDir);
        // The language and Firebase helpers keep state outside the scene, so they are reset before
        // and after each test.
        MutilLanguage::ResetInstance();
        kalvo::sdk::FIRhelper::ResetRunState();
        server = std::make_unique<test::LocalHttpServer>([this](httplib::Server& routes) {
            routes.Get("/icon.png", [this](const httplib::Request&, httplib::Response& response) {
                // The handler runs on a server thread while the test reads the count on its own,
                // hence the atomic.
                ++iconDownloads;
                response.set_content(sdk_test::PngBytes(100, 100), "image/png");
            });
        });
        finger = &engine::ScriptedFinger::Install(*scene);
    }

    void TearDown() override {
        // Requests are cancelled first, while the scene and the server still exist. The server
        // goes only after the scene that uses it, and the directory last, once the data path no
        // longer points at it.
        engine::HttpClient::Main().CancelAll();
        EngineTest::TearDown();
        server.reset();
        kalvo::sdk::FIRhelper::ResetRunState();
        MutilLanguage::ResetInstance();
        platform::Services::Reset();
        engine::Physics::ResetSettings();
        engine::Prefs::Install(nullptr);
        engine::Application::SetPersistentDataPath({});
        std::filesystem::remove_all(dataDir);
    }

    // Frames with a little wall time between them, so the service threads and the local server answer.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }

    std::string PromoList() const {
        // The icon's address comes from the running server, so this works only after SetUp has
        // created it. The second game has an unusable icon and no link, which serves as long as it
        // is never loaded or opened.
        return R"({"games":[{"name":"Sky Racer","pkg":"com.kalvo.sim.skyracer","appid":"1","icon":")" +
               server->Url("/icon.png") +
               R"(","link":"https://kalvo.example/skyracer","des":"fast"},)"
               R"({"name":"Tank Town","pkg":"com.kalvo.sim.tanktown","appid":"2","icon":"x","link":"","des":"d"}]})";
    }

    decltype(platform::Services::InstallSimulated()) services;
    std::unique_ptr<test::LocalHttpServer> server;
    std::atomic<int> iconDownloads{0};
    std::filesystem::path dataDir;
    engine::ScriptedFinger* finger = nullptr;
    content::GameScene game;
};

TEST_F(RemoteConfigSceneTest, TheLaunchFetchStoresTuningShowsThePromptAndTheMenuOffersTheGame) {
    // The values have to be set before the scene is built, or the fetch at launch could miss them.
    services.remoteConfig->SetValues(
        {{"cf_my_game_promo_android", PromoList()},
         {"cf_game_update_android",
          R"({"status":1,"version":2,"gameid":"com.kalvo.crowd","title":"Update!"})"},
         {"cf_sensitivity_Android", "200"},
         {"cf_max_dx_move1_Android", "10"},
         {"cf_level_army0", R"({"level_2":{"enemys":{"count":6,"blood":11,"power":11,"armor":1}}})"}});
    game = content::BuildGameScene(*scene);
    Run(120);
    EXPECT_TRUE(log.Contains("mysdk: parserConfig1"));
    EXPECT_EQ(services.journal->Count("remoteconfig", "getValue"), 34);
    // What is stored is not the raw number: the configured 200 ends as 80, and the 10 below as
    // 0.25.
    EXPECT_EQ(PlayerPrefsUtil::sensitivity.Get(), 80);
    EXPECT_FLOAT_EQ(PlayerPrefsUtil::maxMoveWhen1.Get(), 0.25f);
    // The entry for level_2 in the JSON is stored under the key of level 2.
    EXPECT_TRUE(engine::Prefs::Installed().HasKey(RemoteLevelData::ArmyKey(2)));

    kalvo::sdk::SDKManager* sdk = kalvo::sdk::SDKManager::Instance;
    ASSERT_TRUE(sdk && sdk->updateGameController);
    engine::GameObject* prompt = sdk->updateGameController.Get();
    EXPECT_TRUE(prompt->activeInHierarchy());
    EXPECT_EQ(prompt->transform().parent()->gameObject().name(), "CanvasUpdate");
    Run(2);
    finger->TapElement("CanvasUpdate/PopupUpdate/btClose");
    Run(3);
    EXPECT_FALSE(prompt->activeInHierarchy());

    ASSERT_TRUE(kalvo::sdk::FIRhelper::Instance->gamePromoCurr);
    game.ui->OpenMenuUI(false);
    // The button appears once its icon has been downloaded, which takes wall time. The loop allows
    // up to 400 frames of at least 0.3 ms each and stops early when the button is up.
    for (int i = 0; i < 400 && !(game.ui->btOtherGame && game.ui->btOtherGame->activeInHierarchy()); ++i)
        Run(1);
    ASSERT_TRUE(game.ui->btOtherGame->activeInHierarchy());
    EXPECT_TRUE(log.Contains("imageLoader:=" + server->Url("/icon.png")));
    auto* icon =
        game.ui->btOtherGame->transform().Find("Frame/IconGame")->gameObject().GetComponent<engine::Image>();
    ASSERT_TRUE(icon->texture());
    // One download in total: the icon is neither fetched twice nor fetched again when the menu
    // opens.
    EXPECT_EQ(iconDownloads, 1);

    game.ui->onClickOtherGame();
    EXPECT_FALSE(game.ui->btOtherGame->activeSelf());
    EXPECT_EQ(services.android->OpenedUrls().back(), "https://kalvo.example/skyracer");
    // The click opens the first game's link and moves on, so the second game is the current one
    // afterwards.
    EXPECT_EQ(kalvo::sdk::FIRhelper::Instance->gamePromoCurr->pkg, "com.kalvo.sim.tanktown");
}

TEST_F(RemoteConfigSceneTest, TheSceneHasOneSignInHelperThatInitialisesTheSdkAndSignsNobodyIn) {
    game = content::BuildGameScene(*scene);
    // 100 frames are 2.5 s of game time, in which a sign-in started at launch would have reached
    // the journal.
    Run(100);
    ASSERT_NE(kalvo::sdk::SocialHelper::Instance, nullptr);
    ASSERT_NE(kalvo::sdk::ImageLoader::Instance, nullptr);
    EXPECT_EQ(services.journal->Count("signin", "initialize"), 1);
    EXPECT_EQ(services.journal->Count("signin", "authenticate"), 0);
    EXPECT_FALSE(engine::Prefs::Installed().HasKey("GameUserId"));
}

}  // namespace
