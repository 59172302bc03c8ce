/*
 * Runs a bonus level in which taps send allies to a grid while waves of enemies march towards
 * them. The first successful pass through the spawn checks starts the waves, and each wave
 * schedules the next until the turn count reaches zero. Fighters report their deaths back, which
 * updates the lists and counters that the per-frame check compares to decide between win and loss.
 * Enemies are tracked in one list from their spawn and in a second one once enlisted as targets.
 * The global endgame state doubles as the mark that an ending has begun and stops further
 * spawning.
 */
#include "battle/BonusLevelController.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "battle/AllyLevelBonus.h"
#include "battle/BossLevelBonus.h"
#include "battle/ButtonSpawnAlly.h"
#include "battle/EnemyLevelBonus.h"
#include "battle/HeroAnimator.h"
#include "core/AudioManager.h"
#include "core/GameMaster.h"
#include "core/GameStates.h"
#include "core/PlayerPrefsUtil.h"
#include "core/Saturating.h"
#include "core/UIController.h"
#include "core/Utilities.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "runner/AlliesController.h"
#include "runner/CameraController.h"
#include "runner/LevelController.h"
#include "sdk/MutilLanguage.h"
#include "server/LogEventApi.h"

using kalvo::sdk::PlayerPrefsUtil;

namespace {

const glm::quat kFacingAllies = engine::EulerToQuat({0.0f, -180.0f, 0.0f});

// True once Update has started an ending, since it sets FIGHTING just before EndGame. Without a
// GameMaster it is false.
bool Ending() {
    const GameMaster* master = GameMaster::Instance;
    return master && master->endgameStates == ENDGAME_STATES::FIGHTING;
}

void PlayState(engine::GameObject& fighter, std::string_view state) {
    if (auto* animator = fighter.GetComponentInChildren<engine::Animator>()) animator->Play(state);
}

// Compares resolved pointers, so it removes duplicates of the object but leaves expired entries,
// which resolve to null; Prune takes those.
void Erase(std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject& object) {
    std::erase_if(list, [&](const engine::Ref<engine::GameObject>& entry) { return entry.Get() == &object; });
}

}  // namespace

void BonusLevelController::Awake() {
    Instance = this;
}

void BonusLevelController::OnDestroy() {
    // Every fighter goes with the level, the hero (the crowd's) excepted; enemies still marching too.
    for (const auto& ally : listAllies)
        if (engine::GameObject* object = ally.Get(); object && !object->GetComponent<HeroAnimator>())
            engine::Destroy(object);
    for (const auto* list : {&listEnemies, &listAllEnemies})
        for (const auto& enemy : *list)
            if (engine::GameObject* object = enemy.Get()) engine::Destroy(object);
    // Cleared only when it still points here, so that a level which has already registered itself
    // in Awake is not wiped out by the old one going away.
    if (Instance == this) Instance = nullptr;
}

void BonusLevelController::HideFirstSibling() {
    engine::Transform* parent = transform().parent();
    engine::Transform* first = parent ? parent->GetChild(0) : nullptr;
    // The level itself stays shown when it is that first child.
    if (first && first != &transform()) first->gameObject().SetActive(false);
}

