/*
 * Runs a bonus-level fighter from its first shot to its death. `Attack` and the routine
 * `ShootAgain` call each other to form the firing loop, and `canShoot` keeps a second loop from
 * starting during the pause. Hits are just counted as they land; `Update` compares the count with
 * the limit once a frame. The two deaths, `DieByHits` and `Die`, share `isDead`, which also ends
 * the firing loop. The first sends up coins that pay when their flight ends, the second pays on
 * the spot.
 */
#include "battle/EnemyLevelBonus.h"

#include <algorithm>

#include "battle/BonusLevelController.h"
#include "battle/CharactersDeathFX.h"
#include "core/AudioManager.h"
#include "core/GameMaster.h"
#include "core/GameStates.h"
#include "core/PlayerStats.h"
#include "core/UIController.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/media/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Random.h"

namespace {

// True in the FIGHTING state. Without a GameMaster it is false, so fighters go on shooting.
bool Ending() {
    const GameMaster* master = GameMaster::Instance;
    return master && master->endgameStates == ENDGAME_STATES::FIGHTING;
}

void Face(engine::Transform& self, const glm::vec3& point) {
    glm::vec3 to = point - self.position();
    to.y = 0.0f;
    // `quatLookAt` points the -z axis along its argument, so the negated direction turns +z to the
    // target. A target straight above or below leaves almost no horizontal length to normalise, so
    // the old rotation stays.
    if (glm::dot(to, to) > 1e-6f) self.SetRotation(glm::quatLookAt(glm::normalize(-to), {0, 1, 0}));
}

}  // namespace

void EnemyLevelBonus::SetColorEnemyMaterial() {
    engine::GameObject* mesh = skinnedMesh.Get();
    if (!mesh || !enemyMAT) return;
    if (auto* renderer = mesh->GetComponent<engine::SkinnedMeshRenderer>())
        renderer->SetSharedMaterial(enemyMAT);
}

void EnemyLevelBonus::Attack() {
    BonusLevelController* controller = BonusLevelController::Instance;
    if (!controller || !canShoot || Ending() || isDead) return;
    // Standing at the end of its march: a target of the allies (the attack zone may have enlisted it).
    controller->Enlist(gameObject());
    engine::GameObject* target = controller->PickTarget();
    if (target) Face(transform(), target->transform().position());
    canShoot = false;
    if (engine::Animator* animator = anim.Get())
        animator->CrossFade(Utilities::SHOOT1_ANIMATION_NAME, 0.0f, 0, engine::Random::Range(0.3f, 1.0f));
    StartRoutine(ShootAgain(engine::Random::Range(0.3f, 1.0f)));
}

engine::Routine EnemyLevelBonus::ShootAgain(double delay) {
    co_await engine::Wait(delay);
    // Has to come before `Attack`, which returns at once while `canShoot` is false and would end
    // the loop.
    canShoot = true;
    Attack();
}

void EnemyLevelBonus::Update() {
    // Tests for at least the limit because several hits can land between two frames: a count going
    // from 9 to 11 still kills an enemy with limit 10.
    if (!isDead && damageCount >= HitLimit()) DieByHits();
}

void EnemyLevelBonus::DieByHits() {
    isDead = true;
    if (auto* fx = gameObject().GetComponent<CharactersDeathFX>())
        fx->DisplayDeathFX(CharactersDeathFX::CharType::Enemy);
    const glm::vec3 at = transform().position();
    for (int i = 0; i < 3; ++i)
        LaunchCoin(at + glm::vec3(static_cast<float>(engine::Random::Range(-1, 1)), 2.0f,
                                  static_cast<float>(engine::Random::Range(-1, 1))));
    if (BonusLevelController* controller = BonusLevelController::Instance)
        controller->OnEnemyDied(gameObject(), false);
    // The boss's 5 coins come on top of its flying ones: 5 + 3 × 100 = 305, against 3 × 10 = 30
    // for an enemy.
    if (isBoss)
        if (PlayerStats* stats = PlayerStats::Instance) stats->AddCoins(kDeadZoneCoins);
    engine::Destroy(&gameObject());
}

void EnemyLevelBonus::LaunchCoin(const glm::vec3& at) {
    engine::GameObject* coin = engine::Instantiate(coinPrefab, at, glm::quat(1, 0, 0, 0));
    if (!coin) return;
    // The rise of 1.5 s and the homing of 1.4 s take 2.9 s, just inside this lifetime. A longer
    // flight needs a longer lifetime too, as the coins are paid at the end of the shrink.
    engine::Destroy(coin, 3.0f);
    // Copied for the callbacks, which run after `DieByHits` has destroyed this enemy.
    const bool boss = isBoss;
    engine::Ref<engine::GameObject> ref(coin);
    engine::Tweens::MoveY(coin->transform(), at.y + 10.0f, 1.5f).OnComplete([ref, boss] {
        engine::GameObject* c = ref.Get();
        if (!c) return;
        const GameMaster* master = GameMaster::Instance;
        if (master && master->posCoinUI)
            engine::Tweens::Move(c->transform(), master->posCoinUI->transform().position(), 1.4f);
        if (engine::Transform* first = c->transform().GetChild(0))
            engine::Tweens::Rotate(*first, {0.0f, 0.0f, 0.0f}, 1.4f);
        engine::Tweens::Scale(c->transform(), 0.05f, 1.4f).OnComplete([boss] {
            PlayerStats* stats = PlayerStats::Instance;
            if (boss) {
                if (stats) stats->AddCoins(kBossFlyingCoinValue);
                return;
            }
            if (stats) stats->AddCoins(kFlyingCoinValue);
            if (AudioManager::Instance) AudioManager::Instance->PlayOneShot("CoinUP", 1.0f);
            const UIController* ui = UIController::Instance;
            engine::Text* counter = ui ? ui->coinDisplay.Get() : nullptr;
            engine::Transform* pulse = counter ? counter->transform().GetChild(0) : nullptr;
            if (pulse) {
                engine::Transform& p = *pulse;
                engine::Tweens::Scale(p, 1.25f, 0.1f).OnComplete([&p] {
                    engine::Tweens::Scale(p, 1.0f, 0.1f);
                });
            }
        });
    });
}

void EnemyLevelBonus::Die() {
    if (isDead) return;
    isDead = true;
    if (auto* fx = gameObject().GetComponent<CharactersDeathFX>())
        fx->DisplayDeathFX(CharactersDeathFX::CharType::Enemy);
    BonusLevelController* controller = BonusLevelController::Instance;
    if (controller) controller->OnEnemyDied(gameObject(), true);
    if (PlayerStats* stats = PlayerStats::Instance) stats->AddCoins(kDeadZoneCoins);
    if (controller) controller->ShakeCastle();
}
