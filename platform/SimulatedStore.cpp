/*
 * Plays a store whose unfinished purchases can outlast a run. Initialize, InitiatePurchase and
 * RestoreTransactions queue tasks that PumpScene runs on its caller's thread once due; there is no
 * lock, so use the object from one thread. A successful purchase enters the ledger, goes to the
 * listener through Deliver, and leaves when the listener answers Complete or
 * ConfirmPendingPurchase is called. Entries still there are offered again after the next
 * successful initialisation. The ledger is mirrored in a JSON file, read once on first need.
 */
#include "platform/SimulatedStore.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"

namespace platform {

std::string_view ReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "Unknown";
}

std::string_view ReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

SimulatedStore::SimulatedStore(std::shared_ptr<CallJournal> journal) : journal(std::move(journal)) {
    // Without a data folder ledgerPath stays empty, and LoadLedger and SaveLedger then leave the
    // disk alone, so purchases last only as long as this object.
    if (const auto& folder = engine::Application::persistentDataPath(); !folder.empty())
        ledgerPath = folder / "store-ledger.json";
}

void SimulatedStore::QueueOutcome(const std::string& id, Outcome outcome) {
    outcomes[id].push_back(outcome);
}

void SimulatedStore::SetProduct(const std::string& id, std::string price, bool available, bool receipt) {
    StoreProduct& product = configured[id];
    product.id = id;
    product.localizedPriceString = std::move(price);
    product.availableToPurchase = available;
    product.hasReceipt = receipt;
    // A product already on sale changes at once. Its type came with the definitions, not with
    // configured, so it is carried over; price, availability and receipt flag are replaced.
    if (auto it = products.find(id); it != products.end()) {
        const StoreProductType type = it->second.type;
        it->second = product;
        it->second.type = type;
    }
}

void SimulatedStore::AddUnfinished(const std::string& id, std::string tx) {
    LoadLedger();
    ledger.push_back({id, tx.empty() ? NextTransaction() : std::move(tx)});
    SaveLedger();
}

void SimulatedStore::Initialize(StoreListener& newListener, std::vector<StoreProductDefinition> definitions) {
    journal->Record("store", "initialize", std::to_string(definitions.size()) + " products");
    listener = &newListener;
    Schedule(kInitSeconds, [this, definitions = std::move(definitions)]() mutable {
        FinishInitialize(std::move(definitions));
    });
}

void SimulatedStore::FinishInitialize(std::vector<StoreProductDefinition> definitions) {
    if (!listener) return;
    if (initFailure) {
        journal->Record("store", "initializeFailed", ReasonName(*initFailure));
        listener->OnInitializeFailed(*initFailure);
        return;
    }
    products.clear();
    for (const StoreProductDefinition& definition : definitions) {
        StoreProduct product;
        if (auto it = configured.find(definition.id); it != configured.end())
            product = it->second;
        else
            product.localizedPriceString = std::string(kDefaultPrice);
        product.id = definition.id;
        product.type = definition.type;
        products[definition.id] = product;
    }
    // Set before the callback, so OnInitialized can already look up products and start purchases.
    initialised = true;
    journal->Record("store", "initialized");
    listener->OnInitialized();
    LoadLedger();
    // What an earlier run left unfinished comes back now; a copy, as delivering changes the ledger.
    const std::vector<Entry> unfinished = ledger;
    for (const Entry& entry : unfinished) {
        // ProcessPurchase may have removed the listener on the previous turn. An entry whose
        // product is not defined this time is passed over and stays in the ledger.
        if (!listener) return;
        if (products.contains(entry.id)) Deliver(entry);
    }
}

void SimulatedStore::RemoveListener(StoreListener& gone) {
    // A late call for an old listener must not cut off its successor.
    if (listener == &gone) listener = nullptr;
}

// The pointer leads into products, which the next successful initialisation clears, so do not keep
// it across one.
const StoreProduct* SimulatedStore::WithID(std::string_view id) const {
    if (!initialised) return nullptr;
    auto it = products.find(id);
    return it == products.end() ? nullptr : &it->second;
}

