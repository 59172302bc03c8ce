#include "sdk/SDKManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "engine/util/Log.h"

namespace kalvo::sdk {

void SDKManager::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    engine::Prefs& prefs = engine::Prefs::Installed();
    globalCountPlay = prefs.GetInt("mem_gl_count_play", 0) + 1;
    prefs.SetInt("mem_gl_count_play", globalCountPlay);
}

void SDKManager::Start() {
    changeFrameRate();
}

void SDKManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SDKManager::changeFrameRate() {
    engine::Application::SetTargetFrameRate(engine::Prefs::Installed().GetInt("cf_PFS_And_High", 40));
    engine::Log::Debug("mysdk: Android set pfs=40");
}

void SDKManager::showUpdate(int, int, const std::string&, const std::string&, const std::string&,
                            const std::string&) {}

}  // namespace kalvo::sdk
