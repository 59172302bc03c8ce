/*
 * Loads the player's base from its stored record, lets coins or a rewarded ad raise towers, sells
 * warriors and places the idle figures. Init must come first: it takes the camera and panel from
 * BuildingSystem, loads the record, then binds the buttons and refreshes what is shown. A purchase
 * changes the level or count, spends the coins, and then saves the record and calls UpdateUI. The
 * warrior counts, the tower levels and addMoreAlly are the shared state; addMoreAlly tells
 * UpdateAllyCharInstantiate whether to add one figure or rebuild them all.
 */
#include "base/PlayerBuilding.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "base/BaseRecord.h"
#include "base/BuildingPanel.h"
#include "base/BuildingSystem.h"
#include "base/HeroBuilding.h"
#include "base/MainBuilding.h"
#include "base/ScrollAndPinch.h"
#include "base/UiBits.h"
#include "base/WarriorBuilding.h"
#include "core/AudioManager.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/UIController.h"
#include "engine/core/Scene.h"
#include "engine/data/Prefs.h"
#include "engine/media/RenderSettings.h"
#include "engine/media/Renderer.h"
#include "engine/util/Log.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"
#include "sdk/SocialHelper.h"

using base_ui::SetActive;
using kalvo::sdk::PlayerPrefsUtil;

namespace {

// Sign-ins offered in the game's life are counted under this key.
constexpr const char* kAuthenCountKey = "count_authen_game";
constexpr int kMaxAuthenOffers = 1;
// Half a turn about the vertical axis, given to each placed figure.
const glm::quat kTurnedAround = glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f));

int Coins() {
    const PlayerStats* stats = PlayerStats::Instance;
    return stats ? stats->currentCoins : 0;
}

void PlaySound(const char* clip, float volume) {
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot(clip, volume);
}

void SaveRecord() {
    if (BuildingSystem* system = BuildingSystem::Instance) system->SaveDataPlayer();
}

}  // namespace

// ---- Towers.

BuildingInfo* PlayerBuilding::BuildingOfType(int type) const {
    // Searches by the type stored in the tower, not by list position, so gaps and order in
    // listBuilding do not matter; the first match wins.
    for (const auto& building : listBuilding)
        if (building && building->type == type) return building.Get();
    return nullptr;
}

MainBuilding* PlayerBuilding::mainBuilding() const {
    // The cast gives null both when no tower has type 0 and when that tower is of another class,
    // so callers need one check for either case.
    return dynamic_cast<MainBuilding*>(BuildingOfType(0));
}

WarriorBuilding* PlayerBuilding::warriorBuilding() const {
    return dynamic_cast<WarriorBuilding*>(BuildingOfType(1));
}

HeroBuilding* PlayerBuilding::heroBuilding() const {
    return dynamic_cast<HeroBuilding*>(BuildingOfType(2));
}

int PlayerBuilding::LevelSum() const {
    int sum = 0;
    for (const auto& building : listBuilding)
        if (building) sum += building->level;
    return sum;
}

bool PlayerBuilding::CanAfford(const BuildingInfo& building) {
    return building.level < BuildingInfo::kMaxLevel && Coins() >= building.coinRequireToUpgrade;
}

void PlayerBuilding::ResetLevels(int world) {
    for (const auto& building : listBuilding)
        if (BuildingInfo* tower = building.Get()) {
            // The level is set first because UpdateTowerInfo derives the tower's cost and stats
            // from it.
            tower->level = 0;
            tower->UpdateTowerInfo(world, false);
        }
}

// ---- The record.

int PlayerBuilding::getTotalPower() const {
    const WarriorBuilding* warrior = warriorBuilding();
    const HeroBuilding* hero = heroBuilding();
    if (!warrior || !hero) return 0;
    // Each group adds amount * (damage + health). With 10 defenders of damage 5 and health 20, and
    // 5 attackers of damage 8 and health 30, that is 50 + 40 + 200 + 150 = 440. The amounts are
    // the towers' capacities, the same ones that cap BuyWarrior, so buying a warrior leaves the
    // power unchanged.
    return warrior->warriorDefendAmount * warrior->warriorDamage +
           hero->warriorAttackDamage * hero->warriorAttackAmount +
           warrior->warriorDefendAmount * warrior->warriorHealth +
           hero->warriorAttackHealth * hero->warriorAttackAmount;
}

