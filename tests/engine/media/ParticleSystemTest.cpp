/*
 * Steps particle systems frame by frame and checks their clock, emission, particle lifetimes and
 * playing state. A frame lasts 1/32 s, so the frame counts in the tests are exact times: 8 frames
 * are 0.25 s. Most tests build their systems through the fixture's helper, with a rate of 10
 * particles a second and a lifetime of 0.5 s, then play, stop or pause them between steps. A
 * system that has ended its emission counts as stopped only once its last particle is gone.
 */
#include "engine/media/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/engine/media/MediaFixture.h"

namespace {

using engine::ParticleSystem;

class ParticleSystemTest : public media_testing::MediaTest {
protected:
    // A system configured before its Awake, as content builds one.
    ParticleSystem* MakeSystem(const char* name, float duration, bool loop,
                               engine::Transform* parent = nullptr) {
        // The scope holds Awake back until it closes on return. Without it the component would
        // awake inside AddComponent, and playOnAwake = false would come too late.
        engine::Scene::ConstructionScope scope(*scene);
        auto* system = Create(name, parent)->AddComponent<ParticleSystem>();
        system->main.duration = duration;
        system->main.loop = loop;
        system->main.startLifetime = 0.5f;
        system->main.playOnAwake = false;
        system->emission.rateOverTime = 10.0f;
        return system;
    }
};

TEST_F(ParticleSystemTest, NonLoopingSystemStopsAfterItsDurationAndItsParticlesRunOut) {
    ParticleSystem* fx = MakeSystem("Explosion", 1.0f, false);
    EXPECT_FALSE(fx->isPlaying());
    fx->Play();
    // 31 frames are 0.969 s, just short of the 1 s duration; the next frame reaches it, with 10
    // particles emitted at 10 a second.
    StepFrames(31);
    EXPECT_TRUE(fx->isPlaying());
    StepFrames(1);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(fx->emittedCount(), 10);
    EXPECT_GT(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isStopped());
    StepFrames(16);  // the last particles were born at most a frame ago and live 0.5 s
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_TRUE(fx->isStopped());
}

TEST_F(ParticleSystemTest, LoopingSystemPlaysOnAndStopEndsEmission) {
    ParticleSystem* fx = MakeSystem("Snow", 1.0f, true);
    fx->Play();
    // 104 frames are 3.25 s, so the clock has wrapped three times and stands at 0.25 s.
    StepFrames(32 * 3 + 8);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_FLOAT_EQ(fx->time(), 0.25f);
    fx->Stop();
    const long emitted = fx->emittedCount();
    StepFrames(32);
    EXPECT_EQ(fx->emittedCount(), emitted);
    EXPECT_EQ(fx->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ChildrenPlayAndStopWithTheParentUnlessAskedNot) {
    ParticleSystem* parent = MakeSystem("Muzzle", 1.0f, true);
    ParticleSystem* child = MakeSystem("Sparks", 1.0f, true, &parent->transform());
    ParticleSystem* grandchild = MakeSystem("Smoke", 1.0f, true, &child->transform());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());
    parent->Stop(false);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    // The parent has already stopped by itself, yet this call must still reach the child and the
    // grandchild.
    parent->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(grandchild->isPlaying());
    child->Play(false);
    EXPECT_FALSE(grandchild->isPlaying());
}

TEST_F(ParticleSystemTest, EmitCountsParticlesUpToTheCap) {
    ParticleSystem* fx = MakeSystem("Blood", 1.0f, false);
    fx->main.maxParticles = 5;
    fx->Emit(3);
    // Only 2 of these 4 fit under the cap of 5, and the 2 that are refused do not count as
    // emitted.
    fx->Emit(4);
    EXPECT_EQ(fx->particleCount(), 5);
    EXPECT_EQ(fx->emittedCount(), 5);
    fx->Clear();
    EXPECT_EQ(fx->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PauseHoldsAndPlayResumes) {
    ParticleSystem* fx = MakeSystem("Fire", 1.0f, false);
    fx->Play();
    StepFrames(8);
    fx->Pause();
    // Two seconds, longer than the whole duration, to show that the clock stands still during a
    // pause.
    StepFrames(64);
    EXPECT_TRUE(fx->isPaused());
    EXPECT_FLOAT_EQ(fx->time(), 0.25f);
    fx->Play();
    // 0.25 s + 24 / 32 s = 1 s ends the system. Had Play restarted it from zero, it would still be
    // playing at 0.75 s.
    StepFrames(24);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsOnEveryActivation) {
    // Made without a construction scope, so Awake has already run, and started the system, when
    // AddComponent returns.
    auto* fx = Create("Flame")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(fx->isPlaying());
    fx->gameObject().SetActive(false);
    EXPECT_FALSE(fx->isPlaying());
    fx->gameObject().SetActive(true);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_FLOAT_EQ(fx->time(), 0.0f);
    fx->main.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(fx->main.startColor, glm::vec4(1, 0, 0, 1));
}

// Plays a system from its Update in a chosen frame.
class PlayInUpdate final : public engine::Component {
public:
    ParticleSystem* target = nullptr;
    int frame = 0;

protected:
    void Update() override {
        if (scene().time().frameCount == frame) target->Play();
    }
};

TEST_F(ParticleSystemTest, IdleSystemsWakeWhenPlayedOrGivenParticles) {
    ParticleSystem* fx = MakeSystem("Burst", 0.25f, false);
    fx->emission.enabled = false;
    fx->Play();
    StepFrames(8);
    EXPECT_FALSE(fx->isPlaying());
    StepFrames(40);  // idle for many frames
    fx->Emit(2);
    // 15 frames are 0.469 s, just under the lifetime, so both particles still live.
    StepFrames(15);
    EXPECT_EQ(fx->particleCount(), 2);
    StepFrames(1);  // 16 frames make the 0.5 s lifetime
    EXPECT_TRUE(fx->isStopped());
    fx->Play();
    StepFrames(4);
    EXPECT_FLOAT_EQ(fx->time(), 0.125f);
    // Played from an Update: simulated in that same frame.
    fx->Stop();
    auto* player = Create("Player")->AddComponent<PlayInUpdate>();
    player->target = fx;
    // The next step runs the frame with this number, so Play is called in the middle of that
    // frame.
    player->frame = scene->time().frameCount + 1;
    StepFrames(1);
    EXPECT_FLOAT_EQ(fx->time(), 1.0f / 32);
}

TEST_F(ParticleSystemTest, PlayedBeforeItsAwakeItRunsFromTheFirstFrame) {
    ParticleSystem* fx = nullptr;
    {
        engine::Scene::ConstructionScope scope(*scene);
        fx = Create("Early")->AddComponent<ParticleSystem>();
        fx->main.playOnAwake = false;
        fx->Play();
        fx->Emit(1);
    }
    StepFrames(8);
    EXPECT_FLOAT_EQ(fx->time(), 0.25f);
    // One particle comes from Emit and two from the emission rate over 0.25 s.
    EXPECT_EQ(fx->emittedCount(), 3);
}

TEST_F(ParticleSystemTest, BusySystemsDestroyedHiddenOrPausedLeaveTheOthersRunning) {
    ParticleSystem* destroyed = MakeSystem("Gone", 1.0f, true);
    ParticleSystem* hidden = MakeSystem("Hidden", 1.0f, true);
    ParticleSystem* paused = MakeSystem("Paused", 1.0f, true);
    ParticleSystem* kept = MakeSystem("Kept", 1.0f, true);
    // The one that must keep running is made and played last, so losing the systems before it must
    // not make the update skip it.
    for (ParticleSystem* fx : {destroyed, hidden, paused, kept})
        fx->Play();
    StepFrames(4);
    scene->Destroy(&destroyed->gameObject());
    hidden->gameObject().SetActive(false);
    paused->Pause();
    StepFrames(4);
    EXPECT_TRUE(hidden->isStopped());
    EXPECT_FLOAT_EQ(paused->time(), 0.125f);
    EXPECT_FLOAT_EQ(kept->time(), 0.25f);
    // Particles emitted while hidden wait for the object to be active again.
    hidden->Emit(3);
    // Twice the particle lifetime: the three survive because particles do not age while their
    // object is inactive.
    StepFrames(32);
    EXPECT_EQ(hidden->particleCount(), 3);
    hidden->gameObject().SetActive(true);
    hidden->Stop();
    StepFrames(16);
    EXPECT_TRUE(hidden->isStopped());
    paused->Play();
    StepFrames(4);
    // 0.125 s from before the pause and 0.125 s after it.
    EXPECT_FLOAT_EQ(paused->time(), 0.25f);
}

}  // namespace
