// The game's one scene: every controller with its configured references.
#include "content/scene/GameScene.h"

#include "ads/AdsHelper.h"
#include "base/BuildingPanel.h"
#include "base/BuildingSystem.h"
#include "battle/BloodFXDelayer.h"
#include "battle/EndgameController.h"
#include "battle/PoolEnemy.h"
#include "content/base/BaseContent.h"
#include "content/battle/BattleContent.h"
#include "content/bonus/BonusContent.h"
#include "content/crowd/CrowdContent.h"
#include "content/effects/EffectsContent.h"
#include "content/fighters/FighterContent.h"
#include "content/hazards/HazardsContent.h"
#include "content/levels/LevelContent.h"
#include "content/scene/AdsContent.h"
#include "content/scene/FixedMapDressing.h"
#include "content/scene/Panels.h"
#include "content/scene/PurchaseGrants.h"
#include "content/scene/UpdatePopup.h"
#include "content/scenery/SceneryContent.h"
#include "core/AudioManager.h"
#include "core/GameMaster.h"
#include "core/PlayerStats.h"
#include "core/PopupManager.h"
#include "core/UIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/util/Log.h"
#include "runner/AlliesController.h"
#include "runner/AlliesMovement.h"
#include "runner/CameraController.h"
#include "runner/LevelController.h"
#include "sdk/AdjustHelper.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"
#include "sdk/GameHelper.h"
#include "sdk/ImageLoader.h"
#include "sdk/InappHelper.h"
#include "sdk/SDKManager.h"
#include "sdk/SocialHelper.h"
#include "server/ApiManager.h"