void BonusLevelController::Start() {
    turnCount = kWaves;
    canSpawn = true;
    enemyDeathCount = 0;
    endPanelOpened = false;
    HideFirstSibling();
    UIController* ui = UIController::Instance;
    if (ui && ui->btnSpawnAlly) {
        auto* button = ui->btnSpawnAlly->GetComponent<ButtonSpawnAlly>();
        if (!button) button = ui->btnSpawnAlly->AddComponent<ButtonSpawnAlly>();
        // The callback sits on a UI button, so it holds a checked reference and does nothing once
        // this level is gone.
        button->callFunc = [self = engine::Ref<BonusLevelController>(this)] {
            if (BonusLevelController* controller = self.Get()) controller->SpawnAlly();
        };
    }
    if (ui && ui->levelDisplay)
        if (auto* caption = ui->levelDisplay->GetComponent<engine::Text>())
            caption->SetText(
                MutilLanguage::getStringWithKey("_bonuslevel", StateCapText::AllCap, "Bonus Level"));
    if (auto* heroAnimator = gameObject().scene().FindObjectOfType<HeroAnimator>()) {
        hero = &heroAnimator->gameObject();
        engine::Transform& heroTransform = hero->transform();
        heroTransform.SetPosition(heroTransform.position() + glm::vec3(0.0f, 0.0f, kHeroStep));
        auto* heroBonus = hero->GetComponent<AllyLevelBonus>();
        if (!heroBonus) heroBonus = hero->AddComponent<AllyLevelBonus>();
        // The hero outlives its bonus levels: each one starts it afresh.
        heroBonus->isMainChar = true;
        heroBonus->isMoving = false;
        heroBonus->canShoot = true;
        heroBonus->damageCount = 0;
        heroBonus->animationStates = AnimationStates::None;
        listAllies.push_back(hero);
        GameMaster* master = GameMaster::Instance;
        // The hero may already be in the crowd, and a second entry would make crowd loops treat it
        // twice.
        if (AlliesController* crowd = master ? master->alliesController.Get() : nullptr)
            if (std::ranges::none_of(crowd->AlliesCrowd,
                                     [&](const auto& m) { return m.Get() == hero.Get(); }))
                crowd->AlliesCrowd.push_back(hero);
    } else {
        engine::Log::Debug("bonus level: no hero in the scene");
    }
    if (ui && ui->processLevelBar) ui->processLevelBar->SetActive(false);
    currentEnemy = 0;
    posXally = posYally = 0.0f;
    timeNextTutorial = 0.0f;
    isStart = false;
    // Starts the column counter at the first anchor's local x, with the fraction cut off.
    // SpawnAlly counts it down to find the end of a grid row.
    row = allyPosition.empty() || !allyPosition[0]
              ? 0
              : static_cast<int>(allyPosition[0]->transform().localPosition().x);
    // A stored value of 1 shows the tutorial and becomes 2; from 2 on it no longer opens at the
    // start, though Update can still show it after a long pause between taps.
    if (PlayerPrefsUtil::FirstPlayBonusLevel.Get() <= 1) {
        PlayerPrefsUtil::FirstPlayBonusLevel.Set(
            SaturatingAdd(PlayerPrefsUtil::FirstPlayBonusLevel.Get(), 1));
        ShowTutorial(true);
    }
    StartRoutine(EnterPlay());
}

engine::Routine BonusLevelController::EnterPlay() {
    // The screens show the spawn button once the level's reload has settled; the level plays from then.
    for (;;) {
        const UIController* ui = UIController::Instance;
        // A missing UI or button also ends the loop, otherwise the level would wait here for good
        // and never reach INGAME.
        if (!ui || !ui->btnSpawnAlly || ui->btnSpawnAlly->activeInHierarchy()) break;
        co_await engine::NextFrame();
    }
    if (GameMaster::Instance) GameMaster::Instance->gameStates = GAME_STATES::INGAME;
}

void BonusLevelController::Update() {
    GameMaster* master = GameMaster::Instance;
    if (!master || master->gameStates == GAME_STATES::MENU) return;
    Prune(listAllies);
    Prune(listEnemies);
    if (allyCount <= kMaxAllies - 1) SetCoolDownFill(0.0f);
    // Enemies can only be totalled once no wave is left. Testing the deaths earlier would end the
    // level in any gap between waves where all enemies so far have fallen.
    if (turnCount == 0) enemyCount = currentEnemy;
    if (turnCount == 0 && enemyDeathCount == enemyCount && !Ending()) {
        // Set before the routine starts, so that Ending() is already true for the loss test below
        // and for later frames; only one ending can begin.
        master->endgameStates = ENDGAME_STATES::FIGHTING;
        StartRoutine(EndGame(true));
    }
    // Needs isStart so that an empty list before the first tap does not count as a defeat.
    if (listAllies.empty() && isStart && !Ending()) {
        master->endgameStates = ENDGAME_STATES::FIGHTING;
        SetCoolDownFill(1.0f);
        ShowTutorial(false);
        if (attackZone) attackZone->SetActive(false);
        StartRoutine(EndGame(false));
    }
    timeNextTutorial += static_cast<float>(engine::Time::deltaTime());
    if (timeNextTutorial >= kTutorialDelay && allyCount <= kMaxAllies - 1 &&
        master->gameStates != GAME_STATES::ENDGAME) {
        // Held at the limit, so the hint is requested every frame until a tap sets the timer back
        // to 0.
        timeNextTutorial = kTutorialDelay;
        ShowTutorial(true);
    }
}