std::string PlayerBuilding::GetWorldDataPlayer() const {
    std::vector<base_record::TowerRecord> towers;
    for (const auto& building : listBuilding)
        if (const BuildingInfo* tower = building.Get())
            towers.push_back({tower->type, tower->level, tower->isDestroyed});
    // Coins are read at the time of the call, so a price has to be spent before the record is
    // written.
    return base_record::WriteHead(towers, Coins(), getTotalPower(), defendWarrior, attackWarrior);
}

void PlayerBuilding::LoadData(const std::string& data) {
    engine::Log::Debug("Loaddata " + data);
    const base_record::BaseState state = base_record::Read(data);
    // Without a stored base the warrior counts also stay as they are, and the current world stands
    // in for the record's.
    if (!state.present) {
        // The template's levels stay; their costs and stats still follow them.
        for (const auto& building : listBuilding)
            if (BuildingInfo* tower = building.Get())
                tower->UpdateTowerInfo(BuildingSystem::CurrentWorld(), false);
        return;
    }
    defendWarrior = state.defendwarrior;
    attackWarrior = state.attackwarrior;
    for (const auto& building : listBuilding) {
        BuildingInfo* tower = building.Get();
        if (!tower) continue;
        bool loaded = false;
        for (const base_record::TowerRecord& stored : state.towers) {
            if (stored.id != tower->type) continue;
            // A stored level of 0 loads as 1. The search goes on after a match, so if two entries
            // carry the same id the later one is loaded last.
            tower->LoadBuilding(std::max(stored.level, 1), state.world, stored.isDestroyed);
            loaded = true;
        }
        // A tower the record does not hold keeps its level; its cost and stats still follow it.
        if (!loaded) tower->UpdateTowerInfo(state.world, false);
    }
}

// ---- Showing the base.

void PlayerBuilding::Init() {
    // Makes the UpdateAllyCharInstantiate call at the end of Init rebuild the whole formation
    // instead of adding one figure.
    addMoreAlly = 0;
    engine::RenderSettings::fogStartDistance = 600.0f;
    engine::RenderSettings::fogEndDistance = 700.0f;
    // Both references are needed further down: the camera for the overview, the panel for
    // BindButtons and UpdateUI. Without a BuildingSystem they keep their former values.
    if (BuildingSystem* system = BuildingSystem::Instance) {
        scroll = system->scroll;
        buildingPanel = system->buildingPanel;
    }
    if (ScrollAndPinch* camera = scroll.Get()) {
        camera->ZoomOut();
        camera->canSelect = true;
    }
    const std::string record = PlayerPrefsUtil::DataBuildingPlayer.Get();
    // Loading comes before ApplyFlag, which looks inside the main tower's current model, and
    // before UpdateUI and the figures, which read the levels and counts.
    LoadData(record);
    if (!record.empty()) ApplyFlag();
    BindButtons();
    if (BuildingSystem* system = BuildingSystem::Instance) system->checkNamePlayer();
    UpdateUI();
    UpdateAllyCharInstantiate();
}

// Walks from the main tower to its model, the "Flag" child and that child's first child, which
// carries the renderer. A missing link ends the walk without an error, and flag becomes null when
// the model or its "Flag" child is absent.
void PlayerBuilding::ApplyFlag() {
    MainBuilding* main = mainBuilding();
    engine::GameObject* model = main ? main->currentBuilding.Get() : nullptr;
    engine::Transform* flagChild = model ? model->transform().Find("Flag") : nullptr;
    flag = flagChild ? &flagChild->gameObject() : nullptr;
    engine::Transform* mesh = flagChild ? flagChild->GetChild(0) : nullptr;
    auto* renderer = mesh ? mesh->gameObject().GetComponent<engine::Renderer>() : nullptr;
    BuildingSystem* system = BuildingSystem::Instance;
    if (renderer && system && system->materialFlag) renderer->SetSharedMaterial(system->materialFlag);
}

