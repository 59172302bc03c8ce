/*
 * Reads and updates counters held in the preference store, with sums done in 64 bits and cut to
 * the int range before they are returned or stored.
 */
#include "sdk/AnalyticCommonParam.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/data/Prefs.h"

namespace kalvo::sdk {

int AnalyticCommonParam::dayReturn() {
    return engine::Prefs::Installed().GetInt("analy_pr_dayReturn", 0);
}

namespace {

// Counters come from saved data and unchecked amounts: sums stop at the int range, as the coins do.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int AnalyticCommonParam::totalSpendMoney() {
    // Seven ints cannot overflow 64 bits, so one clamp at the end is enough: two counters at
    // 2,000,000,000 add up to 4,000,000,000 and return 2,147,483,647.
    std::int64_t total = 0;
    for (const PrefsProperty<int>* spent :
         {&spendMoneyUpgradeAtk, &spendMoneyUpgradeLvMoney, &spendMoneyUpgradeDef, &spendMoneyBuySkin,
          &spendMoneyBuyGun, &spendMoneyBuildTower, &spendMoneyOther})
        total += spent->Get();
    return ClampToInt(total);
}

void AnalyticCommonParam::Add(const PrefsProperty<int>& counter, int amount) {
    // The cast must come before the addition; adding two ints first could overflow before the
    // clamp saw the sum.
    counter.Set(ClampToInt(static_cast<std::int64_t>(counter.Get()) + amount));
}

void AnalyticCommonParam::Awake() {
    // The latest component to wake takes over the pointer, so OnDestroy compares first and an
    // earlier one leaves its successor registered.
    Instance = this;
}

void AnalyticCommonParam::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace kalvo::sdk
