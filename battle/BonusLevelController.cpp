#include "battle/BonusLevelController.h"

void BonusLevelController::Awake() {
    Instance = this;
}

void BonusLevelController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
