#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

class UIController;

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// The reward screens' own content: the surprise gift with its box, the chest room with its nine
// chests, their clips and coin effects, and the parts the reward panels share. Main thread.
namespace content::reward_panels {

// The chest's clips: "Rotate" while it waits, "Open" ending in the `OpenReward` event.
inline constexpr std::string_view kChestController = "ChestRoom/Chest";
inline constexpr float kChestOpenSeconds = 0.8f;
// The gift box's clips: "GiftBox_Idle", then "GiftBox_Open" ending in the `OpenBox` event.
inline constexpr std::string_view kGiftBoxController = "SurpriseGift/GiftBox";
inline constexpr float kGiftBoxOpenSeconds = 1.5f;
// The flying coin of an opened chest.
inline constexpr std::string_view kCoinFX = "Effects/ChestCoin";

// A press button whose first child is its reward text (then its icon), as the ad offers expect.
engine::GameObject* AdButton(engine::Scene& scene, std::string_view name, engine::GameObject& parent,
                             glm::vec2 anchor);
// The outfit sprites, each named by its outfit id.
std::vector<std::string> OutfitSprites();
// Three key slots under `row`, each a `KeyDisplay` over its own image.
std::vector<engine::GameObject*> KeySlots(engine::Scene& scene, engine::GameObject& row);

// The surprise gift and the chest room under `canvas`, wired into `ui` (their skip and continue
// buttons lead to the routing after a level). Registers their clips and the coin effect once.
void BuildSurpriseGift(engine::Scene& scene, engine::GameObject& canvas, UIController& ui);
void BuildChestRoom(engine::Scene& scene, engine::GameObject& canvas, UIController& ui);

}  // namespace content::reward_panels
