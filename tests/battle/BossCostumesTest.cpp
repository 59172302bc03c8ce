/*
 * Checks which costume a boss wears at a given level. Each try saves the level in an in-memory
 * store, builds a new boss with eight costumes under its head anchor, steps one frame and lists
 * the children still active. Levels 3 to 24 give a fixed costume, lower ones none, and higher ones
 * a random one.
 */
#include "battle/BossCostumes.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/PlayerPrefsUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

class BossCostumesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
    }
    void TearDown() override {
        engine::Prefs::Install(nullptr);
        EngineTest::TearDown();
    }
    // A boss with eight costumes, all shown, after its first frame at `level`; returns the shown ones.
    std::vector<int> Shown(int level) {
        PlayerPrefsUtil::Level.Set(level);
        engine::GameObject* root = Create("Boss");
        engine::GameObject* anchor = Create("HeadAnchor", &root->transform());
        for (int i = 0; i < 8; ++i)
            Create("Costume", &anchor->transform());
        auto* costumes = root->AddComponent<BossCostumes>();
        // The level and the anchor must both be set before the first frame, when the choice is
        // made.
        costumes->headAnchor = anchor;
        StepFrames(1);
        std::vector<int> shown;
        for (int i = 0; i < 8; ++i)
            if (anchor->transform().GetChild(i)->gameObject().activeSelf()) shown.push_back(i);
        return shown;
    }
};

// The three checked levels fit level / 3 - 1: 3 gives 0, 9 gives 2 and 24 gives 7, the last of the
// eight.
TEST_F(BossCostumesTest, CostumeFollowsTheLevelUpTo24) {
    EXPECT_EQ(Shown(3), std::vector<int>{0});
    EXPECT_EQ(Shown(9), std::vector<int>{2});
    EXPECT_EQ(Shown(24), std::vector<int>{7});
}

TEST_F(BossCostumesTest, BelowLevel3NoCostumeIsShown) {
    EXPECT_TRUE(Shown(1).empty());
    EXPECT_TRUE(Shown(2).empty());
}

TEST_F(BossCostumesTest, Above24ExactlyOneRandomCostumeIsShownEachTry) {
    std::set<int> seen;
    for (int attempt = 0; attempt < 40; ++attempt) {
        const std::vector<int> shown = Shown(30);
        ASSERT_EQ(shown.size(), 1u);
        seen.insert(shown.front());
    }
    // Were the draw even, forty equal results would have a chance of (1/8)^39.
    EXPECT_GT(seen.size(), 1u) << "the costume is drawn again on every try";
}

}  // namespace
