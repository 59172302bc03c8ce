#pragma once

#include <concepts>
#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace engine {

// The value types a ValueTween interpolates: plain floats and glm vectors (positions, sizes,
// colours as vec4).
template <class T>
concept TweenableValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
    std::same_as<T, glm::vec4>;

// A tween of one value read through `getter` and written through `setter`: from the value read at
// the first update (or a fixed start) to `end` (an offset from the start when relative). The
// getter and setter are only called while the target lives.
template <TweenableValue T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Ref<const Object> target, Getter getter, Setter setter, const T& end, float duration)
        : Tween(std::move(target), duration), read(std::move(getter)), write(std::move(setter)), to(end) {}

    // The value at the first update; valid once started.
    [[nodiscard]] const T& startValue() const { return from; }
    // The value at the end; valid once started (the offset until then when relative).
    [[nodiscard]] const T& endValue() const { return to; }

protected:
    void Capture() override {
        from = read ? read() : T{};
        if (IsRelative()) to = from + to;
    }
    void Apply(float progress) override {
        // This form gives the start and end values exactly at 0 and 1.
        if (write) write(from * (1.0f - progress) + to * progress);
    }

private:
    Getter read;
    Setter write;
    T from{};
    T to;
};

}  // namespace engine
