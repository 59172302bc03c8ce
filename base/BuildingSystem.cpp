/*
 * Moves the player between the menu, the own base and the battle, and stores the base record when
 * asked. Most moves share one pattern: a handler plays the closing clouds and starts a routine,
 * which waits, then swaps cameras and objects behind them. Routines into the base also play the
 * opening clouds, while the battle's start sequence plays its own. Panel, cameras, base and battle
 * are looked up again after a wait and checked for null, so a missing one skips its step and the
 * flow goes on. A battle needs LoadInfoBattle before StartBattle, because loading deploys the
 * fighters.
 */
#include "base/BuildingSystem.h"

#include <algorithm>

#include "base/BaseRecord.h"
#include "base/UiBits.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "core/Saturating.h"
#include "core/UIController.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "engine/media/Animator.h"
#include "engine/util/Log.h"
#include "runner/DirectionalLightController.h"
#include "sdk/FlagManager.h"
#include "sdk/GameHelper.h"

using base_ui::SetActive;
using kalvo::sdk::PlayerPrefsUtil;

namespace {

// The sign-in name, stored by the game-services sign-in.
constexpr const char* kSignInNameKey = "GameUserName";
// Names shorter than this (in UTF-16 units) are not names yet.
constexpr std::size_t kMinNameLength = 3;

// The clouds must be the camera's first child and carry an Animator. If the camera, the child or
// the animator is missing, only a log line follows, and the caller's timed routine goes on without
// a visible transition.
void PlayClouds(engine::GameObject* camera, std::string_view state) {
    engine::GameObject* clouds = base_ui::Child(camera, 0);
    auto* animator = clouds ? clouds->GetComponent<engine::Animator>() : nullptr;
    if (!animator) {
        engine::Log::Debug("base: no cloud animator under " +
                           (camera ? camera->name() : std::string("no camera")));
        return;
    }
    animator->Play(state);
}

}  // namespace

// A stored 0 reads as world 1 and a stored 7 as world 3, so the template path and the saved record
// name a world within the supported range.
int BuildingSystem::CurrentWorld() {
    return std::clamp(PlayerPrefsUtil::CurrentWorld.Get(), base_record::kFirstWorld, base_record::kLastWorld);
}

// ---- Lifecycle.

void BuildingSystem::Awake() {
    Instance = this;
    BindButtons();
    // Loaded hidden, so the base and its stored levels already exist for Start and for a battle's
    // attackers. Opening the base later only shows it and runs its Init.
    LoadDataPlayer(false);
}

void BuildingSystem::Start() {
    if (materialFlag) {
        // Without a device helper, or while its country code is empty, the flag falls back to
        // "us".
        const kalvo::sdk::GameHelper* device = kalvo::sdk::GameHelper::Instance;
        const std::string country = device && !device->countryCode.empty() ? device->countryCode : "us";
        // Materials here carry no shader keywords: a property stands for the enabled "_MainTex".
        materialFlag->SetFloat("_MainTex", 1.0f);
        // The material refers to its texture by name. When no flag is returned, the texture set
        // before stays.
        if (auto sprite = kalvo::sdk::FlagManager::Instance().getFlagTexture(country, "us"))
            materialFlag->mainTexture = sprite->name;
    }
    if (PlayerBuilding* base = playerBuilding.Get()) base->UpdateNotices();
}

// Clears the shared pointer only while it still points here, so a controller that registered later
// keeps its place when this one is destroyed.
void BuildingSystem::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void BuildingSystem::BindButtons() {
    BuildingPanel* panel = buildingPanel.Get();
    if (!panel) return;
    const auto call = [this](void (BuildingSystem::*handler)()) { return base_ui::Call(this, handler); };
    base_ui::Bind(panel->backToMainBase, call(&BuildingSystem::BackToMainBase));
    for (const auto& button : panel->attackBtn)
        base_ui::Bind(button, call(&BuildingSystem::LoadOtherPlayer));
    base_ui::Bind(panel->openHistory, call(&BuildingSystem::OpenHistory));
    base_ui::Bind(panel->completeBtn, call(&BuildingSystem::CompleteWorld));
    // The text handed to the listener is ignored: SavePlayerName reads the field again and skips
    // an empty one.
    if (engine::InputField* field = panel->playerName.Get())
        field->onEndEdit.AddListener(
            [save = base_ui::Call(this, &BuildingSystem::SavePlayerName)](const std::string&) { save(); });
}

