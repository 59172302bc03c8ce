/*
 * Gives a ragdoll one push at the start and then answers terrain contacts with short-lived dust
 * bursts, counted in playedTimes up to a configured limit. Missing pieces end a step with a debug
 * line.
 */
#include "battle/KingDeathFX.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Log.h"

void KingDeathFX::Start() {
    engine::Transform* model = transform().GetChild(0);
    engine::Transform* ragdoll = model ? model->GetChild(0) : nullptr;
    auto* body = ragdoll ? ragdoll->gameObject().GetComponent<engine::Rigidbody>() : nullptr;
    if (!body) {
        engine::Log::Debug("KingDeathFX: '" + gameObject().name() + "' has no ragdoll body to push");
        return;
    }
    // The direction is not normalised, so its length scales the push as well: force 10 along (0,
    // 2, 0) gives 20 upwards.
    body->AddForce(force * direction);
}

void KingDeathFX::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Utilities::TERRAIN_TAG) || playedTimes >= playTimes) return;
    // Counted before the burst is built, so a landing whose template builds nothing still uses up
    // one of playTimes.
    ++playedTimes;
    engine::GameObject* dust =
        engine::Instantiate(deathFXPrefab, transform().position(), glm::quat(1, 0, 0, 0));
    if (!dust) {
        engine::Log::Debug("KingDeathFX: '" + gameObject().name() + "' has no dust burst");
        return;
    }
    if (auto* renderer = dust->GetComponent<engine::Renderer>()) renderer->SetSharedMaterial(king1);
    if (engine::Transform* first = dust->transform().GetChild(0)) first->gameObject().SetActive(false);
    if (auto* particles = dust->GetComponent<engine::ParticleSystem>()) particles->Play();
    engine::Destroy(dust, kDustLifetime);
}