void PlayerBuilding::BindButtons() {
    BuildingPanel* panel = buildingPanel.Get();
    if (!panel) return;
    // Wraps a member function of this base into the callback that Bind takes, so each button below
    // needs just its handler.
    const auto call = [this](void (PlayerBuilding::*handler)()) { return base_ui::Call(this, handler); };
    for (const auto& button : panel->zoomOutBtn)
        base_ui::Bind(button, call(&PlayerBuilding::ZoomOut));
    base_ui::Bind(panel->upgradeMainTowerBtn, call(&PlayerBuilding::UpgradeMainTower));
    base_ui::Bind(panel->upgradeHeroTowerBtn, call(&PlayerBuilding::UpgradeHeroTower));
    base_ui::Bind(panel->upgradeWarriorTowerBtn, call(&PlayerBuilding::UpgradeWarriorTower));
    base_ui::Bind(panel->upgradeDefendTower1Btn, call(&PlayerBuilding::UpgradeDefendTower1));
    base_ui::Bind(panel->upgradeDefendTower2Btn, call(&PlayerBuilding::UpgradeDefendTower2));
    for (const auto& button : panel->buyWarriorAttackBtn)
        base_ui::Bind(button, call(&PlayerBuilding::AddAttackWarrior));
    base_ui::Bind(panel->buyWarriorDefendBtn, call(&PlayerBuilding::AddDefendWarrior));
}

void PlayerBuilding::Start() {
    // The flag is static, so the check runs once per run of the game even though each world's
    // template has its own component.
    if (isCheckPlaygame) return;
    isCheckPlaygame = true;
    if (!kalvo::sdk::SocialHelper::checkGamePlayInstalled()) return;
    engine::Prefs& prefs = engine::Prefs::Installed();
    const int offers = prefs.GetInt(kAuthenCountKey, 0);
    // Stored counts of 0 and 1 pass and 2 stops here, so the offer can come in two separate runs.
    if (offers > kMaxAuthenOffers) return;
    // Counted before the request goes out, so an offer that gets no answer still uses up one try.
    prefs.SetInt(kAuthenCountKey, offers + 1);
    kalvo::sdk::SocialHelper::authentSocial(
        [self = engine::Ref<PlayerBuilding>(this)](int status, std::string, std::string, std::string) {
            if (PlayerBuilding* base = self.Get()) base->OnAuthentSocialDone(status);
        });
}

// The status is ignored: the name is checked again after a failed sign-in as well as after a
// successful one.
void PlayerBuilding::OnAuthentSocialDone(int /*status*/) {
    if (BuildingSystem* system = BuildingSystem::Instance) system->checkNamePlayer();
}

void PlayerBuilding::OnDisable() {
    DestroyFigures();
    addMoreAlly = 0;
    // Lets CompleteWorld start its routine again the next time the base is shown.
    completionStarted = false;
}

void PlayerBuilding::ZoomOut() {
    if (ScrollAndPinch* camera = scroll.Get()) camera->ZoomOut();
}

// ---- Upgrades.

void PlayerBuilding::UpgradeMainTower() {
    Upgrade(0, "UpdateMainTower");
}
void PlayerBuilding::UpgradeHeroTower() {
    Upgrade(2, "UpdateHeroTower");
}
void PlayerBuilding::UpgradeWarriorTower() {
    Upgrade(1, "UpdateWarrioTower");
}
void PlayerBuilding::UpgradeDefendTower1() {
    Upgrade(3, "UpdateDefTower");
}
void PlayerBuilding::UpgradeDefendTower2() {
    Upgrade(4, "UpdateDef2Tower");
}

