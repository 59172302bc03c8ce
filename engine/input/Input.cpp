/*
 * Answers game code's pointer questions by forwarding them to the current scene's InputSystem,
 * looked up anew on each call, so the answers follow a scene change. The single pointer is
 * presented both as mouse button 0 and as touch 0. No state is kept here.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/util/Log.h"

namespace engine {

InputSystem* Input::system() {
    Scene* scene = Scene::Current();
    return scene ? &scene->System<InputSystem>() : nullptr;
}

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* input = system();
    return button == 0 && input && input->pressedThisFrame();
}

bool Input::GetMouseButton(int button) {
    const InputSystem* input = system();
    return button == 0 && input && input->held();
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* input = system();
    return button == 0 && input && input->releasedThisFrame();
}

glm::vec2 Input::mousePosition() {
    const InputSystem* input = system();
    return input ? input->position() : glm::vec2(0.0f);
}

int Input::touchCount() {
    const InputSystem* input = system();
    // The release frame still counts as a touch, so that callers polling touches get to see Ended.
    return input && (input->held() || input->releasedThisFrame()) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    if (index != 0 || touchCount() == 0) {
        Log::Debug("input: GetTouch(" + std::to_string(index) + ") with " + std::to_string(touchCount()) +
                   " touches");
        return {};
    }
    // A nonzero touchCount() proves that system() is not null here.
    const InputSystem& input = *system();
    Touch touch;
    touch.position = input.position();
    touch.deltaPosition = input.delta();
    touch.tapCount = 1;
    // Edges are tested before movement: a finger that lifts 5 pixels away from its last position
    // reports Ended, not Moved.
    if (input.pressedThisFrame())
        touch.phase = TouchPhase::Began;
    else if (input.releasedThisFrame())
        touch.phase = TouchPhase::Ended;
    else if (touch.deltaPosition != glm::vec2(0.0f))
        touch.phase = TouchPhase::Moved;
    else
        touch.phase = TouchPhase::Stationary;
    return touch;
}

bool Input::multiTouchEnabled() {
    const InputSystem* input = system();
    return input ? input->multiTouchEnabled() : true;
}

void Input::SetMultiTouchEnabled(bool value) {
    // Without a current scene the value is dropped, and the getter keeps answering true.
    if (InputSystem* input = system()) input->SetMultiTouchEnabled(value);
}

}  // namespace engine