// ---- The base record and the player name.

void BuildingSystem::checkNamePlayer() {
    std::string name = PlayerPrefsUtil::PlayerName.Get();
    const std::string signedIn = engine::Prefs::Installed().GetString(kSignInNameKey, "");
    // With "Al" stored and "Alice" signed in, 2 < 3 and 5 >= 3, so "Alice" is stored. A stored
    // "Bob" stays. When both are too short the stored name is left alone, and only the field shows
    // the default name.
    if (base_record::Utf16Length(name) < kMinNameLength &&
        base_record::Utf16Length(signedIn) >= kMinNameLength) {
        PlayerPrefsUtil::PlayerName.Set(signedIn);
        name = signedIn;
    }
    BuildingPanel* panel = buildingPanel.Get();
    if (engine::InputField* field = panel ? panel->playerName.Get() : nullptr)
        field->SetTextWithoutNotify(
            base_record::Utf16Length(name) < kMinNameLength ? PlayerPrefsUtil::DefaultName.Get() : name);
}

void BuildingSystem::SaveDataPlayer() {
    const PlayerBuilding* base = playerBuilding.Get();
    if (!base) return;
    // Must run before the record is written, because it may replace the stored name that the
    // record then includes. Without a base the method has already returned, and the previous
    // record stays as it was.
    checkNamePlayer();
    const std::string record =
        base_record::Write(base->GetWorldDataPlayer(), CurrentWorld(), PlayerPrefsUtil::PlayerName.Get());
    engine::Log::Debug("buildingPlayer: " + record);
    PlayerPrefsUtil::DataBuildingPlayer.Set(record);
}

void BuildingSystem::SavePlayerName() {
    BuildingPanel* panel = buildingPanel.Get();
    const engine::InputField* field = panel ? panel->playerName.Get() : nullptr;
    if (field && !field->text().empty()) PlayerPrefsUtil::PlayerName.Set(field->text());
}

// Points playerBuilding at a new copy and does not destroy an earlier base, so a caller that
// replaces one must destroy it first, as NextWorld does. When the template holds no base the
// reference becomes null, and the screens that use it skip their base steps.
void BuildingSystem::LoadDataPlayer(bool show) {
    const std::string path = "Building/World" + std::to_string(CurrentWorld());
    engine::GameObject* world = engine::Instantiate(engine::TemplateRegistry::Load(path), &transform());
    PlayerBuilding* base = world ? world->GetComponent<PlayerBuilding>() : nullptr;
    if (!base) {
        engine::Log::Debug("base: the template " + path + " holds no base");
        playerBuilding = nullptr;
        return;
    }
    playerBuilding = base;
    if (show) {
        base->Init();
        return;
    }
    base->LoadData(PlayerPrefsUtil::DataBuildingPlayer.Get());
    world->SetActive(false);
}

// ---- Screens.

engine::GameObject* BuildingSystem::BaseCamera() const {
    return scroll ? scroll->mainCam.Get() : nullptr;
}

engine::GameObject* BuildingSystem::MenuCamera() const {
    const UIController* ui = UIController::Instance;
    return ui ? ui->mainCamera.Get() : nullptr;
}

void BuildingSystem::ShowBase(bool shown) {
    if (PlayerBuilding* base = playerBuilding.Get()) base->gameObject().SetActive(shown);
}

void BuildingSystem::ShowBattle(bool shown) {
    if (ConquerSystemController* battle = conquerSystem.Get()) battle->gameObject().SetActive(shown);
}

void BuildingSystem::HideForMenu() {
    ShowBase(false);
    ShowBattle(false);
    if (engine::GameObject* camera = BaseCamera()) camera->SetActive(false);
}

