/*
 * Keeps the first helper to wake as the shared instance and destroys the object of a later copy;
 * sharing, login and logging are empty.
 */
#include "sdk/FBHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace kalvo::sdk {

void FBHelper::share(std::string_view) const {}
void FBHelper::login() const {}
void FBHelper::logEvent(std::string_view) const {}

void FBHelper::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void FBHelper::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace kalvo::sdk
