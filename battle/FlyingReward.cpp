/*
 * Flies reward pickups in two legs, a rise and then a homing flight to the counter. The second leg
 * starts from the rise tween's kill handler, so a rise cut short still leads on to the counter.
 * The caller's `onArrive` is handed from leg to leg and runs at the end of the second. Diamonds
 * are destroyed on arrival, coins by a timer set at launch.
 */
#include "battle/FlyingReward.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Log.h"

namespace {

constexpr float kDiamondGrowTime = 1.25f;
constexpr float kDiamondRiseTime = 1.3f;
constexpr float kDiamondShrinkTime = 1.25f;
constexpr float kDiamondFlyTime = 1.3f;
// Together with the homing time this makes 2.9 s, which must stay below `kCoinLifetime` (3 s), or
// the coin is destroyed before its shrink completes and pays.
constexpr float kCoinRiseTime = 1.5f;
constexpr float kCoinHomingTime = 1.4f;

// Where the pickup heads for: the counter's position, or its own when there is no counter.
glm::vec3 CounterPosition(const engine::GameObject& pickup, const engine::Ref<engine::GameObject>& counter) {
    if (const engine::GameObject* target = counter.Get()) return target->transform().position();
    engine::Log::Debug("FlyingReward: '" + pickup.name() + "' has no counter to fly to");
    return pickup.transform().position();
}

void DiamondToCounter(engine::GameObject& diamond, const engine::Ref<engine::GameObject>& counter,
                      std::function<void()> onArrive) {
    engine::Transform& t = diamond.transform();
    engine::Tweens::Scale(t, FlyingReward::kArrivalScale, kDiamondShrinkTime);
    engine::Ref<engine::GameObject> self(&diamond);
    // The reward hangs on the move, which at 1.3 s outlasts the 1.25 s shrink, so the diamond is
    // at the counter when it pays.
    engine::Tweens::Move(t, CounterPosition(diamond, counter), kDiamondFlyTime)
        .OnComplete([self, onArrive = std::move(onArrive)] {
            // Calling an empty `std::function` throws, so a flight without a callback is let
            // through here.
            if (onArrive) onArrive();
            if (engine::GameObject* d = self.Get()) engine::Destroy(d);
        });
}

void CoinToCounter(engine::GameObject& coin, const engine::Ref<engine::GameObject>& counter,
                   std::function<void()> onArrive) {
    engine::Transform& t = coin.transform();
    engine::Tweens::Scale(t, FlyingReward::kArrivalScale, kCoinHomingTime).OnComplete(std::move(onArrive));
    engine::Tweens::Move(t, CounterPosition(coin, counter), kCoinHomingTime);
    if (engine::Transform* face = t.GetChild(0)) {
        engine::Tweens::Rotate(*face, glm::vec3(0.0f), kCoinHomingTime);
    } else {
        engine::Log::Debug("FlyingReward: coin '" + coin.name() + "' has no face to turn");
    }
}

}  // namespace

void FlyingReward::FlyDiamond(engine::GameObject& diamond, engine::Ref<engine::GameObject> counter,
                              std::function<void()> onArrive) {
    engine::Transform& t = diamond.transform();
    engine::Tweens::Scale(t, kDiamondGrowScale, kDiamondGrowTime);
    engine::Ref<engine::GameObject> self(&diamond);
    // Relative, so the diamond climbs 10 units from its own height instead of moving to height 10.
    engine::Tweens::MoveY(t, kDiamondRise, kDiamondRiseTime)
        .SetRelative()
        .OnKill([self, counter = std::move(counter), onArrive = std::move(onArrive)]() mutable {
            // The rise may have been killed because the diamond went, so the reference is checked
            // before the second leg. The lambda is `mutable` so that `onArrive` can be moved out
            // of it instead of copied.
            if (engine::GameObject* d = self.Get()) DiamondToCounter(*d, counter, std::move(onArrive));
        });
}

void FlyingReward::FlyCoin(engine::GameObject& coin, engine::Ref<engine::GameObject> counter,
                           std::function<void()> onArrive) {
    engine::Destroy(&coin, kCoinLifetime);
    engine::Transform& t = coin.transform();
    engine::Ref<engine::GameObject> self(&coin);
    engine::Tweens::MoveY(t, kCoinRise, kCoinRiseTime)
        .SetRelative()
        .OnKill([self, counter = std::move(counter), onArrive = std::move(onArrive)]() mutable {
            if (engine::GameObject* c = self.Get()) CoinToCounter(*c, counter, std::move(onArrive));
        });
}
