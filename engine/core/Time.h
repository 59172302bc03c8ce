#pragma once

#include <filesystem>

namespace engine {

// The clock of one scene: advanced once at the start of every frame by a fixed step.
struct TimeState {
    double time = 0;          // scaled seconds since the scene started
    double unscaledTime = 0;  // real seconds since the scene started
    float deltaTime = 0;      // scaled seconds of the current frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int frameCount = 0;  // frames started so far; 1 during the first frame
    float fixedStep = 1.0f / 40.0f;
    int targetFrameRate = 40;
};

// Read access to the current scene's clock, as game code expects it (`Time::deltaTime()`).
// All zero when no scene is current.
class Time final {
public:
    [[nodiscard]] static float deltaTime();
    [[nodiscard]] static float unscaledDeltaTime();
    [[nodiscard]] static float time();
    [[nodiscard]] static double timeAsDouble();
    [[nodiscard]] static float unscaledTime();
    [[nodiscard]] static int frameCount();
    [[nodiscard]] static float timeScale();
    // Scales the frame step of the current scene from the next frame on (0 pauses scaled time).
    static void SetTimeScale(float scale);
};

// Application settings of the current scene.
class Application final {
public:
    [[nodiscard]] static int targetFrameRate();
    // Sets the frames per second; the headless step becomes 1 / fps from the next frame.
    // A value of 0 or less keeps the current rate.
    static void SetTargetFrameRate(int fps);
    // Whether the device reaches the internet (simulated: true unless a test or the run says not).
    [[nodiscard]] static bool internetReachable();
    static void SetInternetReachable(bool reachable);
    // The folder where the game keeps its own files (in a game run, the save file's folder); empty
    // until the run or a test sets it. Main thread.
    [[nodiscard]] static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
};

}  // namespace engine
