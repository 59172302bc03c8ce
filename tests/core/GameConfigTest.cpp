/*
 * Checks how a GameConfig value loads, saves and resets, against an in-memory preference store
 * that each test gets afresh.
 */
#include "core/GameConfig.h"

#include <gtest/gtest.h>

#include "engine/data/Prefs.h"

namespace sdk {
namespace {

class GameConfigTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Prefs::Install(engine::Prefs::OpenInMemory()); }
    void TearDown() override { engine::Prefs::Install(nullptr); }
};

TEST_F(GameConfigTest, LoadWithoutSavedValueGivesOne) {
    GameConfig config;
    // Starting from 7 shows that the 1 comes from the load and is not left over in the object.
    config.isPlayChallege = 7;
    config.loadFromPlayerPrefs();
    EXPECT_EQ(config.isPlayChallege, 1);
}

TEST_F(GameConfigTest, SaveThenLoadRoundTripsUnderItsKey) {
    GameConfig config;
    config.isPlayChallege = 0;
    config.savePlayerPrefs();
    // The fallback 5 differs from the saved 0, so a value stored under another key would show.
    EXPECT_EQ(engine::Prefs::Installed().GetInt("game_cf_isPlayChallege", 5), 0);

    GameConfig other;
    other.loadFromPlayerPrefs();
    EXPECT_EQ(other.isPlayChallege, 0);
}

TEST_F(GameConfigTest, InitDefaultRestoresOneWithoutTouchingTheStore) {
    GameConfig config;
    config.isPlayChallege = 0;
    config.initDefault();
    EXPECT_EQ(config.isPlayChallege, 1);
    EXPECT_FALSE(engine::Prefs::Installed().HasKey("game_cf_isPlayChallege"));
}

}  // namespace
}  // namespace sdk
