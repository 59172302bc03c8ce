#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/AndroidPlugin.h"
#include "platform/CallJournal.h"

namespace platform {

// The Android plugin stand-in. Its device objects answer the country and the advertising id on the
// plugin's own thread after a configurable delay, as the Android side does; the other calls are
// recorded and succeed unless set to fail. Journal service "android", calls named as on the
// Android side ("vibrate", "getCountryCode", "ongetCountry"…). Configuration: main thread.
class SimulatedAndroidPlugin final : public AndroidPlugin {
public:
    // One vibration that reached the device.
    struct Vibration {
        int amplitude = 0;
        int milliseconds = 0;
        friend bool operator==(const Vibration&, const Vibration&) = default;
    };

    explicit SimulatedAndroidPlugin(std::shared_ptr<CallJournal> journal);
    ~SimulatedAndroidPlugin() override;

    // The country a device object answers; none means it never answers. Default "us".
    void SetCountryAnswer(std::optional<std::string> country);
    // The language code a device object returns. Default "en".
    void SetLanguageAnswer(std::string language);
    // The advertising id a device object answers; none means it never answers.
    void SetAdsIdAnswer(std::optional<std::string> adsId);
    // How long after the request the answers come (real time, on the plugin's thread). Default 0.
    void SetAnswerDelay(std::chrono::milliseconds delay);
    // Makes one call ("vibrate", "appReview", "configAppOpenAd", "showAppOpenAd", "share") fail as
    // if it threw on the Android side.
    void SetFailing(std::string_view call, bool failing);
    void SetDeviceUniqueIdentifier(std::string id);
    void SetBuildVersionSdkInt(int level);

    // The plugin sends `method` with `argument` to the scene object named `objectName`: the
    // message leaves on the plugin's thread and is delivered on the main thread by the dispatcher
    // (to the current scene), as the engine's message mechanism does.
    void SendMessageToScene(std::string objectName, std::string method, std::string argument);

    // Blocks until every answer and message started so far has left the plugin's thread.
    void WaitIdle();
    // The thread the answers come on.
    [[nodiscard]] std::thread::id ThreadId() const;
    // Vibrations that went through, oldest first.
    [[nodiscard]] std::vector<Vibration> Vibrations() const;
    // URLs opened, oldest first.
    [[nodiscard]] std::vector<std::string> OpenedUrls() const;

    bool Vibrate(int amplitude, int milliseconds) override;
    bool AppReview() override;
    bool ConfigAppOpenAd(int typeShow, int showAtOpen, int isShowFirst, int deltaTimeShow) override;
    bool ShowAppOpenAd() override;
    bool Share(std::string_view text, std::string_view subject, std::string_view link,
               const std::vector<std::string>& files, std::string_view chooserTitle) override;
    [[nodiscard]] std::unique_ptr<DeviceUtil> NewDeviceUtil(std::weak_ptr<IFGetCountry> callback) override;
    [[nodiscard]] std::string DeviceUniqueIdentifier() override;
    [[nodiscard]] int BuildVersionSdkInt() override;
    void OpenUrl(std::string_view url) override;

    // The plugin's shared state; device objects keep a weak handle, so one that outlives the plugin
    // does nothing.
    struct Core;

private:
    // Records `call` and answers whether it goes through.
    bool Call(std::string_view call, std::string_view args);

    std::shared_ptr<Core> core;
};

}  // namespace platform
