/*
 * Stages a fighter's death: the model is hidden, a painted burst plays, the hit box goes off, and
 * after a delay the body returns to the enemy pool or is destroyed. A flag lets this run once per
 * activation and is cleared on enabling, so a pooled body can die again. A boss first gets an
 * explosion, saved progress, diamonds and thrown props, then ends in the same sequence.
 */
#include "battle/CharactersDeathFX.h"

#include <string>

#include "battle/BaseEnemyObj.h"
#include "battle/EnemyColliderHandle.h"
#include "battle/FlyingReward.h"
#include "battle/PoolEnemy.h"
#include "core/AudioManager.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

using kalvo::sdk::PlayerPrefsUtil;

namespace {

// Props and diamonds appear this high above the ground, and props are thrown this far sideways.
constexpr float kPropHeight = 2.0f;
constexpr float kPropSideOffset = 3.0f;
// Diamonds appear at the boss's position + (a, 2, b), a and b drawn from −4 to 3.
constexpr int kDiamondSpreadMin = -4;
// The integer draw leaves out its upper bound, so 4 here yields 3 at most.
constexpr int kDiamondSpreadEnd = 4;
// A prop rises this far in a random time between the two bounds (seconds); the hammer spins.
constexpr float kPropRise = 30.0f;
constexpr float kPropRiseTimeMin = 1.5f;
constexpr float kPropRiseTimeMax = 2.5f;
const glm::vec3 kPropEuler{0.0f, 90.0f, 0.0f};
// 810 degrees is the 90 of kPropEuler plus two full turns, so as an orientation it equals the one
// the hammer starts with.
const glm::vec3 kHammerSpinEuler{0.0f, 810.0f, 0.0f};
constexpr float kHammerSpinTime = 2.5f;

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr shortens the length to what is there, so a text shorter than the prefix compares
    // unequal instead of being read past its end.
    return text.substr(0, prefix.size()) == prefix;
}

// Puts `material` on the renderer of `target`; says so when the content lacks the part.
void Paint(engine::GameObject* target, const std::shared_ptr<engine::Material>& material, const char* part) {
    // A null target is reported like a missing renderer, so callers may pass a child that does not
    // exist.
    auto* renderer = target ? target->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer) {
        engine::Log::Debug(std::string("CharactersDeathFX: death burst has no ") + part + " renderer");
        return;
    }
    renderer->SetSharedMaterial(material);
}

}  // namespace

void CharactersDeathFX::OnEnable() {
    dying = false;
}

void CharactersDeathFX::DisplayDeathFX(CharType charType) {
    // The body stays around until its removal, so a second call can come in that time; it would
    // play another burst and schedule another removal.
    if (dying) {
        engine::Log::Debug("CharactersDeathFX: '" + gameObject().name() + "' is already dying");
        return;
    }
    dying = true;
    HideModel();
    PlayBurst(charType);
    SwitchHitBoxOff();
    RemoveBodyLater();
}

void CharactersDeathFX::HideModel() {
    engine::Transform& self = transform();
    // A crowd member's model is its "Mesh" child (its child 0 is its collider); a castle fighter's
    // and a boss's model is child 0.
    engine::Transform* model = self.Find(Utilities::CHARACTER_MESH_NAME);
    if (!model) model = self.GetChild(0);
    if (model) {
        model->gameObject().SetActive(false);
    } else {
        engine::Log::Debug("CharactersDeathFX: '" + gameObject().name() + "' has no model to hide");
    }
    // The fire points are children beside the model, so hiding the model alone would leave them
    // showing.
    for (engine::Transform* child : self.Children()) {
        if (StartsWith(child->gameObject().name(), kFirePointPrefix)) child->gameObject().SetActive(false);
    }
}

