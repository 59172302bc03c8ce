/*
 * Game code reads time through static calls that forward to the clock of whichever scene is
 * current at that moment, so no reading is kept between calls. The setters for time scale and
 * frame rate go to the same scene and do nothing when there is none. Reachability and the data
 * path belong to the process instead, so they outlive a change of scene.
 */
#include "engine/core/Time.h"

#include <atomic>

#include "engine/core/Scene.h"

namespace engine {
namespace {

const TimeState& CurrentClock() {
    // Without a scene the defaults of TimeState are read: times and frame count are 0, but
    // timeScale is 1 and targetFrameRate 40.
    static const TimeState stopped{};
    const Scene* scene = Scene::Current();
    return scene ? scene->time() : stopped;
}

}  // namespace

float Time::deltaTime() {
    return CurrentClock().deltaTime;
}
float Time::unscaledDeltaTime() {
    return CurrentClock().unscaledDeltaTime;
}
float Time::time() {
    return static_cast<float>(CurrentClock().time);
}
double Time::timeAsDouble() {
    return CurrentClock().time;
}
float Time::unscaledTime() {
    return static_cast<float>(CurrentClock().unscaledTime);
}
int Time::frameCount() {
    return CurrentClock().frameCount;
}
float Time::timeScale() {
    return CurrentClock().timeScale;
}

void Time::SetTimeScale(float scale) {
    if (Scene* scene = Scene::Current()) scene->SetTimeScale(scale);
}

int Application::targetFrameRate() {
    return CurrentClock().targetFrameRate;
}

namespace {
std::atomic<bool>& InternetReachable() {
    static std::atomic<bool> reachable{true};
    return reachable;
}
}  // namespace

bool Application::internetReachable() {
    return InternetReachable().load();
}
void Application::SetInternetReachable(bool reachable) {
    InternetReachable().store(reachable);
}

namespace {
std::filesystem::path& PersistentDataPath() {
    static std::filesystem::path path;
    return path;
}
}  // namespace

const std::filesystem::path& Application::persistentDataPath() {
    return PersistentDataPath();
}
void Application::SetPersistentDataPath(std::filesystem::path path) {
    PersistentDataPath() = std::move(path);
}

void Application::SetTargetFrameRate(int fps) {
    if (Scene* scene = Scene::Current()) scene->SetTargetFrameRate(fps);
}

}  // namespace engine