void BuildingSystem::HideBaseTutorial() {
    if (BuildingPanel* panel = buildingPanel.Get()) SetActive(panel->tutorial, false);
}

void BuildingSystem::TransitionIn(engine::GameObject* camera) {
    PlayClouds(camera, "CloudsTransitionIn");
}

void BuildingSystem::TransitionOut(engine::GameObject* camera) {
    PlayClouds(camera, "CloudsTransitionOut");
}

void BuildingSystem::TransitionIdle(engine::GameObject* camera) {
    PlayClouds(camera, "CloudsTransitionIdle");
}

// Covers the menu first and leaves the swap to the routine, so the menu camera stays on until the
// clouds have had their time to close.
void BuildingSystem::OpenPlayerBuilding() {
    TransitionIn(MenuCamera());
    if (ScrollAndPinch* camera = scroll.Get()) camera->ResetToOverview();
    StartRoutine(ShowBaseAfterClouds(true));
}

// The panel appears 2.5 seconds after the start: 2.0 for the clouds and 0.5 more once the base is
// revealed. The base is shown and initialised before its camera is turned on, so the opening
// clouds uncover a finished screen.
engine::Routine BuildingSystem::ShowBaseAfterClouds(bool hideBattle) {
    co_await engine::Wait(kCloudsSeconds);
    if (hideBattle) ShowBattle(false);
    if (engine::GameObject* menu = MenuCamera()) menu->SetActive(false);
    ShowBase(true);
    if (PlayerBuilding* base = playerBuilding.Get()) base->Init();
    if (BuildingPanel* panel = buildingPanel.Get()) panel->OpenMainBaseUI();
    if (engine::GameObject* camera = BaseCamera()) {
        camera->SetActive(true);
        TransitionOut(camera);
    }
    co_await engine::Wait(kPanelDelay);
    if (BuildingPanel* panel = buildingPanel.Get()) panel->gameObject().SetActive(true);
}

// Hides the battle at once instead of behind the clouds, then enters the base by a routine of its
// own that goes straight on to the opponent search.
void BuildingSystem::OpenAndAttack() {
    ShowBattle(false);
    if (ScrollAndPinch* camera = scroll.Get()) camera->ResetToOverview();
    if (GameMaster* master = GameMaster::Instance)
        if (DirectionalLightController* light = master->directionalLightController.Get()) light->OnReset();
    TransitionIn(MenuCamera());
    StartRoutine(OpenBaseForAttack());
}

engine::Routine BuildingSystem::OpenBaseForAttack() {
    co_await engine::Wait(kCloudsSeconds);
    if (engine::GameObject* menu = MenuCamera()) menu->SetActive(false);
    if (engine::GameObject* camera = BaseCamera()) {
        camera->SetActive(true);
        TransitionOut(camera);
    }
    ShowBase(true);
    if (PlayerBuilding* base = playerBuilding.Get()) base->Init();
    if (BuildingPanel* panel = buildingPanel.Get()) panel->OpenMainBaseUI();
    co_await engine::Wait(kPanelDelay);
    if (BuildingPanel* panel = buildingPanel.Get()) panel->gameObject().SetActive(true);
    // Runs the same checks as the attack buttons. With no chances left the player simply stays on
    // the base panel that was just opened.
    LoadOtherPlayer();
}

void BuildingSystem::LoadOtherPlayer() {
    if (PlayerPrefsUtil::CurrentChanceAttack.Get() <= 0) return;
    BuildingPanel* panel = buildingPanel.Get();
    // Offline play is refused from level 5; at level 4 an offline player still goes on to
    // CheckLogin. Both early returns come before the camera and the panel are touched, so a
    // refused attack leaves the base usable.
    if (!engine::Application::internetReachable() && PlayerPrefsUtil::Level.Get() > 4) {
        if (panel) panel->OpenPopUpConnection();
        return;
    }
    if (ScrollAndPinch* camera = scroll.Get()) camera->canSelect = false;
    if (panel) {
        if (!panel->zoomOutBtn.empty()) SetActive(panel->zoomOutBtn.front(), false);
        SetActive(panel->openGrControl, false);
        SetActive(panel->tutorial, false);
    }
    if (GameMaster* master = GameMaster::Instance) master->CheckLogin(2);
}

