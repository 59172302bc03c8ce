#pragma once

#include <string>

#include "ads/AdsHelper.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/data/Prefs.h"
#include "engine/util/Format.h"

namespace kalvo::sdk {

// The app-open settings the preload and show gates test, read from the store when made, with the
// current level.
struct AppOpenGate {
    // App-open ads are offered from this launch count on; 0 or less switches them off.
    int cfCountOpenShow = engine::Prefs::Installed().GetInt("cf_count_open_show_ads_open", -1);
    // The launch counter.
    int countOpenShow = engine::Prefs::Installed().GetInt("count_open_show_ads_open", 0);
    // The first level at which app-open ads are offered.
    int cfLevel = engine::Prefs::Installed().GetInt("cf_open_ad_level_show", 3);
    int level = PlayerPrefsUtil::Level.Get();

    // "cfcountopenshow=a, countopenshow=b, cflv=c, lv=d".
    [[nodiscard]] std::string Describe() const {
        return engine::Format("cfcountopenshow={0}, countopenshow={1}, cflv={2}, lv={3}", cfCountOpenShow,
                              countOpenShow, cfLevel, level);
    }
    [[nodiscard]] bool Allows() const {
        return cfCountOpenShow >= 1 && countOpenShow >= cfCountOpenShow && level >= cfLevel;
    }
    // The stored app-open type, the scheduler's scene setting by default: 0 the plugin shows its own.
    [[nodiscard]] static int AppOpenType() {
        const int sceneDefault = AdsHelper::Instance ? AdsHelper::Instance->typeShowAnd : 0;
        return engine::Prefs::Installed().GetInt("cf_open_ad_type", sceneDefault);
    }
};

}  // namespace kalvo::sdk
