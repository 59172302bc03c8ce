#pragma once

#include <string>
#include <vector>

#include "base/IDamageAble.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

class TowerInfoUI;

// One tower slot of a base: its kind, level and destroyed flag, the model shown for the level, the
// cost of the next level and what the tower grants. Cost and stats are always recomputed from level
// and world; only type, level and the destroyed flag are stored (in the base record). Configured
// fields are set before Awake. Main thread only.
class BuildingInfo : public engine::Component, public IDamageAble {
public:
    // The highest level ("MAX"); the cost of level L buys level L + 1.
    static constexpr int kMaxLevel = 10;
    // Seconds of the model's growth after an upgrade, and of the construction effect's life.
    static constexpr float kGrowSeconds = 2.0f;
    static constexpr float kConstructionFxSeconds = 2.5f;
    // The model shown for a destroyed tower of level 0 (and the ruin of one brought to 0).
    static constexpr const char* kLevel0Model = "Building/Level0";

    // ---- Configured.
    std::string pathRes = "Building/";
    // Kind: 0 main, 1 warrior, 2 hero, 3 and 4 defence; written as "id" in the records.
    int type = 0;
    int level = 0;
    // The model name stem ("MainTower" …): models are pathRes + nameBuilding + an odd level.
    std::string nameBuilding;
    // 0 intact, 1 destroyed (needs a repair).
    int isDestroyed = 0;
    engine::Template coinBurstFX;
    engine::Template SmokeFX;
    engine::Template explosionFX;
    engine::Template buildingConstructionFX;

    // ---- State.
    // The model of the current level, or none.
    engine::Ref<engine::GameObject> currentBuilding;
    // Coins for the next level.
    int coinRequireToUpgrade = 0;
    // Hit points in a conquest battle (only the defence towers recompute it).
    int healthBuilding = 50;
    // Effects and ruins now shown on this tower; destroyed when it is hidden and on a repair.
    std::vector<engine::Ref<engine::GameObject>> listFX;

    // Conquest damage (only inside a conquest battle's base): at 0 hit points the tower falls,
    // loses a level and shows its ruin with smoke, an explosion and a coin burst.
    void Damage(int damage, std::string countrycode) override;
    // The tower's element of the base record.
    [[nodiscard]] virtual std::string DataBuilding() const;
    // Builds up (or repairs, when destroyed) by `_level` levels, capped at kMaxLevel: logs the
    // analytics and server events, shows the new model growing with the construction effect, and
    // recomputes cost and stats for `world` (the kind's UpdateTowerInfo). A destroyed flag other
    // than 0 or 1 changes nothing.
    virtual void UpgradeBuilding(int _level, int world);
    // Fills the tower-info popup.
    virtual void UpdateTowerInfoUI(TowerInfoUI& /*towerInfoUI*/) {}
    // Recomputes cost and stats from `level` and `_world`.
    virtual void UpdateTowerInfo(int /*_world*/, bool /*isUpgrade*/) {}
    // Sets level and destroyed flag, shows the level's model (with smoke when destroyed) and
    // recomputes cost and stats for `_world` (the kind's UpdateTowerInfo).
    virtual void LoadBuilding(int _level, int _world, int _isDestroyed);

    // level += delta, clamped to 0..kMaxLevel; nothing else changes.
    void SetLevelBuilding(int _level);
    void DestroyCurrentBuilding();
    // Smoke over the tower (kept in listFX).
    void DestroyBuilding();

    // The model level shown for `level`: the odd level at or below it (0 for 0).
    [[nodiscard]] static int ModelLevel(int level);
    // The model's resource path for `level` (pathRes + nameBuilding + ModelLevel).
    [[nodiscard]] std::string ModelPath(int forLevel) const;

protected:
    void OnDisable() override;

private:
    // Destroys every object in listFX and clears it.
    void ClearEffects();
    // Puts the model at `path` under this tower as currentBuilding; none (with a debug line) when
    // no such template is registered.
    engine::GameObject* ShowModel(const std::string& path);
    // Grows the current model from nothing, with the construction effect.
    void PlayConstruction();
};