void BuildingSystem::GetAllPlayer(const std::vector<InfoOtherPlayer>& listEnemy) {
    BuildingPanel* panel = buildingPanel.Get();
    if (!panel) return;
    SetActive(panel->randomPlayerPanel, true);
    if (RandomPlayer* picker =
            panel->randomPlayerPanel ? panel->randomPlayerPanel->GetComponent<RandomPlayer>() : nullptr)
        picker->Init(listEnemy);
}

// The opponent passed in is not used, and no battle is loaded on this path, unlike in
// RevengerOther. LoadInfoBattle must therefore have run before StartAttack reaches StartBattle one
// second later.
void BuildingSystem::AttackOtherPlayer(const InfoOtherPlayer& /*otherPlayer*/) {
    TransitionIn(BaseCamera());
    if (BuildingPanel* panel = buildingPanel.Get()) {
        SetActive(panel->randomPlayerPanel, false);
        if (!panel->zoomOutBtn.empty()) SetActive(panel->zoomOutBtn.front(), false);
    }
    StartRoutine(StartAttack());
}

engine::Routine BuildingSystem::StartAttack() {
    co_await engine::Wait(kAttackDelay);
    ShowBase(false);
    ShowBattle(true);
    if (ConquerSystemController* battle = conquerSystem.Get()) battle->StartBattle();
    if (BuildingPanel* panel = buildingPanel.Get()) panel->OpenFightUI();
    if (engine::GameObject* menu = MenuCamera()) menu->SetActive(false);
}

void BuildingSystem::OpenHistory() {
    BuildingPanel* panel = buildingPanel.Get();
    if (panel) SetActive(panel->openGrControl, false);
    if (GameMaster* master = GameMaster::Instance) master->CheckLogin(8);
    if (HistoryAttack* list = panel ? panel->historyAttack.Get() : nullptr)
        list->gameObject().SetActive(true);
}

// Only fills the list; showing it is left to OpenHistory, which does so without waiting for the
// entries.
void BuildingSystem::GetListPlayerRevenge(const std::vector<Myapi::EnemyRevengerObj>& others) {
    BuildingPanel* panel = buildingPanel.Get();
    if (HistoryAttack* list = panel ? panel->historyAttack.Get() : nullptr) list->Init(others);
}

// Spends no chance itself, it only refuses to start without one; the battle's end sequence takes
// it off. While isOnMenu is false the longer routine takes over, as the base must first be brought
// up behind the clouds.
void BuildingSystem::RevengerOther(const InfoOtherPlayer& other) {
    if (PlayerPrefsUtil::CurrentChanceAttack.Get() <= 0) return;
    BuildingPanel* panel = buildingPanel.Get();
    if (!GameMaster::isOnMenu) {
        StartRoutine(RevengeFromMenu(other));
        return;
    }
    if (HistoryAttack* list = panel ? panel->historyAttack.Get() : nullptr)
        list->gameObject().SetActive(false);
    // A tap during the battle must not fly the camera to one of the opponent's towers.
    if (ScrollAndPinch* camera = scroll.Get()) camera->canSelect = false;
    // Loading comes before StartBattle, and it needs playerBuilding: the attackers' number and
    // strength are read from the own base, which may be hidden by then but must exist.
    if (ConquerSystemController* battle = conquerSystem.Get()) battle->LoadInfoBattle(other);
    if (panel) panel->OpenFightUI();
    TransitionIn(BaseCamera());
    ShowBase(false);
    ShowBattle(true);
    if (ConquerSystemController* battle = conquerSystem.Get()) battle->StartBattle();
}

