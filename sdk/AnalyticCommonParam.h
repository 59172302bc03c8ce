#pragma once

#include "core/PrefsProperty.h"
#include "engine/core/Component.h"

namespace kalvo::sdk {

// The persistent counters that the server event log and the attribution events send along. Each
// is an int in the preference store under "analy_pr_" + its name (default 0), read and written
// directly on every access: there is no cache. Scene component with a static `Instance`; the
// counters themselves need no instance. Main thread only.
class AnalyticCommonParam final : public engine::Component {
public:
    // The live component, null while there is none.
    inline static AnalyticCommonParam* Instance = nullptr;

    // Crowd deaths on the track.
    static constexpr PrefsProperty<int> levelLose{"analy_pr_levelLose", 0};
    // Castle battles lost.
    static constexpr PrefsProperty<int> battleLose{"analy_pr_battleLose", 0};
    // Lifetime count of interstitials / rewarded ads shown.
    static constexpr PrefsProperty<int> countShowAdsFull{"analy_pr_countShowAdsFull", 0};
    static constexpr PrefsProperty<int> countShowAdsGift{"analy_pr_countShowAdsGift", 0};
    // Tries of the current level (0 once it is won).
    static constexpr PrefsProperty<int> countPlayCurrLevel{"analy_pr_countPlayCurrLevel", 0};
    // Rewarded ads watched, per offer.
    static constexpr PrefsProperty<int> countGiftGetMoneyEndgame{"analy_pr_countGiftGetMoneyEndgame", 0};
    static constexpr PrefsProperty<int> countGiftGetMoreKey{"analy_pr_countGiftGetMoreKey", 0};
    static constexpr PrefsProperty<int> countGiftGetMoreBox{"analy_pr_countGiftGetMoreBox", 0};
    static constexpr PrefsProperty<int> countGiftGetMoneyInSkin{"analy_pr_countGiftGetMoneyInSkin", 0};
    static constexpr PrefsProperty<int> countGiftUpgrade{"analy_pr_countGiftUpgrade", 0};
    // Coins spent, per purpose.
    static constexpr PrefsProperty<int> spendMoneyUpgradeAtk{"analy_pr_spendMoneyUpgradeAtk", 0};
    static constexpr PrefsProperty<int> spendMoneyUpgradeLvMoney{"analy_pr_spendMoneyUpgradeLvMoney", 0};
    static constexpr PrefsProperty<int> spendMoneyUpgradeDef{"analy_pr_spendMoneyUpgradeDef", 0};
    static constexpr PrefsProperty<int> spendMoneyBuySkin{"analy_pr_spendMoneyBuySkin", 0};
    static constexpr PrefsProperty<int> spendMoneyBuyGun{"analy_pr_spendMoneyBuyGun", 0};
    static constexpr PrefsProperty<int> spendMoneyBuildTower{"analy_pr_spendMoneyBuildTower", 0};
    static constexpr PrefsProperty<int> spendMoneyOther{"analy_pr_spendMoneyOther", 0};
    // Every coin gained.
    static constexpr PrefsProperty<int> totalEarnMoney{"analy_pr_totalEarnMoney", 0};

    // Days the player came back; written by the ad scheduler under the same key.
    [[nodiscard]] static int dayReturn();
    // The sum of the seven spendMoney counters, stopping at the int range.
    [[nodiscard]] static int totalSpendMoney();
    // Adds `amount` to `counter` and stores it; the sum stops at the int range.
    static void Add(const PrefsProperty<int>& counter, int amount);

    // Nothing to load or save: every access goes to the store.
    void LoadData() {}
    void saveData() {}

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kalvo::sdk
