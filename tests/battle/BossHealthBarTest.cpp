// The boss's hit-point bar.
#include <gtest/gtest.h>

#include "battle/BossHealthBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text3D.h"
#include "tests/battle/BattleFixture.h"

namespace {

using testing_support::BattleTest;

// Places a boss in a battle with one army fighter and picks up its bar after one frame, by which
// time the bar object exists, still hidden.
class BossHealthBarTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Army({{1, 80, 80, 1.5f}});
        PlaceBoss();
        StepFrames(1);
        bar = Enemies()[0]->gameObject().GetComponent<BossHealthBar>();
    }
    BossHealthBar* bar = nullptr;
};

// A boss with 0.4 points left reads 1, so it does not look dead while it still stands. A maximum
// of zero gives an empty bar instead of a division by zero.
TEST(BossHealthBarText, TruncatesButShowsOneForAFraction) {
    EXPECT_EQ(BossHealthBar::HealthText(0.4f), "1");
    EXPECT_EQ(BossHealthBar::HealthText(12.9f), "12");
    EXPECT_EQ(BossHealthBar::HealthText(0.0f), "0");
    EXPECT_EQ(BossHealthBar::HealthText(-3.7f), "-3");
    EXPECT_EQ(BossHealthBar::FillOf(5.0f, 0.0f), 0.0f);
    EXPECT_EQ(BossHealthBar::FillOf(5.0f, 20.0f), 0.25f);
}

TEST_F(BossHealthBarTest, AHiddenBarIsMadeAboveTheBossAndFollowsIt) {
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(BossHealthBar::Instance, bar);
    ASSERT_TRUE(bar->hpBar);
    EXPECT_FALSE(bar->hpBar->activeSelf());
    bar->maxHealth = 80.0f;
    bar->currentHealth = 20.5f;
    bar->transform().SetPosition({1, 0, 2});
    StepFrames(1);
    EXPECT_EQ(bar->hpBar->transform().position(), glm::vec3(1, 8, 2));
    auto* fill = bar->hpBar->transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<engine::Image>();
    // The fill keeps the fraction, 20.5 / 80 = 0.25625, while the text below cuts it to 20.
    EXPECT_FLOAT_EQ(fill->fillAmount(), 20.5f / 80.0f);
    EXPECT_EQ(bar->hpBar->transform().GetChild(1)->gameObject().GetComponent<engine::Text3D>()->text(), "20");
}

TEST_F(BossHealthBarTest, ShownFacingTheCameraAndMadeAgainAfterTheDuelDestroysIt) {
    // The bar takes its yaw from the movement's angle and has a pitch of 25 degrees.
    movement->CurrentForwardUnityAngle = 90.0f;
    bar->SetActiveHPbar();
    EXPECT_TRUE(bar->hpBar->activeSelf());
    const glm::vec3 euler = bar->hpBar->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 25.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 90.0f, 1e-3f);
    engine::GameObject* old = bar->hpBar.Get();
    bar->DestroyBar();
    // The next frame makes the replacement, hidden even though the old bar was showing.
    StepFrames(1);
    ASSERT_TRUE(bar->hpBar);
    EXPECT_NE(bar->hpBar.Get(), old);
    EXPECT_FALSE(bar->hpBar->activeSelf());
}

TEST_F(BossHealthBarTest, DisablingTheBarComponentDestroysTheBar) {
    // The Ref reads null as soon as the object is destroyed, and no frame is stepped here, so
    // disabling must destroy the bar at once.
    const engine::Ref<engine::GameObject> made = bar->hpBar;
    bar->SetEnabled(false);
    EXPECT_FALSE(made);
}

}  // namespace
