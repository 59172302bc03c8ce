/*
 * Plays clips through an audio source with no sound checked: the evidence is a journal of actions
 * with frame, object, clip and volume, plus the source's own state. The fixture registers clip
 * lengths and creates one source; tests then make requests, step frames of 1/32 s and compare the
 * journal. An End entry appears when a clip runs out by itself, whereas Stop has an entry of its
 * own.
 */
#include "engine/media/AudioSource.h"

#include <gtest/gtest.h>

#include "tests/engine/media/MediaFixture.h"

namespace {

using engine::AudioJournal;
using engine::AudioListener;
using engine::AudioSource;

class AudioSourceTest : public media_testing::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        engine::AudioClips::Register("Running", 0.5f);
        engine::AudioClips::Register("CoinUP", 0.25f);
        source = Create("Music")->AddComponent<AudioSource>();
    }

    // Flattens the journal to "action clip". An entry without a clip keeps the trailing space,
    // which is why the global pause entries are expected as "PauseAll " and "ResumeAll ".
    [[nodiscard]] static std::vector<std::string> Actions() {
        std::vector<std::string> actions;
        for (const auto& e : AudioJournal::Entries())
            actions.push_back(e.action + " " + e.clip);
        return actions;
    }

    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, JournalRecordsPlayOneShotAndStopWithFrameObjectAndVolume) {
    StepFrames(2);
    source->clip = "Running";
    source->volume = 0.5f;
    source->Play();
    source->PlayOneShot("CoinUP", 0.4f);
    StepFrames(1);
    source->Stop();
    ASSERT_EQ(AudioJournal::Entries().size(), 3u);
    const auto& play = AudioJournal::Entries()[0];
    EXPECT_EQ(play.frame, 2);
    EXPECT_EQ(play.object, "Music");
    EXPECT_EQ(play.action, "Play");
    EXPECT_EQ(play.clip, "Running");
    EXPECT_FLOAT_EQ(play.volume, 0.5f);
    // A one-shot's volume is scaled by the source's: 0.5 × 0.4 = 0.2.
    EXPECT_FLOAT_EQ(AudioJournal::Entries()[1].volume, 0.2f);
    EXPECT_EQ(AudioJournal::Entries()[2].action, "Stop");
    EXPECT_EQ(AudioJournal::Entries()[2].frame, 3);
    EXPECT_FALSE(source->isPlaying());
    // The one-shot had played 1 of its 8 frames, so it was Stop that ended it, and one Stop entry
    // covers both it and the clip.
    EXPECT_EQ(source->oneShotCount(), 0);
}

TEST_F(AudioSourceTest, NonLoopingClipEndsAfterItsLengthAndLoopingClipWraps) {
    source->clip = "Running";  // 0.5 s = 16 frames of 1/32 s
    source->Play();
    StepFrames(15);
    EXPECT_TRUE(source->isPlaying());
    StepFrames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Play Running", "End Running"}));
    EXPECT_EQ(AudioJournal::WithAction("End")[0].frame, 16);

    source->loop = true;
    source->Play();
    // Three full loops and 4 frames more: time wraps back to 4 frames, and wrapping adds no End
    // entry, so the one from the first playback stays alone.
    StepFrames(16 * 3 + 4);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 4 * kStep);
    EXPECT_EQ(AudioJournal::WithAction("End").size(), 1u);
}

TEST_F(AudioSourceTest, OneShotEndsAfterItsOwnLengthAndLeavesTheClipAlone) {
    source->clip = "Running";
    source->loop = true;
    source->Play();
    source->PlayOneShot("CoinUP");   // 0.25 s = 8 frames
    // A name that is not registered still plays and ends in frame 32, by which time the looping
    // clip has wrapped twice without an End of its own.
    source->PlayOneShot("Unknown");  // default length 1 s
    EXPECT_EQ(source->clip, "Running");
    StepFrames(8);
    EXPECT_EQ(source->oneShotCount(), 1);
    StepFrames(24);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_TRUE(source->isPlaying());
    const auto ends = AudioJournal::WithAction("End");
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].clip, "CoinUP");
    EXPECT_EQ(ends[0].frame, 8);
    EXPECT_EQ(ends[1].clip, "Unknown");
    EXPECT_EQ(ends[1].frame, 32);
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEveryClipUntilResumed) {
    source->clip = "Running";
    source->Play();
    StepFrames(8);
    AudioListener::SetPause(true);
    AudioListener::SetPause(true);  // no change, no entry
    StepFrames(100);
    // Under the global pause a source still reports that it is playing, unlike after its own
    // Pause. The 100 held frames do not count: 8 before and 8 after make up the 16 of the clip.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    AudioListener::SetPause(false);
    StepFrames(8);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Actions(),
              (std::vector<std::string>{"Play Running", "PauseAll ", "ResumeAll ", "End Running"}));
    EXPECT_EQ(AudioJournal::Entries()[1].object, "AudioListener");
}

TEST_F(AudioSourceTest, PausedSourceHoldsItsPlaceAndIsNotPlaying) {
    source->clip = "Running";
    source->Play();
    StepFrames(4);
    source->Pause();
    StepFrames(40);
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    // 4 frames before the pause and 12 after it make the full 16; the 40 in between are not
    // counted.
    StepFrames(12);
    EXPECT_EQ(AudioJournal::WithAction("End").size(), 1u);
}

TEST_F(AudioSourceTest, PitchScalesPlaybackAndTimeScaleDoesNot) {
    source->clip = "Running";
    source->pitch = 2.0f;
    // With time scale 0, a clip that followed scaled time would stand still. At pitch 2 the 0.5 s
    // clip takes 0.25 s of unscaled time, which is 8 frames.
    scene->SetTimeScale(0.0f);
    source->Play();
    StepFrames(8);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, RequestsOnADisabledSourceOrWithoutClipAreRefused) {
    source->Play();
    EXPECT_TRUE(log.Contains("has no clip to play"));
    source->clip = "Running";
    source->SetEnabled(false);
    source->Play();
    source->PlayOneShot("CoinUP");
    EXPECT_FALSE(source->isPlaying());
    // One message comes from Play and one from PlayOneShot. Refused requests go to the log and
    // leave no journal entry.
    EXPECT_EQ(log.Count("is disabled and cannot"), 2);
    EXPECT_TRUE(AudioJournal::Entries().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWhenEnabledAndDisableStops) {
    engine::GameObject* go = Create("Sfx");
    // The object is inactive while the component is added, so that the clip can be set before the
    // source is first enabled; the start happens on activation, without a Play call.
    go->SetActive(false);
    auto* sfx = go->AddComponent<AudioSource>();
    sfx->clip = "Running";
    go->SetActive(true);
    EXPECT_TRUE(sfx->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(sfx->isPlaying());
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Play Running", "Stop Running"}));
}

}  // namespace