// The tests run in order: not initialised, product unavailable, another purchase in flight. A
// queued outcome is taken only when all three pass, so a refusal leaves the script as it was.
// Refusals also reach the listener later, through a task.
void SimulatedStore::InitiatePurchase(std::string_view idView) {
    const std::string id(idView);
    journal->Record("store", "initiatePurchase", id);
    if (!initialised) {
        Schedule(kPurchaseSeconds, [this, id] { Fail(id, PurchaseFailureReason::PurchasingUnavailable); });
        return;
    }
    const StoreProduct* product = WithID(id);
    if (!product || !product->availableToPurchase) {
        Schedule(kPurchaseSeconds, [this, id] { Fail(id, PurchaseFailureReason::ProductUnavailable); });
        return;
    }
    if (inFlight) {
        Schedule(kPurchaseSeconds, [this, id] { Fail(id, PurchaseFailureReason::ExistingPurchasePending); });
        return;
    }
    const Outcome outcome = NextOutcome(id);
    if (outcome.kind == Outcome::Kind::Hold) {
        // The bank has not answered: the purchase stays in the ledger for the next run.
        AddUnfinished(id);
        // AddUnfinished has just appended, so back() is this purchase. The listener hears nothing,
        // and inFlight stays empty, so another purchase can start.
        journal->Record("store", "held", id + " " + ledger.back().tx);
        return;
    }
    inFlight = id;
    Schedule(kPurchaseSeconds, [this, id, outcome] { FinishPurchase(id, outcome); });
}

void SimulatedStore::FinishPurchase(const std::string& id, Outcome outcome) {
    // Cleared first, so the listener can start the next purchase from its callback.
    inFlight.reset();
    if (outcome.kind == Outcome::Kind::Fail) {
        Fail(id, outcome.reason);
        return;
    }
    LoadLedger();
    // Stored before delivery: if the run ends while the listener works, the next one can find the
    // purchase in the file.
    ledger.push_back({id, NextTransaction()});
    SaveLedger();
    Deliver(ledger.back());
}

void SimulatedStore::Deliver(const Entry& entry) {
    if (!listener) return;
    auto it = products.find(entry.id);
    if (it == products.end()) return;
    StoreProduct delivered = it->second;
    delivered.transactionID = entry.tx;
    // A consumable gains a receipt only on the delivered copy; other types keep it in products,
    // where later WithID calls see it, even if the answer is Pending.
    if (delivered.type != StoreProductType::Consumable) it->second.hasReceipt = true;
    delivered.hasReceipt = true;
    const PurchaseProcessingResult result = listener->ProcessPurchase(delivered);
    const bool complete = result == PurchaseProcessingResult::Complete;
    journal->Record("store", "processPurchase",
                    entry.id + " " + entry.tx + (complete ? " Complete" : " Pending"));
    if (complete) Confirm(entry.tx);
}

void SimulatedStore::Fail(const std::string& id, PurchaseFailureReason reason) {
    journal->Record("store", "purchaseFailed", id + " " + std::string(ReasonName(reason)));
    if (!listener) return;
    // For an id not in products the listener gets a default product carrying just the id.
    StoreProduct product;
    if (auto it = products.find(id); it != products.end()) product = it->second;
    product.id = id;
    listener->OnPurchaseFailed(product, reason);
}

void SimulatedStore::ConfirmPendingPurchase(std::string_view id) {
    LoadLedger();
    // The oldest entry matches first: with two open purchases of one id, each call closes one.
    auto it = std::find_if(ledger.begin(), ledger.end(), [&](const Entry& e) { return e.id == id; });
    if (it != ledger.end()) Confirm(it->tx);
}

