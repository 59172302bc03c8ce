/*
 * Plays the Android side from configured answers. Settings, recordings and the worker thread live
 * in one Core, which the plugin owns and its device objects reach through weak handles. Calls that
 * can be made to fail go through Call, which journals them and gives the result. Country and
 * advertising id answers, like scene messages, are posted to the worker with the configured delay;
 * a scene message then takes a second hop to the main thread.
 */
#include "platform/SimulatedAndroidPlugin.h"

#include <mutex>
#include <set>

#include "engine/core/Scene.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/MainThreadDispatcher.h"
#include "platform/WorkerThread.h"

namespace platform {

struct SimulatedAndroidPlugin::Core {
    explicit Core(std::shared_ptr<CallJournal> journal) : journal(std::move(journal)) {}

    std::shared_ptr<CallJournal> journal;
    mutable std::mutex mutex;
    std::optional<std::string> country{"us"};
    std::string language{"en"};
    std::optional<std::string> adsId{"5d1c7f0e-3a2b-4c69-9e1f-8b7a6d5c4e3f"};
    std::chrono::milliseconds delay{0};
    std::set<std::string, std::less<>> failing;
    std::string deviceId{"sim-device-0001"};
    int sdkInt = 33;
    std::vector<Vibration> vibrations;
    std::vector<std::string> urls;
    WorkerThread worker{"android"};  // last: stopped first

    // Sends `answer` to `callback` on the plugin's thread after the configured delay.
    void Answer(std::shared_ptr<IFGetCountry> callback, std::string answer) {
        // The delay is copied at the request, so a later SetAnswerDelay does not move an answer
        // already posted.
        std::chrono::milliseconds wait;
        {
            std::lock_guard lock(mutex);
            wait = delay;
        }
        // The task takes the journal and the callback but not Core: a task owning Core would let
        // the worker's own queue keep the worker alive, and could end up destroying it on its own
        // thread. Holding the callback strongly keeps the receiver alive until its answer arrives.
        worker.Post(
            [journal = journal, callback = std::move(callback), answer = std::move(answer)] {
                journal->Record("android", "ongetCountry", answer);
                if (callback) callback->ongetCountry(answer);
            },
            wait);
    }
};

namespace {

class SimulatedDeviceUtil final : public DeviceUtil {
public:
    SimulatedDeviceUtil(std::weak_ptr<SimulatedAndroidPlugin::Core> core,
                        std::weak_ptr<IFGetCountry> callback)
        : core(std::move(core)), callback(std::move(callback)) {}

    // The return value is always empty; the country arrives through ongetCountry on the plugin's
    // thread. The permission flag only shows in the journal.
    std::string getCountryCode(bool isRequestPermission) override {
        auto plugin = core.lock();
        if (!plugin) return {};
        plugin->journal->Record("android", "getCountryCode", isRequestPermission ? "true" : "false");
        std::optional<std::string> answer;
        {
            std::lock_guard lock(plugin->mutex);
            answer = plugin->country;
        }
        // The weak callback is locked now, at the request. If the receiver is already gone, a null
        // pointer is posted and the answer is journaled but reaches nobody.
        if (answer) plugin->Answer(callback.lock(), *answer);
        return {};
    }

    // Unlike the country, the language is returned directly, so the answer delay has no effect on
    // it.
    std::string getLanguageCode() override {
        auto plugin = core.lock();
        if (!plugin) return {};
        std::string language;
        {
            std::lock_guard lock(plugin->mutex);
            language = plugin->language;
        }
        plugin->journal->Record("android", "getLanguageCode", language);
        return language;
    }

    // The id comes back through the same ongetCountry method as the country and is journaled under
    // that name, so a receiver cannot tell the two apart by the method called.
    void getAdsIdentify() override {
        auto plugin = core.lock();
        if (!plugin) return;
        plugin->journal->Record("android", "getAdsIdentify");
        std::optional<std::string> answer;
        {
            std::lock_guard lock(plugin->mutex);
            answer = plugin->adsId;
        }
        if (answer) plugin->Answer(callback.lock(), *answer);
    }

private:
    std::weak_ptr<SimulatedAndroidPlugin::Core> core;
    std::weak_ptr<IFGetCountry> callback;  // the answer in flight holds it, not this object
};

}  // namespace

SimulatedAndroidPlugin::SimulatedAndroidPlugin(std::shared_ptr<CallJournal> journal)
    : core(std::make_shared<Core>(std::move(journal))) {}

SimulatedAndroidPlugin::~SimulatedAndroidPlugin() = default;

// Applies to later requests only: an answer in flight carries its own copy of the old value.
void SimulatedAndroidPlugin::SetCountryAnswer(std::optional<std::string> country) {
    std::lock_guard lock(core->mutex);
    core->country = std::move(country);
}

void SimulatedAndroidPlugin::SetLanguageAnswer(std::string language) {
    std::lock_guard lock(core->mutex);
    core->language = std::move(language);
}

void SimulatedAndroidPlugin::SetAdsIdAnswer(std::optional<std::string> adsId) {
    std::lock_guard lock(core->mutex);
    core->adsId = std::move(adsId);
}

void SimulatedAndroidPlugin::SetAnswerDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(core->mutex);
    core->delay = delay;
}

// The name is not checked against the known calls; one that matches none is stored without effect.
// Marking a call twice keeps one entry, so a single unmark clears it.
void SimulatedAndroidPlugin::SetFailing(std::string_view call, bool failing) {
    std::lock_guard lock(core->mutex);
    if (failing)
        core->failing.emplace(call);
    else if (auto it = core->failing.find(call); it != core->failing.end())
        core->failing.erase(it);
}

