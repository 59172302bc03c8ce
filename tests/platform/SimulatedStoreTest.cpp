/*
 * Tests the simulated store from initialisation through purchase to confirmation, with a Listener
 * that writes each callback into one ordered list of strings. Answers arrive only as scene frames
 * pass, 0.2 s after Initialize and 1.0 s after a purchase, so the tests step frames and compare
 * the list. Purchases not yet confirmed are kept in a ledger file, through which a second store
 * can deliver them again. Initialize has to come before a purchase can succeed.
 */
#include "platform/SimulatedStore.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Services.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

// Records every answer; `pending` lists the store ids it leaves unconfirmed.
class Listener final : public StoreListener {
public:
    void OnInitializeFailed(InitializationFailureReason reason) override {
        calls.push_back("initFailed " + std::string(ReasonName(reason)));
    }
    PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) override {
        calls.push_back("process " + product.id + " " + product.transactionID);
        // Answering Pending keeps the purchase unfinished in the store, so it is delivered again
        // after a later initialisation.
        for (const std::string& id : pending)
            if (id == product.id) return PurchaseProcessingResult::Pending;
        return PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) override {
        calls.push_back("failed " + product.id + " " + std::string(ReasonName(reason)));
    }
    void OnInitialized() override { calls.push_back("initialized"); }

    std::vector<std::string> calls;
    std::vector<std::string> pending;
};

class SimulatedStoreTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sim = Services::InstallSimulated();
        Services::AttachScene(*scene);
        // Process id and test name make the path unique, so tests running in parallel do not read
        // each other's purchases.
        ledger = std::filesystem::temp_directory_path() /
                 ("crowdrun-store-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        // Removed before the store is given the path, so that no purchase from an earlier run with
        // the same name is delivered.
        std::filesystem::remove(ledger);
        sim.store->SetLedgerPath(ledger);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Services::Reset();
        std::filesystem::remove(ledger);
    }
    void Init(SimulatedStore& store, Listener& to) {
        store.Initialize(
            to, {{"gems_100", StoreProductType::Consumable}, {"no_ads", StoreProductType::NonConsumable}});
    }
    // Frames of 1/32 s: 0.2 s is within 7 frames, 1.0 s within 33.
    void Seconds(double s) { StepFrames(static_cast<int>(s * 32.0) + 1); }

    SimulatedServices sim;
    std::filesystem::path ledger;
    Listener listener;
};

TEST_F(SimulatedStoreTest, InitialisationAndPurchasesAnswerLaterOnTheSceneClock) {
    Init(*sim.store, listener);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(sim.store->WithID("gems_100"), nullptr);
    // Five frames are 0.156 s, short of the 0.2 s delay; the two further ones bring it to 0.219 s.
    StepFrames(5);
    EXPECT_TRUE(listener.calls.empty());
    StepFrames(2);
    ASSERT_EQ(listener.calls, std::vector<std::string>{"initialized"});
    ASSERT_NE(sim.store->WithID("gems_100"), nullptr);
    EXPECT_EQ(sim.store->WithID("gems_100")->localizedPriceString, SimulatedStore::kDefaultPrice);

    sim.store->InitiatePurchase("gems_100");
    EXPECT_EQ(listener.calls.size(), 1u);
    // 31 frames are 0.969 s, just under the one second a purchase takes; two more pass it.
    StepFrames(31);
    EXPECT_EQ(listener.calls.size(), 1u);
    StepFrames(2);
    EXPECT_EQ(listener.calls.back(), "process gems_100 sim-tx-1");
    // The test confirms nothing itself: the listener's Complete is what makes the store confirm
    // and drop the purchase.
    EXPECT_EQ(sim.journal->Count("store", "confirmPendingPurchase"), 1);
    EXPECT_EQ(sim.store->UnfinishedCount(), 0u);
}

