/*
 * Sorts the contacts of one soldier's hit box into deaths, pressed buttons, smashed obstacles and
 * blood bursts. First contacts lead to `DieOnFragileObstacle` or `TakeBullet`, lasting ones to
 * floor buttons, `DieOnObstacle` or `SmashObstacle`, and both deaths pass through `Die`. The
 * handlers share the `AllyStatus` of the parent object: `Die` sets `isDeath`, which the obstacle
 * and button paths test before acting, and `invulnerable` decides between dying and passing an
 * obstacle.
 */
#include "runner/AllyCollidingHandler.h"

#include <string>

#include "battle/AllyLevelBonus.h"
#include "battle/BloodFXDelayer.h"
#include "battle/BulletController.h"
#include "battle/BulletType.h"
#include "battle/CharactersDeathFX.h"
#include "battle/PoolingBullet.h"
#include "core/AudioManager.h"
#include "core/GameMaster.h"
#include "core/Utilities.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "runner/AlliesController.h"
#include "runner/AlliesMovement.h"
#include "runner/AllyStatus.h"
#include "runner/DestroyableObstacleFxPos.h"
#include "runner/TriggerButton.h"
#include "sdk/GameHelper.h"

namespace {

using kalvo::sdk::GameHelper;
using kalvo::sdk::Type_vibreate;

// The limiter is looked for only on the object that carries `GameMaster`, so the result is null
// when either component is absent.
BloodFXDelayer* FindDelayer(const engine::Scene& scene) {
    auto* master = scene.FindObjectOfType<GameMaster>(true);
    return master ? master->gameObject().GetComponent<BloodFXDelayer>() : nullptr;
}

void PlayOneShot(std::string_view clip, float volume) {
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot(clip, volume);
}

}  // namespace

void AllyCollidingHandler::Awake() {
    // Without a parent at this moment `selfStatus` stays empty; the soldier then counts as alive
    // and as vulnerable.
    if (engine::GameObject* soldier = Soldier()) selfStatus = soldier->GetComponent<AllyStatus>();
    bloodFXDelayer = FindDelayer(scene());
}

engine::GameObject* AllyCollidingHandler::Soldier() const {
    engine::Transform* parent = transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

bool AllyCollidingHandler::SoldierIsDead() const {
    const AllyStatus* status = selfStatus.Get();
    return status && status->isDeath;
}

BloodFXDelayer* AllyCollidingHandler::Delayer() {
    // An empty reference is looked up again on each call, so a limiter that appears after `Awake`
    // is still found.
    if (!bloodFXDelayer) bloodFXDelayer = FindDelayer(scene());
    return bloodFXDelayer.Get();
}

void AllyCollidingHandler::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (object.CompareTag(Utilities::FRAGILE_OBSTACLE_STANDARD_COLLIDER)) {
        // The dead test guards only the call; the return ends the handling of this tag either way,
        // so a fragile obstacle is never tested as a bullet.
        if (!SoldierIsDead()) DieOnFragileObstacle();
        return;
    }
    if (object.layer() == engine::Layers::NameToLayer(BulletLayers::kEnemyBullet)) TakeBullet(object);
}

void AllyCollidingHandler::OnTriggerStay(engine::Collider& other) {
    // Disabled components still hear contacts; a dead soldier touches nothing more.
    if (!enabled() || SoldierIsDead()) return;
    engine::GameObject& object = other.gameObject();
    if (object.CompareTag(Utilities::TRIGGER_BUTTON_TAG)) {
        engine::Transform* holder = other.transform().parent();
        if (auto* button = holder ? holder->gameObject().GetComponent<TriggerButton>() : nullptr)
            button->OnButtonTriggered();
        return;
    }
    if (!object.CompareTag(Utilities::OBSTACLE_STANDARD_COLLIDER_TAG)) return;
    const AllyStatus* status = selfStatus.Get();
    // A missing status counts as vulnerable. `AllyJumping` sets the same flag, so the boost is
    // asked for separately below: a member that jumps without a boost passes the obstacle unharmed
    // and leaves it standing.
    if (!status || !status->invulnerable) {
        DieOnObstacle();
        return;
    }
    engine::Transform* obstacle = other.transform().parent();
    if (obstacle && CrowdIsBoosting() &&
        obstacle->gameObject().CompareTag(Utilities::DESTROYABLE_OBSTACLE_TAG))
        SmashObstacle(other);
}

