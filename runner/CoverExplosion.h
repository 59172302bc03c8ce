#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

// The cover at the bonus arena's barrier: it lets every bullet through until the losing ending
// switches it on, and from then on sends each enemy bullet that reaches it back to the normal pool.
// Its collider (on its own object) is taken on demand, so switching it on before its first frame
// works, and the first frame then leaves it on. Main thread only.
class CoverExplosion final : public engine::Component {
public:
    engine::Ref<engine::Collider> coll;  // its own collider, taken when first needed

    // Switches the cover's collider on (and keeps it on from then).
    void EnableColl();
    // An enemy bullet goes back to the normal pool; anything else passes.
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // Switches the collider off unless EnableColl came first.
    void Start() override;

private:
    [[nodiscard]] engine::Collider* Coll();
    bool switchedOn = false;
};
