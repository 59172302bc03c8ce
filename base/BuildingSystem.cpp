#include "base/BuildingSystem.h"

#include "core/UIController.h"
#include "engine/core/GameObject.h"
#include "engine/util/Log.h"

namespace {

// Until the base screen exists, its entry panel is what the player sees, with its back button.
void ShowBaseEntry() {
    UIController* ui = UIController::Instance;
    engine::GameObject* entry = ui ? ui->buildingPanel.Get() : nullptr;
    if (!entry) {
        engine::Log::Debug("base: no base-entry panel to show");
        return;
    }
    entry->SetActive(true);
}

}  // namespace

void BuildingSystem::OpenPlayerBuilding() {
    ShowBaseEntry();
}

void BuildingSystem::OpenAndAttack() {
    ShowBaseEntry();
}
