#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CallJournal.h"
#include "platform/SceneTimedQueue.h"
#include "platform/StoreService.h"

namespace platform {

// The store stand-in. Answers go to the listener on the main thread in the frame's dispatch phase,
// a fixed span of scene time after the call (0.2 s for initialisation, 1.0 s for a purchase), never
// inside the call. Purchases delivered but not yet confirmed, and held ones, are kept in a ledger
// ("store-ledger.json" in the persistent data folder, when there is one) and delivered again after the
// next initialisation. Journal service "store". Main thread only.
class SimulatedStore final : public StoreService, public ScenePumped {
public:
    static constexpr double kInitSeconds = 0.2;
    static constexpr double kPurchaseSeconds = 1.0;
    // The price of a product no test or run has priced.
    static constexpr std::string_view kDefaultPrice = "US$0.99";

    // What the next purchase of a product does: goes through, fails, or stays unanswered this run
    // (kept in the ledger as if the app had closed before the bank answered).
    struct Outcome {
        enum class Kind { Complete, Fail, Hold } kind = Kind::Complete;
        PurchaseFailureReason reason = PurchaseFailureReason::Unknown;

        static Outcome Complete() { return {}; }
        static Outcome Fail(PurchaseFailureReason why) { return {Kind::Fail, why}; }
        static Outcome Hold() { return {Kind::Hold, PurchaseFailureReason::Unknown}; }
    };

    explicit SimulatedStore(std::shared_ptr<CallJournal> journal);

    // ---- Scripting (tests and the headless run).
    // Queues the outcome of the next purchase of `id`; without one a purchase completes.
    void QueueOutcome(const std::string& id, Outcome outcome);
    // Every purchase without a queued outcome ends this way (Complete unless set).
    void SetDefaultOutcome(Outcome outcome) { defaultOutcome = outcome; }
    // The store's record of a product: price, whether it sells, whether it has a receipt.
    void SetProduct(const std::string& id, std::string price, bool available = true, bool receipt = false);
    // The next initialisation fails with `reason`, or succeeds with none.
    void SetInitResult(std::optional<InitializationFailureReason> reason) { initFailure = reason; }
    // Holds every answer until `ReleaseAnswers`.
    void HoldAnswers() { holding = true; }
    void ReleaseAnswers() { holding = false; }
    // Puts a purchase of `id` that an earlier run left unfinished into the ledger; an empty `tx`
    // takes the next transaction id.
    void AddUnfinished(const std::string& id, std::string tx = {});
    // The ledger's file; empty keeps it in memory. Read at each initialisation.
    void SetLedgerPath(std::filesystem::path path) { ledgerPath = std::move(path); }
    [[nodiscard]] std::size_t UnfinishedCount() const { return ledger.size(); }

    // ---- StoreService.
    void Initialize(StoreListener& listener, std::vector<StoreProductDefinition> products) override;
    void RemoveListener(StoreListener& listener) override;
    [[nodiscard]] const StoreProduct* WithID(std::string_view id) const override;
    void InitiatePurchase(std::string_view id) override;
    void ConfirmPendingPurchase(std::string_view id) override;
    void RestoreTransactions(RestoreCallback done) override;
    void PumpScene() override;

private:
    struct Entry {
        std::string id;
        std::string tx;
    };

    void Schedule(double delay, std::function<void()> task);
    void FinishInitialize(std::vector<StoreProductDefinition> definitions);
    void FinishPurchase(const std::string& id, Outcome outcome);
    void Deliver(const Entry& entry);
    void Fail(const std::string& id, PurchaseFailureReason reason);
    void Confirm(const std::string& tx);
    [[nodiscard]] Outcome NextOutcome(const std::string& id);
    [[nodiscard]] std::string NextTransaction();
    void LoadLedger();
    void SaveLedger() const;

    std::shared_ptr<CallJournal> journal;
    StoreListener* listener = nullptr;
    bool initialised = false;
    std::optional<InitializationFailureReason> initFailure;
    std::map<std::string, StoreProduct, std::less<>> configured;  // scripted store records
    std::map<std::string, StoreProduct, std::less<>> products;    // registered, once initialised
    std::map<std::string, std::deque<Outcome>, std::less<>> outcomes;
    Outcome defaultOutcome;
    std::optional<std::string> inFlight;
    std::vector<Entry> ledger;
    int nextTransaction = 1;
    std::filesystem::path ledgerPath;
    bool ledgerLoaded = false;
    bool holding = false;
    struct Timed {
        double due;
        std::function<void()> task;
    };
    std::vector<Timed> timed;
};

}  // namespace platform
