#pragma once

// Counts the objects of class T that exist (constructed and not yet destroyed). A member of T's
// class: `Any()` false means no T exists anywhere, so a search for one (in a hit box's parents on
// every hit) can be skipped. Main thread only.
template <class T>
class InstanceCount final {
public:
    InstanceCount() { ++alive; }
    InstanceCount(const InstanceCount&) { ++alive; }
    InstanceCount& operator=(const InstanceCount&) = default;
    ~InstanceCount() { --alive; }

    [[nodiscard]] static bool Any() { return alive > 0; }

private:
    static inline int alive = 0;
};
