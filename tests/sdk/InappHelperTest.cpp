/*
 * Takes the purchase helper through a simulated store: prices, buying, failures, redelivered
 * purchases, restoring and the choice of catalogue. Buyers name a pack by its catalogue id, the
 * helper looks up the store's product id, and the store answers in a later frame through
 * ProcessPurchase or a failure. A delivered purchase is granted through the function set with
 * SetGrant, while the buyer's callback is told the status and the store's id. Time moves only with
 * stepped frames. Anything the helper reads at spawn, such as country, resources or data folder,
 * has to be set up before it is made.
 */
#include "sdk/InappHelper.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "platform/SimulatedAttribution.h"
#include "platform/SimulatedStore.h"
#include "tests/sdk/SdkFixture.h"

namespace kalvo::sdk {
namespace {

using Outcome = platform::SimulatedStore::Outcome;
using platform::PurchaseFailureReason;

constexpr const char* kPack = "diamond_pack_1";
constexpr const char* kPackSku = "crowdrun_diamonds_100";

// The game's catalogue, the simulated store and the scene clock.
class InappHelperTest : public sdk_test::SdkTest {
protected:
    void TearDown() override {
        SdkTest::TearDown();
        // One of the tests points the data folder at its temporary files, so it is cleared here to
        // keep later tests from reading a catalogue there.
        engine::Application::SetPersistentDataPath({});
    }
    InappHelper* Boot(bool initialise = true) {
        helper = Spawn<InappHelper>("InappHelper");
        // The grant is registered before the first frame because the store hands over unfinished
        // purchases while it starts. Set later, it would miss them.
        helper->SetGrant(kPack, [this] { ++grants; });
        if (initialise) StepFrames(8);  // the store answers after 0.2 s
        return helper;
    }
    void Buy(const std::string& id) {
        helper->BuyPackage(id, [this](const PurchaseCallback& result) {
            results.push_back(std::to_string(result.status) + " " + result.skuid);
        });
    }
    // At 32 frames a second, Seconds(1.0) steps 33 frames; the extra one makes up for the fraction
    // cut off by the cast. The 8 frames in Boot are 0.25 s.
    void Seconds(double s) { StepFrames(static_cast<int>(s * 32.0) + 1); }
    [[nodiscard]] int Events(const std::string& name) const {
        const auto& events = sim.engineAnalytics->Events();
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const auto& event) { return event.name == name; }));
    }

    InappHelper* helper = nullptr;
    int grants = 0;
    std::vector<std::string> results;
};

TEST_F(InappHelperTest, PricesComeFromTheCatalogueUntilTheStoreKnowsThem) {
    Boot(false);
    EXPECT_EQ(helper->listCurr.countryCode, "default");
    EXPECT_EQ(helper->getPrice("starter_pack_sale"), "$4.99");
    EXPECT_EQ(helper->getPrice("no_such_pack"), "");
    EXPECT_FALSE(helper->IsInitialized());
    StepFrames(8);
    EXPECT_TRUE(helper->IsInitialized());
    EXPECT_EQ(helper->getPrice("starter_pack_sale"), "US$0.99");
    // An empty price from the store counts as unknown, so the catalogue price is shown again.
    sim.store->SetProduct("crowdrun_starter_pack_sale", "");
    EXPECT_EQ(helper->getPrice("starter_pack_sale"), "$4.99");
    EXPECT_TRUE(log.Contains("mysdk: inapp Start3"));
    EXPECT_TRUE(log.Contains("mysdk: inapp Start4"));
    EXPECT_TRUE(log.Contains("mysdk: inapp OnInitialized 1"));
}

TEST_F(InappHelperTest, TheCountryPicksItsListInAnyCase) {
    // The stored code is in upper case while the list is named us, so the match must ignore case.
    prefs().SetString("mem_countryCode", "US");
    EXPECT_EQ(Boot(false)->listCurr.countryCode, "us");
    EXPECT_EQ(helper->getPrice(kPack), "$0.79");
    Spawn<InappHelper>("Second");
    StepFrames(1);
    EXPECT_EQ(InappHelper::Instance, helper);
}

TEST_F(InappHelperTest, RefusedPurchasesOnlyLogALine) {
    Boot(false);
    Buy(kPack);
    EXPECT_TRUE(log.Contains("mysdk: inapp BuyProductID FAIL. Not initialized."));
    StepFrames(8);
    Buy("no_such_pack");
    EXPECT_TRUE(log.Contains("mysdk: inapp err no_such_pack"));
    // The product is known but not for sale, the third kind of refusal after a store that is not
    // ready and an unknown pack.
    sim.store->SetProduct(kPackSku, "US$0.99", /*available=*/false);
    Buy(kPack);
    EXPECT_TRUE(
        log.Contains("mysdk: inapp BuyProductID: FAIL. Not purchasing product, either is not found or is "
                     "not available for purchase"));
    // Two seconds leave room for a late answer. A refused purchase never calls the buyer, so
    // calling code must not wait for its callback.
    Seconds(2.0);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(sim.journal->Count("store", "initiatePurchase"), 0);
}

