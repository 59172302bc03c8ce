#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdsHelper.h"
#include "core/PrefsProperty.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

// What the reward screens share: one rewarded-ad offer and the coin sums they pay.
namespace rewarded_offer {

// Sends the analytics event `event`; with `askReady`, when no rewarded ad is ready (or there is no
// ad scheduler) only asks for a preload and returns false. Otherwise shows one at `placement` with
// `cb` and, when it starts, adds 1 to `counter`. True when the show started.
bool Show(std::string_view event, bool askReady, const std::string& placement,
          const kalvo::sdk::PrefsProperty<int>& counter, kalvo::sdk::AdCallBack cb);

// True for the states after which a show is over: closed, failed to display or no callback came.
[[nodiscard]] bool Ends(kalvo::sdk::AD_State state);

// A coin sum computed wide and brought back into what the wallet takes: 0 to INT32_MAX.
[[nodiscard]] int ClampCoins(std::int64_t coins);

// ⌊total × fraction⌋ for a count-up on screen; a fraction a rounding step off a whole number of
// coins (frame times are not exact in binary) still gives that number.
[[nodiscard]] int CountUpShare(int total, double fraction);

// A timed sequence for the panel that starts it: fades `group` in from alpha 0 over `seconds`,
// switching `texts` off and on every frame so their layout refreshes, then calls `then`.
engine::Routine FadeIn(engine::Ref<engine::CanvasGroup> group, double seconds,
                       std::vector<engine::Ref<engine::Text>> texts, std::function<void()> then);
// A timed sequence for the panel that starts it: every frame for `seconds`, calls `step` with the
// seconds elapsed capped at 1 (a count-up reaches its total after 1 s and holds it), then `then`.
engine::Routine CountUp(double seconds, std::function<void(double)> step, std::function<void()> then);
// Switching a text off and on makes its layout refresh.
void Refresh(const engine::Ref<engine::Text>& text);
// Shows or hides `object` when it is set.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
// The child at `index` of `object`, or null.
[[nodiscard]] engine::GameObject* ChildOf(const engine::Ref<engine::GameObject>& object, int index);

}  // namespace rewarded_offer
