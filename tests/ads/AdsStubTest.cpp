/*
 * Runs one shared set of checks over seven stub adapters, then puts a stub into the real ad
 * rotation. A stub answers each load at once with a failure and reports no ad held, so the
 * rotation can move on to the next adapter without waiting.
 */
#include "ads/AdsStubs.h"

#include <memory>

#include "tests/ads/AdsFixture.h"

namespace ads_test {
namespace {

using States = std::vector<AD_State>;

class AdsStubTest : public AdsTest {};

template <class Stub>
void ExpectFailsEverything(engine::GameObject& object, const char* name) {
    // The stub type is fixed at compile time, while `name` checks getname() and labels failures
    // through the trace.
    auto* stub = object.AddComponent<Stub>();
    SCOPED_TRACE(name);
    EXPECT_EQ(stub->getname(), name);
    EXPECT_EQ(stub->dicBanner.size(), 2u);
    StateLog calls;
    stub->loadFull(false, calls.Callback());
    stub->loadFull(true, calls.Callback());
    stub->loadGift(calls.Callback());
    stub->loadBanner(0, calls.Callback());
    stub->loadNative(calls.Callback());
    EXPECT_FALSE(stub->showBanner(0, 0, calls.Callback()));
    // The failed show still marks the banner as wanted; hideBanner below clears the mark.
    EXPECT_TRUE(stub->dicBanner[0].isBNShow);
    EXPECT_FALSE(stub->showBanner(1, kalvo::sdk::AdsRect{}, calls.Callback()));
    EXPECT_FALSE(stub->showNative(kalvo::sdk::AdsRect{}, calls.Callback()));
    // Eight answers: two full loads, then gift, banner and native, then two banner shows and one
    // native show.
    EXPECT_EQ(calls.states, States(8, AD_State::AD_LOAD_FAIL));
    EXPECT_FALSE(stub->cbFullLoad || stub->cbGiftLoad || stub->cbBanner) << "answered and cleared";
    EXPECT_FALSE(stub->getFullLoaded(false) || stub->getFullLoaded(true) || stub->getGiftLoaded());
    // A callback left from earlier must be dropped by a failing showFull without being called,
    // which the unchanged count at the end confirms.
    stub->cbFullShow = calls.Callback();
    EXPECT_FALSE(stub->showFull(false, calls.Callback()));
    EXPECT_FALSE(stub->cbFullShow);
    EXPECT_FALSE(stub->showGift(calls.Callback()));
    stub->hideBanner(0);
    EXPECT_FALSE(stub->dicBanner[0].isBNShow);
    EXPECT_EQ(calls.states.size(), 8u) << "shows tell nobody";
}

TEST_F(AdsStubTest, EveryStubHoldsNoAdAndFailsEveryLoadAtOnce) {
    engine::GameObject* object = Create("Stubs");
    ExpectFailsEverything<kalvo::sdk::AdsAdmod>(*object, "admob");
    ExpectFailsEverything<kalvo::sdk::AdsFB>(*object, "fb");
    ExpectFailsEverything<kalvo::sdk::AdsUnity>(*object, "unity");
    ExpectFailsEverything<kalvo::sdk::AdsIron>(*object, "iron");
    ExpectFailsEverything<kalvo::sdk::AdsStart>(*object, "start");
    ExpectFailsEverything<kalvo::sdk::AdsVungle>(*object, "vungle");
    ExpectFailsEverything<kalvo::sdk::AdsMoPub>(*object, "mopub");
}

TEST_F(AdsStubTest, AStubInTheCircleIsPassedOverForTheLiveAdapter) {
    BuildReady();
    // Adapter 0 comes before the live adapter 6, so the load has to get past a failure first. The
    // event ending in 6 shows which adapter served the ad.
    ads->currConfig->fullStepShowCircle = {0, 6};
    ads->reinit();
    StateLog calls;
    ads->loadFull4ThisTurn(false, 5, false, calls.Callback());
    EXPECT_EQ(calls.states, States{AD_State::AD_LOAD_OK});
    EXPECT_TRUE(ads->showFull(false, 5, "x", false, nullptr));
    EXPECT_EQ(Logged("show_ads_full_6"), 1);
}

}  // namespace
}  // namespace ads_test