TEST_F(InappHelperTest, ACompletedPurchaseSendsItsEventsGrantsOnceAndCallsTheBuyerOnce) {
    Boot();
    Buy(kPack);
    EXPECT_TRUE(log.Contains("mysdk: inapp Purchasing product asychronously: 'crowdrun_diamonds_100'"));
    EXPECT_TRUE(results.empty()) << "the answer never comes inside the call";
    Seconds(1.0);
    // Status 1 means bought, and the id is the store's product id, not the diamond_pack_1 that was
    // asked for.
    EXPECT_EQ(results, std::vector<std::string>{"1 crowdrun_diamonds_100"});
    EXPECT_EQ(grants, 1);
    EXPECT_TRUE(log.Contains("mysdk: ProcessPurchase:2crowdrun_diamonds_100"));
    EXPECT_EQ(Events("Inapp"), 1);
    EXPECT_EQ(Events("buy_inapp_suc_diamond_pack_1"), 1);
    ASSERT_FALSE(sim.attribution->Events().empty());
    EXPECT_EQ(sim.attribution->Events().back().token, "q9tv4e");
    EXPECT_EQ(prefs().GetInt("iap_isPurchase"), 1);
    EXPECT_EQ(InappHelper::isPurchase(), 1);
    EXPECT_EQ(sim.journal->Count("store", "confirmPendingPurchase"), 1);
    EXPECT_EQ(prefs().GetInt("key_mem_rm_ads"), 0);

    // A null callback is allowed: the purchase still takes effect and sets the flag that removes
    // ads, which the diamond pack left at 0.
    helper->BuyPackage("removeads", nullptr);
    Seconds(1.0);
    EXPECT_EQ(prefs().GetInt("key_mem_rm_ads"), 1);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(InappHelperTest, CancelAndDeclineAnswerZeroAndOnlyCancelIsCounted) {
    Boot();
    // Queued outcomes are used up in order, so the first purchase is cancelled and the second
    // declined. Each is given its second to finish, since a repeated press during a waiting
    // purchase is ignored.
    sim.store->QueueOutcome(kPackSku, Outcome::Fail(PurchaseFailureReason::UserCancelled));
    sim.store->QueueOutcome(kPackSku, Outcome::Fail(PurchaseFailureReason::PaymentDeclined));
    Buy(kPack);
    Seconds(1.0);
    Buy(kPack);
    Seconds(1.0);
    EXPECT_EQ(results, (std::vector<std::string>{"0 crowdrun_diamonds_100", "0 crowdrun_diamonds_100"}));
    EXPECT_EQ(Events("crowdrun_diamonds_100_canceled"), 1);
    EXPECT_TRUE(
        log.Contains("mysdk: OnPurchaseFailed: FAIL. Product: 'crowdrun_diamonds_100', "
                     "PurchaseFailureReason: PaymentDeclined"));
    EXPECT_EQ(grants, 0);
}

TEST_F(InappHelperTest, EachBuyerIsAnsweredOnceAndOthersCannotTakeItsAnswer) {
    Boot();
    Buy(kPack);
    Buy(kPack);                                // a second press while the first waits
    helper->BuyPackage("removeads", nullptr);  // another product meanwhile: the store refuses it
    Seconds(1.0);
    EXPECT_EQ(results, std::vector<std::string>{"1 crowdrun_diamonds_100"});
    // Three calls reach the helper but only two reach the store: the first press and removeads.
    // The repeated press is dropped, and the refusal of removeads must not be passed to the buyer
    // still waiting for diamonds.
    EXPECT_EQ(sim.journal->Count("store", "initiatePurchase"), 2);
    EXPECT_TRUE(log.Contains("PurchaseFailureReason: ExistingPurchasePending"));
    // A later delivery of the same product with no buyer calls nobody.
    sim.store->AddUnfinished(kPackSku);
    // This transaction id is new, so the pack is granted a second time, but the earlier buyer has
    // already been answered and is not called again.
    helper->ProcessPurchase({kPackSku, platform::StoreProductType::Consumable, "", true, true, "sim-tx-9"});
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(grants, 2);
}

TEST_F(InappHelperTest, ARedeliveredPurchaseIsGrantedOnceAndThenOnlyConfirmed) {
    // Added before Boot, so the store delivers it while it starts and no purchase is made by the
    // player.
    sim.store->AddUnfinished(kPackSku, "sim-tx-40");
    Boot();
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(sim.store->UnfinishedCount(), 0u);
    // The game stopped after granting but before the store heard: the same transaction comes back.
    sim.store->AddUnfinished(kPackSku, "sim-tx-40");
    // The helper remembers the granted transaction id. This second arrival adds no grant and no
    // event, whereas a new id for the same product would.
    helper->ProcessPurchase({kPackSku, platform::StoreProductType::Consumable, "", true, true, "sim-tx-40"});
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(Events("Inapp"), 1);
}

TEST_F(InappHelperTest, UnknownProductsStayWithTheStoreAndOtherCountriesAreLookedUp) {
    UseTempResources();
    Write("Inapp/Android/data.txt", R"({"default":{"consum":[{"id":"diamond_pack_1","pkg":"d_sku"}]},
                                        "us":{"consum":[{"id":"diamond_pack_1","pkg":"us_sku"}]}})");
    sim.store->AddUnfinished("us_sku", "sim-tx-1");
    sim.store->AddUnfinished("gone_sku", "sim-tx-2");
    // No frame is stepped, so the store has not started and the test can make each delivery itself
    // and see its result.
    helper = Spawn<InappHelper>("InappHelper");
    helper->SetGrant(kPack, [this] { ++grants; });
    // The current list is the default one, which knows only d_sku. The id is then found in the us
    // list, where it leads to the same pack, so the buyer's grant runs even if the country has
    // changed since.
    EXPECT_EQ(helper->ProcessPurchase({"us_sku", {}, "", true, true, "sim-tx-1"}),
              platform::PurchaseProcessingResult::Complete);
    EXPECT_EQ(grants, 1);
    // No list knows this id, so nothing can be granted. Pending leaves the purchase with the store
    // for a later start, where Complete would have used it up.
    EXPECT_EQ(helper->ProcessPurchase({"gone_sku", {}, "", true, true, "sim-tx-2"}),
              platform::PurchaseProcessingResult::Pending);
    EXPECT_TRUE(log.Contains("mysdk: buy success but list not contain sku = gone_sku"));
}

