#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class AlliesController;

// On the trigger child of every neutral soldier: a crowd member's collider touching it makes the
// soldier join that crowd, once. Crowd members' colliders sit one level below the member's root, so
// the touching collider's grandparent is the crowd root. Main thread only.
class AlliesGatherer final : public engine::Component {
public:
    // The soldier's standard collider object; moved to the ally layer on joining (configured).
    engine::Ref<engine::GameObject> selfStandardCollider;
    // The crowd the soldier joined, taken at contact.
    engine::Ref<AlliesController> alliesController;

    // Joins the soldier (this object's parent) to `alliesController` as its last member, then hides
    // this trigger so the soldier joins once.
    void AddSelfToCrowd();

    // A collider whose grandparent holds no crowd (a dead duel walker, a layer mistake) is ignored.
    void OnTriggerEnter(engine::Collider& other) override;
};