// Callers may pass the tx of the ledger entry itself, so it must not be read after the erase. An
// unknown tx changes nothing.
void SimulatedStore::Confirm(const std::string& tx) {
    auto it = std::find_if(ledger.begin(), ledger.end(), [&](const Entry& e) { return e.tx == tx; });
    if (it == ledger.end()) return;
    journal->Record("store", "confirmPendingPurchase", it->id + " " + it->tx);
    ledger.erase(it);
    SaveLedger();
}

void SimulatedStore::RestoreTransactions(RestoreCallback done) {
    journal->Record("store", "restoreTransactions");
    Schedule(kInitSeconds, [this, done = std::move(done)] {
        // Tells whether the store is initialised when the task runs; no purchase is delivered
        // again.
        if (done) done(initialised);
    });
}

void SimulatedStore::PumpScene() {
    if (holding) return;
    const double now = engine::Time::timeAsDouble();
    std::vector<std::function<void()>> due;
    for (auto it = timed.begin(); it != timed.end();) {
        // A small tolerance: spans of whole frames must not slip a frame through rounding.
        if (it->due > now + 1e-9) {
            ++it;
            continue;
        }
        due.push_back(std::move(it->task));
        it = timed.erase(it);
    }
    // Tasks run after the scan because they may call Schedule, which adds to timed and could upset
    // the iterator; what they add waits for a later pump. They run in the order scheduled, not by
    // due time.
    for (auto& task : due)
        task();
}

void SimulatedStore::Schedule(double delay, std::function<void()> task) {
    timed.push_back({engine::Time::timeAsDouble() + delay, std::move(task)});
}

SimulatedStore::Outcome SimulatedStore::NextOutcome(const std::string& id) {
    auto it = outcomes.find(id);
    // One queued Fail for an id affects its next purchase; the one after gets defaultOutcome.
    if (it == outcomes.end() || it->second.empty()) return defaultOutcome;
    const Outcome next = it->second.front();
    it->second.pop_front();
    return next;
}

std::string SimulatedStore::NextTransaction() {
    LoadLedger();
    // With the counter at 7 this gives sim-tx-7 and then saves 8, so a later run can go on from
    // there.
    const std::string tx = "sim-tx-" + std::to_string(nextTransaction++);
    SaveLedger();
    return tx;
}

void SimulatedStore::LoadLedger() {
    if (ledgerLoaded) return;
    // Set before reading, so a missing or broken file is tried once, and a second call cannot
    // append the same entries again.
    ledgerLoaded = true;
    if (ledgerPath.empty()) return;
    std::ifstream file(ledgerPath);
    if (!file) return;
    std::stringstream text;
    text << file.rdbuf();
    const nlohmann::json data = nlohmann::json::parse(text.str(), nullptr, false);
    if (!data.is_object()) {
        journal->Record("store", "ledgerUnreadable", ledgerPath.string());
        return;
    }
    if (auto next = data.find("next"); next != data.end() && next->is_number_integer())
        nextTransaction = std::max(nextTransaction, next->get<int>());
    auto list = data.find("purchases");
    if (list == data.end() || !list->is_array()) return;
    for (const nlohmann::json& item : *list) {
        // value() gives null for a missing key, so an entry lacking id or tx is skipped like one
        // of the wrong type, and the rest still load.
        if (!item.is_object() || !item.value("id", nlohmann::json()).is_string() ||
            !item.value("tx", nlohmann::json()).is_string())
            continue;
        ledger.push_back({item["id"].get<std::string>(), item["tx"].get<std::string>()});
    }
}

void SimulatedStore::SaveLedger() const {
    if (ledgerPath.empty()) return;
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& entry : ledger)
        list.push_back({{"id", entry.id}, {"tx", entry.tx}});
    const nlohmann::json data = {{"next", nextTransaction}, {"purchases", list}};
    // Written beside the ledger and renamed over it, so a run cut off while writing leaves the old
    // file whole. The inner scope closes the stream before the rename.
    const auto temporary = ledgerPath.string() + ".tmp";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << data.dump(1);
    }
    std::error_code error;
    std::filesystem::rename(temporary, ledgerPath, error);
}

}  // namespace platform