// Handles one tap: it picks a grid slot, creates the ally and sends it walking there. canSpawn is
// closed on entry and has to be reopened on every way out: by CoolDown after a successful spawn,
// directly on the early returns.
void BonusLevelController::SpawnAlly() {
    ShowTutorial(false);
    timeNextTutorial = 0.0f;
    if (!canSpawn || Ending()) return;
    canSpawn = false;
    if (allyCount >= kMaxAllies) {
        canSpawn = true;
        SetCoolDownFill(1.0f);
        return;
    }
    if (AudioManager::Instance)
        AudioManager::Instance->PlayOneShot("SoliderGoGo" + std::to_string(engine::Random::Range(1, 3)),
                                            0.5f);
    engine::Transform* anchor0 =
        allyPosition.size() > 0 && allyPosition[0] ? &allyPosition[0]->transform() : nullptr;
    engine::Transform* anchor1 =
        allyPosition.size() > 1 && allyPosition[1] ? &allyPosition[1]->transform() : nullptr;
    // Each new slot lowers `row` by 2 and moves posXally 2 to the right; once `row` falls below
    // the second anchor's x, the next grid row starts 1.5 further back. With anchors at x 6 and
    // −2, slots are laid at offsets 0, 2, 4, 6 and 8, then `row` is −4 and the count starts over.
    if (anchor0 && anchor1 && anchor1->localPosition().x > static_cast<float>(row)) {
        row = static_cast<int>(anchor0->localPosition().x);
        posXally = 0.0f;
        posYally -= 1.5f;
    }
    // The first tap that gets this far starts the waves. The flag is set once, so later taps
    // cannot start a second chain of them.
    if (!isStart) {
        isStart = true;
        SpawnEnemy();
    }
    if (!allySpawner)
        engine::Log::Debug("checkplay: bonus level: no ally spawner, allies start at the level");
    const glm::vec3 spawnAt = allySpawner ? allySpawner->transform().position() : transform().position();
    engine::GameObject* ally = engine::Instantiate(allyPrefab, spawnAt, glm::quat(1, 0, 0, 0));
    if (!ally) {
        engine::Log::Debug("checkplay: bonus level: no ally template");
        // No CoolDown follows a failed spawn, so the button must be reopened here or it would stay
        // dead.
        canSpawn = true;
        return;
    }
    ++allyCount;
    ++tally.alliesSent;
    if (GameMaster* master = GameMaster::Instance)
        if (AlliesController* crowd = master->alliesController.Get()) crowd->AlliesCrowd.push_back(ally);
    listAllies.push_back(ally);
    auto* fighter = ally->GetComponent<AllyLevelBonus>();
    if (fighter) fighter->SetColorAllyMaterial();
    PlayState(*ally, Utilities::RUN_ANIMATION_NAME);

    glm::vec3 slot;
    // Slots left by fallen allies are refilled first, oldest first; the grid only grows when none
    // is free.
    if (posAllies.empty()) {
        const glm::vec3 origin = anchor0 ? anchor0->position() : transform().position();
        slot = {origin.x + posXally, 0.0f, origin.z + posYally};
        row -= 2;
        posXally += 2.0f;
    } else {
        slot = posAllies.front();
        posAllies.pop_front();
    }
    engine::Transform& allyTransform = ally->transform();
    const glm::vec3 toSlot = slot - allyTransform.position();
    // An ally already on its slot has no direction, and normalizing a zero vector would give NaN.
    // The direction is negated because glm's default right-handed look-at points −z at the target,
    // while here +z should face it.
    if (glm::dot(toSlot, toSlot) > 1e-6f)
        allyTransform.SetRotation(glm::quatLookAt(glm::normalize(-toSlot), {0, 1, 0}));
    engine::Ref<AllyLevelBonus> walker(fighter);
    // Resolved again on arrival because the ally may have died during the 3 s walk.
    engine::Tweens::Move(allyTransform, slot, 3.0f).OnComplete([walker] {
        if (AllyLevelBonus* a = walker.Get()) a->isMoving = false;
    });
    StartRoutine(CoolDown());
}

