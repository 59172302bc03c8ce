/*
 * Keeps a separate health bar object floating above the boss. Update creates it hidden on one
 * frame and from the next on refreshes its position, fill and number, even while it is hidden.
 * SetActiveHPbar reveals it, creating it first if needed, and disabling the component destroys it.
 */
#include "battle/BossHealthBar.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text3D.h"
#include "engine/util/Log.h"
#include "runner/AlliesMovement.h"

namespace {

glm::vec3 Above(const engine::Transform& boss) {
    return boss.position() + glm::vec3(0.0f, BossHealthBar::kBarHeight, 0.0f);
}

}  // namespace

void BossHealthBar::Start() {
    Instance = this;
    isDead = false;
}

void BossHealthBar::OnDestroy() {
    // Clears the pointer only if it is still this one, so a bar that started later stays
    // registered.
    if (Instance == this) Instance = nullptr;
}

void BossHealthBar::OnDisable() {
    if (scene().isTearingDown()) return;
    DestroyBar();
}

void BossHealthBar::Update() {
    if (!hpBar) {
        MakeBar();
        // If no bar could be made, hpBar stays empty and the next Update tries again.
        return;
    }
    RefreshBar();
}

void BossHealthBar::MakeBar() {
    engine::GameObject* bar = engine::Instantiate(healthBarPrefab, Above(transform()), glm::quat(1, 0, 0, 0));
    if (!bar) return;
    bar->SetActive(false);
    hpBar = bar;
}

void BossHealthBar::RefreshBar() {
    // Update calls this only with a living bar, so the pointer is used unchecked.
    engine::GameObject* bar = hpBar.Get();
    bar->transform().SetPosition(Above(transform()));
    // Expected layout: child 0 is the background with the fill as its own first child, and child 1
    // is the label.
    engine::Transform* back = bar->transform().GetChild(0);
    engine::Transform* fill = back ? back->GetChild(0) : nullptr;
    if (auto* image = fill ? fill->gameObject().GetComponent<engine::Image>() : nullptr)
        image->SetFillAmount(FillOf(currentHealth, maxHealth));
    engine::Transform* label = bar->transform().GetChild(1);
    if (auto* text = label ? label->gameObject().GetComponent<engine::Text3D>() : nullptr)
        text->SetText(HealthText(currentHealth));
}

void BossHealthBar::SetActiveHPbar() {
    if (!hpBar) MakeBar();
    engine::GameObject* bar = hpBar.Get();
    if (!bar) {
        engine::Log::Debug("BossHealthBar: '" + gameObject().name() + "' has no bar template");
        return;
    }
    bar->SetActive(true);
    // The yaw is taken once, when the bar is shown; RefreshBar moves the bar but does not turn it.
    const float yaw = AlliesMovement::Instance ? AlliesMovement::Instance->CurrentForwardUnityAngle : 0.0f;
    bar->transform().SetEulerAngles({kBarPitch, yaw, 0.0f});
}

void BossHealthBar::DestroyBar() {
    if (engine::GameObject* bar = hpBar.Get()) engine::Destroy(bar);
    hpBar.Reset();
}

std::string BossHealthBar::HealthText(float health) {
    // Infinity and NaN have no integer value, so they must be caught before the cast.
    if (!std::isfinite(health)) return "0";
    // A sliver of health such as 0.4 would truncate to "0" while the boss still lives; 12.9 shows
    // as "12".
    if (health > 0.0f && health < 1.0f) return "1";
    return std::to_string(static_cast<std::int64_t>(std::trunc(static_cast<double>(health))));
}

float BossHealthBar::FillOf(float health, float maximum) {
    // Written as a negation so that a NaN maximum is caught along with zero and negative ones; 30
    // of 120 gives 0.25.
    if (!(maximum > 0.0f)) return 0.0f;
    return health / maximum;
}
