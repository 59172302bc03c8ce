#pragma once

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdsHelper.h"
#include "ads/AdsMax.h"
#include "ads/AdsStubs.h"
#include "engine/core/GameTimeClock.h"
#include "engine/data/Prefs.h"
#include "engine/util/Clock.h"
#include "engine/util/MainThreadDispatcher.h"
#include "platform/Services.h"
#include "platform/SimulatedAdMediation.h"
#include "sdk/FIRhelper.h"
#include "sdk/SdkUtil.h"
#include "tests/support/EngineFixture.h"

namespace ads_test {

using kalvo::sdk::AD_State;
using kalvo::sdk::AdCallBack;
using kalvo::sdk::AdsHelper;
using kalvo::sdk::AdsMax;
using ShowScript = platform::SimulatedAdMediation::ShowScript;
using LoadOutcome = platform::SimulatedAdMediation::LoadOutcome;

inline constexpr const char* kFull = "unit-full";
inline constexpr const char* kSplash = "unit-splash-open";  // long enough for the splash rule
inline constexpr const char* kGift = "unit-gift";
inline constexpr const char* kBanner = "unit-banner";

// Records every state a callback receives, with the thread it came on.
struct StateLog {
    std::vector<AD_State> states;
    std::vector<std::thread::id> threads;

    AdCallBack Callback() {
        return [this](AD_State state) {
            states.push_back(state);
            threads.push_back(std::this_thread::get_id());
        };
    }
    [[nodiscard]] int Count(AD_State state) const {
        return static_cast<int>(std::count(states.begin(), states.end(), state));
    }
};

// An adapter whose holdings and show answers the test decides; it keeps every show callback.
class FakeAdapter final : public kalvo::sdk::AdsStub {
public:
    bool fullHeld = false;
    bool giftHeld = false;
    // False: says it holds an ad, then shows none.
    bool showWorks = true;
    std::vector<AdCallBack> fullShows, giftShows;
    int fullLoads = 0;
    int giftLoads = 0;
    int bannerShows = 0;

    [[nodiscard]] std::string getname() override { return "fake"; }
    [[nodiscard]] bool getFullLoaded(bool /*isSplashAds*/) override { return fullHeld; }
    [[nodiscard]] bool getGiftLoaded() override { return giftHeld; }
    void loadFull(bool /*isSplashAds*/, AdCallBack cb) override {
        ++fullLoads;
        kalvo::sdk::SendAdState(cb, fullHeld ? AD_State::AD_LOAD_OK : AD_State::AD_LOAD_FAIL);
    }
    void loadGift(AdCallBack cb) override {
        ++giftLoads;
        kalvo::sdk::SendAdState(cb, giftHeld ? AD_State::AD_LOAD_OK : AD_State::AD_LOAD_FAIL);
    }
    bool showFull(bool /*isSplashAds*/, AdCallBack cb) override {
        if (!fullHeld || !showWorks) return false;
        fullShows.push_back(std::move(cb));
        return true;
    }
    bool showGift(AdCallBack cb) override {
        if (!giftHeld || !showWorks) return false;
        giftShows.push_back(std::move(cb));
        return true;
    }
    bool showBanner(int type, int pos, AdCallBack cb) override {
        ++bannerShows;
        return AdsStub::showBanner(type, pos, std::move(cb));
    }
};

// A fresh world for the ads: an in-memory store, fresh simulated services pumped each frame, and
// the wall clock following game time from 2026-01-01 00:00 UTC (fixed step 1/32 s).
class AdsTest : public testing_support::EngineTest {
protected:
    struct Options {
        bool fullLoadStart = false;
        bool giftLoadStart = false;
        bool loadWhenClose = false;
        std::string splashId = kSplash;
        bool withStub = true;
        // Fake adapters registered under ids 1, 2 and 3 (none by default).
        int fakes = 0;
    };

    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
        sim = platform::Services::InstallSimulated();
        kalvo::sdk::FIRhelper::ResetRunState();
        kalvo::sdk::SdkUtil::ForgetAndroidBuildVersion();
        platform::Services::AttachScene(*scene);
        engine::GameTimeClock::Follow(*scene, kEpochMs);
        engine::Clock::SetUtcOffsetMinutes(0);
    }

