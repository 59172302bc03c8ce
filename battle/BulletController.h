#pragma once

#include <glm/glm.hpp>

#include "battle/BulletList.h"
#include "battle/BulletType.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The behaviour of every bullet template: a straight flight of `dir` × 2 × `speed` world units per
// frame (not scaled by the frame time), started by one of the five pooled motions or by `Normal`.
// A pooled motion returns the bullet to its pool 1 s later unless the bullet is hidden first (a hit
// box returned it), so a bullet goes back once per flight. Bullets carry no damage. Main thread only.
class BulletController final : public engine::Component {
public:
    // Seconds a pooled bullet flies before it goes back to its pool.
    static constexpr double kPooledFlightTime = 1.0;
    // Seconds an unpooled bullet (`Normal`) lives.
    static constexpr float kUnpooledLifetime = 2.0f;
    // Displacement per frame is `dir` × this × `speed`.
    static constexpr float kStepFactor = 2.0f;

    // Multiplier of the per-frame step; changed only by `Normal`.
    float speed = 1.0f;
    // The displacement direction per frame.
    glm::vec3 dir{0.0f};
    // The look of the template (configured).
    BulletType bulletType = BulletType::RED;

    // The five pooled motions: each sets `dir` from the muzzle direction `_dir` and starts the timed
    // return to pool `type` (no return for a selector outside 1–3). Call on an active bullet.
    // Straight: `dir` = `_dir`.
    void Move(const glm::vec3& _dir, int type);
    // Shotgun spread: x drawn in [x − 0.3, x − 0.1], y lowered by 0.05.
    void ShotGunMove(const glm::vec3& _dir, int type);
    // Rifle: y lowered by 0.2.
    void RifleGunMove(const glm::vec3& _dir, int type);
    // Dual pistol: y lowered by 0.2.
    void DualPistolMove(const glm::vec3& _dir, int type);
    // Sub-machine gun: x drawn in [x − 0.05, x + 0.05].
    void SMGMove(const glm::vec3& _dir, int type);
    // Starts motion `gunType` (a `BulletMoveType` code); false, and nothing started, for other codes.
    bool StartMotion(int gunType, const glm::vec3& _dir, int type);

    // An unpooled flight: sets `speed` and `dir` and destroys the bullet 2 s later.
    void Normal(const glm::vec3& _dir, float _speed);

    // The pool that made this bullet (0 when no pool did); set by `PoolingBullet`.
    [[nodiscard]] int homePool() const { return madeByPool; }
    void SetHomePool(int pool) { madeByPool = pool; }
    // The pool whose in-use list records this bullet (0 when none does) and the ticket of its entry
    // there; kept by `PoolingBullet`, so a return finds the entry without a search.
    [[nodiscard]] int inUseOf() const { return recordedInUse; }
    [[nodiscard]] BulletList::Ticket inUseTicket() const { return useTicket; }
    void SetInUseOf(int pool, BulletList::Ticket ticket = 0) {
        recordedInUse = pool;
        useTicket = ticket;
    }

    // A BIG bullet is destroyed when it touches an enemy body (tag "EnemyChars"); other contacts are
    // counted by the hit boxes.
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Update() override;
    // Tells the pool to forget a destroyed bullet.
    void OnDestroy() override;

private:
    // Waits the pooled flight time, then hands the bullet back to pool `type`; ends early when the
    // bullet is hidden (returned by a hit box) or destroyed.
    engine::Routine ReturnToPoolLater(int type);
    void Launch(const glm::vec3& direction, int type);

    int madeByPool = 0;
    int recordedInUse = 0;
    BulletList::Ticket useTicket = 0;
};
