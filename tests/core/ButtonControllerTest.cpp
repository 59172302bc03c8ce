/*
 * Checks a button that runs its action on the press, not on the release, and tints its image in
 * between. Each test builds one button on its own canvas and steps a frame before touching it,
 * then either scripts a finger through the input system or calls the pointer handlers directly.
 * The shared action only counts presses.
 */
#include "core/ButtonController.h"

#include <gtest/gtest.h>

#include "engine/input/ScriptedFinger.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/core/ScreensFixture.h"

namespace {

class ButtonControllerTest : public screens_test::ScreensTest {
protected:
    ButtonController* MakeButton(const char* name, bool withImage) {
        engine::Scene::ConstructionScope scope(*scene);
        engine::GameObject* canvas = Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* go = Create(name, &canvas->transform());
        auto* rect = go->AddComponent<engine::RectTransform>();
        // Centred anchors put the 200 x 100 button under the scripted press at (540, 960).
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta({200, 100});
        if (withImage) go->AddComponent<engine::Image>()->SetColor({1, 0.5f, 0.25f, 1});
        auto* button = go->AddComponent<ButtonController>();
        button->CallFunc = [this] { ++presses; };
        return button;
    }
    int presses = 0;
};

TEST_F(ButtonControllerTest, FiresOnTouchAndTintsUntilRelease) {
    ButtonController* button = MakeButton("Play", true);
    auto& finger = engine::ScriptedFinger::Install(*scene);
    StepFrames(1);
    finger.Press({540, 960}).Hold(1).Release();
    StepFrames(1);
    EXPECT_EQ(presses, 1);
    // The tint replaces the image's own colour, and the release must bring back exactly that
    // colour, not plain white.
    EXPECT_EQ(button->gameObject().GetComponent<engine::Image>()->color(), button->colorChange);
    StepFrames(3);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(button->gameObject().GetComponent<engine::Image>()->color(), glm::vec4(1, 0.5f, 0.25f, 1));
}

TEST_F(ButtonControllerTest, WithoutImageStillFires) {
    ButtonController* button = MakeButton("Bare", false);
    StepFrames(1);
    // Press and release both have to cope with an empty buttonImage.
    EXPECT_FALSE(button->buttonImage);
    button->OnPointerDown({});
    button->OnPointerUp({});
    EXPECT_EQ(presses, 1);
}

TEST_F(ButtonControllerTest, HidingRestoresColourAndAdsButtonPulses) {
    ButtonController* button = MakeButton("Ads", true);
    button->buttonType = ButtonType::ADs;
    StepFrames(1);
    button->OnPointerDown({});
    // No release ever arrives here, so hiding the button must undo the tint itself.
    button->gameObject().SetActive(false);
    EXPECT_EQ(button->gameObject().GetComponent<engine::Image>()->color(), button->defaultColor);
    button->gameObject().SetActive(true);
    StepFrames(10);
    EXPECT_GT(button->transform().localScale().x, 1.0f);
}

TEST_F(ButtonControllerTest, ActionMayDestroyItsButton) {
    ButtonController* button = MakeButton("Close", true);
    StepFrames(1);
    // The action destroys the button while its OnPointerDown is still running. The extra frame
    // lets later work on the destroyed object surface; getting to the end is the whole check.
    button->CallFunc = [button] { engine::Destroy(&button->gameObject()); };
    button->OnPointerDown({});
    StepFrames(1);
    SUCCEED();
}

}  // namespace
