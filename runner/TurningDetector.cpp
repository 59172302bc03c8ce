/*
 * Hands a crowd member's navigator the data of the turn it has just entered: the pivot, the
 * directions and a point on the new path. The detector keeps no state of its own between contacts.
 */
#include "runner/TurningDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/util/Log.h"
#include "runner/AllyTurningNavigator.h"
#include "runner/ItemMapModel.h"

void TurningDetector::OnTriggerEnter(engine::Collider& other) {
    // The navigator is looked for on the collider's parent, not on the collider's own object;
    // colliders without one are ignored without a log line.
    engine::Transform* parent = other.transform().parent();
    auto* navigator = parent ? parent->gameObject().GetComponent<AllyTurningNavigator>() : nullptr;
    if (!navigator) return;
    const ItemMapModel* module = moduleData.Get();
    if (!module || !rotationAnchor || !newRunningPathAnchor) {
        engine::Log::Debug("TurningDetector: " + gameObject().name() +
                           " lacks its module or anchors; no turn");
        return;
    }
    // Anchor positions are read at the contact, so each member gets them as they are when it
    // enters.
    navigator->StartTurning(rotationAnchor->transform().position(), module->fromDirection,
                            module->toDirection, module->newRightDirection,
                            newRunningPathAnchor->transform().position());
}
