#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The flights of reward pickups (diamonds of a boss death, coins of a bonus-level kill) from where
// they appear to their counter on the interface. The counter's position is read when the pickup
// turns towards it; without a counter the pickup ends its flight where it is (with a debug line),
// so the reward is still paid. A pickup destroyed on the way pays nothing. Main thread only.
class FlyingReward final {
public:
    FlyingReward() = delete;

    // Scale the diamond grows to, and its rise in world units.
    static constexpr float kDiamondGrowScale = 1.25f;
    static constexpr float kDiamondRise = 10.0f;
    // Scale a pickup shrinks to on its way to the counter.
    static constexpr float kArrivalScale = 0.05f;
    // A coin's rise in world units, and its lifetime from the start of its flight, in seconds.
    static constexpr float kCoinRise = 10.0f;
    static constexpr float kCoinLifetime = 3.0f;

    // Grows the diamond to 1.25 in 1.25 s while it rises 10 units in 1.3 s; when the rise ends
    // (completed or killed) it shrinks to 0.05 in 1.25 s while it flies to `counter` in 1.3 s; when
    // that flight completes, `onArrive` runs and the diamond is destroyed.
    static void FlyDiamond(engine::GameObject& diamond, engine::Ref<engine::GameObject> counter,
                           std::function<void()> onArrive);
    // Raises the coin 10 units in 1.5 s; when the rise ends (completed or killed) it shrinks to 0.05
    // in 1.4 s while it flies to `counter` and its first child turns to Euler (0, 0, 0), both in
    // 1.4 s; when the shrink completes, `onArrive` runs. The coin is destroyed 3 s after this call.
    static void FlyCoin(engine::GameObject& coin, engine::Ref<engine::GameObject> counter,
                        std::function<void()> onArrive);
};
