/*
 * Drives the sound player one 0.01 s frame at a time and reads the results from its public
 * counters and from the engine's audio journal, which records what the sources were told to do.
 * Effects pass through a start delay and a count with a cap, music replaces the track on its own
 * source, and gunfire has a second gate and count of its own. The mute flag, journal, listener and
 * clip table are shared by the whole process, so the fixture resets them around the tests.
 */
#include "core/AudioManager.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameMaster.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioClips.h"
#include "engine/media/AudioJournal.h"
#include "engine/media/AudioListener.h"
#include "tests/support/EngineFixture.h"

namespace {

// A sound player with a music source and an effect source, stepped in frames of 0.01 s so the
// 0.05 s, 0.1 s, 0.2 s and 0.25 s windows are whole frame counts.
class AudioManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene->SetFixedStep(0.01f);
        // The mute flag is static and would otherwise carry over from a test that turned it off.
        GameMaster::isTurnOnAudio = true;
        engine::AudioJournal::Clear();
        engine::AudioListener::Reset();
        engine::AudioClips::Clear();

        engine::GameObject* root = Create("AudioManager");
        music = AddSource("Music", root);
        sound = AddSource("Sound", root);
        audio = root->AddComponent<AudioManager>();
        audio->musicSource = music;
        audio->soundSource = sound;
    }

    void TearDown() override {
        GameMaster::isTurnOnAudio = true;
        engine::AudioListener::Reset();
        EngineTest::TearDown();
        // Cleared after the base teardown, so entries recorded while the scene goes down are
        // dropped too.
        engine::AudioJournal::Clear();
    }

    engine::AudioSource* AddSource(const char* name, engine::GameObject* parent) {
        auto* source = Create(name, &parent->transform())->AddComponent<engine::AudioSource>();
        // Tests count the journal's "Play" entries, so a source must not start by itself.
        source->playOnAwake = false;
        return source;
    }

    // Effects started on the effect source so far.
    static int EffectsStarted() {
        // Counts over the whole journal, not one source; SetUp empties it, so the number covers
        // the current test only.
        return static_cast<int>(engine::AudioJournal::WithAction("PlayOneShot").size());
    }

    AudioManager* audio = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* sound = nullptr;
};

TEST_F(AudioManagerTest, SetsInstanceAtCreationAndClearsItWhenDestroyed) {
    EXPECT_EQ(AudioManager::Instance, audio);
    engine::Destroy(&audio->gameObject());
    EXPECT_EQ(AudioManager::Instance, nullptr);
}

TEST_F(AudioManagerTest, EffectStartsAfterItsStartDelayAtTheGivenVolume) {
    audio->PlayOneShot("Jump", 0.7f);
    EXPECT_FALSE(audio->canPlay);
    EXPECT_EQ(audio->playing, 1);

    // The 0.05 s delay is five frames: nothing has started after four, and the fifth starts the
    // effect and sets canPlay again.
    StepFrames(4);
    EXPECT_EQ(EffectsStarted(), 0);
    StepFrames(1);
    const auto started = engine::AudioJournal::WithAction("PlayOneShot");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].object, "Sound");
    EXPECT_EQ(started[0].clip, "Jump");
    EXPECT_FLOAT_EQ(started[0].volume, 0.7f);
    EXPECT_EQ(sound->clip, "Jump");
    EXPECT_TRUE(audio->canPlay);
}

// 0.05 s before it starts plus 0.2 s after, whatever the clip's length.
TEST_F(AudioManagerTest, EffectCountsAsPlayingForAQuarterSecond) {
    engine::AudioClips::Register("Explosion", 3.0f);
    audio->PlayOneShot("Explosion", 1.0f);
    // 0.05 s + 0.2 s is 25 frames, so the request is still counted after 24 and leaves the count
    // on the next, although the registered clip lasts 3 s.
    StepFrames(24);
    EXPECT_EQ(audio->playing, 1);
    StepFrames(1);
    EXPECT_EQ(audio->playing, 0);
    EXPECT_TRUE(sound->isPlaying());  // the clip itself plays on
}

