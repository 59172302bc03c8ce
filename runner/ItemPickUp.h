#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "runner/ItemType.h"

// A pickup on the track (key, surprise gift, coin, sword). The first soldier's standard collider that
// touches it takes it, once, whatever number touch it together: its glow and mesh vanish, its grab
// effect shows, it pays by its kind and its object goes 1 s later. A kind outside the four pays
// nothing and the pickup stays (hidden). Main thread only.
class ItemPickUp final : public engine::Component {
public:
    // Seconds the taken pickup lingers (its grab effect plays meanwhile).
    static constexpr float kRemovalDelay = 1.0f;
    static constexpr float kPickupVolume = 0.5f;

    // Configured parts: the glow and mesh hidden when taken, the effect shown (may be unset).
    engine::Ref<engine::GameObject> glow;
    engine::Ref<engine::GameObject> key_GrabEffect;
    engine::Ref<engine::GameObject> mesh;
    ItemType itemType = ItemType::Coin;
    // Taken already.
    bool hasEnter = false;

    // A soldier's standard collider ("NeutralStandardCollider") takes the pickup.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Hide();
    // Pays the pickup's kind; false for an unknown kind.
    [[nodiscard]] bool Pay() const;
};
