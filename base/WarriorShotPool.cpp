/*
 * Recycles shot objects between two stores. Fire takes a parked object of the same kind or builds
 * one, then queues it in `inFlight` with its end time; ReturnExpired and ReturnAll move queued
 * shots back to `parked`. The pool has no clock of its own: the caller passes the time, which must
 * not run backwards, since the queue relies on it for its order.
 */
#include "base/WarriorShotPool.h"

#include "engine/core/Transform.h"

engine::GameObject* WarriorShotPool::Fire(const engine::Template& shot, const glm::vec3& at,
                                          const glm::quat& turn, int layer, const glm::vec3& direction,
                                          float speed, double now) {
    const std::string kind = shot ? shot.path() : std::string();
    engine::GameObject* object = TakeWaiting(kind);
    if (object) {
        // Placed before it is shown, so it never appears where its last flight ended.
        object->transform().SetPositionAndRotation(at, turn);
        object->SetActive(true);
    } else {
        object = engine::Instantiate(shot, at, turn);
        if (!object) return nullptr;
    }
    if (layer >= 0) object->SetLayer(layer);
    if (auto* flight = object->GetComponent<BulletController>()) {
        // A reused shot still carries the speed and direction of its last flight, so both are
        // written every time.
        flight->speed = speed;
        flight->dir = direction;
    }
    inFlight.push_back({object, kind, now + kShotLifetime});
    return object;
}

engine::GameObject* WarriorShotPool::TakeWaiting(const std::string& kind) {
    auto found = parked.find(kind);
    if (found == parked.end()) return nullptr;
    std::vector<engine::Ref<engine::GameObject>>& free = found->second;
    // Entries whose object has been destroyed meanwhile are dropped on the way to a live one.
    while (!free.empty()) {
        engine::GameObject* object = free.back().Get();
        free.pop_back();
        if (object) return object;
    }
    return nullptr;
}

void WarriorShotPool::Park(const Flight& flight) {
    engine::GameObject* object = flight.shot.Get();
    if (!object) return;  // gone with its parent
    object->SetActive(false);
    parked[flight.kind].emplace_back(object);
}

void WarriorShotPool::ReturnExpired(double now) {
    // Checking the front is enough, as later entries end no earlier.
    while (!inFlight.empty() && inFlight.front().until <= now) {
        Park(inFlight.front());
        inFlight.pop_front();
    }
}

void WarriorShotPool::ReturnAll() {
    for (const Flight& flight : inFlight)
        Park(flight);
    // Entries left here would be parked a second time by ReturnExpired, and one object could then
    // serve two shots.
    inFlight.clear();
}

// Counts entries, including those whose object is gone but which TakeWaiting has not yet dropped.
std::size_t WarriorShotPool::waiting() const {
    std::size_t count = 0;
    for (const auto& [kind, free] : parked)
        count += free.size();
    return count;
}
