// The game's own scene talks to the game server: a tap to play reaches the event log.
#include <algorithm>

#include <gtest/gtest.h>

#include "content/scene/GameScene.h"
#include "core/GameMaster.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/physics/Physics.h"
#include "sdk/FIRhelper.h"
#include "tests/server/ServerFixture.h"

namespace {

class GameSceneEventsTest : public server_test::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        scene->SetFixedStep(1.0f / 40.0f);
        kalvo::sdk::FIRhelper::ResetRunState();
        engine::ScriptedFinger::Install(*scene);
        game = content::BuildGameScene(*scene);
    }
    void TearDown() override {
        ServerTest::TearDown();
        kalvo::sdk::FIRhelper::ResetRunState();
        engine::Physics::ResetSettings();
    }

    content::GameScene game;
};

TEST_F(GameSceneEventsTest, TheScenesTransportCarriesTheFirstLevelsStartToTheEventLog) {
    EXPECT_EQ(scene->Find("ApiManager"), &transport->gameObject()) << "the scene's own copy gave way";
    Settle();
    // The device's country comes from the phone's plugin on its own thread.
    sim.android->WaitIdle();
    StepFrames(1);
    GameMaster* master = game.master.Get();
    ASSERT_NE(master, nullptr);
    master->ClickToStartGame();
    // The first frame's login and its upload come first; the level's start follows them.
    const auto isStart = [](const auto& entry) { return entry.target.starts_with("/orvi2/savelogs?"); };
    ASSERT_TRUE(SettleUntil([&] { return std::ranges::any_of(server->Journal(), isStart); }));
    const auto journal = server->Journal();
    const auto start = std::ranges::find_if(journal, isStart);
    ASSERT_NE(start, journal.end());
    EXPECT_EQ(start->target,
              "/orvi2/savelogs?deviceid=sim-device-0001&eventname=play_level&level=1&typelevel=0");
    EXPECT_TRUE(start->body.starts_with(R"({"country":"us","powerlevel":1,)")) << start->body;
}

}  // namespace
