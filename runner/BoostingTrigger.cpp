/*
 * Filters trigger contacts by tag, climbs two transform levels from the touched collider to the
 * component that runs the boost, and switches sound and visuals only once that component is found.
 */
#include "runner/BoostingTrigger.h"

#include "core/AudioManager.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "runner/AlliesMovement.h"

void BoostingTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Utilities::NEUTRAL_STANDARD_COLLIDER_TAG)) return;
    engine::Transform* parent = other.transform().parent();
    engine::Transform* grandparent = parent ? parent->parent() : nullptr;
    auto* movement = grandparent ? grandparent->gameObject().GetComponent<AlliesMovement>() : nullptr;
    if (!movement) return;
    movement->StartBoosting();
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("Boost", 1.0f);
    if (grapFX) grapFX->SetActive(true);
    engine::Transform* padParent = transform().parent();
    // The pad is itself a child of this parent, so index 0 exists whenever the parent does; the
    // marker must stay first in the child order or another object is hidden.
    if (engine::Transform* marker = padParent ? padParent->GetChild(0) : nullptr)
        marker->gameObject().SetActive(false);
}
