/*
 * Test base for rewarded-ad features: it runs the game scene on simulated services and gives tests
 * short calls to drive and inspect it. SetUp installs the process-wide pieces before a scene is
 * built; a test then calls Start, which builds the game and plays past its opening. From there
 * Play and Tap move time and input, while Coins, AdShows, Logged, Shown and TextAt read the
 * outcome. TearDown resets the shared state so that one test does not leak into the next.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "ads/AdsHelper.h"
#include "content/scene/AdsContent.h"
#include "content/scene/GameScene.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/UIController.h"
#include "engine/core/GameTimeClock.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/media/AudioJournal.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "engine/util/Random.h"
#include "platform/Services.h"
#include "platform/SimulatedAdMediation.h"
#include "sdk/FIRhelper.h"
#include "sdk/MutilLanguage.h"
#include "tests/support/EngineFixture.h"

namespace rewards_test {

using kalvo::sdk::AD_State;
using kalvo::sdk::PlayerPrefsUtil;

// The game's scene at 40 frames a second over the simulated ad network, its rewarded unit filled.
class RewardsTest : public testing_support::EngineTest {
protected:
    // One frame lasts 25 ms, so the 3.5 s that Start plays are 140 frames.
    static constexpr float kStep = 1.0f / 40.0f;

    void SetUp() override {
        EngineTest::SetUp();
        scene->SetFixedStep(kStep);
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
        engine::Resources::SetRoot(CROWDRUN_RESOURCES_DIR);
        // The returned handles are kept because NoFill steers the ad network through them, and
        // AdShows and Logged read the journal.
        services = platform::Services::InstallSimulated();
        MutilLanguage::ResetInstance();
        kalvo::sdk::FIRhelper::ResetRunState();
        platform::Services::AttachScene(*scene);
        engine::GameTimeClock::Follow(*scene, kEpochMs);
        engine::AudioJournal::Clear();
        finger = &engine::ScriptedFinger::Install(*scene);
    }

    // The base teardown runs while the test's preferences and services are still installed; the
    // in-memory preferences go last.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Random::Reset();
        kalvo::sdk::FIRhelper::ResetRunState();
        MutilLanguage::ResetInstance();
        platform::Services::Reset();
        engine::Physics::ResetSettings();
        engine::Prefs::Install(nullptr);
    }

    // Builds the scene and lets the start-up preloads fill the ad units and the menu open. Tests
    // named "WithNoAd…" run with an ad network that fills nothing.
    void Start() {
        // The running test's own name is the switch, so renaming a test can change its ad network.
        // This has to be settled before the scene is built, because the preloads happen in the
        // seconds played below.
        if (std::string_view(testing::UnitTest::GetInstance()->current_test_info()->name())
                .starts_with("WithNoAd"))
            NoFill();
        game = content::BuildGameScene(*scene);
        Play(3.5);
    }
    void Play(double seconds) { scene->StepSeconds(seconds); }
    void Tap(const std::string& path) {
        finger->TapElement(path);
        StepFrames(2);
    }
    // Makes the next rewarded ads fail to load.
    void NoFill() {
        // Both steps are needed: the default outcome governs later loads, while clearing the ready
        // flag drops a unit that is already filled.
        services.adMediation->SetDefaultLoad(platform::SimulatedAdMediation::LoadOutcome::NoFill);
        services.adMediation->SetReady(content::kAdsRewardedUnit, false);
    }

    [[nodiscard]] int Coins() const { return game.stats ? game.stats->currentCoins : 0; }
    [[nodiscard]] int AdShows() const { return services.journal->Count("ads", "showRewardedAd"); }
    // Counts analytics calls whose whole argument string equals `name`; a longer string that
    // merely contains it does not count.
    [[nodiscard]] int Logged(std::string_view name) const {
        int count = 0;
        for (const auto& entry : services.journal->Calls("engine_analytics"))
            if (entry.args == name) ++count;
        return count;
    }
    [[nodiscard]] static bool Shown(const engine::GameObject* object) {
        return object && object->activeInHierarchy();
    }
    [[nodiscard]] static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return Shown(object.Get());
    }
    // The object at `path` under `root` (names joined by '/').
    [[nodiscard]] static engine::GameObject* At(const engine::Ref<engine::GameObject>& root,
                                                std::string_view path) {
        // An empty root and an unknown path both end in nullptr, which Shown and TextAt accept.
        engine::Transform* found = root ? root->transform().Find(path) : nullptr;
        return found ? &found->gameObject() : nullptr;
    }
    [[nodiscard]] static std::string TextAt(const engine::Ref<engine::GameObject>& root,
                                            std::string_view path) {
        engine::GameObject* object = At(root, path);
        const auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // Owns every outfit but those listed.
    void OwnAllBut(std::initializer_list<int> missing) {
        // Ownership is saved as one string of equal-width cells, so "head1" and "head10" are
        // padded to the same length. With {5} missing, the string holds 26 cells.
        std::string owned;
        for (int n = 1; n <= 27; ++n) {
            if (std::find(missing.begin(), missing.end(), n) != missing.end()) continue;
            std::string cell = "head" + std::to_string(n);
            cell.resize(PlayerStats::kOutfitCellWidth, PlayerStats::kCellPad);
            owned += cell;
        }
        PlayerPrefsUtil::ItemOwned.Set(owned);
        // A game that is already running has to reload its list; before Start, writing the saved
        // string is enough.
        if (game.stats) game.stats->LoadItemOwned();
    }

    decltype(platform::Services::InstallSimulated()) services;
    engine::ScriptedFinger* finger = nullptr;
    content::GameScene game;
};

}  // namespace rewards_test
