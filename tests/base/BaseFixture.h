/*
 * Gives the base tests a complete game scene whose saved values live in memory and whose phone
 * services are simulated. SetUp prepares global state only; a test then stores any values it wants
 * and calls Build or BuildAndOpenBase, and the accessors may be used only after that, because they
 * dereference objects the build creates. Actions go in through Press and SetCoins, and results are
 * read from the scene, the stored preferences or the services' call journal. TearDown undoes the
 * global state, so one test's values do not reach the next.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/BuildingPanel.h"
#include "base/BuildingSystem.h"
#include "base/PlayerBuilding.h"
#include "base/ScrollAndPinch.h"
#include "content/scene/GameScene.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/physics/Physics.h"
#include "platform/Services.h"
#include "sdk/FIRhelper.h"
#include "sdk/MutilLanguage.h"
#include "tests/support/EngineFixture.h"

namespace base_test {

using kalvo::sdk::PlayerPrefsUtil;

// The game's scene on a fresh in-memory store with simulated phone services. `Build` creates it,
// so a test may store values first (as a saved game would hold them).
class BaseTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // At 40 frames per simulated second, tests write times as 40 times the seconds.
        scene->SetFixedStep(1.0f / 40.0f);
        // Installed before any scene is built, since loading reads the stored record.
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
        engine::Resources::SetRoot(CROWDRUN_RESOURCES_DIR);
        services = platform::Services::InstallSimulated();
        MutilLanguage::ResetInstance();
        kalvo::sdk::FIRhelper::ResetRunState();
        // A static flag that would otherwise keep its value from an earlier test in the same
        // process.
        PlayerBuilding::isCheckPlaygame = false;
    }

    void TearDown() override {
        // The engine fixture goes first, while the services and the store are still installed, so
        // anything it destroys can still reach them.
        EngineTest::TearDown();
        kalvo::sdk::FIRhelper::ResetRunState();
        MutilLanguage::ResetInstance();
        platform::Services::Reset();
        engine::Physics::ResetSettings();
        engine::Prefs::Install(nullptr);
    }

    // Builds the scene and runs its first frame.
    void Build() {
        // The finger is installed on the scene before the game is built into it.
        finger = &engine::ScriptedFinger::Install(*scene);
        game = content::BuildGameScene(*scene);
        StepFrames(1);
    }

    // Builds the scene and shows the base as the menu's base button does, panel included.
    void BuildAndOpenBase() {
        Build();
        game.ui->OpenBuildingScene();
        StepFrames(110);  // the clouds' 2 s and the panel's 0.5 s
    }

    [[nodiscard]] BuildingSystem& system() const { return *game.base; }
    [[nodiscard]] PlayerBuilding& base() const { return *game.base->playerBuilding; }
    [[nodiscard]] BuildingPanel& panel() const { return *game.base->buildingPanel; }
    // Dereferences the lookup directly, so the type must be one the loaded base has; the tests use
    // 0 to 4.
    [[nodiscard]] BuildingInfo& tower(int type) const { return *base().BuildingOfType(type); }

    // Sets the field directly and does not go through AddCoins, so a test that needs the record
    // updated saves it itself.
    void SetCoins(int coins) const { game.stats->currentCoins = coins; }
    [[nodiscard]] int coins() const { return game.stats->currentCoins; }

    // Analytics event names sent so far, in order.
    [[nodiscard]] std::vector<std::string> Events() const {
        std::vector<std::string> names;
        // The event name is what precedes the first comma of the arguments; without a comma the
        // whole text is taken.
        for (const auto& entry : services.journal->Calls("engine_analytics"))
            names.push_back(entry.args.substr(0, entry.args.find(',')));
        return names;
    }
    [[nodiscard]] bool Sent(const std::string& event) const {
        for (const std::string& name : Events())
            if (name == event) return true;
        return false;
    }

    // Calls the button's action directly instead of moving the finger, so it works whether or not
    // the button is on screen. A failed ASSERT ends only this function, not the calling test.
    static void Press(const engine::Ref<engine::GameObject>& button) {
        ASSERT_TRUE(button);
        auto* press = button->GetComponent<ButtonController>();
        ASSERT_TRUE(press && press->CallFunc) << button->name() << " has no action";
        press->CallFunc();
    }

    [[nodiscard]] static std::string TextOf(const engine::Ref<engine::GameObject>& root, const char* part) {
        engine::Transform* found = root ? root->transform().Find(part) : nullptr;
        auto* text = found ? found->gameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : std::string("<none>");
    }

    // Asks for activity in the hierarchy, so an active object under a hidden parent counts as not
    // shown, as does an empty reference.
    [[nodiscard]] static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeInHierarchy();
    }

    platform::SimulatedServices services;
    engine::ScriptedFinger* finger = nullptr;
    content::GameScene game;
};

}  // namespace base_test
