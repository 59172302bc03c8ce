/*
 * Carries one tower through loading, upgrading, falling in battle and repair, keeping its level,
 * destroyed flag and visible objects in step. Two handles divide the visible objects:
 * `currentBuilding` holds the standing model, while `listFX` holds smoke, explosions and the ruin
 * left by `Damage`. A repair therefore clears `listFX` first and then builds a fresh model. Each
 * of these paths ends its level change with `UpdateTowerInfo`, the hook through which a kind of
 * tower refreshes its cost and stats.
 */
#include "base/BuildingInfo.h"

#include <algorithm>
#include <climits>

#include <glm/gtc/quaternion.hpp>

#include "base/BaseRecord.h"
#include "base/ConquerSystemController.h"
#include "core/AudioManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Log.h"
#include "sdk/FIRhelper.h"
#include "sdk/FlagManager.h"
#include "server/LogEventApi.h"

namespace {

const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

// Two levels share one model: 3 and 4 both give 3, while 5 gives 5. Zero and negative levels give
// 0.
int BuildingInfo::ModelLevel(int forLevel) {
    if (forLevel <= 0) return 0;
    return forLevel % 2 == 1 ? forLevel : forLevel - 1;
}

// With the stem "MainTower" and level 4 this gives "Building/MainTower3" under the default
// `pathRes`.
std::string BuildingInfo::ModelPath(int forLevel) const {
    return pathRes + nameBuilding + std::to_string(ModelLevel(forLevel));
}

std::string BuildingInfo::DataBuilding() const {
    return base_record::TowerElement({type, level, isDestroyed});
}

// Replaces only the handle, not the old object, so callers destroy the previous model first. When
// the template is missing, `currentBuilding` keeps whatever it held.
engine::GameObject* BuildingInfo::ShowModel(const std::string& path) {
    if (!engine::TemplateRegistry::Contains(path)) {
        engine::Log::Debug("base: tower " + gameObject().name() + ": no model template " + path);
        return nullptr;
    }
    engine::GameObject* model = engine::Instantiate(engine::TemplateRegistry::Load(path), &transform());
    currentBuilding = model;
    return model;
}

void BuildingInfo::LoadBuilding(int _level, int _world, int _isDestroyed) {
    DestroyCurrentBuilding();
    isDestroyed = _isDestroyed;
    level = _level;
    if (level > 0 && (isDestroyed == 0 || isDestroyed == 1)) {
        ShowModel(ModelPath(level));
        if (isDestroyed == 1) DestroyBuilding();
    } else if (isDestroyed == 1) {
        ShowModel(kLevel0Model);
        DestroyBuilding();
    }
    UpdateTowerInfo(_world, false);
}

void BuildingInfo::UpgradeBuilding(int _level, int world) {
    const bool repair = isDestroyed == 1;
    if (isDestroyed != 0 && !repair) return;
    // After a fall the ruin lives in `listFX`, so this removes it along with the smoke before the
    // new model appears.
    if (repair) ClearEffects();
    // A repair also adds `_level`: a tower that fell from 4 to 3 is back at 4 after a repair by 1.
    level += _level;
    if (_level == 1)
        kalvo::sdk::FIRhelper::logEvent((repair ? "buiding_fix_" : "buiding_upgrade_") +
                                        std::to_string(type) + "_" + std::to_string(level));
    level = std::min(level, kMaxLevel);
    if (repair) {
        isDestroyed = 0;
        Myapi::LogEventApi::Instance().logRepairTower(type, level);
        engine::Log::Debug("Repair: " + std::to_string(type) + ",level :" + std::to_string(level));
    } else {
        Myapi::LogEventApi::Instance().logBuildTower(type, level);
    }
    // Going from 3 to 4 keeps the model, and from 4 to 5 replaces it. The second test covers a
    // tower with no model, such as one whose ruin was just cleared.
    if (level % 2 == 1 || !currentBuilding) {
        DestroyCurrentBuilding();
        ShowModel(ModelPath(level));
    }
    PlayConstruction();
    UpdateTowerInfo(world, true);
}

void BuildingInfo::PlayConstruction() {
    if (engine::GameObject* model = currentBuilding.Get()) {
        // Growth restarts from zero even when the model was kept, so every upgrade is visible.
        model->transform().SetLocalScale(glm::vec3(0.0f));
        engine::Tweens::Scale(model->transform(), 1.0f, kGrowSeconds).SetEase(engine::Ease::InQuad);
    } else {
        engine::Log::Debug("base: tower " + gameObject().name() + " level " + std::to_string(level) +
                           " has no model to grow");
    }
    if (!buildingConstructionFX) return;
    engine::GameObject* fx =
        engine::Instantiate(buildingConstructionFX, transform().position() + glm::vec3(0.0f, 0.0f, -1.0f),
                            kIdentity, &transform());
    // The effect outlasts the 2 second growth by half a second.
    engine::Destroy(fx, kConstructionFxSeconds);
}

void BuildingInfo::SetLevelBuilding(int _level) {
    // The sum is made in long long so that a large delta cannot overflow before the clamp. Level 8
    // plus 5 gives 10, and 2 minus 5 gives 0.
    level = static_cast<int>(std::clamp<long long>(static_cast<long long>(level) + _level, 0, kMaxLevel));
}

void BuildingInfo::DestroyCurrentBuilding() {
    if (engine::GameObject* model = currentBuilding.Get()) engine::Destroy(model);
    currentBuilding = nullptr;
}

// Adds smoke only; the model, level and flag stay as they are, and callers set those themselves.
void BuildingInfo::DestroyBuilding() {
    if (!SmokeFX) return;
    listFX.emplace_back(engine::Instantiate(SmokeFX, transform().position(), kIdentity, &transform()));
}

void BuildingInfo::ClearEffects() {
    // An effect may already have been destroyed elsewhere, so each handle is checked before use.
    for (const auto& fx : listFX)
        if (engine::GameObject* object = fx.Get()) engine::Destroy(object);
    listFX.clear();
}

void BuildingInfo::OnDisable() {
    ClearEffects();
}

// Hit points drop on every call, but the tower falls only at 0 or below and under a
// `ConquerSystemController`. The order matters from there: the standing model goes first, then the
// level drops, and the ruin is chosen from the lowered level, so a tower of level 4 leaves the
// model of level 3 and one of level 1 leaves `kLevel0Model`.
void BuildingInfo::Damage(int damage, std::string countrycode) {
    healthBuilding =
        static_cast<int>(std::max<long long>(static_cast<long long>(healthBuilding) - damage, INT_MIN));
    if (healthBuilding > 0 || !gameObject().GetComponentInParent<ConquerSystemController>(true)) return;
    engine::Log::Debug("abc: Damage 0 countrycode=" + countrycode);
    DestroyCurrentBuilding();
    isDestroyed = 1;
    level -= 1;
    UpdateTowerInfo(0, false);
    const glm::vec3 at = transform().position();
    engine::GameObject* burst = coinBurstFX ? engine::Instantiate(coinBurstFX, at, kIdentity) : nullptr;
    engine::GameObject* explosion =
        explosionFX ? engine::Instantiate(explosionFX, at, kIdentity, &transform()) : nullptr;
    engine::GameObject* ruin = ShowModel(level <= 0 ? std::string(kLevel0Model) : ModelPath(level));
    // `ShowModel` made the ruin the current model. Dropping the handle leaves it to `listFX`, so
    // that `ClearEffects` removes it and the next upgrade builds a new model.
    currentBuilding = nullptr;
    engine::Transform* flag = ruin ? ruin->transform().Find("Flag") : nullptr;
    // Only a main tower's ruin with a "Flag" child shows the country flag, and only for a code of
    // two characters or more.
    if (countrycode.size() >= 2 && ruin && ruin->name().find("MainTower") != std::string::npos && flag) {
        if (engine::Transform* mesh = flag->GetChild(0))
            if (auto* renderer = mesh->gameObject().GetComponent<engine::Renderer>())
                if (auto sprite = kalvo::sdk::FlagManager::Instance().getFlagTexture(countrycode, "us"))
                    renderer->material().mainTexture = sprite->name;
        engine::Log::Debug("abc: Damage 1 countrycode=" + countrycode);
    } else {
        engine::Log::Debug("abc: Damage 2 countrycode=" + countrycode);
    }
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("Explosion", 1.0f);
    // The coin burst is not parented to the tower, so this list is what ties its removal to the
    // tower being hidden or repaired.
    for (engine::GameObject* fx : {ruin, explosion, burst})
        if (fx) listFX.emplace_back(fx);
    DestroyBuilding();
}