void SimulatedAndroidPlugin::SetDeviceUniqueIdentifier(std::string id) {
    std::lock_guard lock(core->mutex);
    core->deviceId = std::move(id);
}

void SimulatedAndroidPlugin::SetBuildVersionSdkInt(int level) {
    std::lock_guard lock(core->mutex);
    core->sdkInt = level;
}

void SimulatedAndroidPlugin::SendMessageToScene(std::string objectName, std::string method,
                                                std::string argument) {
    // Journaled on the caller's thread before the delay starts: object "Ads", method "OnDone" and
    // argument "1" give `Ads.OnDone(1)`.
    core->journal->Record("android", "sendMessage", objectName + "." + method + "(" + argument + ")");
    std::chrono::milliseconds wait;
    {
        std::lock_guard lock(core->mutex);
        wait = core->delay;
    }
    core->worker.Post(
        [objectName = std::move(objectName), method = std::move(method), argument = std::move(argument)] {
            // The scene and the object are looked up when the main thread runs this, not when the
            // message was sent, so a scene change in between decides who receives it. With no
            // current scene or no such object the message is dropped with a debug line.
            engine::MainThreadDispatcher::Main().Post([objectName, method, argument] {
                engine::Scene* scene = engine::Scene::Current();
                engine::GameObject* target = scene ? scene->Find(objectName) : nullptr;
                if (!target) {
                    engine::Log::Debug("platform: android message " + method + " for missing object " +
                                       objectName);
                    return;
                }
                target->SendMessage(method, engine::MethodArg(argument));
            });
        },
        wait);
}

// For a scene message this covers only the handover to the dispatcher; the target gets it once the
// main thread runs its queue.
void SimulatedAndroidPlugin::WaitIdle() {
    core->worker.WaitIdle();
}

std::thread::id SimulatedAndroidPlugin::ThreadId() const {
    return core->worker.Id();
}

std::vector<SimulatedAndroidPlugin::Vibration> SimulatedAndroidPlugin::Vibrations() const {
    std::lock_guard lock(core->mutex);
    return core->vibrations;
}

std::vector<std::string> SimulatedAndroidPlugin::OpenedUrls() const {
    std::lock_guard lock(core->mutex);
    return core->urls;
}

bool SimulatedAndroidPlugin::Call(std::string_view call, std::string_view args) {
    bool fails;
    {
        std::lock_guard lock(core->mutex);
        fails = core->failing.contains(call);
    }
    // A failing call is journaled too: Vibrate(80, 30) set to fail records "80, 30 -> threw" and
    // returns false.
    core->journal->Record("android", call, fails ? std::string(args) + " -> threw" : std::string(args));
    return !fails;
}

bool SimulatedAndroidPlugin::Vibrate(int amplitude, int milliseconds) {
    if (!Call("vibrate", engine::Format("{0}, {1}", amplitude, milliseconds))) return false;
    // Locked only after Call has returned, since Call takes the same non-recursive mutex. A failed
    // vibration never gets this far, so it is in the journal but not in `vibrations`.
    std::lock_guard lock(core->mutex);
    core->vibrations.push_back({amplitude, milliseconds});
    return true;
}

bool SimulatedAndroidPlugin::AppReview() {
    return Call("appReview", {});
}

bool SimulatedAndroidPlugin::ConfigAppOpenAd(int typeShow, int showAtOpen, int isShowFirst,
                                             int deltaTimeShow) {
    return Call("configAppOpenAd",
                engine::Format("{0}, {1}, {2}, {3}", typeShow, showAtOpen, isShowFirst, deltaTimeShow));
}

bool SimulatedAndroidPlugin::ShowAppOpenAd() {
    return Call("showAppOpenAd", {});
}

bool SimulatedAndroidPlugin::Share(std::string_view text, std::string_view subject, std::string_view link,
                                   const std::vector<std::string>& files, std::string_view chooserTitle) {
    // Only the number of files is journaled, not their names: two paths appear as "2 files".
    return Call("share", engine::Format("{0}, {1}, {2}, {3} files, {4}", text, subject, link,
                                        static_cast<int>(files.size()), chooserTitle));
}

std::unique_ptr<DeviceUtil> SimulatedAndroidPlugin::NewDeviceUtil(std::weak_ptr<IFGetCountry> callback) {
    core->journal->Record("android", "newDeviceUtil");
    // `core` turns into a weak handle here, so the returned object does not keep the plugin's
    // state or thread alive. Each call makes a separate object with its own callback.
    return std::make_unique<SimulatedDeviceUtil>(core, std::move(callback));
}

// This and BuildVersionSdkInt leave no journal entry, unlike the device object's queries.
std::string SimulatedAndroidPlugin::DeviceUniqueIdentifier() {
    std::lock_guard lock(core->mutex);
    return core->deviceId;
}

int SimulatedAndroidPlugin::BuildVersionSdkInt() {
    std::lock_guard lock(core->mutex);
    return core->sdkInt;
}

// Does not go through Call, so SetFailing has no effect on it and the URL is always recorded.
void SimulatedAndroidPlugin::OpenUrl(std::string_view url) {
    core->journal->Record("android", "openURL", url);
    std::lock_guard lock(core->mutex);
    core->urls.emplace_back(url);
}

}  // namespace platform
