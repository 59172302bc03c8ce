#pragma once

#include <string>

#include "engine/core/Component.h"

// Receives the Android plugin's messages, sent to the scene object named "MyAdsHelperBridge":
// the app-open show request and the background / foreground notices that feed the scheduler's
// background watchdog. Persistent scene component with a static `Instance`; a second copy
// destroys its object. Messages arrive on the main thread.
class MyAdsHelperBridge final : public engine::Component {
public:
    // The name the plugin addresses.
    static constexpr const char* kObjectName = "MyAdsHelperBridge";
    // Seconds after coming back to the foreground before an unfinished show is reported missed.
    static constexpr float kBecomeActiveWaitSeconds = 2.0f;

    inline static MyAdsHelperBridge* Instance = nullptr;
    // True until the first app-open show request of the run has passed the gate; the first one is
    // a splash request. Reset when a bridge becomes the live one.
    inline static bool isFirst = true;

    // The app-open show gate: with the launch count and level allowing it and no ad on screen, the
    // scheduler shows an interstitial (a splash request the first time in the run).
    void showOpenAds(const std::string& description);
    // The game went to the background: each format's background status 1 becomes 2.
    void gameIsResignActive(const std::string& description);
    // Back in the foreground: a check 2 s later for each format whose status is 2.
    void gameIsBecomeActive(const std::string& description);
    void requestIDFACallBack(const std::string& description);
    void waitCheckAdsCloseErr();

protected:
    void Awake() override;
    void OnDestroy() override;
};
