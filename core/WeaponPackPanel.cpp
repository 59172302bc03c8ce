/*
 * Runs a shop screen that offers several weapons and coins as one purchase. Enabling it ties the
 * buy button to BuyPack and fills in both price texts, and each frame turns the displayed weapons.
 * BuyPack only starts the purchase; the goods arrive through the static GrantPack, which works
 * from weapon names and PlayerStats and so needs no panel.
 */
#include "core/WeaponPackPanel.h"

#include "core/ButtonController.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/WeaponInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "sdk/InappHelper.h"

namespace {
// Added once per Update without time scaling: 60 frames turn a weapon by 120.
constexpr float kTurnPerFrame = 2.0f;
}

void WeaponPackPanel::OnEnable() {
    engine::GameObject* button = buyPackBtn.Get();
    if (!button) return;
    // The handler keeps a Ref and checks it at each press, so a press that finds no panel does
    // nothing.
    if (auto* press = button->GetComponent<ButtonController>())
        press->CallFunc = [self = engine::Ref<WeaponPackPanel>(this)] {
            if (WeaponPackPanel* panel = self.Get()) panel->BuyPack();
        };
    if (engine::Transform* label = button->transform().GetChild(0))
        if (auto* text = label->gameObject().GetComponent<engine::Text>())
            text->SetText(kalvo::sdk::InappHelper::PriceOf(kSaleProduct));
    if (engine::Text* text = saleOff.Get())
        text->SetText(kalvo::sdk::InappHelper::PriceOf(kFullPriceProduct));
}

void WeaponPackPanel::Update() {
    for (const auto& gun : gunPack)
        if (engine::GameObject* weapon = gun.Get()) weapon->transform().Rotate({0.0f, kTurnPerFrame, 0.0f});
}

void WeaponPackPanel::BuyPack() {
    // The purchase grants the pack itself (the scene's grant table); the screen has nothing to redo.
    kalvo::sdk::InappHelper::Buy(kSaleProduct, nullptr);
}

// Empty references and objects without a WeaponInfo are skipped, so the result can be shorter than
// gunPack.
std::vector<std::string> WeaponPackPanel::WeaponNames() const {
    std::vector<std::string> names;
    for (const auto& gun : gunPack)
        if (engine::GameObject* weapon = gun.Get())
            if (auto* info = weapon->GetComponent<WeaponInfo>()) names.push_back(info->weaponName);
    return names;
}

void WeaponPackPanel::GrantPack(const std::vector<std::string>& weaponNames) {
    PlayerStats* stats = PlayerStats::Instance;
    // Coins are added per name: three names give 3 × 99999 = 299997. An empty list changes
    // nothing, not even the owned flag.
    for (const std::string& name : weaponNames) {
        kalvo::sdk::PlayerPrefsUtil::IsOwnedStarterPack.Set(1);
        if (!stats) continue;
        stats->AddCoins(kCoinsPerWeapon);
        stats->UnlockWeapon(name);
    }
}
