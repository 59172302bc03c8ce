#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Scene;
}

// Fits the HUD to the phone at start: pushes the top HUD below the top banner and the device's safe
// area, shows the splash overlay for 2 s and asks the ad scheduler for the banner 3 s after start.
// One per scene; it acts at its first frame and offers nothing to others. Configured scene
// references are set before Start; any of them may be missing. Main thread only.
class UiForAndroid final : public engine::Component {
public:
    // Pixels kept free below the safe area's top for the banner.
    static constexpr float kBannerHeight = 80.0f;
    // Seconds between two frames of the splash's dots, and the number of frames it shows.
    static constexpr float kSplashStepSeconds = 0.2f;
    static constexpr int kSplashSteps = 10;
    // The dots text restarts at one dot once it grows beyond this many characters.
    static constexpr std::size_t kMaxDots = 3;
    // Seconds after start at which the banner is asked for.
    static constexpr float kBannerDelaySeconds = 3.0f;
    // Screens narrower than this height-to-width ratio get a resized upgrade-button grid.
    static constexpr float kWideScreenRatio = 1.4f;
    // Width-to-height proportion of one upgrade-button cell.
    static constexpr float kUpgradeCellAspect = 318.0f / 408.0f;

    // ---- Configured rectangles of the HUD.
    engine::Ref<engine::RectTransform> groupBtUpdate;
    engine::Ref<engine::RectTransform> tuttran;
    engine::Ref<engine::RectTransform> ingameKeys;
    engine::Ref<engine::RectTransform> ingameSlidebar;
    engine::Ref<engine::RectTransform> txtlevel;
    engine::Ref<engine::RectTransform> imgCoin;
    engine::Ref<engine::RectTransform> diamondText;
    engine::Ref<engine::RectTransform> posCoin4Ani;
    engine::Ref<engine::RectTransform> btsetting;
    engine::Ref<engine::RectTransform> engame;
    // The banner's background.
    engine::Ref<engine::RectTransform> bgbanner;
    std::vector<engine::Ref<engine::RectTransform>> backBtn;
    engine::Ref<engine::RectTransform> targetAttack;
    engine::Ref<engine::RectTransform> playerName;
    engine::Ref<engine::RectTransform> avatar;
    engine::Ref<engine::RectTransform> zoomOutBtn;
    engine::Ref<engine::RectTransform> pninfo;
    // The splash overlay; its first child's second child carries the text of animated dots.
    engine::Ref<engine::GameObject> splash;

    // The menu's safe-area fitting, run by the screen switcher at its first frame: on a screen whose
    // height / width is below kWideScreenRatio, the grid of "GroupBtUpdate" under "MainMenu" gets
    // cells as tall as its anchor span times the screen width (pixels) and kUpgradeCellAspect as
    // wide. Does nothing on taller screens; a missing grid writes a debug line.
    static void FitMenuUpgradeGrid(engine::Scene& scene);

protected:
    void Start() override;

private:
    // Moves the top HUD down by the banner and the safe area's top inset.
    void FitHud();
    // Shows the splash with its dots for kSplashSteps steps, then hides it. Resumes after every
    // object's per-frame step; ends with the splash hidden, or early when this object is hidden.
    engine::Routine ShowSplash();
    // Hides the banner background when ads are removed, else asks for the banner later.
    void RequestBanner();
    // kBannerDelaySeconds later: asks the ad scheduler for the top banner. Ends when this object is
    // hidden.
    engine::Routine ShowBannerLater();
};
