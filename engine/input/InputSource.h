#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

// The primary pointer as a source reports it for one frame: whether the finger touches the screen and
// where, in pixels from the bottom-left corner of the screen.
struct PointerSample final {
    bool pressed = false;
    glm::vec2 position{0.0f};

    friend bool operator==(const PointerSample&, const PointerSample&) = default;
};

// A recorded gesture: one sample per frame, replayed in order.
using PointerScript = std::vector<PointerSample>;

// Where the pointer comes from: a scripted finger (tests, autoplay) or, later, a window.
// Sampled once per frame, in the input phase, on the main thread.
class InputSource {
public:
    InputSource() = default;
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;
    virtual ~InputSource() = default;

    // The pointer's state for `frame` (the scene's frame count, 1 in the first frame). Called exactly
    // once per frame while installed.
    virtual PointerSample Sample(int frame) = 0;
};

}  // namespace engine
