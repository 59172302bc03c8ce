/*
 * Starts rewarded ads and animates the sums they pay. Show reports only whether an ad started;
 * later states reach the caller's callback, which can test them with Ends. The two routines
 * measure time from their first step, suspend once per frame and call `then` last. The small
 * helpers accept empty references and do nothing for them.
 */
#include "core/RewardedOffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"

namespace rewarded_offer {

using kalvo::sdk::AD_State;
using kalvo::sdk::AdsHelper;

namespace {
// Frame steps in seconds are not exact in binary: an end this close counts as reached.
constexpr double kTimeSlack = 1e-4;
// A count-up reaches its total after this many seconds and holds it.
constexpr double kCountUpReach = 1.0;
}  // namespace

// The event is logged before any check, so it counts requests, including those that show no ad.
bool Show(std::string_view event, bool askReady, const std::string& placement,
          const kalvo::sdk::PrefsProperty<int>& counter, kalvo::sdk::AdCallBack cb) {
    kalvo::sdk::FIRhelper::logEvent(event);
    AdsHelper* ads = AdsHelper::Instance;
    if (!ads) return false;
    if (askReady && !ads->isGift4Show(true)) {
        ads->loadGift4ThisTurn(nullptr);
        return false;
    }
    // A result of 0 means the show started; the counter is raised only after that, so refused
    // shows are not counted.
    if (ads->showGift(placement, std::move(cb)) != 0) return false;
    kalvo::sdk::AnalyticCommonParam::Add(counter, 1);
    return true;
}

bool Ends(AD_State state) {
    return state == AD_State::AD_CLOSE || state == AD_State::AD_SHOW_FAIL ||
           state == AD_State::AD_SHOW_MISS_CB;
}

int ClampCoins(std::int64_t coins) {
    // The clamp happens in 64 bits before narrowing, so 3000000000 gives 2147483647 and -5 gives
    // 0.
    return static_cast<int>(std::clamp<std::int64_t>(coins, 0, std::numeric_limits<std::int32_t>::max()));
}

int CountUpShare(int total, double fraction) {
    constexpr double kRoundingSlack = 1e-6;
    // In binary, 100 × 0.29 comes out just below 29 and would floor to 28; the slack lifts it to
    // 29.
    return ClampCoins(static_cast<std::int64_t>(std::floor(total * fraction + kRoundingSlack)));
}

// The parameters are taken by value because the routine outlives the call that starts it and uses
// them after each suspension.
engine::Routine FadeIn(engine::Ref<engine::CanvasGroup> group, double seconds,
                       std::vector<engine::Ref<engine::Text>> texts, std::function<void()> then) {
    if (engine::CanvasGroup* fading = group.Get()) fading->SetAlpha(0.0f);
    const double start = engine::Time::timeAsDouble();
    double elapsed = 0.0;
    while (elapsed < seconds - kTimeSlack) {
        co_await engine::NextFrame();
        elapsed = engine::Time::timeAsDouble() - start;
        // The group is fetched again each frame because it may have gone while the routine was
        // suspended.
        if (engine::CanvasGroup* fading = group.Get())
            fading->SetAlpha(static_cast<float>(std::min(elapsed / seconds, 1.0)));
        for (const auto& text : texts)
            Refresh(text);
    }
    if (then) then();
}

engine::Routine CountUp(double seconds, std::function<void(double)> step, std::function<void()> then) {
    const double start = engine::Time::timeAsDouble();
    double elapsed = 0.0;
    while (elapsed < seconds - kTimeSlack) {
        co_await engine::NextFrame();
        elapsed = engine::Time::timeAsDouble() - start;
        // With `seconds` at 2, `step` receives rising values up to 1.0 and then 1.0 on each
        // remaining frame.
        step(std::min(elapsed, kCountUpReach));
    }
    if (then) then();
}

void Refresh(const engine::Ref<engine::Text>& text) {
    if (engine::Text* target = text.Get()) {
        target->gameObject().SetActive(false);
        target->gameObject().SetActive(true);
    }
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}

engine::GameObject* ChildOf(const engine::Ref<engine::GameObject>& object, int index) {
    engine::GameObject* target = object.Get();
    engine::Transform* child = target ? target->transform().GetChild(index) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

}  // namespace rewarded_offer
