#pragma once

#include <functional>
#include <string>

#include "content/scene/GameScene.h"

namespace engine {
class Scene;
}

namespace app {

// The headless run's one visit to the shop, before the first level: once the store has started, it
// reports the purchases the store delivers again from an earlier run, then buys a diamond pack, a coin
// pack for diamonds, the cheapest coin weapon and a roulette outfit, one line each
// ("shop  market  diamond_pack_1  sku …  US$0.99  status 1  diamonds 3 -> 103"). Main thread.
class ShopVisit final {
public:
    using Print = std::function<void(const std::string&)>;

    ShopVisit(engine::Scene& scene, const content::GameScene& game, Print print);

    // Steps the scene through the visit; returns the frames it stepped.
    int Run();
    // Called after each frame the visit steps (the run's own per-frame checks).
    std::function<void()> afterFrame;

private:
    int StepUntil(const std::function<bool()>& done, double seconds);
    void ReportRedelivered(std::size_t journalStart, int diamondsBefore);
    void BuyDiamonds();
    void BuyCoins();
    void BuyWeapon();
    void BuyOutfit();

    engine::Scene& scene;
    const content::GameScene& game;
    Print print;
    int frames = 0;
};

// The store's scripted answer to every purchase of a run: "complete", "cancel", "decline" or "hold".
void ScriptStore(const std::string& answers);

}  // namespace app