TEST_F(AudioManagerTest, CapRefusesRequestsUnlessOneIsStillStarting) {
    // A request is refused only when more than 20 are counted and canPlay is true. All 20 are made
    // in frame 0, and the first of them does not start until frame 5.
    for (int i = 0; i < 20; ++i)
        audio->PlayOneShot("Death", 0.7f);
    StepFrames(2);
    audio->PlayOneShot("Death", 0.7f);  // 20 counted: not more than the cap
    StepFrames(1);
    ASSERT_EQ(audio->playing, 21);
    ASSERT_FALSE(audio->canPlay);
    audio->PlayOneShot("Death", 0.7f);  // 21 counted, but one is still starting
    EXPECT_EQ(audio->playing, 22);

    // The last request came in frame 3 and starts in frame 8, while the first ones leave the count
    // in frame 25. All 22 are therefore still counted here, with none waiting to start.
    StepFrames(5);  // every request has started
    ASSERT_TRUE(audio->canPlay);
    audio->PlayOneShot("Death", 0.7f);  // 22 counted and none starting: refused
    EXPECT_EQ(audio->playing, 22);
    StepFrames(30);
    EXPECT_EQ(EffectsStarted(), 22);
    EXPECT_EQ(audio->playing, 0);
}

TEST_F(AudioManagerTest, UnknownEffectPlaysNothingAndLeavesTheGateOpenForTheNext) {
    // canPlay goes false before the name is looked up and no start follows to set it back. A false
    // canPlay lets requests through, so the next known effect is accepted and its start restores
    // the flag.
    audio->PlayOneShot("NoSuchClip", 1.0f);
    EXPECT_EQ(audio->playing, 0);
    EXPECT_FALSE(audio->canPlay);
    EXPECT_TRUE(log.Contains("AudioManager: no effect clip named 'NoSuchClip'"));
    StepFrames(30);
    EXPECT_EQ(EffectsStarted(), 0);
    EXPECT_FALSE(audio->canPlay);

    audio->PlayOneShot("CoinUP", 0.5f);
    StepFrames(5);
    EXPECT_EQ(EffectsStarted(), 1);
    EXPECT_TRUE(audio->canPlay);
}

