/*
 * Turns a crowd member's contact with a castle trigger into one call to the dispatcher.
 */
#include "battle/EndgameDetector.h"

#include "battle/EndgameController.h"
#include "core/Utilities.h"
#include "engine/physics/Collider.h"
#include "engine/util/Log.h"

void EndgameDetector::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Utilities::NEUTRAL_STANDARD_COLLIDER_TAG)) return;
    // Switched off before the dispatcher is looked up, so the trigger is spent even if none
    // exists.
    if (auto* box = gameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    EndgameController* dispatcher = EndgameController::Instance;
    if (!dispatcher) {
        engine::Log::Debug("checkplay: endgame detector '" + gameObject().name() + "' finds no dispatcher");
        return;
    }
    if (prebattleTrigger) {
        dispatcher->OnPreBattle();
    } else {
        engine::GameObject* anchor = allyCrowdAnchor.Get();
        // A missing anchor is passed on as null, and the battle start is still announced.
        dispatcher->OnBattleStart(anchor ? &anchor->transform() : nullptr);
    }
}