// Has three outcomes: enough coins build at once, too few ask for a rewarded ad, and a tower at
// the highest level changes nothing. The refresh and save at the end run in all three; for an ad
// they do not wait for the answer, so OnUpgradeAdResult does both again.
void PlayerBuilding::Upgrade(int type, const char* placement) {
    BuildingInfo* building = BuildingOfType(type);
    if (!building) {
        engine::Log::Debug("base: the base has no tower of type " + std::to_string(type));
        return;
    }
    const bool canRise = building->level <= BuildingInfo::kMaxLevel - 1;
    if (canRise && Coins() >= building->coinRequireToUpgrade) {
        // Copied before BuildUp, because the tower's cost follows its level and would afterwards
        // be the price of the next one.
        const int cost = building->coinRequireToUpgrade;
        // A coin upgrade closes the tutorial for the main tower alone, while one paid by an ad
        // closes it for any tower.
        BuildUp(*building, type == 0);
        if (PlayerStats* stats = PlayerStats::Instance) stats->SpendCoins(cost);
        kalvo::sdk::AnalyticCommonParam::Add(kalvo::sdk::AnalyticCommonParam::spendMoneyBuildTower, cost);
    } else if (canRise) {
        kalvo::sdk::AdsHelper* ads = kalvo::sdk::AdsHelper::Instance;
        if (ads && ads->isGift4Show(true))
            ads->showGift(placement,
                          [self = engine::Ref<PlayerBuilding>(this),
                           tower = engine::Ref<BuildingInfo>(building)](kalvo::sdk::AD_State state) {
                              if (PlayerBuilding* base = self.Get()) base->OnUpgradeAdResult(tower, state);
                          });
    }
    UpdateUI();
    SaveRecord();
}

void PlayerBuilding::OnUpgradeAdResult(const engine::Ref<BuildingInfo>& building,
                                       kalvo::sdk::AD_State state) {
    BuildingInfo* tower = building.Get();
    // The level is tested again because the tower may have risen between the request and the
    // answer.
    if (state != kalvo::sdk::AD_State::AD_REWARD_OK || !tower || tower->level > BuildingInfo::kMaxLevel - 1)
        return;
    BuildUp(*tower, true);
    UpdateUI();
    SaveRecord();
}

// Plays the build sound, builds the tower up one level, closes the upgrade group and flies the
// camera to the tower and back.
void PlayerBuilding::BuildUp(BuildingInfo& building, bool hideTutorial) {
    PlaySound("BuildSound", 1.0f);
    BuildingPanel* panel = buildingPanel.Get();
    // Hidden before the caller's UpdateUI, which shows the tutorial again if a step is still due.
    if (hideTutorial && panel) SetActive(panel->tutorial, false);
    building.UpgradeBuilding(1, BuildingSystem::CurrentWorld());
    if (panel) panel->CloseGRBuildingButton();
    currentSelect = &building;
    if (ScrollAndPinch* camera = scroll.Get()) camera->ZoomInTower(building.transform(), true);
}

// ---- Warriors.

void PlayerBuilding::AddAttackWarrior() {
    BuyWarrior(true);
}

void PlayerBuilding::AddDefendWarrior() {
    BuyWarrior(false);
}

void PlayerBuilding::BuyWarrior(bool attack) {
    kalvo::sdk::FIRhelper::logEvent(attack ? "click_buy_atk_warrior" : "click_buy_def_warrior");
    // A reference to the member itself, so the increment below changes the base's own count.
    int& count = attack ? attackWarrior : defendWarrior;
    const HeroBuilding* hero = heroBuilding();
    const WarriorBuilding* warrior = warriorBuilding();
    // The hero tower caps attackers and the warrior tower defenders. A missing tower gives a cap
    // of 0, which refuses the purchase.
    const int amount =
        attack ? (hero ? hero->warriorAttackAmount : 0) : (warrior ? warrior->warriorDefendAmount : 0);
    // Priced on the count before the purchase: with 5 owned the sixth costs 1000 coins, and the
    // seventh then costs 1200.
    const int price = kWarriorPrice * count;
    if (Coins() < price || count >= amount || count >= base_record::kMaxWarriors) return;
    kalvo::sdk::FIRhelper::logEvent(attack ? "buy_atk_warrior" : "buy_def_warrior");
    ++count;
    if (PlayerStats* stats = PlayerStats::Instance) stats->SpendCoins(price);
    // Set after the count has risen, so UpdateAllyCharInstantiate places just the newest figure,
    // at index count - 1.
    addMoreAlly = attack ? 1 : 2;
    PlaySound("SoliderGoGo2", 0.7f);
    SaveRecord();
    UpdateUI();
    UpdateAllyCharInstantiate();
}

// ---- Idle figures.

