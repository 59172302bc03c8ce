#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "platform/StoreService.h"
#include "sdk/InappTypes.h"

namespace kalvo::sdk {

// Sells the game's in-app products through the store. Loads the catalogue of the player's country at
// creation, registers its products at the first frame, starts purchases by catalogue id, reports
// prices, and when the store delivers a purchase sends the purchase events, grants the product once
// per transaction (from the grant table the scene fills) and tells the waiting buyer. Scene component
// with a static `Instance` on the SDK object; a second copy destroys its object. Main thread only.
class InappHelper final : public engine::Component, public platform::StoreListener {
public:
    using Callback = std::function<void(const PurchaseCallback&)>;
    using Grant = std::function<void()>;

    // A downloaded catalogue under the persistent data folder, used when it reads as a catalogue.
    static constexpr std::string_view kCatalogueFile = "files/cf_ina_ga.txt";
    static constexpr std::size_t kCatalogueFileMinLength = 10;
    static constexpr std::string_view kCatalogueResource = "Inapp/Android/data";
    // Transactions already granted, kept so a purchase delivered again grants nothing more.
    static constexpr std::string_view kGrantedKey = "iap_granted_tx";
    static constexpr std::size_t kMaxGrantedKept = 64;

    inline static InappHelper* Instance = nullptr;

    // The platform the game runs on: restoring purchases works on "IPhonePlayer" and "OSXPlayer".
    std::string platformName = "Android";
    InappCountryOb listCurr;
    std::map<std::string, InappCountryOb, std::less<>> listAll;

    // Starts the purchase of catalogue id `skuid`; `cb` (may be empty) gets the result once. Nothing
    // starts (and `cb` is never called) for an unknown id, before initialisation, for a product the
    // store cannot sell, or while a purchase of the same product is waiting.
    void BuyPackage(std::string_view skuid, Callback cb);
    // The price to show for catalogue id `skuid`: the store's once initialised, else the catalogue's;
    // "" for an unknown id.
    [[nodiscard]] std::string getPrice(std::string_view skuid) const;
    // Restores earlier purchases (iPhone and macOS only; elsewhere only a debug line).
    void RestorePurchases();
    [[nodiscard]] bool IsInitialized() const { return initialised; }
    // 1 once any purchase has completed.
    [[nodiscard]] static int isPurchase();
    // What a purchase of catalogue id `id` grants beyond ad removal; called once per transaction.
    void SetGrant(std::string id, Grant grant);

    // The price of `skuid` from the live helper, "" without one.
    [[nodiscard]] static std::string PriceOf(std::string_view skuid);
    // `BuyPackage` on the live helper; nothing without one.
    static void Buy(std::string_view skuid, Callback cb);

    // ---- The store's answers.
    void OnInitializeFailed(platform::InitializationFailureReason reason) override;
    platform::PurchaseProcessingResult ProcessPurchase(const platform::StoreProduct& product) override;
    void OnPurchaseFailed(const platform::StoreProduct& product,
                          platform::PurchaseFailureReason reason) override;
    void OnInitialized() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void LoadCatalogue();
    [[nodiscard]] const PkgObject* FindBySku(std::string_view sku) const;
    void SendPurchaseEvents(const PkgObject& pkg, const std::string& sku);
    void getRewardInapp(const std::string& sku);
    [[nodiscard]] static bool WasGranted(const std::string& tx);
    static void RememberGranted(const std::string& tx);
    // The waiting buyer of store id `sku`, removed; empty when none waits.
    Callback TakeBuyer(const std::string& sku);

    bool initialised = false;
    bool listening = false;
    std::map<std::string, Callback, std::less<>> buyers;  // by store id
    std::map<std::string, Grant, std::less<>> grants;     // by catalogue id
};

}  // namespace kalvo::sdk
