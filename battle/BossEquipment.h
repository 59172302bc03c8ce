#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/media/Renderer.h"

// The castle boss's gun.
enum class BossGuns {
    Dual_Pistol = 0,
    AKM = 1,
    Gatling = 2,
    Nova = 3,
    Bazooka = 4,
    Canon = 5,
};

// Number of BossGuns values.
inline constexpr int kBossGunCount = 6;

// The castle boss's gun: chosen when the boss is first active (kept in the save for retries of the
// level), shown by swapping the gun mesh and handed to the boss's animator. The gun object is child 2
// of the boss's first child, the second pistol child 3. Main thread only.
class BossEquipment final : public engine::Component {
public:
    BossGuns currentGun = BossGuns::Dual_Pistol;
    // Same value as currentGun.
    int currentGunIndex = 0;
    // Configured: the gun meshes, indexed by BossGuns.
    std::vector<engine::Mesh> luxuryGuns;

    // Above this level the gun is drawn at random instead of following the level.
    static constexpr int kRandomGunAboveLevel = 18;
    // The smallest gun a random draw gives (the pistols and the rifle are for early levels).
    static constexpr int kFirstRandomGun = 2;

    // The gun in the boss's hands.
    [[nodiscard]] BossGuns CurrentGun() const { return currentGun; }

    // The gun for `level` when none is saved: random from kFirstRandomGun to gunCount − 1 above
    // kRandomGunAboveLevel, else level / 3 − 1; always a valid BossGuns index below `gunCount`
    // (levels 1 and 2 give the first gun). `gunCount` is the number of gun meshes, clamped to the
    // number of BossGuns values.
    [[nodiscard]] static int ChooseGun(int level, int gunCount);

protected:
    void Start() override;

private:
    // Swaps the gun meshes and tells the boss's animator.
    void UpdateGun();
};
