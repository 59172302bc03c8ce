#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How the store sells a product.
enum class StoreProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// Why the store could not start selling.
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

// Why one purchase did not go through.
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};

// What the listener did with a delivered purchase: done with it, or still to confirm later.
enum class PurchaseProcessingResult { Complete, Pending };

[[nodiscard]] std::string_view ReasonName(InitializationFailureReason reason);
[[nodiscard]] std::string_view ReasonName(PurchaseFailureReason reason);

// A product to register, by its store id.
struct StoreProductDefinition {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
};

// A product as the store knows it once initialised.
struct StoreProduct {
    std::string id;  // store product id
    StoreProductType type = StoreProductType::Consumable;
    std::string localizedPriceString;  // may be empty
    bool availableToPurchase = true;
    bool hasReceipt = false;
    std::string transactionID;  // of the purchase being delivered, empty otherwise
};

// The game's side of the store: every call comes on the main thread, in the frame's dispatch phase,
// never inside a call made to the store.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    // A purchase to deliver (`product.transactionID` names it). Pending keeps it with the store
    // until `ConfirmPendingPurchase`; it comes back after the next initialisation.
    virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized() = 0;
};

// The phone store's in-app purchasing service. Main thread only.
class StoreService {
public:
    using RestoreCallback = std::function<void(bool success)>;

    virtual ~StoreService() = default;

    // Registers the products and starts; the answer goes to `listener`. A listener must call
    // `RemoveListener` before it goes away.
    virtual void Initialize(StoreListener& listener, std::vector<StoreProductDefinition> products) = 0;
    virtual void RemoveListener(StoreListener& listener) = 0;
    // The product with store id `id`, or null before initialisation or when the store has none.
    [[nodiscard]] virtual const StoreProduct* WithID(std::string_view id) const = 0;
    // Starts a purchase; the answer is `ProcessPurchase` or `OnPurchaseFailed`.
    virtual void InitiatePurchase(std::string_view id) = 0;
    // The listener is done with the purchase of `id` that it left pending.
    virtual void ConfirmPendingPurchase(std::string_view id) = 0;
    // Asks for earlier purchases again (the stores that support it); `done` gets the result.
    virtual void RestoreTransactions(RestoreCallback done) = 0;
};

}  // namespace platform
