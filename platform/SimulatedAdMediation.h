#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/AdMediationService.h"
#include "platform/CallJournal.h"
#include "platform/WorkerThread.h"

namespace platform {

// The ad-mediation stand-in: one slot per ad unit, timed on the engine's clock
// (`engine::Clock`, milliseconds). The SDK starts 300 ms after InitializeSdk; a load fills its
// slot 1.5 s after the request (or fails with 204, or never answers, as scripted); before the
// start a load fails at once with −1. A show displays 0.2 s after the request; an interstitial is
// hidden 2.5 s after it, a rewarded ad pays at 4 s and is hidden at 5 s. A show of an empty slot,
// or while another ad is on screen, fails to display. A banner loads 0.8 s after it is created.
// Events fall due on the clock and are delivered by Pump (a frame hook before the main-thread
// queue is drained) on the service's own thread, which Pump waits for, so runs repeat exactly.
// Journal service "ads", calls and events named as the SDK names them. Main thread, except that
// the setters and queries may be used from any thread.
class SimulatedAdMediation final : public AdMediationService {
public:
    enum class LoadOutcome { Fill, NoFill, Hang };
    // How a show goes; times are milliseconds after the show request.
    struct ShowScript {
        bool displayFails = false;
        // False: the ad goes away at its time but never reports that it was hidden.
        bool hidden = true;
        std::optional<std::int64_t> hideAfterMs;  // default 2500 (interstitial) or 5000 (rewarded)
        // Rewarded ads: whether the reward event comes, and when (default 4000).
        bool rewarded = true;
        std::optional<std::int64_t> rewardAfterMs;
        // Rewarded ads: a click event at this time; none by default.
        std::optional<std::int64_t> clickAfterMs;
    };

    static constexpr std::int64_t kInitMs = 300;
    static constexpr std::int64_t kLoadMs = 1500;
    static constexpr std::int64_t kBannerLoadMs = 800;
    static constexpr std::int64_t kDisplayMs = 200;
    static constexpr std::int64_t kInterstitialHideMs = 2500;
    static constexpr std::int64_t kRewardMs = 4000;
    static constexpr std::int64_t kRewardedHideMs = 5000;
    static constexpr int kNoFillCode = 204;
    static constexpr int kNotReadyCode = -1;

    explicit SimulatedAdMediation(std::shared_ptr<CallJournal> journal);
    ~SimulatedAdMediation() override;

    // Scripts: per unit, else the defaults (fill, and the show times above).
    void SetDefaultLoad(LoadOutcome outcome);
    void ScriptLoad(const std::string& unit, LoadOutcome outcome);
    void SetDefaultShow(ShowScript script);
    void ScriptShow(const std::string& unit, ShowScript script);
    // Fills (or empties) a unit's slot at once, without an event.
    void SetReady(const std::string& unit, bool ready = true);
    // Queues `event` as due now: delivered at the next Pump, with its effect on the slots.
    void Emit(AdEvent event);
    // Delivers `event` at once on the calling thread (a service that answers on the caller's thread).
    void EmitNow(const AdEvent& event);

    // Delivers every event due by the engine clock on the service's thread, in order, and waits
    // until they have run. Main thread.
    void Pump();
    // The thread the events come on.
    [[nodiscard]] std::thread::id ThreadId() const { return worker->Id(); }
    [[nodiscard]] bool Initialized() const;
    [[nodiscard]] bool BannerShown(const std::string& unit) const;
    [[nodiscard]] bool AdOnScreen() const;
    [[nodiscard]] int ListenerCount() const;
    // Events scheduled and not yet delivered.
    [[nodiscard]] int PendingEvents() const;

    void SetSdkKey(std::string_view key) override;
    void InitializeSdk() override;
    void CreateBanner(std::string_view unit, BannerPosition position) override;
    void ShowBanner(std::string_view unit) override;
    void HideBanner(std::string_view unit) override;
    void LoadInterstitial(std::string_view unit) override;
    [[nodiscard]] bool IsInterstitialReady(std::string_view unit) override;
    void ShowInterstitial(std::string_view unit) override;
    void LoadRewardedAd(std::string_view unit) override;
    [[nodiscard]] bool IsRewardedAdReady(std::string_view unit) override;
    void ShowRewardedAd(std::string_view unit) override;
    int AddListener(AdEventKind kind, std::weak_ptr<AdEventListener> listener) override;
    void RemoveListener(int id) override;

private:
    struct Slot {
        bool loading = false;
        bool ready = false;
    };
    struct Pending {
        std::int64_t due = 0;
        std::uint64_t seq = 0;
        AdEvent event;
        bool silent = false;  // its effect only: a notice the SDK never sends
    };
    struct Listener {
        int id = 0;
        AdEventKind kind = AdEventKind::SdkInitialized;
        std::weak_ptr<AdEventListener> listener;
    };

    // Under `mutex`.
    void Schedule(std::int64_t afterMs, AdEventKind kind, std::string unit, int code = 0,
                  bool silent = false);
    void ApplyEffect(const AdEvent& event);
    [[nodiscard]] LoadOutcome LoadOf(const std::string& unit) const;
    [[nodiscard]] ShowScript ShowOf(const std::string& unit) const;
    void Load(std::string_view call, std::string_view unit, AdEventKind loaded, AdEventKind failed);
    void Show(std::string_view call, std::string_view unit, bool rewarded);
    // On any thread: journal, then listeners.
    void Deliver(const AdEvent& event);

    std::shared_ptr<CallJournal> journal;
    mutable std::mutex mutex;
    bool initialized = false;
    bool initializing = false;
    bool onScreen = false;
    std::map<std::string, Slot, std::less<>> slots;
    std::map<std::string, bool, std::less<>> banners;  // unit → shown
    LoadOutcome defaultLoad = LoadOutcome::Fill;
    std::map<std::string, LoadOutcome, std::less<>> loadScripts;
    ShowScript defaultShow;
    std::map<std::string, ShowScript, std::less<>> showScripts;
    std::vector<Pending> pending;
    std::uint64_t nextSeq = 0;
    // Held while listeners are changed or called.
    mutable std::recursive_mutex listenerMutex;
    std::vector<Listener> listeners;
    int nextListenerId = 1;
    std::unique_ptr<WorkerThread> worker;  // last: stopped first
};

}  // namespace platform
