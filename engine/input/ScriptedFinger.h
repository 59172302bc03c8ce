#pragma once

#include <deque>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/input/InputSource.h"

namespace engine {

class Scene;

// A finger driven by a script, for tests and the autoplay. Actions are queued and run one after
// another, one frame per sample; each says how many frames it takes. Between actions, and once the
// queue is empty, the finger keeps its state (down or up) and its position. Positions in pixels,
// origin bottom-left. Main thread only.
//
//   finger.Press({540, 300}).Drag({90, 0}, 3).Release();  // 1 + 3 + 1 frames
class ScriptedFinger final : public InputSource {
public:
    ScriptedFinger() = default;

    // Creates a finger, installs it as the source of `scene`'s input in place of any other and returns
    // it (owned by the scene's input system).
    static ScriptedFinger& Install(Scene& scene);

    // Touches down at `position` (1 frame). On a finger already down it only moves.
    ScriptedFinger& Press(glm::vec2 position);
    // Moves to `position`, down or up as it is (1 frame).
    ScriptedFinger& MoveTo(glm::vec2 position);
    // Moves by `deltaPixels` spread evenly over `frames` frames (at least 1), ending exactly at the
    // start plus the delta; down or up as it is.
    ScriptedFinger& Drag(glm::vec2 deltaPixels, int frames);
    // Keeps the finger as it is for `frames` frames (none when 0 or less).
    ScriptedFinger& Hold(int frames = 1);
    // Lifts the finger where it is (1 frame).
    ScriptedFinger& Release();
    // Down at `position` in one frame, up in the next (2 frames).
    ScriptedFinger& Tap(glm::vec2 position);
    // As Tap, at the centre of the screen rectangle of the active UI element named `name` (or the path
    // "parent/child" of names ending at it), looked up in the current scene when the tap starts. When
    // none is found the two frames pass with the finger untouched and a debug line.
    ScriptedFinger& TapElement(std::string name);
    // Replays `script`, one sample per frame.
    ScriptedFinger& Play(PointerScript script);
    // Lifts the finger (if down) and keeps it up for `frames` frames (none when 0 or less).
    ScriptedFinger& Idle(int frames = 1);
    // Drops every queued action; the finger stays as it is.
    void Clear() { queue.clear(); }

    // Immediate control, for code that steers the finger frame by frame: the state changes now and is
    // what the next sample reports, unless a queued action changes it in that frame.
    void SetDown(glm::vec2 position) { state = {true, position}; }
    void SetUp() { state.pressed = false; }
    void SetPosition(glm::vec2 position) { state.position = position; }

    [[nodiscard]] bool pressed() const { return state.pressed; }
    [[nodiscard]] glm::vec2 position() const { return state.position; }
    // True while queued actions remain.
    [[nodiscard]] bool busy() const { return !queue.empty(); }
    // Frames the queued actions still take.
    [[nodiscard]] int queuedFrames() const;

    // Runs one frame of the front action and reports the finger's state.
    PointerSample Sample(int frame) override;

private:
    enum class Kind { Press, MoveTo, Drag, Hold, Release, TapElement, Play, Idle };
    struct Action {
        Kind kind;
        glm::vec2 vector{0.0f};
        int frames = 1;
        std::string name;
        PointerScript script;
        int done = 0;
        glm::vec2 start{0.0f};
        bool found = false;
    };

    ScriptedFinger& Queue(Action action);
    void RunFrame(Action& action);
    void StartTapElement(Action& action);

    std::deque<Action> queue;
    PointerSample state;
};

}  // namespace engine
