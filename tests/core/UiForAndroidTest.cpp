/*
 * Checks how the HUD is fitted to a notched screen, how the splash and the banner request are
 * timed, and how the menu's upgrade grid is sized. The first fixture fills a fitter with
 * rectangles of known position and size, so expected values follow from the 181-pixel inset by
 * arithmetic. The grid tests call the static fit directly, with one exception that reaches it
 * through the screen switcher.
 */
#include "core/UiForAndroid.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdsHelper.h"
#include "core/UIController.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefs.h"
#include "engine/input/Screen.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/core/ScreensFixture.h"

namespace {

using RectField = engine::Ref<engine::RectTransform> UiForAndroid::*;

// A phone with a notch: 1170 × 2532 pixels, safe area from 102 to 2431, so the top HUD moves down
// by 2532 − 2431 + 80 = 181 pixels.
class UiForAndroidTest : public screens_test::ScreensTest {
protected:
    static constexpr float kInset = 181.0f;

    void SetUp() override {
        ScreensTest::SetUp();
        engine::Screen::SetResolution(1170, 2532);
        // The area is given as x, y, width and height, so its upper edge lies at 102 + 2329 =
        // 2431.
        engine::Screen::SetSafeArea({0, 102, 1170, 2329});
    }

    // A HUD object with a rect transform at anchored position (10, −50) and size (300, 120).
    engine::RectTransform* Rect(const char* name) {
        engine::RectTransform& rect = engine::RectTransform::Of(*Create(name, &canvas->transform()));
        rect.SetAnchoredPosition({10.0f, -50.0f});
        rect.SetSizeDelta({300.0f, 120.0f});
        return &rect;
    }

    // The fitter with every rectangle and the splash configured; it acts at the next frame.
    void Build() {
        engine::Scene::ConstructionScope scope(*scene);
        canvas = Create("Canvas");
        fitter = canvas->AddComponent<UiForAndroid>();
        // The fields are filled through member pointers; each one gets a separate object under the
        // same name.
        for (RectField field : Fields())
            fitter->*field = Rect("Hud");
        fitter->backBtn = {Rect("Back1"), Rect("Back2")};
        // The upper anchor of 0.95 is the input to the banner test's expected value.
        fitter->bgbanner->SetAnchors({0.0f, 0.9f}, {1.0f, 0.95f});
        engine::GameObject* overlay = Create("Splash", &canvas->transform());
        engine::GameObject* panel = Create("Panel", &overlay->transform());
        Create("Logo", &panel->transform());
        dots = Create("Dots", &panel->transform())->AddComponent<engine::Text>();
        // The splash starts hidden; showing it is the fitter's job at its first frame.
        overlay->SetActive(false);
        fitter->splash = overlay;
    }

    // Lists the fitter's single rectangles. The back buttons are a list of their own and are
    // filled separately.
    static std::vector<RectField> Fields() {
        return {&UiForAndroid::groupBtUpdate,  &UiForAndroid::tuttran,     &UiForAndroid::ingameKeys,
                &UiForAndroid::ingameSlidebar, &UiForAndroid::txtlevel,    &UiForAndroid::imgCoin,
                &UiForAndroid::diamondText,    &UiForAndroid::posCoin4Ani, &UiForAndroid::btsetting,
                &UiForAndroid::engame,         &UiForAndroid::bgbanner,    &UiForAndroid::targetAttack,
                &UiForAndroid::playerName,     &UiForAndroid::avatar,      &UiForAndroid::zoomOutBtn,
                &UiForAndroid::pninfo};
    }

    // Frames of 1/32 s after the first frame until `seconds` have passed.
    void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds * 32.0f + 0.5f)); }

    engine::GameObject* canvas = nullptr;
    UiForAndroid* fitter = nullptr;
    engine::Text* dots = nullptr;
};

TEST_F(UiForAndroidTest, TheTopHudMovesBelowTheBannerAndTheSafeArea) {
    Build();
    StepFrames(1);
    EXPECT_TRUE(log.Contains("mysdk: check safe area ymin=102, ymax=2431, ys=2532"));

    // These move down as they are: y goes from -50 to -231, while x and the size stay the same.
    for (RectField field : {&UiForAndroid::ingameSlidebar, &UiForAndroid::txtlevel, &UiForAndroid::imgCoin,
                            &UiForAndroid::diamondText, &UiForAndroid::pninfo, &UiForAndroid::zoomOutBtn,
                            &UiForAndroid::targetAttack, &UiForAndroid::playerName, &UiForAndroid::avatar,
                            &UiForAndroid::posCoin4Ani, &UiForAndroid::btsetting}) {
        EXPECT_EQ((fitter->*field)->anchoredPosition(), glm::vec2(10.0f, -50.0f - kInset));
        EXPECT_EQ((fitter->*field)->sizeDelta(), glm::vec2(300.0f, 120.0f));
    }
    for (const auto& button : fitter->backBtn)
        EXPECT_EQ(button->anchoredPosition(), glm::vec2(10.0f, -50.0f - kInset));
    for (RectField field : {&UiForAndroid::groupBtUpdate, &UiForAndroid::tuttran})
        EXPECT_EQ((fitter->*field)->anchoredPosition(), glm::vec2(10.0f, -50.0f))
            << "not part of the HUD fit";
}

