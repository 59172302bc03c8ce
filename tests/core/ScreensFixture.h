/*
 * Light test base for screens that are built by hand instead of from the full game scene. SetUp
 * swaps in empty in-memory preferences and simulated services and clears run-wide state; TearDown
 * clears it again after the base has finished. PlainPopup supplies the smallest popup a
 * PopupManager can be given.
 */
#pragma once

#include <memory>

#include "core/BasePopup.h"
#include "core/ButtonController.h"
#include "core/PopupManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/data/Prefs.h"
#include "platform/Services.h"
#include "sdk/FIRhelper.h"
#include "sdk/MutilLanguage.h"
#include "tests/support/EngineFixture.h"

namespace screens_test {

// A fresh scene with in-memory save data and simulated services.
class ScreensTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
        services = platform::Services::InstallSimulated();
        MutilLanguage::ResetInstance();
        kalvo::sdk::FIRhelper::ResetRunState();
    }
    void TearDown() override {
        EngineTest::TearDown();
        kalvo::sdk::FIRhelper::ResetRunState();
        MutilLanguage::ResetInstance();
        engine::Prefs::Install(nullptr);
    }

    // A popup template of kind `id` building a root named `name` with a `BasePopup`.
    static PopupTemplate PlainPopup(int id, std::string name) {
        // The lambda captures the id and name by value, because the template builds its popup
        // later, when this call's arguments are gone.
        return {id, engine::Template("Popups/" + name, [id, name](engine::Scene& scene) {
                    engine::GameObject* root = scene.CreateGameObject(name);
                    root->AddComponent<BasePopup>()->id = id;
                    return root;
                })};
    }

    // Keeps the handles of the simulated services for the length of the test.
    decltype(platform::Services::InstallSimulated()) services;
};

}  // namespace screens_test
