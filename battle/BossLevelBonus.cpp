/*
 * Picks the bonus boss's gun from a saved index on waking, puts the matching mesh on the model and
 * saves the index for the next boss. That choice also sets the state names which the run and shoot
 * calls play, so Awake has to come before them. Shooting starts a loop that turns the boss towards
 * a picked target about once a second, until the game master reports FIGHTING.
 */
#include "battle/BossLevelBonus.h"

#include <string>

#include "battle/BonusLevelController.h"
#include "core/GameMaster.h"
#include "core/GameStates.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/util/Log.h"

using kalvo::sdk::PlayerPrefsUtil;

void BossLevelBonus::Awake() {
    currentIndexGun = PlayerPrefsUtil::currentMemBossGun.Get();
    if (currentIndexGun < 0 || currentIndexGun > kLastGun) {
        engine::Log::Debug("checkplay: saved bonus boss gun " + std::to_string(currentIndexGun) +
                           " is no gun; the boss takes gun 1");
        currentIndexGun = kDefaultGun;
    }
    currentGun = static_cast<Prefix>(currentIndexGun);
    // The gun is the model's third child. If a part is missing, the mesh stays as it was, but the
    // rotation below still advances.
    engine::Transform* model = transform().GetChild(0);
    engine::Transform* gun = model ? model->GetChild(2) : nullptr;
    auto* filter = gun ? gun->gameObject().GetComponent<engine::MeshFilter>() : nullptr;
    if (filter && currentIndexGun >= 0 && currentIndexGun < static_cast<int>(listGun.size()))
        filter->SetMesh(listGun[static_cast<std::size_t>(currentIndexGun)]);
    // Saved at once, whatever becomes of this boss: 4 is followed by 5, while 5 gives 6, which is
    // past the last gun and wraps to 2.
    int next = currentIndexGun + 1;
    if (next > kLastGun) next = kFirstRepeatedGun;
    PlayerPrefsUtil::currentMemBossGun.Set(next);
}

void BossLevelBonus::Play(std::string_view suffix) {
    engine::Animator* target = animator.Get();
    if (!target) target = gameObject().GetComponentInChildren<engine::Animator>();
    if (target) target->Play(std::string(BossAnimator::PrefixName(currentGun)) + std::string(suffix));
}

void BossLevelBonus::PlayRunAnimation() {
    Play("Run");
}

void BossLevelBonus::PlayShootAnimation() {
    Play(currentGun == Prefix::Bazooka_ || currentGun == Prefix::Canon_ ? "Shoot2" : "Shoot1");
    StartRoutine(Retarget());
}

engine::Routine BossLevelBonus::Retarget() {
    for (;;) {
        const GameMaster* master = GameMaster::Instance;
        if (master && master->endgameStates == ENDGAME_STATES::FIGHTING) co_return;
        const BonusLevelController* controller = BonusLevelController::Instance;
        if (engine::GameObject* target = controller ? controller->PickTarget() : nullptr) {
            glm::vec3 to = target->transform().position() - transform().position();
            // Dropping the height keeps the boss upright. A target straight above or below then
            // leaves no direction to normalise, so the boss keeps its heading.
            to.y = 0.0f;
            if (glm::dot(to, to) > 1e-6f)
                transform().SetRotation(glm::quatLookAt(glm::normalize(-to), {0, 1, 0}));
        }
        co_await engine::Wait(1.0);
    }
}
