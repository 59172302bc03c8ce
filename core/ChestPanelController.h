#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ads/AdsHelper.h"
#include "core/ChestController.h"
#include "core/Reward.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The chest room, shown after a level when the player holds three keys: nine chests, one holding
// an outfit the player lacks (while any remain), the others 100 to 149 coins. The player's keys
// are taken at the opening and give three openings; a rewarded ad gives two more keys while at
// least two chests are closed. Its skip and continue buttons belong to the screen switcher.
// Main thread only.
class ChestPanelController final : public engine::Component {
public:
    static constexpr int kRoomKeys = 3;
    static constexpr int kKeysPerAd = 2;
    static constexpr int kMinCoins = 100;
    static constexpr int kMaxCoins = 149;
    static constexpr float kFirstReveal = 0.1f;
    static constexpr float kRevealStep = 0.08f;
    // The light turns towards the room's side when the main camera looks this way or further.
    static constexpr float kBackYaw = 270.0f;

    // Configured: the object whose canvas is given the main camera.
    engine::Ref<engine::GameObject> Canvas;
    Reward reward;
    // Configured: the key row (its three children carry `KeyDisplay`) and the buttons.
    engine::Ref<engine::GameObject> keysDisplay;
    engine::Ref<engine::GameObject> skipButton;
    engine::Ref<engine::GameObject> getMoreKeysButton;
    engine::Ref<engine::GameObject> continueButton;
    // Configured: the nine chests, in reveal order.
    std::vector<engine::Ref<ChestController>> chests;
    // Reveal delay of the next chest, seconds.
    float time = 0.0f;
    // The room is out of keys.
    bool end = false;
    int currentkey = 0;
    int currentChest = 0;
    // The outfit chest's index, and the outfit drawn for this opening (none when all are owned).
    int itemPosition = -1;
    std::optional<std::string> itemReward;

    // After each opening: out of keys, offers more keys (two or more chests closed), or the
    // continue button (none closed).
    void UpdateDisplayPanelChest();
    // The key slots: 1 to 3 keys fill that many, any other count shows all empty.
    void DisplayCurrentKey();
    // Pays a chest: `coinReward` coins (0 still saves, which stores the taken keys) and the outfit.
    void TotalReward(int coinReward, const std::string& modelName);
    // Press handler of the more-keys button ("GetKey"; a preload when no ad is ready). Ignored while
    // this room's own show is out.
    void WatchAdToGetMoreKeys();
    // The ad's outcome: on `AD_REWARD_OK` (once per offer) two more keys; other states change nothing.
    void OnWatchAdResult(kalvo::sdk::AD_State state);

protected:
    void OnEnable() override;

private:
    void TurnLight() const;
    void ResetRoom();
    void FillChests();
    engine::Routine RevealAfter(engine::Ref<ChestController> chest, float seconds);
    void SetKeysShown(bool shown) const;

    bool adShowOut = false;
    // The more-keys offer is on screen and not granted yet.
    bool keysOffered = false;
};
