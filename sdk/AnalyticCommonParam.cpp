#include "sdk/AnalyticCommonParam.h"

#include "engine/data/Prefs.h"

namespace kalvo::sdk {

int AnalyticCommonParam::dayReturn() {
    return engine::Prefs::Installed().GetInt("analy_pr_dayReturn", 0);
}

int AnalyticCommonParam::totalSpendMoney() {
    return spendMoneyUpgradeAtk.Get() + spendMoneyUpgradeLvMoney.Get() + spendMoneyUpgradeDef.Get() +
           spendMoneyBuySkin.Get() + spendMoneyBuyGun.Get() + spendMoneyBuildTower.Get() +
           spendMoneyOther.Get();
}

void AnalyticCommonParam::Add(const PrefsProperty<int>& counter, int amount) {
    counter.Set(counter.Get() + amount);
}

void AnalyticCommonParam::Awake() {
    Instance = this;
}

void AnalyticCommonParam::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace kalvo::sdk
