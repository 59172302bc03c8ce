#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Marks a tap-to-spawn bonus level on the first module of its bonus map. So far it holds only what
// other fighters read (the live controller and its allies); the bonus level's own behaviour replaces
// the rest of this declaration. Main thread only.
class BonusLevelController final : public engine::Component {
public:
    // The controller of the bonus level being played, or null; set at creation, cleared when it goes.
    static inline BonusLevelController* Instance = nullptr;

    // The living allies: the hero first, then the spawned allies in spawn order.
    std::vector<engine::Ref<engine::GameObject>> listAllies;

protected:
    void Awake() override;
    void OnDestroy() override;
};
