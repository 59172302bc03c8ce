/*
 * Turns two fixed tables, the hero's weapons and the head items, into templates keyed by skin
 * path. Each registered factory keeps a copy of its table entry and builds a fresh object tree
 * from it when the template is built. The hero's weapon list is read back from the registry
 * through the same paths, so registration has to come first; the list function sees to that
 * itself.
 */
#include <string>
#include <vector>

#include "battle/FlameThrowerBullet.h"
#include "battle/HeadHolderSlot.h"
#include "content/effects/EffectsContent.h"
#include "content/fighters/FighterContent.h"
#include "core/WeaponInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"

namespace content::fighters {
namespace {

// Has to equal the clip prefix in the FlameThrower row of Weapons(): BuildWeapon recognises the
// weapon by it, and a mismatch leaves the weapon without its flame collider.
constexpr std::string_view kFlameClipPrefix = "Flame_";
// How far the flame reaches ahead of the muzzle, in world units: from the hero in the bonus arena
// across to the enemies' stop line.
constexpr float kFlameReach = 22.0f;

// Registration and lookup both build their key here, so the two can't drift apart.
std::string SkinPath(std::string_view name) {
    return std::string(HeadHolderSlot::kSkinsFolder) + std::string(name);
}

// The flamethrower's flame, shown while it burns: a trigger reaching a few units ahead whose stay
// contacts burn bonus enemies' bodies (on the flame's layer, which reaches only those bodies).
void AddFlame(engine::GameObject& effect) {
    effect.SetActive(false);
    effect.SetLayer(kFlameLayer);
    auto* flame = effect.AddComponent<engine::BoxCollider>();
    flame->size = {1.5f, 1.5f, kFlameReach};
    // Half the reach puts the near end at the muzzle effect: a 22 unit box centred at z 11 covers
    // z 0 to 22.
    flame->center = {0.0f, 0.0f, kFlameReach / 2.0f};
    flame->isTrigger = true;
    effect.AddComponent<FlameThrowerBullet>();
}

// A weapon model: child 0 the shotgun's aim, child 1 the muzzle holder whose child 0 is the muzzle
// point and child 1 the muzzle effect.
engine::GameObject* BuildWeapon(engine::Scene& scene, const WeaponSpec& spec) {
    engine::GameObject* root = scene.CreateGameObject("Weapon_" + std::string(spec.weaponName));
    auto* info = root->AddComponent<WeaponInfo>();
    info->id = spec.id;
    info->damage = spec.damage;
    info->weaponName = std::string(spec.weaponName);
    info->animationName = std::string(spec.animationName);
    root->AddComponent<engine::MeshFilter>()->SetMesh({std::string(spec.weaponName)});
    root->AddComponent<engine::MeshRenderer>();
    // The creation order fixes the child indices, so "Aim" has to come before "Muzzle", and
    // "MuzzlePoint" before "MuzzleFX".
    scene.CreateGameObject("Aim", &root->transform());
    engine::GameObject* muzzle = scene.CreateGameObject("Muzzle", &root->transform());
    scene.CreateGameObject("MuzzlePoint", &muzzle->transform())->SetActive(false);
    engine::GameObject* effect = scene.CreateGameObject("MuzzleFX", &muzzle->transform());
    effect->AddComponent<engine::ParticleSystem>();
    if (spec.animationName == kFlameClipPrefix) AddFlame(*effect);
    return root;
}

engine::GameObject* BuildHeadItem(engine::Scene& scene, std::string_view id) {
    engine::GameObject* root = scene.CreateGameObject(std::string(id));
    root->AddComponent<engine::MeshFilter>()->SetMesh({std::string(id)});
    root->AddComponent<engine::MeshRenderer>();
    return root;
}

}  // namespace

// In each row the id equals the position and the damage is ten times the id: Vector, at index 7,
// has 70. Clip prefixes may repeat, as with Uzi and Vector, so they don't identify a weapon.
const std::vector<WeaponSpec>& Weapons() {
    static const std::vector<WeaponSpec> weapons = {
        {"AK47Classic", "Rifle_", 0, 0},   {"Uzi", "SMG_", 1, 10},
        {"Shotgun", "Shotgun_", 2, 20},    {"Laser", "Laser_", 3, 30},
        {"FlameThrower", "Flame_", 4, 40}, {"Sniper", "Sniper_", 5, 50},
        {"M4Laser", "Laser_", 6, 60},      {"Vector", "SMG_", 7, 70},
    };
    return weapons;
}

const std::vector<std::string_view>& HeadItems() {
    static const std::vector<std::string_view> items = {
        "head1",  "head2",  "head3",  "head4",  "head5",  "head6",  "head7",  "head8",  "head9",
        "head10", "head11", "head12", "head13", "head14", "head15", "head16", "head17", "head18",
        "head19", "head20", "head21", "head22", "head23", "head24", "head25", "head26", "head27"};
    return items;
}

void RegisterFighterSkins() {
    // The factory outlives this loop, so it captures the row by value; the views inside still
    // point at string literals, which last for the whole program.
    for (const WeaponSpec& spec : Weapons())
        engine::TemplateRegistry::Register(SkinPath(spec.weaponName),
                                           [spec](engine::Scene& scene) { return BuildWeapon(scene, spec); });
    for (std::string_view id : HeadItems())
        engine::TemplateRegistry::Register(SkinPath(id),
                                           [id](engine::Scene& scene) { return BuildHeadItem(scene, id); });
}

std::vector<WeaponTemplate> HeroWeaponList() {
    // The first weapon stands for the whole set, since RegisterFighterSkins registers both tables
    // in one go.
    if (!engine::TemplateRegistry::Contains(SkinPath(Weapons().front().weaponName))) RegisterFighterSkins();
    std::vector<WeaponTemplate> list;
    for (const WeaponSpec& spec : Weapons())
        list.push_back(
            {std::string(spec.weaponName), engine::TemplateRegistry::Load(SkinPath(spec.weaponName))});
    return list;
}

}  // namespace content::fighters
