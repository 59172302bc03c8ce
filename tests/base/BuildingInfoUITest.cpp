// The label over a tower: faces the base camera, writes or counts its value.
#include <gtest/gtest.h>

#include "base/BuildingInfoUI.h"
#include "tests/base/BaseFixture.h"

namespace base_test {
namespace {

class BuildingInfoUITest : public BaseTest {};

TEST_F(BuildingInfoUITest, TheLabelFacesTheBaseCameraAndCountsAChange) {
    BuildAndOpenBase();
    engine::GameObject* holder = Create("Label", &tower(0).transform());
    auto* label = holder->AddComponent<BuildingInfoUI>();
    // A stand-alone template replaces the real popup, with just the Text3D that the label writes
    // its difference into.
    label->textFXPrefab = engine::Template("Building/FX/TextFX", [](engine::Scene& s) {
        engine::GameObject* popup = s.CreateGameObject("TextFX");
        popup->AddComponent<engine::Text3D>();
        return popup;
    });
    auto* text = Create("Value", &holder->transform())->AddComponent<engine::Text3D>();
    // With the last argument false the new value is written at once, without a popup or a count.
    label->SetTextInfo(*text, 0, 40, false);
    EXPECT_EQ(text->text(), "40");
    StepFrames(1);
    const glm::quat camera = system().scroll->mainCam->transform().rotation();
    // A dot product of 1 between unit quaternions means equal rotations, so the label copies the
    // camera's rotation and does not merely turn towards its position.
    EXPECT_NEAR(glm::dot(holder->transform().rotation(), camera), 1.0f, 1e-4f);

    // With true the label waits, shows the difference 100 - 40 as +60, and then counts up. That is
    // why the text is still below 100 when the popup appears.
    label->SetTextInfo(*text, 40, 100, true);
    StepFrames(82);  // just past the 2 s wait
    auto* popup = holder->transform().Find("TextFX");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->gameObject().GetComponent<engine::Text3D>()->text(), "+60");
    EXPECT_LT(std::stoi(text->text()), 100);
    StepFrames(45);  // the one-second count
    EXPECT_EQ(text->text(), "100");
}

}  // namespace
}  // namespace base_test