TEST_F(InappHelperTest, TheDownloadedCatalogueIsUsedOnlyWhenItReads) {
    UseTempResources();
    Write("Inapp/Android/data.txt", R"({"default":{"consum":[{"id":"a","pkg":"a_sku","price":"$1"}]}})");
    engine::Application::SetPersistentDataPath(tempRoot);
    struct Case {
        const char* file;
        const char* price;
    };
    // The first file is valid JSON without any list and the second is not JSON at all; both fall
    // back to the bundled price of $1. Only the third is a usable catalogue and wins with $2.
    for (const Case& c : {Case{"{\"a\":1}", "$1"}, Case{"not a catalogue at all", "$1"},
                          Case{R"({"default":{"consum":[{"id":"a","pkg":"a_sku","price":"$2"}]}})", "$2"}}) {
        Write("files/cf_ina_ga.txt", c.file);
        InappHelper* made = Spawn<InappHelper>("Helper");
        EXPECT_EQ(made->getPrice("a"), c.price) << c.file;
        // Only one helper can be the instance, so each is removed before the next is made, which
        // would otherwise count as a second copy.
        engine::Destroy(&made->gameObject());
        StepFrames(1);
    }
    Write("Inapp/Android/data.txt", "[]");
    // The bundled file has been loaded already, so the loaded resources are dropped to have the
    // new empty text read.
    engine::Resources::Clear();
    std::filesystem::remove(tempRoot / "files/cf_ina_ga.txt");
    InappHelper* empty = Spawn<InappHelper>("Empty");
    EXPECT_TRUE(empty->listCurr.listWithId.empty());
    EXPECT_EQ(empty->getPrice("a"), "");
    // The store must be ready first, or the purchase would be refused as not initialized before
    // the missing id is noticed.
    StepFrames(8);
    empty->BuyPackage("a", nullptr);
    EXPECT_TRUE(log.Contains("mysdk: inapp err a"));
}

TEST_F(InappHelperTest, AFailedInitialisationFailsEveryPurchase) {
    sim.store->SetInitResult(platform::InitializationFailureReason::PurchasingUnavailable);
    Boot();
    EXPECT_TRUE(log.Contains("mysdk: inapp OnInitializeFailed PurchasingUnavailable"));
    Buy(kPack);
    EXPECT_TRUE(log.Contains("mysdk: inapp BuyProductID FAIL. Not initialized."));
    // Restoring checks the same condition as buying, so it is refused with its own line and does
    // not reach the store.
    helper->RestorePurchases();
    EXPECT_TRUE(log.Contains("mysdk: inapp RestorePurchases FAIL. Not initialized."));
}

TEST_F(InappHelperTest, RestoringWorksOnlyOnThePhonesThatSupportIt) {
    sim.store->SetProduct("crowdrun_removeads", "US$2.99", true, /*receipt=*/true);
    Boot();
    helper->RestorePurchases();
    EXPECT_TRUE(log.Contains(
        "mysdk: inapp RestorePurchases FAIL. Not supported on this platform. Current = Android"));
    Seconds(1.0);
    EXPECT_EQ(prefs().GetInt("RemoveAdsNew"), 0);
    // The platform is a plain field read at each call, so the same helper can be switched. The
    // preference was still 0 a second after the refused call, so the change to 1 comes from this
    // restore.
    helper->platformName = "IPhonePlayer";
    helper->RestorePurchases();
    Seconds(1.0);
    EXPECT_EQ(prefs().GetInt("RemoveAdsNew"), 1);
    EXPECT_EQ(prefs().GetInt("key_mem_rm_ads"), 1);
    EXPECT_TRUE(
        log.Contains("mysdk: inapp RestorePurchases continuing: True. If no further messages, no purchases "
                     "available to restore."));
}

}  // namespace
}  // namespace kalvo::sdk
