/*
 * Each static call asks Input::system() afresh and forwards to the system it returns, so nothing
 * is cached here and a scene change shows at the next call. On a null system the queries answer
 * from the InputSystem default constants, while a setter drops its value: a size set then is not
 * applied later.
 */
#include "engine/input/Screen.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace engine {

int Screen::width() {
    const InputSystem* input = Input::system();
    return input ? input->screenWidth() : InputSystem::kDefaultWidth;
}

int Screen::height() {
    const InputSystem* input = Input::system();
    return input ? input->screenHeight() : InputSystem::kDefaultHeight;
}

Rect Screen::safeArea() {
    const InputSystem* input = Input::system();
    if (input) return input->safeArea();
    return {0, 0, static_cast<float>(InputSystem::kDefaultWidth),
            static_cast<float>(InputSystem::kDefaultHeight)};
}

float Screen::dpi() {
    const InputSystem* input = Input::system();
    return input ? input->dpi() : InputSystem::kDefaultDpi;
}

void Screen::SetResolution(int widthPixels, int heightPixels) {
    if (InputSystem* input = Input::system()) input->SetScreenSize(widthPixels, heightPixels);
}

void Screen::SetSafeArea(const Rect& area) {
    if (InputSystem* input = Input::system()) input->SetSafeArea(area);
}

void Screen::SetDpi(float value) {
    if (InputSystem* input = Input::system()) input->SetDpi(value);
}

}  // namespace engine
