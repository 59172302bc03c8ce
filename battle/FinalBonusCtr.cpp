#include "battle/FinalBonusCtr.h"

#include "core/GameMaster.h"
#include "core/UIController.h"
#include "runner/LevelController.h"

void FinalBonusCtr::DeployAlly() {
    if (GameMaster* master = GameMaster::Instance) master->gameStates = GAME_STATES::MENU;
    if (LevelController* builder = LevelController::Instance) builder->FinishBonus();
    if (UIController* ui = UIController::Instance) ui->OpenEndGamePanel(true, true);
}
