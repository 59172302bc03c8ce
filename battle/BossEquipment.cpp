/*
 * Settles which gun the boss holds, puts its mesh on the model and has the animator switch to
 * matching clips. A gun already in the save wins over a new choice. The gun fields are set before
 * UpdateGun because BossAnimator reads the gun back through CurrentGun.
 */
#include "battle/BossEquipment.h"

#include <algorithm>
#include <string>

#include "battle/BossAnimator.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

using kalvo::sdk::PlayerPrefsUtil;

namespace {

constexpr int kGunChild = 2;
constexpr int kSecondPistolChild = 3;

// Gives `object` the mesh, on its skinned renderer or its mesh filter, whichever it has.
void SetMesh(engine::GameObject& object, const engine::Mesh& mesh) {
    if (auto* skinned = object.GetComponent<engine::SkinnedMeshRenderer>()) skinned->sharedMesh = mesh;
    if (auto* filter = object.GetComponent<engine::MeshFilter>()) filter->SetMesh(mesh);
}

}  // namespace

int BossEquipment::ChooseGun(int level, int gunCount) {
    const int count = std::clamp(gunCount, 1, kBossGunCount);
    // With six meshes, level 10 gives 10 / 3 - 1 = 2 and level 19 draws from 2 to 5. With two
    // meshes there is nothing to draw from, so level 19 computes 5 and the final clamp makes it 1.
    int gun = level > kRandomGunAboveLevel && count > kFirstRandomGun
                  ? engine::Random::Range(kFirstRandomGun, count)
                  : level / 3 - 1;
    return std::clamp(gun, 0, count - 1);
}

void BossEquipment::Start() {
    int gun = PlayerPrefsUtil::memGunBoss.Get();
    // A negative value means no gun is saved yet. The choice is stored at once, so the next start
    // reads it back instead of drawing again.
    if (gun < 0) {
        gun = ChooseGun(PlayerPrefsUtil::Level.Get(), static_cast<int>(luxuryGuns.size()));
        PlayerPrefsUtil::memGunBoss.Set(gun);
    } else if (gun >= kBossGunCount) {
        engine::Log::Debug("bossequipment: saved boss gun " + std::to_string(gun) + " is no gun, using " +
                           std::to_string(kBossGunCount - 1));
        // Corrects only this boss's gun; the saved value is left as it is.
        gun = kBossGunCount - 1;
    }
    currentGunIndex = gun;
    currentGun = static_cast<BossGuns>(gun);
    UpdateGun();
}

void BossEquipment::UpdateGun() {
    const engine::Transform* model = transform().GetChild(0);
    // A saved gun is not checked against the mesh count in Start, so the index can lie past the
    // end of the list here.
    const bool hasMesh = currentGunIndex < static_cast<int>(luxuryGuns.size());
    if (!hasMesh)
        engine::Log::Debug("bossequipment: " + gameObject().name() + " has no mesh for gun " +
                           std::to_string(currentGunIndex) + ", keeping its gun mesh");
    if (model && hasMesh) {
        const engine::Mesh& mesh = luxuryGuns[static_cast<size_t>(currentGunIndex)];
        if (engine::Transform* gunObject = model->GetChild(kGunChild)) SetMesh(gunObject->gameObject(), mesh);
        engine::Transform* second = model->GetChild(kSecondPistolChild);
        if (second && currentGun == BossGuns::Dual_Pistol) {
            second->gameObject().SetActive(true);
            SetMesh(second->gameObject(), mesh);
        }
    }
    // Runs even when no mesh was swapped, so the animator still takes up the chosen gun.
    if (auto* animator = gameObject().GetComponent<BossAnimator>()) animator->UpdateGun();
}