TEST_F(SimulatedStoreTest, RefusalsComeAsFailuresWithTheirReason) {
    sim.store->SetProduct("no_ads", "US$1.99", /*available=*/false);
    // No listener is known yet, but the refusal is not lost: it is heard after "initialized".
    sim.store->InitiatePurchase("gems_100");  // before initialisation
    Init(*sim.store, listener);
    Seconds(1.0);
    // Applies to the next purchase of this product; the other refusals below come from the store's
    // own checks.
    sim.store->QueueOutcome("gems_100", SimulatedStore::Outcome::Fail(PurchaseFailureReason::UserCancelled));
    sim.store->InitiatePurchase("gems_100");
    // The first purchase is unanswered because no frame has passed since, so this one is refused.
    // Both answers arrive in the order of the requests.
    sim.store->InitiatePurchase("gems_100");  // one in flight
    sim.store->InitiatePurchase("no_ads");    // not for sale
    sim.store->InitiatePurchase("unknown");
    Seconds(1.0);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{
                                  "initialized",
                                  "failed gems_100 PurchasingUnavailable",
                                  "failed gems_100 UserCancelled",
                                  "failed gems_100 ExistingPurchasePending",
                                  "failed no_ads ProductUnavailable",
                                  "failed unknown ProductUnavailable",
                              }));
    EXPECT_EQ(sim.store->WithID("no_ads")->localizedPriceString, "US$1.99");
}

TEST_F(SimulatedStoreTest, PendingAndHeldPurchasesComeBackAfterTheNextInitialisation) {
    listener.pending = {"gems_100"};
    Init(*sim.store, listener);
    // 0.2 × 32 is 6.4, cut to 6, plus one: seven frames, enough for initialisation.
    Seconds(0.2);
    sim.store->InitiatePurchase("gems_100");
    Seconds(1.0);
    // A held purchase does not reach the listener in this run, yet it is recorded as unfinished
    // like the one answered with Pending, which makes the two counted below.
    sim.store->QueueOutcome("no_ads", SimulatedStore::Outcome::Hold());
    sim.store->InitiatePurchase("no_ads");
    Seconds(1.0);
    EXPECT_EQ(sim.store->UnfinishedCount(), 2u);

    // The next run: a fresh store reads the ledger and delivers both again.
    SimulatedStore next(std::make_shared<CallJournal>());
    // The same file as the first store. It also carries the numbering on: after sim-tx-1 and
    // sim-tx-2 the next purchase gets sim-tx-3.
    next.SetLedgerPath(ledger);
    Listener again;
    Init(next, again);
    Services::Install(std::unique_ptr<StoreService>());  // the pump only serves the installed store
    // Eight frames are 0.25 s, past the 0.2 s delay. This store is not the installed one, so it is
    // pumped by hand after each frame.
    for (int i = 0; i < 8; ++i) {
        StepFrames(1);
        next.PumpScene();
    }
    EXPECT_EQ(again.calls, (std::vector<std::string>{"initialized", "process gems_100 sim-tx-1",
                                                     "process no_ads sim-tx-2"}));
    // `again` has an empty pending list, so it completes both redelivered purchases and the ledger
    // runs empty.
    EXPECT_EQ(next.UnfinishedCount(), 0u);
    next.InitiatePurchase("gems_100");
    // 40 frames are 1.25 s, more than the one second a purchase takes.
    for (int i = 0; i < 40; ++i) {
        StepFrames(1);
        next.PumpScene();
    }
    EXPECT_EQ(again.calls.back(), "process gems_100 sim-tx-3");
}

TEST_F(SimulatedStoreTest, HeldAnswersWaitAndAFailedInitialisationSaysWhy) {
    sim.store->HoldAnswers();
    sim.store->SetInitResult(InitializationFailureReason::AppNotKnown);
    Init(*sim.store, listener);
    Seconds(1.0);
    EXPECT_TRUE(listener.calls.empty());
    sim.store->ReleaseAnswers();
    // The delay ran out during the hold, so a single frame after the release is enough for the
    // answer.
    StepFrames(1);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"initFailed AppNotKnown"});
    EXPECT_EQ(sim.store->WithID("gems_100"), nullptr);
}

TEST_F(SimulatedStoreTest, AGoneListenerHearsNothing) {
    Init(*sim.store, listener);
    // Removed while the initialisation answer is still due, so that answer finds nobody to call.
    sim.store->RemoveListener(listener);
    Seconds(1.0);
    EXPECT_TRUE(listener.calls.empty());
}

}  // namespace
}  // namespace platform