void AllyCollidingHandler::Die() {
    if (auto* capsule = gameObject().GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
    engine::GameObject* soldier = Soldier();
    if (AllyStatus* status = selfStatus.Get()) status->isDeath = true;
    // One crowd lookup decides removal, sound and colouring together: the kind stays neutral, and
    // no death sound plays, unless a crowd is found above the hit box.
    auto kind = CharactersDeathFX::CharType::Neutral;
    // Same branch for every harm: only a soldier inside a crowd leaves it.
    if (AlliesController* crowd = gameObject().GetComponentInParent<AlliesController>()) {
        alliesController = crowd;
        crowd->KillAnAlly(soldier);
        PlayOneShot("Death", kDeathVolume);
        kind = CharactersDeathFX::CharType::Allied;
    }
    if (soldier) {
        if (auto* death = soldier->GetComponentInParent<CharactersDeathFX>()) death->DisplayDeathFX(kind);
    }
}

void AllyCollidingHandler::DieOnFragileObstacle() {
    Die();
    SetEnabled(false);
}

void AllyCollidingHandler::DieOnObstacle() {
    Die();
    GameHelper::Vibrate(Type_vibreate::Vib_Light);
    if (engine::GameObject* soldier = Soldier()) {
        // The child is picked by its position under the soldier's root, so reordering those
        // children changes what disappears. A null child is skipped.
        if (engine::Transform* body = soldier->transform().GetChild(kHiddenOnObstacleDeathChild))
            body->gameObject().SetActive(false);
    }
    SetEnabled(false);
}

// Looks exactly one level above the soldier's root, whereas `Die` searches through the parents. A
// soldier whose direct parent has no `AlliesMovement` counts as not boosting.
bool AllyCollidingHandler::CrowdIsBoosting() const {
    engine::GameObject* soldier = Soldier();
    engine::Transform* root = soldier ? soldier->transform().parent() : nullptr;
    const auto* movement = root ? root->gameObject().GetComponent<AlliesMovement>() : nullptr;
    return movement && movement->boosting;
}

void AllyCollidingHandler::SmashObstacle(engine::Collider& obstaclePart) {
    // The parent is dereferenced unchecked; `OnTriggerStay` calls this only after finding it.
    engine::GameObject& obstacle = obstaclePart.transform().parent()->gameObject();
    tempoFx.clear();
    PlayOneShot("Explosion", kExplosionVolume);
    // Positions are copied out before the obstacle is destroyed, so the effects do not depend on
    // its objects. An obstacle with configured points explodes at each point that still exists;
    // one without the component explodes once, at the touched collider.
    if (const auto* points = obstacle.GetComponent<DestroyableObstacleFxPos>()) {
        for (const auto& point : points->destructionFxPos)
            if (const engine::GameObject* at = point.Get()) tempoFx.push_back(at->transform().position());
    } else {
        tempoFx.push_back(obstaclePart.transform().position());
    }
    engine::Destroy(&obstacle);
    for (const glm::vec3& at : tempoFx) {
        if (engine::GameObject* fx = engine::Instantiate(destructionFXPrefab, at, glm::quat(1, 0, 0, 0)))
            engine::Destroy(fx, kExplosionLifetime);
    }
    GameHelper::Vibrate(Type_vibreate::Vib_Heavy);
}

void AllyCollidingHandler::TakeBullet(engine::GameObject& bullet) {
    // The cheap static test comes first and spares the search through the parents when no bonus
    // ally exists.
    if (AllyLevelBonus::AnyExists())
        if (auto* bonusAlly = gameObject().GetComponentInParent<AllyLevelBonus>()) ++bonusAlly->damageCount;
    BloodFXDelayer* delayer = Delayer();
    // The limiter is asked once per hit and its answer decides whether blood shows; without a
    // limiter no burst plays.
    if (delayer && delayer->IncreasePlayingAllyBloodFx()) {
        engine::GameObject* blood = bloodFx.Get();
        if (auto* particles = blood ? blood->GetComponent<engine::ParticleSystem>() : nullptr)
            particles->Play();
    }
    const auto* controller = bullet.GetComponent<BulletController>();
    // A bullet without a `BulletController` goes back to the normal pool, like one of any type but
    // blue.
    const bool blue = controller && controller->bulletType == BulletType::BLUE;
    if (PoolingBullet* pools = PoolingBullet::Instance)
        pools->DeSpawnBullet(&bullet, blue ? BulletPoolType::Blue : BulletPoolType::Normal);
}
