/*
 * Calls an ally model's animation event handlers, directly or by message name, and reads the
 * effect from the bullet pool's in-use list and the audio manager's sound counter. The fixture
 * builds the pool, the audio manager and a small model with a gun, then steps one frame before
 * each test. The pool is new for every test, so the size of the in-use list is the exact number of
 * bullets the calls fired.
 */
#include "battle/AlliesAnimationEventHandle.h"

#include <gtest/gtest.h>

#include "battle/PoolingBullet.h"
#include "core/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace {

class AlliesAnimationEventHandleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        pools = Create("Pools")->AddComponent<PoolingBullet>();
        const auto bullet = [](engine::Scene& scene) { return scene.CreateGameObject("Bullet"); };
        pools->bulletPrefab = engine::Template("Test/Bullet", bullet);
        pools->bulletBluePrefab = engine::Template("Test/BlueBullet", bullet);
        pools->bulletPinkPrefab = engine::Template("Test/PinkBullet", bullet);
        audio = Create("Audio")->AddComponent<AudioManager>();

        // The muzzle point is the first child of the gun's second child. Aim and MuzzleFX are
        // siblings that a lookup taking the wrong child would return instead.
        engine::GameObject* model = Create("Model");
        engine::GameObject* gun = Create("Gun", &model->transform());
        Create("Aim", &gun->transform());
        engine::GameObject* holder = Create("Muzzle", &gun->transform());
        muzzle = Create("MuzzlePoint", &holder->transform());
        muzzle->transform().SetPosition({1.0f, 2.0f, 3.0f});
        Create("MuzzleFX", &holder->transform());
        // This object is never moved, so a bullet at (1, 2, 3) must have come from the muzzle
        // point and not from firePoint.
        engine::GameObject* aim = Create("FirePoint", &model->transform());
        handle = model->AddComponent<AlliesAnimationEventHandle>();
        handle->gun = gun;
        handle->firePoint = aim;
        StepFrames(1);
    }
    [[nodiscard]] size_t NormalInUse() const { return pools->listNormalBulletUse.size(); }

    PoolingBullet* pools = nullptr;
    AudioManager* audio = nullptr;
    AlliesAnimationEventHandle* handle = nullptr;
    engine::GameObject* muzzle = nullptr;
};

TEST_F(AlliesAnimationEventHandleTest, RifleEffectBeforeAnySoundFiresFromTheCurrentMuzzlePoint) {
    handle->PlayRifleGunFX();
    ASSERT_EQ(NormalInUse(), 1u);
    const engine::GameObject* bullet = pools->listNormalBulletUse.front().Get();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(AlliesAnimationEventHandleTest, EventsAreCalledByNameFromClips) {
    EXPECT_TRUE(handle->gameObject().SendMessage("PlayRifleGunSound"));
    EXPECT_EQ(handle->tranFirePoint.Get(), muzzle);
    // The expected count follows kShotgunPellets and not the 3 sent along with the message.
    EXPECT_TRUE(handle->gameObject().SendMessage("PlayShotgunFX", 3));
    EXPECT_EQ(NormalInUse(), 1u + AlliesAnimationEventHandle::kShotgunPellets);
}

TEST_F(AlliesAnimationEventHandleTest, ManyPistolsInOneFrameCountOneSound) {
    // No frame is stepped between the calls. The first one clears canPlaymanyFx, and the other
    // nine must then add no sound though they still fire.
    for (int i = 0; i < 10; ++i)
        handle->PlayPistolFX();
    EXPECT_EQ(audio->count4PlayFireEndgame, 1);
    EXPECT_FALSE(audio->canPlaymanyFx);
    EXPECT_EQ(NormalInUse(), 10u) << "every call fires its bullet";
}

TEST_F(AlliesAnimationEventHandleTest, PistolSoundStopsAtTwentyCounted) {
    // Starts at the limit. The flag staying true shows that no sound was begun, since a counted
    // sound clears it.
    audio->count4PlayFireEndgame = 20;
    handle->PlayPistolFX();
    EXPECT_EQ(audio->count4PlayFireEndgame, 20);
    EXPECT_TRUE(audio->canPlaymanyFx);
}

}  // namespace
