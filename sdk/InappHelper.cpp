/*
 * Carries a purchase from the catalogue to its reward. On waking, the component reads the
 * catalogue and picks one country's list; at its start it registers that list with the store, and
 * buying and restoring are refused until the store reports ready. A started purchase leaves its
 * callback in a table keyed by store id, and the store's success or failure takes it out again.
 * Granted transaction ids are kept in the preferences, so a repeated delivery is acknowledged
 * without a second reward.
 */
#include "sdk/InappHelper.h"

#include <fstream>
#include <sstream>

#include "ads/AdsHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "platform/Services.h"
#include "sdk/AdjustHelper.h"
#include "sdk/CountryCodeUtil.h"
#include "sdk/FIRhelper.h"
#include "sdk/InappUtil.h"
#include "server/LogEventApi.h"

namespace kalvo::sdk {
namespace {

constexpr std::string_view kCountryKey = "mem_countryCode";
constexpr std::string_view kPurchasedKey = "iap_isPurchase";
constexpr std::string_view kRemoveAdsNewKey = "RemoveAdsNew";
constexpr std::string_view kDefaultCountry = "default";

// Maps the catalogue's product kind to the store's. 0 has no case of its own: it shares the
// default branch, so an unknown number would register as consumable too.
platform::StoreProductType StoreType(int typeInapp) {
    switch (typeInapp) {
        case 1:
            return platform::StoreProductType::NonConsumable;
        case 2:
            return platform::StoreProductType::Subscription;
        default:
            return platform::StoreProductType::Consumable;
    }
}

// Returns the whole file unchanged, or an empty string when it cannot be opened. LoadCatalogue
// needs no separate check for a missing file, because an empty text fails its minimum length.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

engine::Prefs* Store() {
    return &engine::Prefs::Installed();
}

}  // namespace

void InappHelper::Awake() {
    if (Instance && Instance != this) {
        // The extra copy leaves before it touches `Instance` or reads a catalogue. OnDestroy
        // compares `Instance` with `this` for the same reason: the copy's end must not unhook the
        // live helper.
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    LoadCatalogue();
}

void InappHelper::OnDestroy() {
    if (listening) platform::Services::Store().RemoveListener(*this);
    listening = false;
    if (Instance == this) Instance = nullptr;
}

// Fills `listAll` from one source, then copies one country into `listCurr`. The copy shares its
// PkgObjects with `listAll` through shared pointers. The country is read once here, so a country
// code stored later does not change the list already in use.
void InappHelper::LoadCatalogue() {
    // A downloaded catalogue replaces the built-in one only when it reads as a catalogue.
    bool loaded = false;
    if (const auto& folder = engine::Application::persistentDataPath(); !folder.empty()) {
        const std::string text = ReadFile(folder / kCatalogueFile);
        if (text.size() >= kCatalogueFileMinLength) {
            // The parser empties `listAll` before it reads, so a failed attempt leaves nothing
            // behind to mix with the built-in catalogue loaded next.
            loaded = InappUtil::parserDataSkus(text, listAll);
            if (!loaded)
                engine::Log::Debug("mysdk: inapp downloaded catalogue unreadable, using the built-in one");
        }
    }
    if (!loaded) {
        const engine::TextAsset* asset = engine::Resources::LoadText(kCatalogueResource);
        if (!asset || !InappUtil::parserDataSkus(asset->text, listAll))
            engine::Log::Debug("mysdk: inapp no catalogue: nothing is for sale");
    }
    const engine::Prefs* prefs = Store();
    const std::string country =
        CountryCodeUtil::convertToCountryCode(prefs ? prefs->GetString(kCountryKey) : "");
    // The exact country wins, then "default", then an empty list. With the empty list every lookup
    // by id fails, so nothing can be bought and prices come back as "".
    if (auto it = listAll.find(country); it != listAll.end())
        listCurr = it->second;
    else if (auto fallback = listAll.find(kDefaultCountry); fallback != listAll.end())
        listCurr = fallback->second;
    else
        listCurr = InappCountryOb(std::string(kDefaultCountry));
}

void InappHelper::Start() {
    engine::Log::Debug("mysdk: inapp Start1");
    // Walking the id map names each store id once, since the parser refuses a product whose id or
    // store id is already listed in the country.
    std::vector<platform::StoreProductDefinition> products;
    for (const auto& [id, pkg] : listCurr.listWithId)
        products.push_back({pkg->sku, StoreType(pkg->typeInapp)});
    engine::Log::Debug("mysdk: inapp Start2");
    platform::Services::Store().Initialize(*this, std::move(products));
    listening = true;
    engine::Log::Debug("mysdk: inapp Start3");
    engine::Log::Debug("mysdk: inapp Start4");
}

void InappHelper::OnInitialized() {
    engine::Log::Debug("mysdk: inapp OnInitialized 1");
    initialised = true;
}

// `initialised` stays false after a failure, so BuyPackage and RestorePurchases keep refusing and
// getPrice goes on showing catalogue prices.
void InappHelper::OnInitializeFailed(platform::InitializationFailureReason reason) {
    engine::Log::Debug("mysdk: inapp OnInitializeFailed " + std::string(platform::ReasonName(reason)));
}

void InappHelper::BuyPackage(std::string_view skuid, Callback cb) {
    auto it = listCurr.listWithId.find(skuid);
    if (it == listCurr.listWithId.end()) {
        engine::Log::Debug("mysdk: inapp err " + std::string(skuid));
        return;
    }
    if (!IsInitialized()) {
        engine::Log::Debug("mysdk: inapp BuyProductID FAIL. Not initialized.");
        return;
    }
    const std::string& sku = it->second->sku;
    // One buyer per store id: a second request must not overwrite the callback of the first, which
    // would then never hear its result.
    if (buyers.contains(sku)) {
        engine::Log::Debug("mysdk: inapp BuyProductID: purchase of '" + sku + "' already waiting");
        return;
    }
    platform::StoreService& store = platform::Services::Store();
    const platform::StoreProduct* product = store.WithID(sku);
    if (!product || !product->availableToPurchase) {
        engine::Log::Debug(
            "mysdk: inapp BuyProductID: FAIL. Not purchasing product, either is not found or is not "
            "available "
            "for purchase");
        return;
    }
    engine::Log::Debug("mysdk: inapp Purchasing product asychronously: '" + product->id + "'");
    // The callback is stored before the purchase starts, so it is already in place whenever the
    // store answers through ProcessPurchase or OnPurchaseFailed.
    buyers[sku] = std::move(cb);
    store.InitiatePurchase(sku);
}

std::string InappHelper::getPrice(std::string_view skuid) const {
    auto it = listCurr.listWithId.find(skuid);
    if (it == listCurr.listWithId.end()) return {};
    if (IsInitialized()) {
        const platform::StoreProduct* product = platform::Services::Store().WithID(it->second->sku);
        // An empty store price counts as no price and falls through to the catalogue's text, as
        // does a product the store does not know.
        if (product && !product->localizedPriceString.empty()) return product->localizedPriceString;
    }
    return it->second->price;
}

std::string InappHelper::PriceOf(std::string_view skuid) {
    return Instance ? Instance->getPrice(skuid) : std::string();
}

void InappHelper::Buy(std::string_view skuid, Callback cb) {
    if (Instance)
        Instance->BuyPackage(skuid, std::move(cb));
    else
        engine::Log::Debug("mysdk: inapp err no purchase helper for " + std::string(skuid));
}

int InappHelper::isPurchase() {
    const engine::Prefs* prefs = Store();
    return prefs ? prefs->GetInt(kPurchasedKey, 0) : 0;
}

// Replaces an earlier grant for the same id. The key is the catalogue id, not the store id, so one
// grant serves the product whatever store id a country's list gives it.
void InappHelper::SetGrant(std::string id, Grant grant) {
    grants[std::move(id)] = std::move(grant);
}

const PkgObject* InappHelper::FindBySku(std::string_view sku) const {
    if (auto it = listCurr.listWithSku.find(sku); it != listCurr.listWithSku.end()) return it->second.get();
    // A purchase started under another country's list (the country became known later).
    for (const auto& [key, country] : listAll)
        if (auto it = country.listWithSku.find(sku); it != country.listWithSku.end()) return it->second.get();
    return nullptr;
}

// Runs the delivery in a fixed order: find the product, rule out a repeat, send events, grant,
// remember the transaction, tell the buyer. A purchase can arrive with no buyer waiting, for
// instance one left from an earlier run, and is granted all the same.
platform::PurchaseProcessingResult InappHelper::ProcessPurchase(const platform::StoreProduct& product) {
    const std::string& sku = product.id;
    engine::Log::Debug("mysdk: ProcessPurchase:2" + sku);
    const PkgObject* pkg = FindBySku(sku);
    if (!pkg) {
        // Kept with the store: a later catalogue may know it.
        engine::Log::Debug("mysdk: buy success but list not contain sku = " + sku);
        return platform::PurchaseProcessingResult::Pending;
    }
    // This check stands before the events and the reward, so a repeat neither counts as a new sale
    // nor grants again. Complete is still returned, so that the store stops delivering it.
    if (WasGranted(product.transactionID)) {
        engine::Log::Debug("mysdk: inapp " + product.transactionID + " of " + sku + " was granted already");
        return platform::PurchaseProcessingResult::Complete;
    }
    SendPurchaseEvents(*pkg, sku);
    if (Store()) Store()->SetInt(kPurchasedKey, 1);
    getRewardInapp(sku);
    if (auto grant = grants.find(pkg->id); grant != grants.end() && grant->second) grant->second();
    // Remembered only after the grant has run: if the game ends in between, the next delivery
    // still finds the transaction unrecorded and grants it.
    RememberGranted(product.transactionID);
    if (Callback buyer = TakeBuyer(sku)) buyer(PurchaseCallback(1, sku));
    return platform::PurchaseProcessingResult::Complete;
}

void InappHelper::SendPurchaseEvents(const PkgObject& pkg, const std::string& sku) {
    Myapi::LogEventApi::Instance().LogInapp(sku);
    FIRhelper::logEvent("Inapp", "sku", sku);
    FIRhelper::logEvent("buy_inapp_suc_" + pkg.id);
    AdjustHelper::LogPurchase(sku);
}

void InappHelper::getRewardInapp(const std::string& sku) {
    const PkgObject* pkg = FindBySku(sku);
    if (!pkg) {
        engine::Log::Debug("mysdk: buy success but list not contain sku = " + sku);
        return;
    }
    // Ads are removed here for consumables and non-consumables only; a subscription with
    // `removeads` 1 passes through without effect.
    if ((pkg->typeInapp == 0 || pkg->typeInapp == 1) && pkg->rcv.removeads == 1) AdsHelper::setRemoveAds();
}

void InappHelper::OnPurchaseFailed(const platform::StoreProduct& product,
                                   platform::PurchaseFailureReason reason) {
    engine::Log::Debug(
        engine::Format("mysdk: OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}",
                       product.id, platform::ReasonName(reason)));
    // Only a cancellation by the player is sent as an event, named after the store id; other
    // reasons appear just in the debug line. The buyer gets status 0 in either case.
    if (reason == platform::PurchaseFailureReason::UserCancelled)
        FIRhelper::logEvent(product.id + "_canceled");
    if (Callback buyer = TakeBuyer(product.id)) buyer(PurchaseCallback(0, product.id));
}

// Moves the callback out and erases the entry before the caller runs it. The callback can
// therefore start another purchase of the same product without being refused as already waiting.
InappHelper::Callback InappHelper::TakeBuyer(const std::string& sku) {
    auto it = buyers.find(sku);
    if (it == buyers.end()) return {};
    Callback buyer = std::move(it->second);
    buyers.erase(it);
    return buyer;
}

void InappHelper::RestorePurchases() {
    engine::Log::Debug("mysdk: inapp RestorePurchases Click ...");
    if (!IsInitialized()) {
        engine::Log::Debug("mysdk: inapp RestorePurchases FAIL. Not initialized.");
        return;
    }
    if (platformName != "IPhonePlayer" && platformName != "OSXPlayer") {
        engine::Log::Debug("mysdk: inapp RestorePurchases FAIL. Not supported on this platform. Current = " +
                           platformName);
        return;
    }
    engine::Log::Debug("mysdk: inapp RestorePurchases started ...");
    // The answer may come after this component is gone, so the lambda holds a Ref and checks it
    // instead of capturing `this`.
    platform::Services::Store().RestoreTransactions([self = engine::Ref<InappHelper>(this)](bool result) {
        InappHelper* helper = self.Get();
        if (!helper) return;
        const platform::StoreService& store = platform::Services::Store();
        // Reapplies ad removal for each listed product that has a receipt. `result` does not steer
        // the loop, it only shows in the debug line, and the grant table is not run here.
        for (const auto& [sku, pkg] : helper->listCurr.listWithSku) {
            const platform::StoreProduct* product = store.WithID(sku);
            if (!product || !product->hasReceipt) continue;
            if (pkg->rcv.removeads == 1) {
                if (Store()) Store()->SetInt(kRemoveAdsNewKey, 1);
                AdsHelper::setRemoveAds();
            }
            helper->getRewardInapp(sku);
        }
        engine::Log::Debug(std::string("mysdk: inapp RestorePurchases continuing: ") +
                           (result ? "True" : "False") +
                           ". If no further messages, no purchases available to restore.");
    });
}

bool InappHelper::WasGranted(const std::string& tx) {
    const engine::Prefs* prefs = Store();
    if (tx.empty() || !prefs) return false;
    // The separators on both ends make the search match whole ids. With "a1;b2" stored, the text
    // searched is ";a1;b2;", so "b2" is found but "b" is not.
    const std::string list = ";" + prefs->GetString(kGrantedKey) + ";";
    return list.find(";" + tx + ";") != std::string::npos;
}

void InappHelper::RememberGranted(const std::string& tx) {
    engine::Prefs* prefs = Store();
    if (tx.empty() || !prefs) return;
    std::vector<std::string> kept;
    std::stringstream list(prefs->GetString(kGrantedKey));
    for (std::string item; std::getline(list, item, ';');)
        if (!item.empty()) kept.push_back(item);
    kept.push_back(tx);
    // Drops the oldest ids from the front. With 64 stored, adding one makes 65, and erasing up to
    // the 64th from the end removes just the first.
    if (kept.size() > kMaxGrantedKept) kept.erase(kept.begin(), kept.end() - kMaxGrantedKept);
    std::string joined;
    for (const std::string& item : kept)
        joined += (joined.empty() ? "" : ";") + item;
    prefs->SetString(kGrantedKey, joined);
}

}  // namespace kalvo::sdk
