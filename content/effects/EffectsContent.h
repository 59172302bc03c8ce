#pragma once

#include <string_view>

#include <glm/glm.hpp>

class CharactersDeathFX;
class EnemyAnimationEvent;
class EnemyColliderHandle;
class PoolingBullet;

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

// The fighters' effects as content: the bullet layers, the bullet, rocket, burst, blood, prop and
// pickup templates, the scene's bullet pools and the parts that characters carry (death effect, enemy
// hit box with its blood splash). Main thread.
namespace content::effects {

// Layers of bullets; bullets never touch bullets.
inline constexpr int kEnemyBulletLayer = 13;
inline constexpr int kAllyBulletLayer = 14;

// Resource paths of the templates.
inline constexpr std::string_view kBulletPath = "Effects/Bullet";          // pool 1, YELLOW
inline constexpr std::string_view kBulletBluePath = "Effects/BulletBlue";  // pool 2, BLUE
inline constexpr std::string_view kBulletPinkPath = "Effects/BulletPink";  // pool 3, PINK
inline constexpr std::string_view kBulletRedPath = "Effects/BulletRed";    // unpooled shots, RED
inline constexpr std::string_view kBulletBigPath = "Effects/BulletBig";    // BIG, stopped by enemy bodies
inline constexpr std::string_view kSniperBulletPath = "Effects/SniperBullet";
inline constexpr std::string_view kRocketPath = "Effects/Rocket";  // rockets and cannon shells
inline constexpr std::string_view kDeathBurstPath = "Effects/DeathBurst";
inline constexpr std::string_view kBossExplosionPath = "Effects/BossExplosion";
inline constexpr std::string_view kHammerPath = "Effects/Hammer";
inline constexpr std::string_view kSwordPath = "Effects/Sword";
inline constexpr std::string_view kDiamondPath = "Effects/Diamond";
inline constexpr std::string_view kCoinPath = "Effects/Coin";
inline constexpr std::string_view kKingDustPath = "Effects/KingDust";

// Names of the shared materials of the death bursts, per kind (own renderer, first child's).
inline constexpr std::string_view kNeutralBurstMaterial1 = "DeathNeutral1";
inline constexpr std::string_view kNeutralBurstMaterial2 = "DeathNeutral2";
inline constexpr std::string_view kAlliedBurstMaterial1 = "DeathAllied1";
inline constexpr std::string_view kAlliedBurstMaterial2 = "DeathAllied2";
inline constexpr std::string_view kEnemyBurstMaterial1 = "DeathEnemy1";
inline constexpr std::string_view kEnemyBurstMaterial2 = "DeathEnemy2";
inline constexpr std::string_view kKingDustMaterial = "KingDust";

// Names of the parts of an enemy hit box.
inline constexpr std::string_view kHitBoxName = "HitBox";
inline constexpr std::string_view kBloodSplashName = "BloodFX";

// Names the two bullet layers and keeps bullets from touching each other. A slot already named
// otherwise is left alone (with a debug line). Safe to call again.
void ConfigureBulletLayers();

// Registers every effect template above. Safe to call again.
void RegisterEffectTemplates();

// Creates the scene's bullet pools "PoolingBullet" under `parent`, with the three pool templates;
// layers and templates are set up first. The pools fill when the object is first active.
PoolingBullet* CreateBulletPool(engine::Scene& scene, engine::Transform* parent = nullptr);

// Gives a character its death effect: the burst and its six materials; with `boss`, also the
// explosion, the hammer, the sword and the diamond.
CharactersDeathFX* AddDeathFX(engine::GameObject& character, bool boss = false);

// Gives an enemy or boss its hit box: a child "HitBox" with a capsule trigger of `radius` and
// `height` standing on the character's origin, the `EnemyColliderHandle`, and its blood splash child
// "BloodFX".
EnemyColliderHandle* AddEnemyHitBox(engine::Scene& scene, engine::GameObject& enemy, float radius = 0.4f,
                                    float height = 1.8f);

// A child "BloodFX" of `parent` whose particle system is a blood splash (played on request).
engine::GameObject* AddBloodSplash(engine::Scene& scene, engine::GameObject& parent);

// A muzzle point: a child `name` of `parent` at a local position and turn (degrees), whose first child
// "MuzzleFlash" has the flash's particle system (played on request).
engine::GameObject* AddMuzzlePoint(engine::Scene& scene, engine::GameObject& parent, std::string_view name,
                                   const glm::vec3& localPosition,
                                   const glm::vec3& localEuler = glm::vec3(0.0f));

// Gives a trooper's model (the object of its animator) the receiver of its gunfire events: an
// `EnemyAnimationEvent` with a rifle muzzle point "FirePointRifle" in front of the chest, from which
// its rifle and shotgun fire.
EnemyAnimationEvent* AddTrooperGunfire(engine::Scene& scene, engine::GameObject& model);

}  // namespace content::effects
