#include <string>
#include <vector>

#include "content/fighters/FighterContent.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/AnimatorController.h"

namespace content::fighters {
namespace {

constexpr std::string_view kSpeedParameter = "Running_Straight_Multiplier";

// One state of the clip table: name (after the prefix), length in seconds, looping, and the events
// at their times.
struct ClipSpec {
    std::string_view state;
    float length;
    bool loop;
    std::vector<engine::AnimationEvent> events;
};

engine::AnimationEvent At(float time, std::string_view function, engine::MethodArg arg = {}) {
    return {time, std::string(function), std::move(arg)};
}

// The shooting events of each hero weapon's Shoot1 and ShowOff clips (fired by the animation event
// handler on the hero's model).
struct WeaponEvents {
    std::string_view prefix;
    std::vector<engine::AnimationEvent> shoot;
    std::vector<engine::AnimationEvent> showOff;
};

std::vector<WeaponEvents> HeroWeaponEvents() {
    return {
        {"Rifle_",
         {At(0.05f, "PlayRifleGunSound"), At(0.15f, "PlayRifleGunFX"), At(0.25f, "PlayRifleGunFX")},
         {At(0.6f, "ShowOffRifle"), At(0.75f, "ShowOffRifle")}},
        {"SMG_",
         {At(0.05f, "PlaySMGFX"), At(0.15f, "PlaySMGFX"), At(0.25f, "PlaySMGFX")},
         {At(0.6f, "PlaySMGFX")}},
        {"Laser_",
         {At(0.1f, "PlayLaserFX"), At(0.5f, "TurnOffLaser")},
         {At(0.5f, "PlayLaserShowOff"), At(1.2f, "TurnOffLaser")}},
        {"Shotgun_", {At(0.2f, "PlayShotgunFX", 0)}, {At(0.7f, "PlayShotgunFX", 1)}},
        {"Flame_",
         {At(0.05f, "PlayFlameThrowerFX"), At(0.55f, "TurnOffFlameThrowerFX")},
         {At(0.5f, "PlayFlameThrowerFX"), At(1.2f, "TurnOffFlameThrowerFX")}},
        {"Sniper_", {At(0.35f, "PlaySniperFX")}, {At(0.8f, "PlaySniperShowOff")}},
    };
}

// The movement clips every fighter shares (lengths in seconds).
std::vector<ClipSpec> MovementClips() {
    return {
        {"Idle", 1.6f, true, {}},
        {"Run", 0.66f, true, {}},
        {"Flip", 0.9f, false, {}},
        {"Dance", 2.4f, true, {}},
    };
}

// Registers `prefix` + each clip under `owner`/…, adds its states to `layer`.
void AddClips(engine::AnimatorLayer& layer, std::string_view owner, std::string_view prefix,
              const std::vector<ClipSpec>& clips) {
    for (const ClipSpec& spec : clips) {
        const std::string state = std::string(prefix) + std::string(spec.state);
        engine::AnimationClip clip;
        clip.name = std::string(owner) + "/" + state;
        clip.length = spec.length;
        clip.loop = spec.loop;
        clip.events = spec.events;
        engine::AnimationClipTable::Register(clip);
        engine::AnimatorState animatorState;
        animatorState.name = state;
        animatorState.clip = clip.name;
        if (spec.state == "Run") animatorState.speedParameter = std::string(kSpeedParameter);
        layer.states.push_back(std::move(animatorState));
    }
}

engine::AnimatorController Controller(std::string_view name, engine::AnimatorLayer layer) {
    engine::AnimatorController controller;
    controller.name = std::string(name);
    controller.parameters.push_back(
        {std::string(kSpeedParameter), engine::AnimatorParameterType::Float, 1.0f});
    controller.layers.push_back(std::move(layer));
    return controller;
}

void RegisterHero() {
    engine::AnimatorLayer layer;
    layer.defaultState = "Rifle_Idle";
    for (const WeaponEvents& weapon : HeroWeaponEvents()) {
        std::vector<ClipSpec> clips = MovementClips();
        clips.push_back({"Shoot1", 0.5f, true, weapon.shoot});
        clips.push_back({"ShowOff", 1.5f, false, weapon.showOff});
        AddClips(layer, "Hero", weapon.prefix, clips);
    }
    engine::AnimatorControllerTable::Register(Controller(kHeroController, std::move(layer)));
}

void RegisterBoss() {
    engine::AnimatorLayer layer;
    layer.defaultState = "Dual_Pistol_Idle";
    for (std::string_view prefix : {"Dual_Pistol_", "Rifle_", "Gatling_", "Nova_", "Bazooka_", "Canon_"}) {
        std::vector<ClipSpec> clips = MovementClips();
        clips.push_back({"Shoot1", 0.6f, true, {}});
        clips.push_back({"Shoot2", 1.2f, true, {}});
        AddClips(layer, "Boss", prefix, clips);
    }
    AddClips(layer, "Boss", "", {{"Boss_Dead", 1.8f, false, {}}});
    engine::AnimatorControllerTable::Register(Controller(kBossController, std::move(layer)));
}

// Castle troopers and crowd members share the state names; only members fire the pistol events.
void RegisterTroops() {
    engine::AnimatorLayer trooper;
    trooper.defaultState = "Idle";
    std::vector<ClipSpec> trooperClips = MovementClips();
    trooperClips.push_back({"Shoot1", 0.7f, true, {}});
    trooperClips.push_back({"Shoot2", 0.9f, true, {}});
    AddClips(trooper, "Trooper", "", trooperClips);
    engine::AnimatorControllerTable::Register(Controller(kTrooperController, std::move(trooper)));

    engine::AnimatorLayer member;
    member.defaultState = "Idle";
    std::vector<ClipSpec> memberClips = MovementClips();
    memberClips.push_back({"Shoot1", 0.7f, true, {At(0.2f, "PlayPistolFX")}});
    memberClips.push_back({"Shoot2", 0.9f, true, {At(0.2f, "PlayPistolFX"), At(0.55f, "PlayPistolFX")}});
    AddClips(member, "Troop", "", memberClips);
    engine::AnimatorControllerTable::Register(Controller(kMemberController, std::move(member)));
}

}  // namespace

void RegisterFighterAnimations() {
    RegisterHero();
    RegisterBoss();
    RegisterTroops();
}

}  // namespace content::fighters
