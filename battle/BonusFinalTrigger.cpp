/*
 * Hands over to the pre-battle phase when a collider with the crowd's tag enters the box.
 */
#include "battle/BonusFinalTrigger.h"

#include "battle/EndgameController.h"
#include "core/Utilities.h"
#include "engine/physics/Collider.h"
#include "engine/util/Log.h"

void BonusFinalTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Utilities::NEUTRAL_STANDARD_COLLIDER_TAG)) return;
    // Switched off before dispatching, so that the crowd members who follow cannot trigger the
    // hand-over again.
    if (auto* box = gameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    if (EndgameController* dispatcher = EndgameController::Instance) {
        dispatcher->OnPreBattle();
    } else {
        engine::Log::Debug("checkplay: final-bonus trigger '" + gameObject().name() +
                           "' finds no dispatcher");
    }
}
