#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

// A bullet catcher of the bonus arena: a backstop that takes the bullets of one side out of the air
// with a blood burst at most once per 1.5 s. Pooled bullets go back to the pool of their look (blue
// 2, pink 3, any other 1), so the pools never regrow; only unpooled sniper bullets are destroyed.
// A bullet is taken at the first frame step after its contact, so a hit box that the same bullet
// reached in the same physics step counts its hit first and the catcher lets it be. Main thread only.
class DetectCollider final : public engine::Component {
public:
    // Which bullets `type` catches.
    static constexpr int kCatchesEnemyBullets = 1;
    static constexpr int kCatchesAllyBullets = 2;
    // Seconds after a burst before the next may play.
    static constexpr double kBurstInterval = 1.5;

    bool canPlayFx = true;                        // a burst may play
    int type = 0;                                 // configured: 1 enemy bullets, 2 ally bullets, else none
    engine::Ref<engine::ParticleSystem> bloodFx;  // configured burst; may be null

    // Notes a bullet of the caught side (by its layer); it is taken at the next frame step.
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // Takes the bullets noted since the last frame step that are still in flight.
    void Update() override;

private:
    [[nodiscard]] bool Catches(const engine::GameObject& object) const;
    void Take(engine::GameObject& bullet);
    void PlayBurst();
    engine::Routine AllowBurstLater();

    std::vector<engine::Ref<engine::GameObject>> caught;
};