void CharactersDeathFX::PlayBurst(CharType charType) {
    // The burst gets no parent, so it plays on when the body is hidden or removed, and it has its
    // own lifetime below.
    engine::GameObject* burst =
        engine::Instantiate(deathFXPrefab, transform().position(), glm::quat(1, 0, 0, 0));
    if (!burst) {
        engine::Log::Debug("CharactersDeathFX: '" + gameObject().name() + "' has no death burst");
        return;
    }
    burst->transform().SetLocalScale(glm::vec3(fxScale));
    // The enemy pair is the starting choice, so a type other than Neutral or Allied keeps it.
    // Pointers select the pair without copying the shared materials.
    const std::shared_ptr<engine::Material>* own = &enemyChar1;
    const std::shared_ptr<engine::Material>* child = &enemyChar2;
    if (charType == CharType::Neutral) {
        own = &neutralChar1;
        child = &neutralChar2;
    } else if (charType == CharType::Allied) {
        own = &alliedChar1;
        child = &alliedChar2;
    }
    Paint(burst, *own, "own");
    engine::Transform* first = burst->transform().GetChild(0);
    Paint(first ? &first->gameObject() : nullptr, *child, "child");
    if (auto* particles = burst->GetComponent<engine::ParticleSystem>()) particles->Play();
    engine::Destroy(burst, kBurstLifetime);
}

void CharactersDeathFX::SwitchHitBoxOff() {
    // The body remains in the scene during the removal delay, and its hit box would otherwise go
    // on taking contacts.
    if (auto* hitBox = gameObject().GetComponentInChildren<EnemyColliderHandle>(true))
        hitBox->SetColliderEnabled(false);
}

void CharactersDeathFX::RemoveBodyLater() {
    auto* record = gameObject().GetComponent<BaseEnemyObj>();
    // The pool takes a body only with both a record to hand over and a name that starts with the
    // pooled prefix; other bodies are destroyed after the same delay.
    if (record && StartsWith(gameObject().name(), kPooledEnemyPrefix)) {
        StartRoutine(ReturnToEnemyPool());
        return;
    }
    engine::Destroy(&gameObject(), static_cast<float>(kBodyRemovalDelay));
}

engine::Routine CharactersDeathFX::ReturnToEnemyPool() {
    co_await engine::Wait(kBodyRemovalDelay);
    // Looked up again rather than kept across the wait, during which the component could have been
    // removed.
    auto* record = gameObject().GetComponent<BaseEnemyObj>();
    PoolEnemy* pool = PoolEnemy::Instance;
    if (!pool || !record) {
        engine::Log::Debug("CharactersDeathFX: no enemy pool to take back '" + gameObject().name() + "'");
        co_return;
    }
    pool->deSpawnEnemy(record);
}

// Call once per boss death: the dying flag guards only the shared sequence at the end, so a second
// call would save progress and launch the rewards again.
void CharactersDeathFX::BossDeadFX() {
    const glm::vec3 at = transform().position();
    // Unlike the burst, the explosion is a child of the boss, so it goes when the boss's object is
    // destroyed.
    if (!engine::Instantiate(explosion, at, glm::quat(1, 0, 0, 0), &transform()))
        engine::Log::Debug("CharactersDeathFX: boss '" + gameObject().name() + "' has no explosion");
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("Explosion", 1.0f);
    PlayerPrefsUtil::OpenFightAfterGame.Set(1);
    PlayerPrefsUtil::CurrentChanceAttack.Set(PlayerPrefsUtil::CurrentChanceAttack.Get() + 1);
    LaunchDiamonds();
    ThrowProps();
    DisplayDeathFX(CharType::Enemy);
}

