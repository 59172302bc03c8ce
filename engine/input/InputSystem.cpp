/*
 * Turns one pointer sample per frame into a current and previous pair, from which presses,
 * releases and movement are derived. The scene's input phase drives it through a hook registered
 * at construction.
 */
#include "engine/input/InputSystem.h"

#include <string>

#include "engine/util/Log.h"

namespace engine {

InputSystem::InputSystem(Scene& scene) : owner(scene) {
    hookId = owner.AddPhaseHook(FramePhase::Input, [this] { SampleSource(); });
}

// Systems die with their scene, whose hook list then goes too; the hook is not removed here.
InputSystem::~InputSystem() = default;

void InputSystem::SetSource(std::unique_ptr<InputSource> source) {
    installed = std::move(source);
}

void InputSystem::SampleSource() {
    if (!installed) {
        // Repeating the last position lets a held finger lift in place, without a jump in delta().
        Feed({false, current.position});
        return;
    }
    Feed(installed->Sample(owner.time().frameCount));
}

void InputSystem::Feed(const PointerSample& sample) {
    // Must run before `current` is overwritten, or no edge would ever show. Feeding up, down, down
    // gives a press on the second sample only.
    previous = current;
    current = sample;
}

glm::vec2 InputSystem::delta() const {
    if (pressedThisFrame()) return glm::vec2(0.0f);
    return current.position - previous.position;
}

void InputSystem::SetScreenSize(int widthPixels, int heightPixels) {
    if (widthPixels < 1 || heightPixels < 1) {
        Log::Debug("input: refused screen size " + std::to_string(widthPixels) + "x" +
                   std::to_string(heightPixels));
        return;
    }
    width = widthPixels;
    height = heightPixels;
}

Rect InputSystem::safeArea() const {
    if (safe) return *safe;
    return {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void InputSystem::SetDpi(float value) {
    // Written as a negation so that NaN is refused too.
    if (!(value > 0)) {
        Log::Debug("input: refused screen density " + std::to_string(value));
        return;
    }
    density = value;
}

}  // namespace engine
