/*
 * Shifts the HUD below a strip reserved at the top of the screen, then runs two timed jobs, the
 * splash overlay and the banner request. At the first frame the layout is fitted once, in place,
 * from the screen height and safe area, and the two coroutines then run independently of each
 * other. Both look their targets up again after each wait, because these may have gone in the
 * meantime. The menu grid fitting at the end is static: it uses none of the configured references
 * and finds its objects by name in the scene it is given.
 */
#include "core/UiForAndroid.h"

#include <initializer_list>
#include <string>

#include "ads/AdsHelper.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"

namespace {

using RectRef = engine::Ref<engine::RectTransform>;

// Places `rect` half of `inset` below its anchors and makes it `inset` shorter than its anchor box,
// so a full-height panel keeps `inset` free at its top.
void FitBelowTop(const RectRef& rect, float inset) {
    // With a centred pivot and full-height anchors, an inset of 180 lowers the centre by 90 and
    // cuts the height by 180, so the top edge drops by 180 and the bottom edge stays put. The
    // horizontal offset is reset to 0.
    engine::RectTransform* r = rect.Get();
    if (!r) return;
    r->SetAnchoredPosition({0.0f, -inset * 0.5f});
    r->SetSizeDelta({r->sizeDelta().x, -inset});
}

void MoveDown(const RectRef& rect, float distance) {
    if (engine::RectTransform* r = rect.Get())
        r->SetAnchoredPosition(r->anchoredPosition() - glm::vec2(0.0f, distance));
}

// The first object named `name` in the subtree of `root` (itself included), active or not.
engine::Transform* FindInSubtree(engine::Transform& root, std::string_view name) {
    // Depth-first with parents before children, so the first match in hierarchy order wins when
    // names repeat.
    if (root.gameObject().name() == name) return &root;
    for (int i = 0; i < root.childCount(); ++i)
        if (engine::Transform* found = FindInSubtree(*root.GetChild(i), name)) return found;
    return nullptr;
}

engine::GameObject* FindMenuGrid(const engine::Scene& scene) {
    for (engine::GameObject* root : scene.RootObjects()) {
        engine::Transform* menu = FindInSubtree(root->transform(), "MainMenu");
        // A root without the menu, or whose first menu holds no such group, does not end the
        // search; the next root is tried.
        if (!menu) continue;
        for (int i = 0; i < menu->childCount(); ++i)
            if (engine::Transform* group = FindInSubtree(*menu->GetChild(i), "GroupBtUpdate"))
                return &group->gameObject();
    }
    return nullptr;
}

}  // namespace

void UiForAndroid::Start() {
    FitHud();
    StartRoutine(ShowSplash());
    RequestBanner();
}

// Must run only once per layout: the moves are relative to the current positions, so a second call
// would push the same elements down again.
void UiForAndroid::FitHud() {
    const engine::Rect safe = engine::Screen::safeArea();
    const int screenHeight = engine::Screen::height();
    engine::Log::Debug(engine::Format("mysdk: check safe area ymin={0}, ymax={1}, ys={2}", safe.yMin(),
                                      safe.yMax(), screenHeight));
    // The safe area's top is measured from the bottom of the screen: height 2400 with a top at
    // 2300 gives 100 + 80 = 180.
    const float inset = static_cast<float>(screenHeight) - safe.yMax() + kBannerHeight;

    FitBelowTop(ingameKeys, inset);
    for (const RectRef* rect : {&ingameSlidebar, &txtlevel, &imgCoin, &diamondText})
        MoveDown(*rect, inset);
    for (const RectRef& button : backBtn)
        MoveDown(button, inset);
    for (const RectRef* rect :
         {&pninfo, &zoomOutBtn, &targetAttack, &playerName, &avatar, &posCoin4Ani, &btsetting})
        MoveDown(*rect, inset);
    FitBelowTop(engame, inset);

    if (engine::RectTransform* banner = bgbanner.Get()) {
        // Reads the configured top anchor before it is overwritten below. With a top anchor of
        // 0.9, a safe-area bottom of 48 and a height of 2400, the result is 0.1 - 0.01 = 0.09.
        const float bottom =
            1.0f - banner->anchorMax().y + safe.yMin() / (-2.0f * static_cast<float>(screenHeight));
        banner->SetAnchors({0.0f, bottom}, {1.0f, 1.0f});
        // A zero size delta makes the rectangle match its anchor box exactly.
        banner->SetSizeDelta({0.0f, 0.0f});
    }
}

engine::Routine UiForAndroid::ShowSplash() {
    const auto dotsText = [this]() -> engine::Text* {
        engine::Transform* first = splash ? splash->transform().GetChild(0) : nullptr;
        engine::Transform* dots = first ? first->GetChild(1) : nullptr;
        return dots ? dots->gameObject().GetComponent<engine::Text>() : nullptr;
    };
    if (engine::GameObject* overlay = splash.Get()) {
        overlay->SetActive(true);
        if (engine::Text* dots = dotsText())
            dots->SetText("..");
        else
            engine::Log::Debug("ui: splash " + overlay->name() + " has no dots text");
    }
    for (int step = 0; step < kSplashSteps; ++step) {
        co_await engine::Wait(kSplashStepSeconds);
        if (engine::Text* dots = dotsText()) {
            std::string text = dots->text() + ".";
            // Starting from "..", the steps show "...", ".", "..", "..." and so on.
            if (text.size() > kMaxDots) text = ".";
            dots->SetText(std::move(text));
        }
    }
    if (engine::GameObject* overlay = splash.Get()) overlay->SetActive(false);
}

void UiForAndroid::RequestBanner() {
    if (kalvo::sdk::AdsHelper::isRemoveAds() == 1) {
        if (engine::RectTransform* banner = bgbanner.Get()) banner->gameObject().SetActive(false);
        return;
    }
    StartRoutine(ShowBannerLater());
}

engine::Routine UiForAndroid::ShowBannerLater() {
    co_await engine::Wait(kBannerDelaySeconds);
    // The instance is read after the wait, so an ad helper created during the delay still gets the
    // request.
    if (kalvo::sdk::AdsHelper* ads = kalvo::sdk::AdsHelper::Instance) ads->showBanner(0, 0);
}

void UiForAndroid::FitMenuUpgradeGrid(engine::Scene& scene) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const float ratio = height / width;
    if (ratio >= kWideScreenRatio) return;
    engine::GameObject* group = FindMenuGrid(scene);
    auto* grid = group ? group->GetComponent<engine::GridLayoutGroup>() : nullptr;
    auto* rect = group ? group->GetComponent<engine::RectTransform>() : nullptr;
    if (!grid || !rect) {
        engine::Log::Debug("ui: no upgrade-button grid \"GroupBtUpdate\" under \"MainMenu\" to fit");
        return;
    }
    // Dividing by the ratio turns the height into the width: on 1536 x 2048 with an anchor span of
    // 0.3, the cell is 460.8 tall and about 359 wide.
    const float cellHeight = (rect->anchorMax().y - rect->anchorMin().y) * height / ratio;
    grid->SetCellSize({cellHeight * kUpgradeCellAspect, cellHeight});
}