std::vector<glm::vec3> PlayerBuilding::DeloyPosition(glm::vec3 center, int amount, int rowCount, float delx,
                                                     float delz) {
    deployPos.clear();
    if (amount <= 0 || rowCount <= 0) return deployPos;
    // Rounds up, so 23 places in rows of 10 make 3 rows, the last holding 3.
    const int rows = (amount + rowCount - 1) / rowCount;
    // An even row has one more place on the positive side: 10 places run from -4 to +5 steps.
    // Moving back half a step centres them.
    if (rowCount % 2 == 0) center.x -= delx / 2.0f;
    // Starts at the front row and works back. The integer division puts 5 rows at +2 to -2 steps
    // around the centre, but 4 rows at +1 to -2.
    center.z += static_cast<float>((rows - 1) / 2) * delz;
    float side = 1.0f;
    for (int row = 0; row < rows && static_cast<int>(deployPos.size()) < amount; ++row) {
        // Alternate rows shift a quarter step either way, so neighbours are staggered by half a
        // step. With 10 per row and spacing 1.5, the first row starts at -0.75 + 0.375 = -0.375
        // from the centre, the second at -1.125.
        const float first = center.x + side * delx / 4.0f;
        for (int i = 0; i < rowCount && static_cast<int>(deployPos.size()) < amount; ++i) {
            // 0, +1, -1, +2, -2 … steps from the row's first place.
            const int step = (i + 1) / 2;
            const float offset = static_cast<float>(i % 2 == 1 ? step : -step) * delx;
            deployPos.emplace_back(first + offset, center.y, center.z);
        }
        center.z -= delz;
        side = -side;
    }
    return deployPos;
}

void PlayerBuilding::PlaceFigure(const engine::Template& figure, const glm::vec3& position, float scale) {
    if (!figure) return;
    engine::GameObject* placed = engine::Instantiate(figure, position, kTurnedAround, &transform());
    if (!placed) return;
    placed->transform().SetLocalScale(glm::vec3(scale));
    // Recorded so that DestroyFigures can find it; a figure left out of allys would outlive the
    // next rebuild.
    allys.emplace_back(placed);
}

void PlayerBuilding::DestroyFigures() {
    for (const auto& figure : allys)
        if (engine::GameObject* object = figure.Get()) engine::Destroy(object);
    allys.clear();
}

void PlayerBuilding::UpdateAllyCharInstantiate() {
    BuildingSystem* system = BuildingSystem::Instance;
    if (!system) return;
    const auto centre = [](const engine::Ref<engine::GameObject>& deploy) {
        return deploy ? deploy->transform().position() : glm::vec3(0.0f);
    };
    const auto formation = [&](const engine::Ref<engine::GameObject>& deploy) {
        // Computes all 50 places whatever the count, so a figure's place depends on its index
        // alone and a new one lands beside those already standing. It also keeps the indexing
        // below in range.
        return DeloyPosition(centre(deploy), kFormationPlaces, kFormationRow, kFormationSpacing,
                             kFormationSpacing);
    };
    if (addMoreAlly == 1 || addMoreAlly == 2) {
        const bool attack = addMoreAlly == 1;
        const std::vector<glm::vec3> places = formation(attack ? allyAtkDeploy : allyDefDeploy);
        // Counts above 50 are held to the last place, index 49, and a count of 0 gives -1, which
        // places nothing.
        const int index = std::min(attack ? attackWarrior : defendWarrior, kFormationPlaces) - 1;
        if (index >= 0) PlaceFigure(system->allyChar, places[static_cast<std::size_t>(index)], 0.9f);
        return;
    }
    // The old figures go first, or the rebuilt formation would stand on top of them.
    DestroyFigures();
    for (const bool attack : {false, true}) {
        const std::vector<glm::vec3> places = formation(attack ? allyAtkDeploy : allyDefDeploy);
        const int count = std::min(attack ? attackWarrior : defendWarrior, kFormationPlaces);
        for (int i = 0; i < count; ++i)
            PlaceFigure(system->allyChar, places[static_cast<std::size_t>(i)], 0.9f);
    }
    PlaceFigure(system->heroChar, centre(heroDeploy), 1.3f);
}