void CharactersDeathFX::LaunchDiamonds() {
    const glm::vec3 at = transform().position();
    for (int k = 0; k < kBossDiamonds; ++k) {
        const int a = engine::Random::Range(kDiamondSpreadMin, kDiamondSpreadEnd);
        const int b = engine::Random::Range(kDiamondSpreadMin, kDiamondSpreadEnd);
        // Draws of −4 and 3 place the gem 4 units towards negative x, 2 up and 3 towards positive
        // z from the boss.
        const glm::vec3 place = at + glm::vec3(static_cast<float>(a), kPropHeight, static_cast<float>(b));
        engine::GameObject* gem = engine::Instantiate(diamond, place, glm::quat(1, 0, 0, 0));
        // The same template would fail for the remaining gems too, so one log line is written and
        // the loop ends.
        if (!gem) {
            engine::Log::Debug("CharactersDeathFX: boss '" + gameObject().name() + "' has no diamond");
            return;
        }
        // Gem k sets off k intervals after the first. The flights are routines of the boss's own
        // component, so the last one has to start before the body is removed.
        StartRoutine(DiamondFlight(gem, kDiamondInterval * k));
    }
}

// The gem is held by a Ref because it may be destroyed during the wait; the Ref then reads null,
// where a plain pointer would dangle.
engine::Routine CharactersDeathFX::DiamondFlight(engine::Ref<engine::GameObject> gem, double delay) {
    co_await engine::Wait(delay);
    engine::GameObject* flying = gem.Get();
    if (!flying) co_return;
    engine::Ref<engine::GameObject> counter =
        GameMaster::Instance ? GameMaster::Instance->posDiamonUI : nullptr;
    // The diamond is added on arrival, not at launch. The callback captures nothing and looks the
    // wallet up when it runs, so it does not need the boss to exist by then.
    FlyingReward::FlyDiamond(*flying, counter, [] {
        if (PlayerStats* stats = PlayerStats::Instance) {
            stats->AddDiamond(1);
        } else {
            engine::Log::Debug("CharactersDeathFX: no wallet for an arriving diamond");
        }
    });
}

void CharactersDeathFX::ThrowProps() {
    const glm::vec3 at = transform().position();
    // The height is a world y, not an offset from the boss as it is for the diamonds: a boss at
    // (10, 5, 4) throws from (7, 2, 4) and (13, 2, 4).
    const glm::vec3 left{at.x - kPropSideOffset, kPropHeight, at.z};
    const glm::vec3 right{at.x + kPropSideOffset, kPropHeight, at.z};
    const glm::vec3 middle{at.x, kPropHeight, at.z};
    // Below this level both props fly, one to each side; from the level itself on, the sword goes
    // up alone from the middle.
    if (PlayerPrefsUtil::Level.Get() < kSwordOnlyLevel) {
        ThrowProp(hammer, right, true);
        ThrowProp(sword, left, false);
    } else {
        ThrowProp(sword, middle, false);
    }
}

void CharactersDeathFX::ThrowProp(const engine::Template& prop, const glm::vec3& at, bool spin) {
    engine::GameObject* thrown = engine::Instantiate(prop, at, engine::EulerToQuat(kPropEuler));
    if (!thrown) {
        engine::Log::Debug("CharactersDeathFX: boss '" + gameObject().name() + "' has a missing prop");
        return;
    }
    engine::Transform& t = thrown->transform();
    if (spin) {
        engine::Tweens::Rotate(t, kHammerSpinEuler, kHammerSpinTime, engine::RotateMode::FastBeyond360)
            .SetEase(engine::Ease::Linear);
    }
    // Drawn for each prop, so a hammer and a sword thrown together rise at different rates.
    const float riseTime = engine::Random::Range(kPropRiseTimeMin, kPropRiseTimeMax);
    engine::Ref<engine::GameObject> self(thrown);
    // Being relative, the 30 is a distance: a prop thrown at height 2 ends at 32. The easing
    // starts slowly and speeds up, and the prop is destroyed at the top.
    engine::Tweens::MoveY(t, kPropRise, riseTime)
        .SetRelative()
        .SetEase(engine::Ease::InExpo)
        .OnComplete([self] {
            // The prop may be destroyed before the tween completes, so the callback holds a Ref
            // and checks it.
            if (engine::GameObject* p = self.Get()) engine::Destroy(p);
        });
}