// Drains the fill from 1 to 0 by the frame time, which takes about one second, and only then lets
// the next tap through. The clamp keeps the last step from passing a negative fill.
engine::Routine BonusLevelController::CoolDown() {
    float fill = 1.0f;
    SetCoolDownFill(fill);
    while (fill > 0.0f) {
        co_await engine::NextFrame();
        fill -= static_cast<float>(engine::Time::deltaTime());
        SetCoolDownFill(std::max(fill, 0.0f));
    }
    SetCoolDownFill(0.0f);
    canSpawn = true;
}

// Sends one wave and books the next call 4 to 6 s later. After the last wave that call finds no
// turns left, fixes the enemy total and ends the chain; it also ends there when an ending has
// begun.
void BonusLevelController::SpawnEnemy() {
    if (turnCount > 0 && !Ending()) {
        const int r = engine::Random::Range(0, 100);
        // Draws 0 to 32 give the square, 34 to 65 the A, and 33 or anything from 66 up the U.
        SpawnFormation(r <= 32 ? 0 : (r == 33 || r >= 66) ? 2 : 1);
        // Tested before the decrement, so 1 means the final wave; the boss joins it only when the
        // stored level is 4 or higher.
        if (turnCount == 1 && PlayerPrefsUtil::Level.Get() > 3) SpawnBoss();
        --turnCount;
        StartRoutine(NextWave(engine::Random::Range(4.0f, 6.0f)));
    } else {
        enemyCount = currentEnemy;
    }
}

engine::Routine BonusLevelController::NextWave(double delay) {
    co_await engine::Wait(delay);
    SpawnEnemy();
}

// Places the enemies on a grid whose leftmost column is random and whose row 0 sits at the
// spawner's z. The square and the A hold 8 enemies each, the U 9. PickTarget's indexing relies on
// Range leaving out its upper bound, so `c` is at most 2 and the far column `c + 4` at most 6.
void BonusLevelController::SpawnFormation(int kind) {
    const int c = engine::Random::Range(-6, 3);
    switch (kind) {
        case 0:  // square
            for (int col = 0; col < 4; ++col)
                for (int j = 0; j < 2; ++j)
                    SpawnOneEnemy(c + col, j);
            break;
        case 1:  // A
            SpawnOneEnemy(c, 2);
            SpawnOneEnemy(c + 1, 1);
            SpawnOneEnemy(c + 1, 2);
            SpawnOneEnemy(c + 2, 0);
            SpawnOneEnemy(c + 2, 2);
            SpawnOneEnemy(c + 3, 1);
            SpawnOneEnemy(c + 3, 2);
            SpawnOneEnemy(c + 4, 2);
            break;
        default:  // U
            for (int j = 0; j < 3; ++j) {
                SpawnOneEnemy(c, j);
                SpawnOneEnemy(c + 4, j);
            }
            for (int col = 1; col < 4; ++col)
                SpawnOneEnemy(c + col, 2);
            break;
    }
}

