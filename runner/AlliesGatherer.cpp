/*
 * Turns a trigger contact into crowd membership. OnTriggerEnter looks for an AlliesController two
 * levels above the touching collider, stores it and changes the layer of the soldier's own
 * collider; AddSelfToCrowd then reparents the soldier to the stored crowd and refreshes that
 * crowd's lists and anchors. The trigger object is deactivated last, once the soldier belongs to
 * the crowd.
 */
#include "runner/AlliesGatherer.h"

#include "core/AudioManager.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/util/Log.h"
#include "runner/AlliesController.h"
#include "sdk/GameHelper.h"

void AlliesGatherer::OnTriggerEnter(engine::Collider& other) {
    engine::Transform* parent = other.transform().parent();
    engine::Transform* grandparent = parent ? parent->parent() : nullptr;
    AlliesController* crowd =
        grandparent ? grandparent->gameObject().GetComponent<AlliesController>() : nullptr;
    if (!crowd) {
        engine::Log::Debug("AlliesGatherer: " + other.gameObject().name() + " touching " +
                           gameObject().name() + " is not in a crowd; ignored");
        return;
    }
    alliesController = crowd;
    if (engine::GameObject* standard = selfStandardCollider.Get()) {
        const int layer = engine::Layers::NameToLayer(Utilities::ALLY_CHARACTER_LAYER);
        if (layer >= 0) {
            standard->SetLayer(layer);
        } else {
            engine::Log::Debug(
                "AlliesGatherer: no layer named \"Ally Character\"; the soldier gathers no others");
        }
    }
    AddSelfToCrowd();
}

void AlliesGatherer::AddSelfToCrowd() {
    AlliesController* crowd = alliesController.Get();
    engine::Transform* soldier = transform().parent();
    if (!crowd || !soldier) return;
    kalvo::sdk::GameHelper::Vibrate(kalvo::sdk::Type_vibreate::Vib_Light);
    soldier->SetParent(&crowd->transform(), true);
    // The lists are rebuilt from the crowd's children, so the soldier must already be reparented,
    // and the anchors are then computed from the new lists. The centre member is not chosen again
    // here.
    crowd->UpdateCrowdMembers();
    crowd->UpdateCrowdAnchors();
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("ConnectAllies", 0.7f);
    gameObject().SetActive(false);
}
