#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class UIController;

namespace content::panels {

// Fills the shop screen `shop` (a panel whose back button is the last of `ui.backToMenuButton`): its
// tabs over the weapon strip, the outfit page and the market page. Returns `shop`.
engine::GameObject* BuildShop(engine::Scene& scene, engine::GameObject& shop, UIController& ui);
// Fills the starter weapon pack offer `panel`. Returns `panel`.
engine::GameObject* BuildWeaponPack(engine::Scene& scene, engine::GameObject& panel);

}  // namespace content::panels