TEST_F(AudioManagerTest, MusicReplacesTheTrackAndStartsFromItsBeginning) {
    audio->Play("Running", true);
    EXPECT_EQ(music->clip, "Running");
    EXPECT_TRUE(music->loop);
    StepFrames(10);
    EXPECT_GT(music->time(), 0.0f);

    audio->Play("BeforeTheFight", false);
    EXPECT_EQ(music->clip, "BeforeTheFight");
    EXPECT_FALSE(music->loop);
    // Time 0 shows that the new track does not take over the position the old one had reached.
    EXPECT_EQ(music->time(), 0.0f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(engine::AudioJournal::WithAction("Play").size(), 2u);

    audio->Play("NoSuchTrack", true);  // changes nothing
    EXPECT_EQ(music->clip, "BeforeTheFight");
    EXPECT_FALSE(music->loop);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(engine::AudioJournal::WithAction("Play").size(), 2u);
}

TEST_F(AudioManagerTest, StopStopsTheMusicWhateverTheName) {
    audio->Play("FireworksApplause", true);
    audio->Stop("Running");
    EXPECT_FALSE(music->isPlaying());
    ASSERT_EQ(engine::AudioJournal::WithAction("Stop").size(), 1u);
    // The entry names the clip that was playing, not the name passed to Stop.
    EXPECT_EQ(engine::AudioJournal::WithAction("Stop")[0].clip, "FireworksApplause");
}

TEST_F(AudioManagerTest, MuteIgnoresNewRequestsAndLetsRunningSoundsGoOn) {
    audio->Play("Running", true);
    audio->PlayOneShot("Boost", 1.0f);
    StepFrames(5);
    GameMaster::isTurnOnAudio = false;

    audio->Play("BattleCrowd", false);
    audio->PlayOneShot("Jump", 1.0f);
    EXPECT_EQ(music->clip, "Running");
    EXPECT_TRUE(music->isPlaying());
    // This one is Boost, requested in frame 0 and counted until frame 25; the muted Jump added
    // nothing.
    EXPECT_EQ(audio->playing, 1);
    // Ten frames is twice the start delay, so a Jump that had been accepted would show in the
    // journal by now.
    StepFrames(10);
    EXPECT_EQ(EffectsStarted(), 1);

    GameMaster::isTurnOnAudio = true;
    audio->Play("BattleCrowd", false);
    EXPECT_EQ(music->clip, "BattleCrowd");
}

TEST_F(AudioManagerTest, GunfirePauseReopensAfterATenthAndUncountsLater) {
    // waitPlayMenyEffect only closes the gate and later lowers the count. It does not raise the
    // count, so the test sets it by hand.
    audio->count4PlayFireEndgame = 1;
    audio->waitPlayMenyEffect();
    EXPECT_FALSE(audio->canPlaymanyFx);
    StepFrames(9);
    EXPECT_FALSE(audio->canPlaymanyFx);
    StepFrames(1);
    EXPECT_TRUE(audio->canPlaymanyFx);
    // 10 + 14 frames is 0.24 s; the next frame reaches 0.25 s and takes the request off the count.
    StepFrames(14);
    EXPECT_EQ(audio->count4PlayFireEndgame, 1);
    StepFrames(1);
    EXPECT_EQ(audio->count4PlayFireEndgame, 0);

    audio->waitPlayMenyEffect();  // the count never goes below 0
    StepFrames(25);
    EXPECT_EQ(audio->count4PlayFireEndgame, 0);
}

// Many shooters each firing every frame: at most one gunfire sound starts per 0.1 s.
TEST_F(AudioManagerTest, GunfireThrottleStartsOneSoundPerTenthOfASecond) {
    int requested = 0;
    // Shots are accepted in frames 0, 10, 20 and so on to 90, which makes 10. Each stays counted
    // for 25 frames, so in frame 20 the shots of frames 0, 10 and 20 overlap, and the count peaks
    // at 3.
    for (int frame = 0; frame < 100; ++frame) {
        for (int shooter = 0; shooter < 8; ++shooter) {
            requested += audio->PlayGunfire(shooter % 2 ? "PistolSound1" : "PistolSound2", 0.4f) ? 1 : 0;
        }
        EXPECT_LE(audio->count4PlayFireEndgame, 3);
        StepFrames(1);
    }
    EXPECT_EQ(requested, 10);
    StepFrames(30);
    EXPECT_EQ(EffectsStarted(), 10);
    EXPECT_EQ(audio->count4PlayFireEndgame, 0);
}

TEST_F(AudioManagerTest, GunfireIsRefusedWhileTwentyAreCounted) {
    audio->count4PlayFireEndgame = 20;
    // A refusal must leave everything as it was: no count, no effect request, and the gate still
    // open.
    EXPECT_FALSE(audio->PlayGunfire("PistolSound1", 0.4f));
    EXPECT_EQ(audio->count4PlayFireEndgame, 20);
    EXPECT_EQ(audio->playing, 0);
    EXPECT_TRUE(audio->canPlaymanyFx);

    // 19 is the highest count that still admits a shot; accepting it raises the count to 20 and
    // closes the gate.
    audio->count4PlayFireEndgame = 19;
    EXPECT_TRUE(audio->PlayGunfire("PistolSound1", 0.4f));
    EXPECT_EQ(audio->count4PlayFireEndgame, 20);
    EXPECT_FALSE(audio->canPlaymanyFx);
}

TEST_F(AudioManagerTest, VolumeAndGlobalPause) {
    // The volume goes to the music source; effects carry theirs in each request.
    audio->SetVolume(0.25f);
    EXPECT_FLOAT_EQ(music->volume, 0.25f);
    audio->PauseAudio();
    EXPECT_TRUE(engine::AudioListener::pause());
    audio->ResumeAudio();
    EXPECT_FALSE(engine::AudioListener::pause());
}

// Every clip the game names is found: the configured lists default to the game's clip names.
TEST_F(AudioManagerTest, PlaysEveryClipTheGameNames) {
    for (std::string_view name : SoundClips::kMusics) {
        audio->Play(name, false);
        EXPECT_EQ(music->clip, name);
    }
    // All effects are requested in the same frame. From the first one on, a start is pending, so
    // the cap cannot refuse any, however long the list is.
    for (std::string_view name : SoundClips::kSoundsFX)
        audio->PlayOneShot(name, 1.0f);
    StepFrames(5);
    EXPECT_EQ(EffectsStarted(), static_cast<int>(SoundClips::kSoundsFX.size()));
    EXPECT_FALSE(log.Contains("no effect clip"));
    EXPECT_FALSE(log.Contains("no music clip"));
}

}  // namespace