namespace content {

namespace {

// BuildGameScene runs this before it creates a single object, so the layers are configured and
// these templates are in the registry by the time the builders further down may ask for them.
void RegisterContent() {
    crowd::ConfigureCrowdLayers();
    crowd::RegisterCrowdTemplates();
    effects::ConfigureBulletLayers();
    effects::RegisterEffectTemplates();
    fighters::RegisterFighterAnimations();
    fighters::RegisterFighterSkins();
    battle::ConfigureBattleLayers();
    battle::RegisterBattleTemplates();
    scenery::RegisterSceneryTemplates();
    base::RegisterBaseTemplates();
    RegisterUpdatePopup();
}

// The attribution client's application token and the six events' tokens, in event order.
void ConfigureAttribution(kalvo::sdk::AdjustHelper& attribution) {
    using kalvo::sdk::MyAdjustEvent;
    attribution.appTokenAndroid = "crwd4run7app";
    attribution.appTokeniOS = "crwd4run7ios";
    // The list is assigned as a whole, so configuring the same client again replaces the events
    // and does not double them.
    attribution.listEvent = {
        MyAdjustEvent("Show_ads", "sh0wad", "sh0wai"),   MyAdjustEvent("Watch_ads", "w4tchd", "w4tchi"),
        MyAdjustEvent("Level_Fail", "lvf41l", "lvf4li"), MyAdjustEvent("Level_Pass", "lvp4ss", "lvp4si"),
        MyAdjustEvent("Inapp", "1napp0", "1nappi"),      MyAdjustEvent("Upgrade", "upgr4d", "upgr4i"),
    };
}

// The SDK objects, the ad scheduler and the game-server transport. They live as long as the scene.
void CreateServices(engine::Scene& scene) {
    // BuildGameScene later finds this object by its name to reach InappHelper. If the two names
    // drift apart, the lookup gives null and the purchase grants are skipped without an error.
    engine::GameObject* sdk = scene.CreateGameObject("SDKManager");
    sdk->AddComponent<kalvo::sdk::SDKManager>()->canvasUpdate = CreateUpdateCanvas(scene);
    sdk->AddComponent<kalvo::sdk::FIRhelper>();
    sdk->AddComponent<kalvo::sdk::GameHelper>();
    ConfigureAttribution(*sdk->AddComponent<kalvo::sdk::AdjustHelper>());
    sdk->AddComponent<kalvo::sdk::AnalyticCommonParam>();
    sdk->AddComponent<kalvo::sdk::ImageLoader>();
    sdk->AddComponent<kalvo::sdk::SocialHelper>();
    sdk->AddComponent<kalvo::sdk::InappHelper>();
    CreateAds(scene);
    scene.CreateGameObject("ApiManager")->AddComponent<Myapi::ApiManager>();
}

AudioManager* CreateAudio(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("AudioManager");
    auto* audio = root->AddComponent<AudioManager>();
    // Music and sound effects each get an AudioSource on a child object of their own, so the
    // volume or clip of one can change without touching the other.
    audio->musicSource =
        scene.CreateGameObject("Music", &root->transform())->AddComponent<engine::AudioSource>();
    audio->soundSource =
        scene.CreateGameObject("Sound", &root->transform())->AddComponent<engine::AudioSource>();
    return audio;
}

// The camera the menu hands over to the base screens with: the first child of the main camera (the
// screens show and hide it by index), whose cloud animator closes over the menu on the way to the
// base; shown only on the way there.
void AddBaseCamera(engine::Scene& scene, engine::GameObject& mainCamera) {
    // This is a notice and not a stop: the base camera is still created, but behind the children
    // that were there first, so index 0 would then lead to another object.
    if (mainCamera.transform().GetChild(0))
        engine::Log::Debug("scene: the main camera has children; the base camera is not its first");
    engine::GameObject* base = scene.CreateGameObject("BaseCamera", &mainCamera.transform());
    base->AddComponent<engine::Camera>();
    base::AddMenuClouds(*base);
    base->SetActive(false);
}

}  // namespace

// The steps follow their dependencies. The game state comes first because the crowd, the camera
// rig and the light take it as an argument; the level builder comes before the calls that dress
// its templates; the panels come before the base screen, which needs the panel they create. Move a
// step only after checking which fields it reads.
GameScene BuildGameScene(engine::Scene& scene) {
    RegisterContent();
    GameScene handles;
    // The scope lasts until this function returns, so links may be set in whatever order suits the
    // code below, such as the builder's link to the crowd. BuildPanels opens another scope inside
    // this one.
    engine::Scene::ConstructionScope scope(scene);

    CreateServices(scene);

    // Game state and screens share one object; the colour themes sit on it too (added below).
    engine::GameObject* controller = scene.CreateGameObject("GameController");
    controller->SetTag("GameController");
    auto* master = controller->AddComponent<GameMaster>();
    auto* ui = controller->AddComponent<UIController>();
    master->uiController = ui;
    // The blood-splash limiter that the hit boxes look for on the game-state controller's object.
    controller->AddComponent<BloodFXDelayer>();

    CreateAudio(scene);

    engine::GameObject* economy = scene.CreateGameObject("PlayerStats");
    auto* stats = economy->AddComponent<PlayerStats>();
    stats->uIController = ui;
    stats->iconCoin = "icon_coin";
    stats->iconVideo = "icon_video";

    AlliesController* crowd = crowd::CreateCrowd(scene, *master);
    // The builder must exist before the dressing calls below, which work on level templates.
    // DressFixedMaps wraps whichever template is registered at that moment, so what
    // DressLevelTemplates has already done to a map is kept and its dressed anchors are passed
    // over.
    LevelController* builder = CreateLevelBuilder(scene);
    crowd::DressLevelTemplates();
    DressFixedMaps();
    bonus::DressBonusArena();
    hazards::DressHazardTemplates();
    hazards::EquipBuilderPickups(*builder);
    builder->alliesController = crowd;

    CameraController* camera = scenery::CreateCameraRig(scene, *master);
    // The lookup may fail. Then no base camera is made, the screens get no main camera and the
    // themes receive a null camera, but the rest of the scene is still built.
    engine::Transform* mainCamera = camera->transform().Find("Main Camera");
    if (mainCamera) {
        AddBaseCamera(scene, mainCamera->gameObject());
        ui->mainCamera = &mainCamera->gameObject();
    }
    scenery::CreateSceneryLight(scene, *master);
    scenery::CreateScenery(scene);
    scenery::AddThemes(*controller, crowd,
                       mainCamera ? mainCamera->gameObject().GetComponent<engine::Camera>() : nullptr);

    effects::CreateBulletPool(scene);
    handles.enemyPool = battle::CreateEnemyPool(scene);
    handles.endgame = battle::CreateEndgameController(scene);
    // BuildPanels fills the fields of `ui`, and the lines below read them: the building panel, the
    // coin and diamond counters and the popup manager. Read any earlier, they would still be
    // empty.
    engine::GameObject* canvas = panels::BuildPanels(scene, *ui);
    // Without a building panel the base system is created with null in its place.
    handles.base = base::CreateBuildingSystem(
        scene, ui->buildingPanel ? ui->buildingPanel->GetComponent<BuildingPanel>() : nullptr);
    if (ui->coinDisplay) master->posCoinUI = &ui->coinDisplay->gameObject();
    if (ui->diamondDisplay) master->posDiamonUI = &ui->diamondDisplay->gameObject();

    handles.master = master;
    handles.ui = ui;
    handles.stats = stats;
    handles.builder = builder;
    handles.crowd = crowd;
    // This handle is copied from the game state and not from a creation call here, so it is null
    // unless the field has been filled by now.
    handles.movement = master->alliesMovement;
    handles.camera = camera;
    handles.popups = ui->popupManager;
    handles.canvas = canvas;
    // CreateServices returns nothing, so the SDK object is looked up by name. This comes last so
    // that the grants receive a `ui` whose panels are already in place.
    if (engine::GameObject* sdk = scene.Find("SDKManager"))
        if (auto* inapp = sdk->GetComponent<kalvo::sdk::InappHelper>()) FillPurchaseGrants(*inapp, *ui);
    return handles;
}

}  // namespace content
