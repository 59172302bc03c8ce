#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

// The castle boss's hit-point bar: a world-space bar floating 8 units above the boss, made hidden
// every frame it is missing (never made, or destroyed by the duel) and kept in place while it exists.
// The castle battle writes `currentHealth` and `maxHealth` and shows it. When this component is
// disabled the bar object is destroyed. Main thread only.
class BossHealthBar final : public engine::Component {
public:
    // Height of the bar above the boss, world units.
    static constexpr float kBarHeight = 8.0f;
    // Pitch of the shown bar, degrees (it leans back towards the camera).
    static constexpr float kBarPitch = 25.0f;

    // The latest boss's bar: set when the boss is first active, cleared when it is destroyed.
    static inline BossHealthBar* Instance = nullptr;

    // ---- Configured: the bar template; its child 0 holds the fill image as its child 0, and its
    // child 1 is a 3D text.
    engine::Template healthBarPrefab;

    // ---- State.
    float currentHealth = 0.0f;
    float maxHealth = 0.0f;
    // Set false when first active; nothing else reads it.
    bool isDead = false;
    // The bar object, or none.
    engine::Ref<engine::GameObject> hpBar;

    // Shows the bar (made first when missing) turned to (25, the crowd's running yaw, 0).
    void SetActiveHPbar();
    // Destroys the bar object; a new hidden one is made the next frame.
    void DestroyBar();

    // The bar's text for `health`: truncated towards zero, but 1 for a health between 0 and 1.
    [[nodiscard]] static std::string HealthText(float health);
    // The bar's fill for `health` of `maximum` (0 when the maximum is not positive).
    [[nodiscard]] static float FillOf(float health, float maximum);

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void MakeBar();
    void RefreshBar();
};
