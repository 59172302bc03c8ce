#include <gtest/gtest.h>

#include <vector>

#include "runner/Obstacle12_StabbingSpikes_Stab.h"
#include "runner/TriggerButton.h"
#include "tests/runner/HazardFixture.h"

namespace {

using testing_support::HazardTest;

class Obstacle12_StabbingSpikes_StabTest : public HazardTest {
protected:
    // The frames (from now, within `frames`) on which the spikes stand at their full height.
    std::vector<int> PeakFrames(engine::GameObject& spikes, int frames) {
        std::vector<int> peaks;
        for (int frame = 1; frame <= frames; ++frame) {
            StepFrames(1);
            if (spikes.transform().position().y > 2.4f - 1e-3f) peaks.push_back(frame);
        }
        return peaks;
    }
};

TEST_F(Obstacle12_StabbingSpikes_StabTest, StillUntilTheButtonThenStabsEveryCycle) {
    engine::GameObject* spikes = Create("Spikes");
    auto* trap = spikes->AddComponent<Obstacle12_StabbingSpikes_Stab>();
    trap->stabbing = false;
    engine::GameObject* holder = Create("Button");
    auto* button = holder->AddComponent<TriggerButton>();
    button->usingScript = true;
    button->trapElements.emplace_back(trap);
    StepFrames(200);
    EXPECT_EQ(spikes->transform().position().y, 0.0f);

    button->OnButtonTriggered();
    button->OnButtonTriggered();  // a button fires once
    // Up 2.4 in 0.6 s, down in 1 s, still for 1.5 s: one stab per 3.1 s (124 frames).
    const std::vector<int> peaks = PeakFrames(*spikes, 2 * 124 + 30);
    ASSERT_EQ(peaks.size(), 3u);
    EXPECT_NEAR(peaks[0], 24, 1);
    // Within a frame: a step started from the end of another may take its first update at once.
    EXPECT_NEAR(peaks[1] - peaks[0], 124, 1);
    EXPECT_NEAR(peaks[2] - peaks[1], 124, 1);
}

TEST_F(Obstacle12_StabbingSpikes_StabTest, PlacedStabbingStartsAtOnce) {
    engine::GameObject* spikes = Create("Spikes");
    spikes->AddComponent<Obstacle12_StabbingSpikes_Stab>();
    const std::vector<int> peaks = PeakFrames(*spikes, 30);
    ASSERT_EQ(peaks.size(), 1u);
    EXPECT_NEAR(peaks[0], 25, 1);
}

}  // namespace
