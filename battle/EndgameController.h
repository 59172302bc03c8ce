#pragma once

#include "battle/BattleController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The scene's end-of-level dispatcher. Only the live castle's battle, written by the map laying, is
// declared so far; the end-of-level dispatch replaces it.
class EndgameController final : public engine::Component {
public:
    // The scene's dispatcher while it lives (main thread).
    static inline EndgameController* Instance = nullptr;

    // The castle battle of the laid map.
    engine::Ref<BattleController> battleController;

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