// The opponent is taken by value because the routine is suspended twice before using it, and a
// reference could outlive the caller's object. The waits add up to two seconds: one until the base
// replaces the menu, one until the battle replaces the base.
engine::Routine BuildingSystem::RevengeFromMenu(InfoOtherPlayer other) {
    UIController* ui = UIController::Instance;
    if (ui) ui->OpenMenuUI(true);
    engine::GameObject* menuCamera = MenuCamera();
    if (engine::GameObject* clouds = base_ui::Child(menuCamera, 0)) clouds->SetActive(true);
    TransitionIn(menuCamera);
    if (ui) {
        SetActive(ui->menuUI, false);
        SetActive(ui->levelDisplay, false);
        SetActive(ui->tutorialBuilding, false);
        SetActive(ui->historyPanel, false);
    }
    if (engine::GameObject* camera = BaseCamera()) {
        // The base camera's clouds close as well, so the view stays covered when the menu camera
        // is turned off after the wait.
        camera->SetActive(true);
        TransitionIn(camera);
    }
    co_await engine::Wait(kAttackDelay);
    if (engine::GameObject* menu = MenuCamera()) menu->SetActive(false);
    ShowBase(true);
    if (PlayerBuilding* base = playerBuilding.Get()) base->Init();
    co_await engine::Wait(kAttackDelay);
    ShowBase(false);
    if (ScrollAndPinch* camera = scroll.Get()) camera->canSelect = false;  // as above
    if (ConquerSystemController* battle = conquerSystem.Get()) battle->LoadInfoBattle(other);
    if (BuildingPanel* panel = buildingPanel.Get()) panel->OpenFightUI();
    ShowBattle(true);
    if (ConquerSystemController* battle = conquerSystem.Get()) battle->StartBattle();
}

void BuildingSystem::BackToMainBase() {
    if (PlayerPrefsUtil::Level.Get() >= kInterstitialLevel && canWatchAds)
        if (kalvo::sdk::AdsHelper* ads = kalvo::sdk::AdsHelper::Instance)
            ads->showFull(false, SaturatingSub(PlayerPrefsUtil::Level.Get(), 1), "Building", true, nullptr);
    if (BuildingPanel* panel = buildingPanel.Get()) SetActive(panel->endBattlePanel, false);
    // Set again after the check, so a rewarded ad suppresses the interstitial for one return only.
    canWatchAds = true;
    TransitionIn(BaseCamera());
    StartRoutine(ShowBaseAfterClouds(true));
}

// ---- Worlds.

void BuildingSystem::CompleteWorld() {
    BuildingPanel* panel = buildingPanel.Get();
    // The last world has no successor: the effect is removed and the base panel comes back. This
    // check also keeps NextWorld from computing a world above the last one.
    if (CurrentWorld() >= base_record::kLastWorld) {
        SetActive(completeFX, false);
        if (panel) panel->OpenMainBaseUI();
        return;
    }
    TransitionIn(BaseCamera());
    if (panel) panel->gameObject().SetActive(false);
    StartRoutine(NextWorld());
}

engine::Routine BuildingSystem::NextWorld() {
    co_await engine::Wait(kAttackDelay);
    SetActive(completeFX, false);
    const int next = CurrentWorld() + 1;
    if (PlayerBuilding* base = playerBuilding.Get()) {
        // The order matters. The levels are reset for the new world, then the world is stored, and
        // only then is the record saved, because SaveDataPlayer reads the world through
        // CurrentWorld. Going from world 1 to 2, an earlier save would write the new levels under
        // world 1.
        base->ResetLevels(next);
        PlayerPrefsUtil::CurrentWorld.Set(next);
        SaveDataPlayer();
        engine::Destroy(&base->gameObject());
    }
    playerBuilding = nullptr;
    // Reads the world stored just above, so it creates the next world's template and runs its Init
    // at once, while the clouds still cover the view.
    LoadDataPlayer(true);
    co_await engine::Wait(kCloudsSeconds);
    if (BuildingPanel* panel = buildingPanel.Get()) {
        panel->gameObject().SetActive(true);
        panel->OpenMainBaseUI();
    }
    TransitionOut(BaseCamera());
}