void BonusLevelController::SpawnOneEnemy(int column, int rowIndex) {
    if (!enemySpawner || !attackZone) {
        engine::Log::Debug("checkplay: bonus level: no enemy spawner or attack zone, no enemy comes");
        return;
    }
    const float spawnZ = enemySpawner->transform().position().z;
    const float zoneZ = attackZone->transform().position().z;
    // The row index is added to the start here and to the end of the march below, so every enemy
    // covers the same distance in the same 10 s and the formation keeps its depth.
    const glm::vec3 at(static_cast<float>(column), 0.0f, spawnZ + static_cast<float>(rowIndex));
    engine::GameObject* enemy = engine::Instantiate(enemyPrefab, at, kFacingAllies);
    if (!enemy) {
        engine::Log::Debug("checkplay: bonus level: no enemy template");
        return;
    }
    // Counted only once the enemy exists; counting a failed spawn would leave the win test waiting
    // for a death that never comes.
    ++currentEnemy;
    listAllEnemies.push_back(enemy);
    auto* fighter = enemy->GetComponent<EnemyLevelBonus>();
    if (fighter) fighter->SetColorEnemyMaterial();
    PlayState(*enemy, "Run");
    engine::Ref<EnemyLevelBonus> marcher(fighter);
    auto march = engine::Tweens::MoveZ(enemy->transform(), zoneZ + static_cast<float>(rowIndex), 10.0f);
    if (!ease.empty()) march.SetEase(ease);
    // The attack hangs on the end of the march tween, and the reference skips an enemy that is
    // gone by then.
    march.OnKill([marcher] {
        if (EnemyLevelBonus* e = marcher.Get()) e->Attack();
    });
}

void BonusLevelController::SpawnBoss() {
    if (!enemySpawner || !anchorBossAttack) {
        engine::Log::Debug("checkplay: bonus level: no enemy spawner or boss anchor, no boss comes");
        return;
    }
    const float spawnZ = enemySpawner->transform().position().z;
    const float stopZ = anchorBossAttack->transform().position().z - kBossStopShort;
    engine::GameObject* boss = engine::Instantiate(bossPrefab, {0.0f, 0.0f, spawnZ}, kFacingAllies);
    if (!boss) {
        engine::Log::Debug("checkplay: bonus level: no boss template");
        return;
    }
    // The boss counts towards the total like any other enemy, so the level cannot be won while it
    // lives.
    ++currentEnemy;
    listAllEnemies.push_back(boss);
    auto* fighter = boss->GetComponent<EnemyLevelBonus>();
    if (fighter) fighter->SetColorEnemyMaterial();
    if (auto* gunner = boss->GetComponent<BossLevelBonus>())
        gunner->PlayRunAnimation();
    else
        PlayState(*boss, "Run");
    engine::Ref<engine::GameObject> ref(boss);
    auto march = engine::Tweens::MoveZ(boss->transform(), stopZ, 9.0f);
    if (!ease.empty()) march.SetEase(ease);
    engine::Ref<BonusLevelController> self(this);
    march.OnKill([self, ref] {
        BonusLevelController* controller = self.Get();
        engine::GameObject* object = ref.Get();
        if (!controller || !object) return;
        // Enlisted before it starts shooting, so that FirstTarget can offer it to the allies.
        // Enlist refuses a boss that has died on the way.
        controller->Enlist(*object);
        if (auto* gunner = object->GetComponent<BossLevelBonus>())
            gunner->PlayShootAnimation();
        else if (auto* e = object->GetComponent<EnemyLevelBonus>())
            e->Attack();
    });
}

// Has to be called exactly once per dead enemy: Update tests the deaths for equality with the
// total, so an extra call would make it match too early or not at all.
void BonusLevelController::OnEnemyDied(engine::GameObject& enemy, bool inDeadZone) {
    Erase(listEnemies, enemy);
    Erase(listAllEnemies, enemy);
    ++enemyDeathCount;
    ++(inDeadZone ? tally.deadZone : tally.shot);
}

