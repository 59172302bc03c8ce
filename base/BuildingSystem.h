#pragma once

#include "engine/core/Component.h"

// The base screen's controller. Only the base-record save that the player economy calls is
// declared so far; the base screen replaces this declaration.
class BuildingSystem final : public engine::Component {
public:
    // The scene's controller while it lives (main thread).
    static inline BuildingSystem* Instance = nullptr;

    // Rewrites the stored base record from the base now shown. Does nothing yet: the record is
    // left as it was.
    void SaveDataPlayer() {}
    // Opens the base screen on the player's base. The base screen is not built yet: the screen
    // switcher's base-entry panel stands in, so its back button leads to the menu again.
    void OpenPlayerBuilding();
    // Opens the base screen straight into the opponent search. Not built yet: as OpenPlayerBuilding.
    void OpenAndAttack();

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
