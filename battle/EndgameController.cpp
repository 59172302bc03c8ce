/*
 * Routes the two end-of-track events to the ending that suits the level. Each handler first
 * records the stage in GameMaster, if there is one, and then passes control on, so the stage is
 * set even when no castle or chest is found.
 */
#include "battle/EndgameController.h"

#include "battle/FinalBonusCtr.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/core/Scene.h"
#include "engine/util/Log.h"

using kalvo::sdk::PlayerPrefsUtil;

void EndgameController::Awake() {
    Instance = this;
}

void EndgameController::OnDestroy() {
    // The test keeps an older dispatcher, destroyed late, from clearing a newer one's
    // registration.
    if (Instance == this) Instance = nullptr;
}

void EndgameController::OnPreBattle() {
    if (GameMaster* master = GameMaster::Instance) {
        master->gameStates = GAME_STATES::ENDGAME;
        master->endgameStates = ENDGAME_STATES::PRE_BATTLE;
    }
    // A stored -2 leads to the castle; -1, 0 or more leads to the chest.
    if (PlayerPrefsUtil::memIdxbonusMap.Get() < -1) {
        if (BattleController* battle = battleController.Get()) {
            battle->OnPreBattle();
        } else {
            engine::Log::Debug("checkplay: endgame: no castle battle is laid");
        }
        return;
    }
    if (FinalBonusCtr* chest = scene().FindObjectOfType<FinalBonusCtr>()) {
        chest->DeployAlly();
    } else {
        engine::Log::Debug("checkplay: endgame: no final-bonus chest is laid");
    }
}

void EndgameController::OnBattleStart(engine::Transform* allyCrowdAnchor) {
    if (GameMaster* master = GameMaster::Instance) master->endgameStates = ENDGAME_STATES::DEPLOYMENT_STARTED;
    BattleController* battle = battleController.Get();
    if (!battle) {
        engine::Log::Debug("checkplay: endgame: no castle battle is laid");
        return;
    }
    // Both sides' targets are updated before the battle starts.
    battle->UpdateTargetsAlly();
    battle->UpdateTargetsEnemy();
    battle->OnBattleStart(allyCrowdAnchor);
}
