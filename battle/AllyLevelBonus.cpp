/*
 * Drives one fighter of the bonus level each frame: it turns towards the controller's first
 * target, starts a shot when canShoot allows and falls back to idle when the targets run out.
 * ShootAgain re-arms canShoot after a random pause, so Update and that routine together set the
 * firing rate. Once the hits reach the limit, DieByHits shows the effect, tells the controller and
 * destroys the object.
 */
#include "battle/AllyLevelBonus.h"

#include "battle/BonusLevelController.h"
#include "battle/CharactersDeathFX.h"
#include "battle/HeroAnimator.h"
#include "core/GameMaster.h"
#include "core/GameStates.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/media/Renderer.h"
#include "engine/util/Random.h"

void AllyLevelBonus::PlayIdleAnim() {
    if (auto* hero = gameObject().GetComponent<HeroAnimator>()) hero->OnIdleTrigger(true);
    if (engine::Animator* animator = anim.Get()) animator->Play(Utilities::IDLE_ANIMATION_NAME);
}

void AllyLevelBonus::SetColorAllyMaterial() {
    engine::GameObject* mesh = skinnedMesh.Get();
    if (!mesh || !allyMAT) return;
    if (auto* renderer = mesh->GetComponent<engine::SkinnedMeshRenderer>())
        renderer->SetSharedMaterial(allyMAT);
}

void AllyLevelBonus::Update() {
    const GameMaster* master = GameMaster::Instance;
    BonusLevelController* controller = BonusLevelController::Instance;
    if (!controller || !master || isMoving || !master->isBonusLevel) return;
    const bool ending = master->endgameStates == ENDGAME_STATES::FIGHTING;
    const auto& targets = controller->listEnemies;
    engine::GameObject* target = controller->FirstTarget();
    if (target) {
        glm::vec3 to = target->transform().position() - transform().position();
        // Dropping the height difference keeps the fighter upright when the target stands higher
        // or lower.
        to.y = 0.0f;
        // A target straight above or below leaves a zero vector, which normalize would turn into
        // NaN; the vector is negated because glm's right-handed look-at points the local -Z along
        // it.
        if (glm::dot(to, to) > 1e-6f)
            transform().SetRotation(glm::quatLookAt(glm::normalize(-to), {0, 1, 0}));
    }
    if (!targets.empty() && canShoot) {
        canShoot = false;
        animationStates = AnimationStates::Shooting_1;
        if (auto* hero = gameObject().GetComponent<HeroAnimator>()) {
            hero->OnShoot1Trigger(true);
        } else if (engine::Animator* animator = anim.Get()) {
            animator->CrossFade("ShootDown", 0.0f, 0, engine::Random::Range(0.0f, 1.0f));
        }
        StartRoutine(ShootAgain(engine::Random::Range(0.5f, 1.0f)));
    }
    // The recorded state lets the idle start once rather than again on each frame without targets.
    if ((targets.empty() || ending) && animationStates != AnimationStates::Idle) {
        animationStates = AnimationStates::Idle;
        PlayIdleAnim();
    }
    if (damageCount >= HitLimit()) DieByHits();
}

engine::Routine AllyLevelBonus::ShootAgain(double delay) {
    co_await engine::Wait(delay);
    canShoot = true;
}

void AllyLevelBonus::DieByHits() {
    if (auto* fx = gameObject().GetComponent<CharactersDeathFX>())
        fx->DisplayDeathFX(CharactersDeathFX::CharType::Allied);
    if (BonusLevelController* controller = BonusLevelController::Instance)
        controller->OnAllyDied(gameObject(), isMainChar);
    engine::Destroy(&gameObject());
}
