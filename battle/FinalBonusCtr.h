#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "ads/AdsHelper.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class BaseEnemyObj;

// The final-bonus chest at the end of a bonus map: the crowd lines up in front of the chest, shoots
// it open, 300 coins are counted into the wallet, the crowd dances, an interstitial shows and the
// end panel opens as a won bonus level. The count pays the rest of its 300 at once if the chest's
// map goes before the count has run (a low frame rate), and the end panel opens once per chest.
// Main thread only.
class FinalBonusCtr final : public engine::Component {
public:
    // Spacing of the line-up's points, in world units.
    static constexpr float kLineUpSpacing = 1.5f;
    // Coins added per frame by the count, and the count's total.
    static constexpr int kCoinsPerFrame = 5;
    static constexpr int kChestCoins = 300;

    // The chest of the map being played, or null; set at creation, cleared when it goes.
    static inline FinalBonusCtr* Instance = nullptr;

    engine::Ref<engine::GameObject> chest;                // configured; carries ChestBonusController
    engine::Ref<engine::GameObject> deployingAnchorAlly;  // configured front centre of the line-up
    engine::Ref<engine::GameObject> chestAnchor;          // configured; nothing reads it
    float rowSizeAlly = 8.0f;                             // a point farther than this from x = 0 is not laid
    std::vector<glm::vec3> deployingPositionsAlly;        // the line-up, one point per member
    std::vector<engine::Ref<BaseEnemyObj>> alliesCrowd;   // the crowd's records in crowd order
    int coinsCounted = 0;                                 // coins the count has added so far

    // The line-up and the chest sequence; called when the crowd reaches the chest's trigger.
    void DeployAlly();
    // The interstitial's callback: a failed, missed or closed ad opens the end panel (once).
    static void OnInterstitialDone(kalvo::sdk::AD_State state);
    // The line-up of `count` points in front of `anchor` (see the class of the castle's line-up): rows
    // 1.5 apart going back, columns 1.5 apart taken centre, left, right, …; a row ends at its first
    // point farther than `rowSize` from x = 0. A row whose centre point is already too far (an anchor
    // out of reach, a negative or NaN `rowSize`) lays its centre point anyway, with a debug line.
    [[nodiscard]] static std::vector<glm::vec3> LineUp(const glm::vec3& anchor, float rowSize, int count);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void MoveToLineUp();
    // Resumes after 2 s, 2 s, 2 s and 3 s; ends when the chest's map is hidden or destroyed.
    engine::Routine ChestSequence();
    // Adds 5 coins per frame until 300 are in; PayTheRest completes it if the map goes first.
    engine::Routine CountCoins();
    void PayTheRest();
    void ForEachMember(const std::function<void(engine::GameObject&)>& action) const;
    static void OpenEndPanelOnce();

    bool counting = false;
    // The end panel of the current chest has opened (cleared when a sequence starts).
    static inline bool endPanelOpened = false;
};
