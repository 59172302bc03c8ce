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
         {At(0.05f, "PlayFlameThrowerFX"), At(0.45f, "TurnOffFlameThrowerFX")},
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

// The gunfire events of each boss gun's Shoot1 and Shoot2 clips (fired by the enemy animation events
// on the boss's model). The launchers shoot only through Shoot2, the other guns only through Shoot1.
struct BossGunEvents {
    std::string_view prefix;
    std::vector<engine::AnimationEvent> shoot1;
    std::vector<engine::AnimationEvent> shoot2;
};

std::vector<BossGunEvents> BossGunfire() {
    return {
        {"Dual_Pistol_", {At(0.1f, "PlayDualHandGun1"), At(0.4f, "PlayDualHandGun2")}, {}},
        {"Rifle_",
         {At(0.05f, "PlayRifleGunSound"), At(0.2f, "PlayRifleGunFX"), At(0.35f, "PlayRifleGunFX")},
         {}},
        {"Gatling_",
         {At(0.05f, "PlayMachineGunFX"), At(0.2f, "PlayMachineGunFX"), At(0.35f, "PlayMachineGunFX"),
          At(0.5f, "PlayMachineGunFX")},
         {}},
        {"Nova_", {At(0.25f, "PlayShotGunFX")}, {}},
        {"Bazooka_", {}, {At(0.5f, "PlayRocketFX")}},
        {"Canon_", {}, {At(0.5f, "PlayCanonGunFX")}},
    };
}

void RegisterBoss() {
    engine::AnimatorLayer layer;
    layer.defaultState = "Dual_Pistol_Idle";
    for (const BossGunEvents& gun : BossGunfire()) {
        std::vector<ClipSpec> clips = MovementClips();
        clips.push_back({"Shoot1", 0.6f, true, gun.shoot1});
        clips.push_back({"Shoot2", 1.2f, true, gun.shoot2});
        AddClips(layer, "Boss", gun.prefix, clips);
    }
    // The boss falls, and its death effect and rewards follow before the fall ends.
    AddClips(layer, "Boss", "", {{"Boss_Dead", 1.8f, false, {At(kBossDeadEventTime, "PlayDeadFX")}}});
    engine::AnimatorControllerTable::Register(Controller(kBossController, std::move(layer)));
}

// Castle troopers and crowd members share the state names; troopers fire a rifle (Shoot1) and a
// shotgun (Shoot2) through the enemy animation events, members a pistol through the allies' events.
void RegisterTroops() {
    engine::AnimatorLayer trooper;
    trooper.defaultState = "Idle";
    std::vector<ClipSpec> trooperClips = MovementClips();
    trooperClips.push_back(
        {"Shoot1",
         0.7f,
         true,
         {At(0.1f, "PlayRifleGunSound"), At(0.3f, "PlayRifleGunFX"), At(0.5f, "PlayRifleGunFX")}});
    trooperClips.push_back({"Shoot2", 0.9f, true, {At(0.3f, "PlayShotGunFX")}});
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