    void TearDown() override {
        EngineTest::TearDown();
        platform::Services::Reset();
        engine::MainThreadDispatcher::Main().Clear();
        kalvo::sdk::FIRhelper::ResetRunState();
        engine::Prefs::Install(nullptr);
    }

    // The scheduler with the live adapter (id 6) and a stub (id 0) on one object, created together.
    AdsHelper* Build(const Options& options) {
        engine::Scene::ConstructionScope scope(*scene);
        engine::GameObject* object = Create("AdsHelper");
        ads = object->AddComponent<AdsHelper>();
        ads->isFullLoadStart = options.fullLoadStart;
        ads->isGiftLoadStart = options.giftLoadStart;
        ads->isFullLoadWhenClose = ads->isGiftLoadWhenClose = options.loadWhenClose;
        ads->typeShowAnd = 1;
        if (options.withStub) {
            auto* stub = object->AddComponent<kalvo::sdk::AdsAdmod>();
            stub->advhelper = ads;
            ads->adsAdmob = stub;
        }
        engine::Ref<kalvo::sdk::AdsBase>* fakeFields[] = {&ads->adsFb, &ads->adsUnity, &ads->adsIron};
        fakes.clear();
        for (int i = 0; i < options.fakes && i < 3; ++i) {
            auto* fake = object->AddComponent<FakeAdapter>();
            fake->adsType = i + 1;
            fake->advhelper = ads;
            *fakeFields[i] = fake;
            fakes.push_back(fake);
        }
        max = object->AddComponent<AdsMax>();
        max->adsType = 6;
        max->advhelper = ads;
        max->android_app_id = "key";
        max->android_bn_id = kBanner;
        max->android_full_id = kFull;
        max->android_splash_id = options.splashId;
        max->android_gift_id = kGift;
        ads->adsApplovinMax = max;
        return ads;
    }
    AdsHelper* Build() { return Build(Options{}); }

    // Builds, starts the SDK and fills the interstitial and rewarded units.
    AdsHelper* BuildReady() { return BuildReady(Options{}); }
    AdsHelper* BuildReady(const Options& options) {
        Build(options);
        Play(0.5);
        sim.adMediation->SetReady(kFull);
        sim.adMediation->SetReady(kGift);
        return ads;
    }

    void Play(double seconds) { scene->StepSeconds(seconds); }
    static engine::Prefs& prefs() { return engine::Prefs::Installed(); }
    [[nodiscard]] int Calls(std::string_view call) const { return sim.journal->Count("ads", call); }
    // How often the analytics event `name` was raised.
    [[nodiscard]] int Logged(std::string_view name) const {
        int count = 0;
        for (const auto& entry : sim.journal->Calls("engine_analytics"))
            if (entry.args == name) ++count;
        return count;
    }

    platform::SimulatedServices sim;
    // Orders the interstitial (and rewarded) circle and fallback lists by adapter id.
    void UseFullOrder(std::vector<int> circle, std::vector<int> fallback = {}) {
        ads->currConfig->fullStepShowCircle = std::move(circle);
        ads->currConfig->fullStepShowRe = std::move(fallback);
        ads->reinit();
    }
    void UseGiftOrder(std::vector<int> circle, std::vector<int> fallback = {}) {
        ads->currConfig->giftStepShowCircle = std::move(circle);
        ads->currConfig->giftStepShowRe = std::move(fallback);
        ads->reinit();
    }

    AdsHelper* ads = nullptr;
    AdsMax* max = nullptr;
    std::vector<FakeAdapter*> fakes;
};

}  // namespace ads_test
