#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
    // The serials of a and b, so the pairs are matched with the contacts without reading the
    // colliders.
    std::uint64_t serialA = 0;
    std::uint64_t serialB = 0;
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
    [[nodiscard]] std::size_t size() const { return live; }

private:
    // A pair's (a, b) serials, compared as a pair.
    struct Key {
        std::uint64_t a;
        std::uint64_t b;
        friend bool operator==(const Key&, const Key&) = default;
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    enum class State : unsigned char {
        Pending,  // found entering this step, not entered yet (not a contact until then)
        Live,     // entered and not yet exited
        Dead      // exited or left; dropped at the next step
    };
    struct Contact {
        Key key;
        Collider* a;
        Collider* b;
        ContactKind kind;
        State state = State::Live;
        bool enteredA = false;  // the side was sent its enter (only such a side hears a leaving exit)
        bool enteredB = false;
    };
    // A contact whose exit is due this step: its place in `current` as laid out by the merge.
    struct DueExit {
        std::size_t at;
        Contact contact;
    };
    // One found pair's contact in `current` as laid out by the merge, and whether it enters.
    struct Touch {
        std::size_t at;
        bool enters;
    };
    // The events of one Process call; a call made from inside a callback has its own.
    struct Events {
        std::vector<DueExit> exits;
        std::vector<Touch> touches;  // one per found pair, in its order
    };

    // Lays out the contacts of this step in key order: the live contacts not found again (their
    // exits to come), the found pairs (entering ones pending), dead ones dropped.
    void Merge(const std::vector<ContactPair>& found, Events& events);
    // The live contact of a key, or null (a binary search, after a nested step re-laid `current`).
    Contact* FindLive(const Key& key);
    // The contact laid out at `at` while `current` still has layout `layout`; after a new layout,
    // the live contact of `key` (or null).
    Contact* Locate(std::uint64_t layout, std::size_t at, const Key& key);
    Contact& Insert(const Contact& contact);
    void Enter(Contact& contact);
    void Exit(Contact& contact);
    void DeliverEnter(Contact& contact, const std::vector<ContactPoint>& points);

    // Sorted by key; callbacks only mark entries, except that a step run from inside one lays
    // them out afresh and the outer step then inserts its enters: both bump `layouts`.
    std::vector<Contact> current;
    std::vector<Contact> spare;  // the last layout, kept for its room
    std::size_t live = 0;
    std::uint64_t layouts = 0;
    std::vector<std::unique_ptr<Events>> eventsByDepth;
    std::size_t depth = 0;
};

}  // namespace engine