// For a rectangle stretched over its parent's height, a size delta of -181 makes it 181 shorter.
// Moving its centre down by half of that, 90.5, keeps the bottom edge in place and puts the whole
// gap at the top.
TEST_F(UiForAndroidTest, FullHeightPanelsKeepTheInsetFreeAtTheirTop) {
    Build();
    StepFrames(1);
    for (RectField field : {&UiForAndroid::ingameKeys, &UiForAndroid::engame}) {
        EXPECT_EQ((fitter->*field)->anchoredPosition(), glm::vec2(0.0f, -kInset / 2.0f));
        EXPECT_EQ((fitter->*field)->sizeDelta(), glm::vec2(300.0f, -kInset));
    }
}

TEST_F(UiForAndroidTest, TheBannerBackgroundSpansFromItsFittedBottomToTheTop) {
    Build();
    StepFrames(1);
    const engine::RectTransform& banner = *fitter->bgbanner;
    EXPECT_EQ(banner.anchorMax(), glm::vec2(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(banner.anchorMin().x, 0.0f);
    // The new lower edge is 0.05 - 102 / 5064, about 0.0299: the old upper anchor measured from
    // the other end, less half the lower safe-area margin as a share of the height.
    EXPECT_FLOAT_EQ(banner.anchorMin().y, 1.0f - 0.95f + 102.0f / (-2.0f * 2532.0f));
    // A zero size delta makes the rectangle fill its anchors exactly.
    EXPECT_EQ(banner.sizeDelta(), glm::vec2(0.0f));
}

TEST_F(UiForAndroidTest, NothingConfiguredStartsWithoutHarm) {
    auto* bare = Create("Bare")->AddComponent<UiForAndroid>();
    // Four seconds run past both the splash's 2 s and the banner request at 3 s, so those steps
    // also meet the empty fields.
    StepSeconds(4.0f);
    EXPECT_NE(bare, nullptr);
    EXPECT_TRUE(log.Contains("mysdk: check safe area"));
}

// The dots after each 0.2 s step: one more dot, back to one beyond three; hidden after the tenth
// step. Each wait ends on the first frame at or after its 0.2 s, so the steps are watched frame by
// frame rather than at fixed times.
TEST_F(UiForAndroidTest, TheSplashAnimatesItsDotsForTwoSecondsThenHides) {
    Build();
    StepFrames(1);
    ASSERT_TRUE(fitter->splash->activeSelf());
    // The first step has already happened in the first frame, so the record starts at two dots.
    std::vector<std::string> seen = {dots->text()};
    int frames = 0;
    // The cap of 200 frames, 6.25 s, ends the loop if the splash never hides.
    while (fitter->splash->activeSelf() && frames < 200) {
        StepFrames(1);
        ++frames;
        // Neighbouring steps never show the same number of dots, so a changed text marks exactly
        // one step.
        if (fitter->splash->activeSelf() && dots->text() != seen.back()) seen.push_back(dots->text());
    }
    const std::vector<std::string> expected = {"..", "...", ".", "..", "...", ".", "..", "...", ".", ".."};
    EXPECT_EQ(seen, expected);
    const float shown = static_cast<float>(frames) * kStep;
    EXPECT_GE(shown, 2.0f);
    // 0.2 s is 6.4 frames of 1/32 s, so a wait that starts on a frame ends on the seventh. Ten
    // such waits take 70 frames, about 2.19 s, which is inside the limit of 2.3125 s.
    EXPECT_LE(shown, 2.0f + 10.0f * kStep) << "at most one frame late per step";
}

TEST_F(UiForAndroidTest, TheBannerIsAskedForThreeSecondsAfterStart) {
    auto* ads = Create("Ads")->AddComponent<kalvo::sdk::AdsHelper>();
    Build();
    StepFrames(1);
    // 93 frames here bring the time after the first frame to about 2.91 s; the next 6 frames bring
    // it to about 3.09 s, just past the request.
    StepSeconds(2.9f);
    EXPECT_FALSE(ads->isShowBanner);
    StepSeconds(0.2f);
    EXPECT_TRUE(ads->isShowBanner);
    EXPECT_TRUE(fitter->bgbanner->gameObject().activeSelf());
}

TEST_F(UiForAndroidTest, WithAdsRemovedTheBannerBackgroundHidesAndNoBannerIsAsked) {
    // Saved before the fitter's first frame, which is when the background is hidden.
    engine::Prefs::Installed().SetInt("key_mem_rm_ads", 1);
    auto* ads = Create("Ads")->AddComponent<kalvo::sdk::AdsHelper>();
    Build();
    StepFrames(1);
    EXPECT_FALSE(fitter->bgbanner->gameObject().activeSelf());
    // Well past the 3 s at which the banner would have been requested.
    StepSeconds(4.0f);
    EXPECT_FALSE(ads->isShowBanner);
}

// ---- The menu's upgrade-button grid.

struct GridCase {
    const char* label;
    int width;
    int height;
    glm::vec2 cell;
};

class UpgradeGridTest : public screens_test::ScreensTest, public ::testing::WithParamInterface<GridCase> {
protected:
    // "MainMenu" → "Buttons" → "GroupBtUpdate" with anchors spanning a quarter of the height.
    engine::GridLayoutGroup* BuildMenu(bool menuActive = true) {
        engine::GameObject* menu = Create("MainMenu", &Create("Canvas")->transform());
        engine::GameObject* group =
            Create("GroupBtUpdate", &Create("Buttons", &menu->transform())->transform());
        // The vertical span, 0.30 - 0.05 = 0.25, is what the expected cell heights are based on.
        engine::RectTransform::Of(*group).SetAnchors({0.1f, 0.05f}, {0.9f, 0.30f});
        auto* grid = group->AddComponent<engine::GridLayoutGroup>();
        grid->SetCellSize({318.0f, 408.0f});
        // Hidden only after the whole branch is built, so the grid below is inactive through its
        // parent.
        menu->SetActive(menuActive);
        return grid;
    }
};

// The ratio is height over width. 2048 / 1536 is about 1.33, so the cell becomes 0.25 × 1536 = 384
// tall and about 299.3 wide. At 1400 / 1000 the ratio is 1.4 itself and the cell keeps its 318 ×
// 408.
TEST_P(UpgradeGridTest, CellsFollowTheScreenWidthOnlyOnWideScreens) {
    const GridCase& c = GetParam();
    engine::Screen::SetResolution(c.width, c.height);
    engine::GridLayoutGroup* grid = BuildMenu();
    UiForAndroid::FitMenuUpgradeGrid(*scene);
    EXPECT_NEAR(grid->cellSize().x, c.cell.x, 1e-3f);
    EXPECT_NEAR(grid->cellSize().y, c.cell.y, 1e-3f);
}

// Anchor span 0.25: the cell is 0.25 × width tall and 318/408 of that wide, below a ratio of 1.4.
INSTANTIATE_TEST_SUITE_P(
    Screens, UpgradeGridTest,
    ::testing::Values(GridCase{"TallPhone", 1080, 1920, {318.0f, 408.0f}},
                      GridCase{"RatioExactly1_4", 1000, 1400, {318.0f, 408.0f}},
                      GridCase{"Tablet4By3", 1536, 2048, {384.0f * 318.0f / 408.0f, 384.0f}},
                      GridCase{"Landscape", 1920, 1080, {480.0f * 318.0f / 408.0f, 480.0f}}),
    [](const auto& info) { return std::string(info.param.label); });

// The fit has to find the grid below an inactive menu as well, with the same 384 as for the
// visible one.
TEST_F(UpgradeGridTest, AHiddenMenuIsFittedToo) {
    engine::Screen::SetResolution(1536, 2048);
    engine::GridLayoutGroup* grid = BuildMenu(false);
    UiForAndroid::FitMenuUpgradeGrid(*scene);
    EXPECT_NEAR(grid->cellSize().y, 384.0f, 1e-3f);
}

TEST_F(UpgradeGridTest, AMissingGridOnAWideScreenSaysSo) {
    engine::Screen::SetResolution(1536, 2048);
    // A menu without the button group: the fit must return normally and name the missing object in
    // the log.
    Create("MainMenu");
    UiForAndroid::FitMenuUpgradeGrid(*scene);
    EXPECT_TRUE(log.Contains("GroupBtUpdate"));
}

TEST_F(UpgradeGridTest, TheScreenSwitcherFitsTheGridAtItsFirstFrame) {
    engine::Screen::SetResolution(1536, 2048);
    engine::GridLayoutGroup* grid = BuildMenu();
    // The controller has none of its panels set; its first frame alone must bring about the fit.
    Create("UI")->AddComponent<UIController>();
    StepFrames(1);
    EXPECT_NEAR(grid->cellSize().y, 384.0f, 1e-3f);
}

}  // namespace
