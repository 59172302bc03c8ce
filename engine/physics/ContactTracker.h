#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class Rigidbody;

enum class ContactKind { Trigger, Collision };

// A pair of colliders found overlapping in one step, `a` created before `b`.
struct ContactPair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    ContactKind kind = ContactKind::Trigger;
    Rigidbody* bodyA = nullptr;  // attached bodies at detection time
    Rigidbody* bodyB = nullptr;
    std::vector<ContactPoint> points;  // solid contacts only; normals point from b towards a
};

// Turns the pairs found step after step into enter, stay and exit callbacks. Every callback goes
// to each live component of the collider's object (disabled ones too, so a contact can enable a
// behaviour), then of its rigid body's object when that is another object. Before each call both colliders
// are checked alive, enabled and active, so a collider switched off by an earlier callback of the step gets
// no later ones. Main thread only.
class ContactTracker final {
public:
    ContactTracker() = default;
    ContactTracker(const ContactTracker&) = delete;
    ContactTracker& operator=(const ContactTracker&) = delete;

    // One step: exits of pairs no longer found first, then enter or stay of every found pair, each
    // group in creation order of the pairs' colliders. `found` is sorted by (a, b) serials.
    void Process(const std::vector<ContactPair>& found);
    // Forgets every contact of a collider that leaves the world (disabled, deactivated, destroyed)
    // and delivers their exits now, inside its OnDisable, to each other side that was sent the
    // enter and is still valid. The leaving side hears nothing more. Without `deliverExits` (the
    // scene is being torn down) the contacts are only forgotten.
    void Leave(Collider& leaving, bool deliverExits = true);
    // Contacts currently entered and not yet exited.
    [[nodiscard]] std::size_t size() const { return current.size(); }

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Contact {
        Collider* a;
        Collider* b;
        ContactKind kind;
        bool enteredA = false;  // the side was sent its enter (only such a side hears a leaving exit)
        bool enteredB = false;
    };
    void DeliverEnter(const Key& key, Collider& a, Collider& b, ContactKind kind,
                      const std::vector<ContactPoint>& points);

    std::map<Key, Contact> current;
    std::uint64_t leaveErasures = 0;  // contacts Leave has erased, so Process knows its iterators hold
};

}  // namespace engine
