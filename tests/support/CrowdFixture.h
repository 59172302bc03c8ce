#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "battle/CharacterAnimator.h"
#include "content/crowd/CrowdContent.h"
#include "core/AudioManager.h"
#include "core/GameMaster.h"
#include "core/UIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/media/AudioJournal.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Physics.h"
#include "runner/AlliesController.h"
#include "runner/AlliesMovement.h"
#include "runner/AllyStatus.h"
#include "sdk/FIRhelper.h"
#include "tests/support/RunnerFixture.h"

namespace testing_support {

// An animator that records what the crowd asked of it.
class RecordingAnimator final : public CharacterAnimator {
public:
    int idles = 0;
    int runs = 0;
    float runMultiplier = 0.0f;
    void OnIdleTrigger(bool) override { ++idles; }
    void OnRunTrigger(bool) override { ++runs; }
    void ChangeAnimationSpeedMultiplier(AnimationSpeedMultiplier, float multiplier) override {
        runMultiplier = multiplier;
    }
};

// A fresh scene (1/40 s, in-memory save data) with the game-state controller, a sound player, the
// crowd root of the content (its hero created at the first frame) and a scripted finger. The
// crowd's layers are configured; other layer pairs all collide.
class CrowdTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        engine::Physics::ResetSettings();
        engine::AudioJournal::Clear();
        kalvo::sdk::FIRhelper::ResetRunState();
        GameMaster::isTurnOnAudio = true;
        {
            engine::Scene::ConstructionScope scope(*scene);
            engine::GameObject* controller = scene->CreateGameObject("GameController");
            master = controller->AddComponent<GameMaster>();
            ui = controller->AddComponent<UIController>();
            master->uiController = ui;
            engine::GameObject* sound = scene->CreateGameObject("AudioManager");
            audio = sound->AddComponent<AudioManager>();
            audio->musicSource =
                scene->CreateGameObject("Music", &sound->transform())->AddComponent<engine::AudioSource>();
            audio->soundSource =
                scene->CreateGameObject("Sound", &sound->transform())->AddComponent<engine::AudioSource>();
        }
        crowd = content::crowd::CreateCrowd(*scene, *master);
        movement = master->alliesMovement.Get();
        finger = &engine::ScriptedFinger::Install(*scene);
    }

    void TearDown() override {
        RunnerTest::TearDown();
        engine::Physics::ResetSettings();
        engine::AudioJournal::Clear();
        kalvo::sdk::FIRhelper::ResetRunState();
    }

    // The first frame (the hero is created) and the run started without the tap.
    void StartRun() {
        StepFrames(1);
        master->gameStates = GAME_STATES::INGAME;
    }

    [[nodiscard]] engine::GameObject* Hero() const {
        return crowd->AlliesCrowd.empty() ? nullptr : crowd->AlliesCrowd.front().Get();
    }

    // A neutral soldier of the content at a world position, standing free (not in the crowd).
    engine::GameObject* Neutral(const glm::vec3& position, const std::string& name = "NeutralSoldier") {
        engine::GameObject* soldier =
            engine::Instantiate(engine::TemplateRegistry::Load(content::crowd::kNeutralSoldierPath), position,
                                glm::quat(1, 0, 0, 0));
        soldier->SetName(name);
        return soldier;
    }

    // A neutral soldier made a member at once (as a gatherer would), at a world position.
    engine::GameObject* Member(const glm::vec3& position, const std::string& name = "Member") {
        engine::GameObject* soldier = Neutral(position, name);
        soldier->transform().Find("Gatherer")->gameObject().SetActive(false);
        soldier->transform().GetChild(0)->gameObject().SetLayer(content::crowd::kAllyCharacterLayer);
        soldier->transform().SetParent(&crowd->transform(), true);
        crowd->UpdateAllCrowdData();
        return soldier;
    }

    // Replaces the animator of `member` by a recording one and rebuilds the crowd's lists.
    RecordingAnimator* RecordAnimator(engine::GameObject* member) {
        for (CharacterAnimator* animator : member->GetComponents<CharacterAnimator>())
            engine::Destroy(animator);
        auto* recorder = member->AddComponent<RecordingAnimator>();
        crowd->UpdateCrowdMembers();
        return recorder;
    }

    // Names of the crowd's members in list order.
    [[nodiscard]] std::vector<std::string> MemberNames() const {
        std::vector<std::string> names;
        for (const auto& member : crowd->AlliesCrowd)
            names.push_back(member ? member->name() : "(none)");
        return names;
    }

    // Requests of the sound player for `clip` with this journal action ("Play", "PlayOneShot", "Stop").
    [[nodiscard]] static int AudioCount(std::string_view action, std::string_view clip = {}) {
        int count = 0;
        for (const auto& entry : engine::AudioJournal::WithAction(action))
            if (clip.empty() || entry.clip == clip) ++count;
        return count;
    }

    GameMaster* master = nullptr;
    UIController* ui = nullptr;
    AudioManager* audio = nullptr;
    AlliesController* crowd = nullptr;
    AlliesMovement* movement = nullptr;
    engine::ScriptedFinger* finger = nullptr;
};

}  // namespace testing_support
