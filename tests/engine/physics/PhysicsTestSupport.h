/*
 * Gives physics tests a base fixture and a component that turns contact callbacks into lines of
 * text. A test places objects, adds colliders and a log, steps some frames and compares the lines
 * it takes from the journal. The logs made by the fixture share its one journal, which keeps the
 * order of events across objects.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace physics_test {

using Journal = std::vector<std::string>;

// Writes every contact callback of its object as "label.Event(other object)" into a shared journal,
// and runs an optional action after noting it (to disable or destroy things from inside a callback).
class ContactLog final : public engine::Component {
public:
    // Keeps a reference to the journal, which must outlive this component. The label is its own
    // copy.
    ContactLog(Journal& journal, std::string label) : journal(journal), label(std::move(label)) {}

    // Gets the bare event name, such as "TriggerEnter", without the label or the other object. May
    // be left empty.
    std::function<void(const std::string& event)> action;
    // Set by the collision callbacks only; trigger events leave it as it was.
    engine::Collision lastCollision;

    void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(engine::Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const engine::Collision& c) override { NoteCollision("CollisionEnter", c); }
    void OnCollisionStay(const engine::Collision& c) override { NoteCollision("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { NoteCollision("CollisionExit", c); }

private:
    void Note(const std::string& event, const engine::Collider& other) {
        journal.push_back(label + "." + event + "(" + other.gameObject().name() + ")");
        if (action) action(event);
    }
    void NoteCollision(const std::string& event, const engine::Collision& c) {
        // Stored before the note, so that the action already sees this collision. The collider
        // pointer must not be null, as the next line dereferences it.
        lastCollision = c;
        Note(event, *c.collider);
    }

    Journal& journal;
    std::string label;
};

// A fresh scene with default physics settings and helpers that build colliders.
class PhysicsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Physics::ResetSettings();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Settings are shared by the whole process, so a gravity changed by one test would
        // otherwise carry over into later ones.
        engine::Physics::ResetSettings();
    }

    engine::GameObject* At(const char* name, const glm::vec3& position, engine::Transform* parent = nullptr) {
        engine::GameObject* go = Create(name, parent);
        go->transform().SetPosition(position);
        return go;
    }
    engine::BoxCollider* AddBox(engine::GameObject* go, const glm::vec3& size = glm::vec3(1.0f),
                                bool trigger = false) {
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }
    engine::SphereCollider* AddSphere(engine::GameObject* go, float radius = 0.5f, bool trigger = false) {
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->radius = radius;
        sphere->isTrigger = trigger;
        return sphere;
    }
    ContactLog* Log(engine::GameObject* go) { return go->AddComponent<ContactLog>(journal, go->name()); }
    // Hands over the entries so far and empties the journal in place, so the references held by
    // the logs stay valid and the next call returns only newer events.
    Journal Take() { return std::exchange(journal, {}); }

    Journal journal;
};

}  // namespace physics_test