void BonusLevelController::OnAllyDied(engine::GameObject& ally, bool isHero) {
    Erase(listAllies, ally);
    if (GameMaster* master = GameMaster::Instance)
        if (AlliesController* crowd = master->alliesController.Get())
            std::erase_if(crowd->AlliesCrowd, [&](const auto& m) { return m.Get() == &ally; });
    // The hero holds no grid slot and is not under the cap of tapped allies.
    if (isHero) return;
    // Stores where the ally stood when it fell, so one killed while still walking leaves that
    // point and not its intended slot for the next ally.
    posAllies.push_back(ally.transform().position());
    --allyCount;
    ++tally.alliesFallen;
}

// Returns the enemy enlisted longest ago that is not marked dead. One without an EnemyLevelBonus
// has no such mark and counts as living.
engine::GameObject* BonusLevelController::FirstTarget() const {
    for (const auto& entry : listEnemies) {
        engine::GameObject* enemy = entry.Get();
        const auto* fighter = enemy ? enemy->GetComponent<EnemyLevelBonus>() : nullptr;
        if (enemy && !(fighter && fighter->isDead)) return enemy;
    }
    return nullptr;
}

void BonusLevelController::Enlist(engine::GameObject& enemy) {
    const auto* fighter = enemy.GetComponent<EnemyLevelBonus>();
    if (fighter && fighter->isDead) return;
    // Keeps an enemy from entering twice, so repeated calls are harmless.
    if (std::ranges::none_of(listEnemies, [&](const auto& e) { return e.Get() == &enemy; }))
        listEnemies.push_back(&enemy);
}

engine::GameObject* BonusLevelController::PickTarget() const {
    std::vector<engine::GameObject*> living;
    for (const auto& ally : listAllies)
        if (engine::GameObject* object = ally.Get()) living.push_back(object);
    if (living.empty()) return nullptr;
    if (living.size() == 1) return living.front();
    // The hero is spared while other allies live. It is recognized only at the front, where Start
    // puts it. With the hero and three allies the draw is Range(1, 4), giving index 1, 2 or 3; a
    // lone survivor was returned above, so the range is never empty.
    const bool heroAlive = hero.Get() != nullptr && living.front() == hero.Get();
    const int first = heroAlive ? 1 : 0;
    return living[static_cast<std::size_t>(engine::Random::Range(first, static_cast<int>(living.size())))];
}

void BonusLevelController::ShakeCastle() {
    engine::GameObject* target = castle.Get();
    if (!target) return;
    engine::Ref<engine::GameObject> ref(target);
    engine::Tweens::ShakeRotation(target->transform(), 0.3f, glm::vec3(0.0f, -1.0f, 0.0f), 100, 90.0f, true)
        .OnComplete([ref] {
            // Puts the castle back to its fixed yaw of 180, so that a remainder of one shake does
            // not add up with the next.
            if (engine::GameObject* c = ref.Get()) c->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        });
}

void BonusLevelController::SetCoolDownFill(float fill) const {
    const UIController* ui = UIController::Instance;
    if (!ui || !ui->btnSpawnAlly) return;
    // The fill image is expected as the button's second child; reordering the button's children
    // would silently stop the display.
    engine::Transform* child = ui->btnSpawnAlly->transform().GetChild(1);
    if (!child) return;
    if (auto* image = child->gameObject().GetComponent<engine::Image>()) image->SetFillAmount(fill);
}

void BonusLevelController::ShowTutorial(bool show) const {
    const UIController* ui = UIController::Instance;
    if (ui && ui->tutorialBonusLevel) ui->tutorialBonusLevel->SetActive(show);
}

// Drops entries whose object no longer exists. Without it a fighter destroyed without reporting
// its death would stay in the list, and Update's test for an empty ally list could not come true.
void BonusLevelController::Prune(std::vector<engine::Ref<engine::GameObject>>& list) {
    std::erase_if(list, [](const engine::Ref<engine::GameObject>& entry) { return entry.Get() == nullptr; });
}
